// Reading and making group runs: a cursor over the groups of a run that reads them in the order a
// record kind lays them out, and a builder that lays them out from a model.
#pragma once

#include <optional>
#include <string>

#include "db/data_groups.h"
#include "db/object_id.h"
#include "ge/point2d.h"
#include "ge/point3d.h"
#include "ge/vector3d.h"

namespace ozk::dxf::detail {

class RunCursor {
public:
    explicit RunCursor(const OzkDataGroups& groups) : m_groups(groups) {}

    bool done() const { return m_at >= m_groups.size(); }
    // The code of the next group, or -1 at the end.
    int peek(std::size_t ahead = 0) const
    {
        return m_at + ahead < m_groups.size() ? m_groups[m_at + ahead].code : -1;
    }
    bool at(int code) const { return peek() == code; }
    // The next group, which must have the code: false (and nothing taken) otherwise.
    bool take(int code, const OzkDataGroup*& g)
    {
        if (!at(code))
            return false;
        g = &m_groups[m_at++];
        return true;
    }
    std::optional<double> real(int code)
    {
        const OzkDataGroup* g = nullptr;
        return take(code, g) ? std::optional<double>(g->real()) : std::nullopt;
    }
    std::optional<std::int64_t> integer(int code)
    {
        const OzkDataGroup* g = nullptr;
        return take(code, g) ? std::optional<std::int64_t>(g->integer()) : std::nullopt;
    }
    std::optional<std::string> text(int code)
    {
        const OzkDataGroup* g = nullptr;
        return take(code, g) ? std::optional<std::string>(g->text()) : std::nullopt;
    }
    // X at code, Y at code + 10 (both required).
    std::optional<AcGePoint2d> point2d(int code)
    {
        if (!at(code) || peek(1) != code + 10)
            return std::nullopt;
        const double x = m_groups[m_at].real(), y = m_groups[m_at + 1].real();
        m_at += 2;
        // Some writers give a Z as well.
        if (at(code + 20))
            ++m_at;
        return AcGePoint2d(x, y);
    }
    // X at code, Y at code + 10, Z at code + 20 (Z may be missing).
    std::optional<AcGePoint3d> point3d(int code)
    {
        if (!at(code) || peek(1) != code + 10)
            return std::nullopt;
        AcGePoint3d p(m_groups[m_at].real(), m_groups[m_at + 1].real(), 0.0);
        m_at += 2;
        if (at(code + 20))
            p.z = m_groups[m_at++].real();
        return p;
    }
    std::size_t position() const { return m_at; }
    // The groups from the cursor to the end.
    OzkDataGroups rest() const
    {
        return OzkDataGroups(m_groups.begin() + static_cast<std::ptrdiff_t>(m_at), m_groups.end());
    }

private:
    const OzkDataGroups& m_groups;
    std::size_t m_at = 0;
};

class RunBuilder {
public:
    void real(int code, double v) { groups.emplace_back(code, v); }
    void integer(int code, std::int64_t v) { groups.emplace_back(code, v); }
    void text(int code, std::string s) { groups.emplace_back(code, std::move(s)); }
    void handle(int code, AcDbHandle h) { groups.emplace_back(code, h.toHex()); }
    void point2d(int code, const AcGePoint2d& p)
    {
        real(code, p.x);
        real(code + 10, p.y);
    }
    void vector2d(int code, const AcGeVector2d& v)
    {
        real(code, v.x);
        real(code + 10, v.y);
    }
    void point3d(int code, const AcGePoint3d& p)
    {
        real(code, p.x);
        real(code + 10, p.y);
        real(code + 20, p.z);
    }
    void vector3d(int code, const AcGeVector3d& v) { point3d(code, {v.x, v.y, v.z}); }
    OzkDataGroups groups;
};

}  // namespace ozk::dxf::detail
