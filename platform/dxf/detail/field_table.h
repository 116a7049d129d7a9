// The description of a record type's group codes, written once and walked both by the loader (tags
// into a plain struct of file values) and by the writer (the struct back into tags).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "db/data_groups.h"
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

// A text a record gives in pieces: groups 3 carry its first parts and group 1 its last (the contents
// of a multiline text). Read, the pieces are joined in the file's encoding, since an escape may span
// two; written, the text is cut into pieces of at most 250 characters, never inside a character or
// an escape.
struct TextChunks {
    std::string fileBytes;  // as read
    std::string text;       // to write (UTF-8)
    bool operator==(const TextChunks&) const = default;
};

// Groups whose meaning hangs on their order (a hatch's boundary paths, a multileader's context
// data): taken as they come from the field's code on, up to one of its end codes or the end of the
// subclass, and written back in that order. A run of the code kWholeSection takes every group of its
// subclass.
struct GroupRun {
    OzkDataGroups groups;
    bool operator==(const GroupRun&) const = default;
};
inline constexpr int kWholeSection = -1;

template <class S>
struct Field {
    // A group written from a size the struct knows (a vertex count) and ignored on reading: counts in
    // files are not trusted.
    using CountOf = std::size_t (*)(const S&);
    using Member = std::variant<double S::*, int S::*, std::string S::*, AcGePoint3d S::*, AcGeVector3d S::*,
                                std::optional<double> S::*, std::optional<AcGePoint3d> S::*,
                                std::optional<AcGeVector3d> S::*, std::vector<double> S::*,
                                std::vector<AcGePoint3d> S::*, std::vector<LwVertex> S::*, SatLines S::*,
                                AcDbHandle S::*, AppGroups S::*, CountOf, std::vector<LinetypeElement> S::*,
                                std::optional<int> S::*, TextChunks S::*, GroupRun S::*>;

    int code;
    Member member;
    bool omitDefault = false;             // not written when equal to the value of a default struct
    bool (*when)(const S&) = nullptr;     // written only when this holds
    AcDb::DwgVersion since = AcDb::DwgVersion::kR12;
    std::array<int, 3> until{};           // a group run's end codes (0: none; no group in a record has it)
};

template <class S>
struct Section {
    const char* marker;                             // the group 100 that opens it; null for the record head
    std::vector<Field<S>> fields;
    const char* (*markerOf)(const S&) = nullptr;    // a marker that depends on the values
    AcDb::DwgVersion since = AcDb::DwgVersion::kR12;
    std::array<std::string_view, 6> alsoReads{};    // other markers whose groups it reads
};

// Kinds of fields by the alternative of Field::Member, for describing a table.
enum class FieldKind {
    kDouble, kInt, kString, kPoint, kVector, kOptDouble, kOptPoint, kOptVector, kDoubleList, kPointList,
    kLwVertices, kSat, kHandle, kAppGroups, kCount, kLinetypeElements, kOptInt, kTextChunks, kGroupRun
};

struct FieldInfo {
    int code;
    FieldKind kind;
    std::string marker;      // the section's marker ("" for the head or a marker that depends on values)
    std::array<int, 3> until{};  // a group run's end codes
};

// Where a record's reading stands in a table: the subclass whose fields come first, and the group
// run that is taking every group.
struct TableCursor {
    int section = -1;        // -1: none known (records without markers), every field of the table
    std::int16_t run = -1;
};

