// The description of a record type's group codes, written once and walked both by the loader (tags
// into a plain struct of file values) and by the writer (the struct back into tags).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "db/object_id.h"
#include "dxf/detail/contexts.h"
#include "dxf/detail/modeler_data.h"
#include "dxf/detail/records.h"
#include "dxf/detail/tag_values.h"
#include "ge/point3d.h"

namespace ozk::dxf::detail {

// A lightweight polyline vertex as the file has it (group 10/20 and the 40, 41, 42 that follow it).
struct LwVertex {
    double x = 0.0, y = 0.0, startWidth = 0.0, endWidth = 0.0, bulge = 0.0;
    bool operator==(const LwVertex&) const = default;
};

// An element of a linetype's pattern as the file has it: group 49 and the groups of the shape or
// text it carries (74 its kind, then 75, 340, 46, 50, 44, 45 and, for a text, 9).
struct LinetypeElement {
    double length = 0.0;
    int kind = 0;
    int shape = 0;
    AcDbHandle style;
    double scale = 1.0;
    double rotation = 0.0;  // degrees
    double x = 0.0, y = 0.0;
    std::string text;
    bool operator==(const LinetypeElement&) const = default;
};

// SAT text as the file has it: one entry per group 1, with the groups 3 that continue it appended.
// Decoding waits until a line is whole, since a piece may end inside an escape.
struct SatLines {
    std::vector<std::string> lines;
    bool operator==(const SatLines&) const = default;
};

// Groups 102 {...} of a record as read, written back as they were.
struct AppGroups {
    std::string_view text;
    bool operator==(const AppGroups&) const = default;
};

// Group 49 starts an element; the other groups belong to the last one.
void readLinetypeElement(const RawTag& tag, std::vector<LinetypeElement>& elements, const LoadContext& ctx);
// R12 has the dashes' lengths only.
void writeLinetypeElements(const std::vector<LinetypeElement>& elements, SaveContext& ctx);

template <class S>
struct Field {
    // A group written from a size the struct knows (a vertex count) and ignored on reading: counts in
    // files are not trusted.
    using CountOf = std::size_t (*)(const S&);
    using Member = std::variant<double S::*, int S::*, std::string S::*, AcGePoint3d S::*, AcGeVector3d S::*,
                                std::optional<double> S::*, std::optional<AcGePoint3d> S::*,
                                std::optional<AcGeVector3d> S::*, std::vector<double> S::*,
                                std::vector<AcGePoint3d> S::*, std::vector<LwVertex> S::*, SatLines S::*,
                                AcDbHandle S::*, AppGroups S::*, CountOf, std::vector<LinetypeElement> S::*>;

    int code;
    Member member;
    bool omitDefault = false;             // not written when equal to the value of a default struct
    bool (*when)(const S&) = nullptr;     // written only when this holds
    AcDb::DwgVersion since = AcDb::DwgVersion::kR12;
};

template <class S>
struct Section {
    const char* marker;                             // the group 100 that opens it; null for the record head
    std::vector<Field<S>> fields;
    const char* (*markerOf)(const S&) = nullptr;    // a marker that depends on the values
    AcDb::DwgVersion since = AcDb::DwgVersion::kR12;
};

// Kinds of fields by the alternative of Field::Member, for describing a table.
enum class FieldKind {
    kDouble, kInt, kString, kPoint, kVector, kOptDouble, kOptPoint, kOptVector, kDoubleList, kPointList,
    kLwVertices, kSat, kHandle, kAppGroups, kCount, kLinetypeElements
};

struct FieldInfo {
    int code;
    FieldKind kind;
    std::string marker;  // the section's marker ("" for the head or a marker that depends on values)
};

// Groups a record carries beside its table's fields (see carried_groups.h), written after the
// section they stood in: marker is the section's marker, "" for a record's head.
class ExtraGroups {
public:
    virtual ~ExtraGroups() = default;
    virtual void writeAfter(std::string_view marker, SaveContext& ctx) = 0;
};

template <class S>
class Table {
public:
    Table(const char* dxfType, std::vector<Section<S>> sections) : m_type(dxfType), m_sections(std::move(sections))
    {
        m_byCode.fill(-1);
        for (const Section<S>& section : m_sections)
            for (const Field<S>& field : section.fields) {
                const auto index = static_cast<std::int16_t>(m_flat.size());
                m_flat.push_back(&field);
                for (int c : codesOf(field))
                    m_byCode[static_cast<std::size_t>(c)] = index;
            }
    }

    const char* dxfType() const { return m_type; }
    const std::vector<Section<S>>& sections() const { return m_sections; }

    // Whether a field of the table takes tags of the code.
    bool models(int code) const
    {
        return code >= 0 && code < static_cast<int>(m_byCode.size()) && m_byCode[static_cast<std::size_t>(code)] >= 0;
    }

    // Takes one tag into the struct; false when the table has no field for its code.
    bool read(const RawTag& tag, S& s, const LoadContext& ctx) const
    {
        if (tag.code < 0 || tag.code >= static_cast<int>(m_byCode.size()))
            return false;
        const std::int16_t index = m_byCode[static_cast<std::size_t>(tag.code)];
        if (index < 0)
            return false;
        readField(*m_flat[static_cast<std::size_t>(index)], tag, s, ctx);
        return true;
    }

    void write(const S& s, SaveContext& ctx, ExtraGroups* extra = nullptr) const
    {
        static const S defaults{};
        for (const Section<S>& section : m_sections) {
            if (ctx.version < section.since)
                continue;
            const char* marker = section.markerOf ? section.markerOf(s) : section.marker;
            if (marker && ctx.markers())
                ctx.out.tag(100, marker);
            for (const Field<S>& field : section.fields) {
                if (ctx.version < field.since || (field.when && !field.when(s)))
                    continue;
                if (field.omitDefault && sameValue(field, s, defaults))
                    continue;
                writeField(field, s, ctx);
            }
            if (extra)
                extra->writeAfter(marker ? marker : "", ctx);
        }
    }

    std::vector<FieldInfo> describe() const
    {
        std::vector<FieldInfo> out;
        for (const Section<S>& section : m_sections)
            for (const Field<S>& field : section.fields)
                out.push_back({field.code, static_cast<FieldKind>(field.member.index()),
                               section.marker && !section.markerOf ? section.marker : ""});
        return out;
    }

private:
    static std::vector<int> codesOf(const Field<S>& f)
    {
        switch (static_cast<FieldKind>(f.member.index())) {
        case FieldKind::kPoint:
        case FieldKind::kVector:
        case FieldKind::kOptPoint:
        case FieldKind::kOptVector:
        case FieldKind::kPointList:
            return {f.code, f.code + 10, f.code + 20};
        case FieldKind::kLwVertices:
            return {10, 20, 40, 41, 42, 91};
        case FieldKind::kSat:
            return {1, 3};
        case FieldKind::kLinetypeElements:
            return {49, 74, 75, 340, 46, 50, 44, 45, 9};
        case FieldKind::kDouble:
        case FieldKind::kInt:
        case FieldKind::kString:
        case FieldKind::kOptDouble:
        case FieldKind::kDoubleList:
        case FieldKind::kHandle:
        case FieldKind::kAppGroups:
        case FieldKind::kCount:
            return {f.code};
        }
        return {f.code};
    }