// The value of one group of a run, typed by its code.
OzkDataGroup runGroupOf(const RawTag& tag, const LoadContext& ctx);
void writeRunGroup(const OzkDataGroup& g, TagWriter& out);
// The pieces a text chunk field writes: at most 250 characters each, cut between characters and
// outside escapes; at least one.
std::vector<std::string_view> textPieces(std::string_view utf8);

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
        m_bySection.resize(m_sections.size());
        m_sectionRun.assign(m_sections.size(), -1);
        for (std::size_t k = 0; k < m_sections.size(); ++k) {
            m_bySection[k].fill(-1);
            for (const Field<S>& field : m_sections[k].fields) {
                const auto index = static_cast<std::int16_t>(m_flat.size());
                m_flat.push_back(&field);
                if (field.code == kWholeSection) {
                    m_sectionRun[k] = index;
                    continue;
                }
                for (int c : codesOf(field)) {
                    m_byCode[static_cast<std::size_t>(c)] = index;
                    m_bySection[k][static_cast<std::size_t>(c)] = index;
                }
            }
        }
    }

    const char* dxfType() const { return m_type; }
    const std::vector<Section<S>>& sections() const { return m_sections; }

    // Whether a field of the table takes tags of the code (a run takes others besides).
    bool models(int code) const
    {
        return code >= 0 && code < static_cast<int>(m_byCode.size()) && m_byCode[static_cast<std::size_t>(code)] >= 0;
    }

    // Takes one tag into the struct; false when the table has no field for its code. A code the
    // subclass being read has a field for goes to that field; another, to the table's last field of
    // the code. A group run takes every tag from its first up to one of its end codes.
    bool read(const RawTag& tag, S& s, const LoadContext& ctx, TableCursor& cursor) const
    {
        if (cursor.run >= 0) {
            const Field<S>& run = *m_flat[static_cast<std::size_t>(cursor.run)];
            if (std::find(run.until.begin(), run.until.end(), tag.code) == run.until.end()) {
                (s.*std::get<GroupRun S::*>(run.member)).groups.push_back(runGroupOf(tag, ctx));
                return true;
            }
            cursor.run = -1;
        }
        if (tag.code < 0 || tag.code >= static_cast<int>(m_byCode.size()))
            return false;
        const auto code = static_cast<std::size_t>(tag.code);
        std::int16_t index = cursor.section >= 0 ? m_bySection[static_cast<std::size_t>(cursor.section)][code] : -1;
        if (index < 0)
            index = m_byCode[code];
        if (index < 0)
            return false;
        const Field<S>& field = *m_flat[static_cast<std::size_t>(index)];
        if (std::holds_alternative<GroupRun S::*>(field.member))
            cursor.run = index;
        readField(field, tag, s, ctx);
        return true;
    }
    bool read(const RawTag& tag, S& s, const LoadContext& ctx) const
    {
        TableCursor cursor;
        return read(tag, s, ctx, cursor);
    }
    // A subclass marker: its section's fields come first, and a run ends with the subclass before it.
    void enterSection(std::string_view marker, TableCursor& cursor) const
    {
        cursor.run = -1;
        cursor.section = -1;
        for (std::size_t k = 0; k < m_sections.size(); ++k) {
            const Section<S>& section = m_sections[k];
            const auto& also = section.alsoReads;
            if ((section.marker && marker == section.marker) ||
                (!marker.empty() && std::find(also.begin(), also.end(), marker) != also.end())) {
                cursor.section = static_cast<int>(k);
                cursor.run = m_sectionRun[k];
                return;
            }
        }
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
                               section.marker && !section.markerOf ? section.marker : "", field.until});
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
        case FieldKind::kTextChunks:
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
        case FieldKind::kOptInt:
        case FieldKind::kGroupRun:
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
                } else if constexpr (std::is_same_v<M, std::optional<int> S::*>) {
                    s.*member = parseInt(tag, ctx.fileName);
                } else if constexpr (std::is_same_v<M, TextChunks S::*>) {
                    (s.*member).fileBytes += tag.value;
                } else if constexpr (std::is_same_v<M, GroupRun S::*>) {
                    (s.*member).groups.push_back(runGroupOf(tag, ctx));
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
                } else if constexpr (std::is_same_v<M, std::optional<int> S::*>) {
                    if (s.*member)
                        out.integer(f.code, *(s.*member));
                } else if constexpr (std::is_same_v<M, TextChunks S::*>) {
                    const std::vector<std::string_view> pieces = textPieces((s.*member).text);
                    for (std::size_t i = 0; i < pieces.size(); ++i)
                        out.text(i + 1 < pieces.size() ? 3 : 1, pieces[i]);
                } else if constexpr (std::is_same_v<M, GroupRun S::*>) {
                    for (const OzkDataGroup& g : (s.*member).groups)
                        writeRunGroup(g, out);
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
    std::vector<std::array<std::int16_t, 1072>> m_bySection;
    std::vector<std::int16_t> m_sectionRun;  // per section: the run that takes all its groups, or -1
};

}  // namespace ozk::dxf::detail