    static void readField(const Field<S>& f, const RawTag& tag, S& s, const LoadContext& ctx)
    {
        const int axis = (tag.code - f.code) / 10;  // 0, 1, 2 for X, Y, Z of a point
        const auto number = [&] { return parseDouble(tag, ctx.fileName); };
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, double S::*>) {
                    s.*member = number();
                } else if constexpr (std::is_same_v<M, int S::*>) {
                    s.*member = parseInt(tag, ctx.fileName);
                } else if constexpr (std::is_same_v<M, std::string S::*>) {
                    s.*member = ctx.decode(tag.value);
                } else if constexpr (std::is_same_v<M, AcGePoint3d S::*>) {
                    (s.*member)[axis] = number();
                } else if constexpr (std::is_same_v<M, AcGeVector3d S::*>) {
                    (s.*member)[axis] = number();
                } else if constexpr (std::is_same_v<M, std::optional<double> S::*>) {
                    s.*member = number();
                } else if constexpr (std::is_same_v<M, std::optional<AcGePoint3d> S::*>) {
                    if (!(s.*member))
                        s.*member = AcGePoint3d();
                    (*(s.*member))[axis] = number();
                } else if constexpr (std::is_same_v<M, std::optional<AcGeVector3d> S::*>) {
                    if (!(s.*member))
                        s.*member = AcGeVector3d();
                    (*(s.*member))[axis] = number();
                } else if constexpr (std::is_same_v<M, std::vector<double> S::*>) {
                    (s.*member).push_back(number());
                } else if constexpr (std::is_same_v<M, std::vector<AcGePoint3d> S::*>) {
                    auto& list = s.*member;
                    const double v = number();
                    if (axis == 0 || list.empty())
                        list.emplace_back();
                    list.back()[axis] = v;
                } else if constexpr (std::is_same_v<M, std::vector<LwVertex> S::*>) {
                    auto& list = s.*member;
                    if (tag.code == 91)
                        return;  // vertex ids are not kept
                    const double v = number();
                    if (tag.code == 10 || list.empty())
                        list.emplace_back();
                    LwVertex& vx = list.back();
                    switch (tag.code) {
                    case 10: vx.x = v; break;
                    case 20: vx.y = v; break;
                    case 40: vx.startWidth = v; break;
                    case 41: vx.endWidth = v; break;
                    default: vx.bulge = v; break;
                    }
                } else if constexpr (std::is_same_v<M, SatLines S::*>) {
                    auto& lines = (s.*member).lines;
                    if (tag.code == 1 || lines.empty())
                        lines.emplace_back();
                    lines.back() += tag.value;
                } else if constexpr (std::is_same_v<M, AcDbHandle S::*>) {
                    s.*member = parseHandle(tag, ctx.fileName);
                } else if constexpr (std::is_same_v<M, AppGroups S::*>) {
                    // Collected by the record loader, which knows where the groups end.
                } else if constexpr (std::is_same_v<M, std::vector<LinetypeElement> S::*>) {
                    readLinetypeElement(tag, s.*member, ctx);
                } else {
                    parseAnyInt(tag, ctx.fileName);  // a count: checked, not used
                }
            },
            f.member);
    }

    static bool sameValue(const Field<S>& f, const S& a, const S& b)
    {
        return std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, typename Field<S>::CountOf>)
                    return false;
                else
                    return a.*member == b.*member;
            },
            f.member);
    }

    static void writeField(const Field<S>& f, const S& s, SaveContext& ctx)
    {
        TagWriter& out = ctx.out;
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, double S::*>) {
                    out.real(f.code, s.*member);
                } else if constexpr (std::is_same_v<M, int S::*>) {
                    out.integer(f.code, s.*member);
                } else if constexpr (std::is_same_v<M, std::string S::*>) {
                    out.text(f.code, s.*member);
                } else if constexpr (std::is_same_v<M, AcGePoint3d S::*>) {
                    out.point(f.code, s.*member);
                } else if constexpr (std::is_same_v<M, AcGeVector3d S::*>) {
                    const AcGeVector3d& v = s.*member;
                    out.point(f.code, {v.x, v.y, v.z});
                } else if constexpr (std::is_same_v<M, std::optional<double> S::*>) {
                    if (s.*member)
                        out.real(f.code, *(s.*member));
                } else if constexpr (std::is_same_v<M, std::optional<AcGePoint3d> S::*>) {
                    if (s.*member)
                        out.point(f.code, *(s.*member));
                } else if constexpr (std::is_same_v<M, std::optional<AcGeVector3d> S::*>) {
                    if (const auto& v = s.*member)
                        out.point(f.code, {v->x, v->y, v->z});
                } else if constexpr (std::is_same_v<M, std::vector<double> S::*>) {
                    for (double v : s.*member)
                        out.real(f.code, v);
                } else if constexpr (std::is_same_v<M, std::vector<AcGePoint3d> S::*>) {
                    for (const AcGePoint3d& p : s.*member)
                        out.point(f.code, p);
                } else if constexpr (std::is_same_v<M, std::vector<LwVertex> S::*>) {
                    for (const LwVertex& v : s.*member) {
                        out.point2d(10, v.x, v.y);
                        if (v.startWidth != 0.0 || v.endWidth != 0.0) {
                            out.real(40, v.startWidth);
                            out.real(41, v.endWidth);
                        }
                        if (v.bulge != 0.0)
                            out.real(42, v.bulge);
                    }
                } else if constexpr (std::is_same_v<M, SatLines S::*>) {
                    for (const std::string& encoded : (s.*member).lines) {
                        int code = 1;
                        for (std::string_view piece : splitSatLine(encoded)) {
                            out.tag(code, piece);
                            code = 3;
                        }
                    }
                } else if constexpr (std::is_same_v<M, AcDbHandle S::*>) {
                    if (!(s.*member).isNull() && ctx.handles)
                        out.handle(f.code, s.*member);
                } else if constexpr (std::is_same_v<M, AppGroups S::*>) {
                    out.raw((s.*member).text);
                } else if constexpr (std::is_same_v<M, std::vector<LinetypeElement> S::*>) {
                    writeLinetypeElements(s.*member, ctx);
                } else {
                    out.integer(f.code, static_cast<long long>(member(s)));
                }
            },
            f.member);
    }

    const char* m_type;
    std::vector<Section<S>> m_sections;
    std::vector<const Field<S>*> m_flat;
    std::array<std::int16_t, 1072> m_byCode{};
};

}  // namespace ozk::dxf::detail
