// The kept kinds in DUMP: each kind's groups by the DXF reference, named as the modelled kinds name
// theirs. Coordinates are world coordinates; the kinds that keep object coordinates (shapes) are
// converted by their normal.
#include "kept_entity_dump.h"

#include "dump_values.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dxf/dxf_io.h"
#include "ge/matrix3d.h"

using nlohmann::json;

namespace {

// The groups of one kept record, read by code.
class Kept {
public:
    explicit Kept(const OzkRawEntity& e) : m_groups(ozk::dxf::keptGroups(e)) {}

    bool has(int code) const { return index(code, 0).has_value(); }
    std::optional<std::string> text(int code) const
    {
        const std::optional<std::size_t> i = index(code, 0);
        return i ? std::optional<std::string>(m_groups[*i].value) : std::nullopt;
    }
    std::optional<double> number(int code) const
    {
        const std::optional<std::string> t = text(code);
        if (!t)
            return std::nullopt;
        char* end = nullptr;
        const double v = std::strtod(t->c_str(), &end);
        return end != t->c_str() ? std::optional<double>(v) : std::nullopt;
    }
    std::optional<AcGePoint3d> point(int code) const
    {
        const std::vector<AcGePoint3d> all = points(code);
        return all.empty() ? std::nullopt : std::optional<AcGePoint3d>(all.front());
    }
    // Every point whose X has the code, its Y and Z the codes 10 and 20 above right after it.
    std::vector<AcGePoint3d> points(int code) const
    {
        std::vector<AcGePoint3d> out;
        for (std::size_t i = 0; i < m_groups.size(); ++i) {
            if (m_groups[i].code != code)
                continue;
            AcGePoint3d p;
            p.x = std::strtod(m_groups[i].value.c_str(), nullptr);
            for (std::size_t j = i + 1; j < m_groups.size() && j <= i + 2; ++j) {
                if (m_groups[j].code == code + 10)
                    p.y = std::strtod(m_groups[j].value.c_str(), nullptr);
                else if (m_groups[j].code == code + 20)
                    p.z = std::strtod(m_groups[j].value.c_str(), nullptr);
            }
            out.push_back(p);
        }
        return out;
    }
    // The values of every group of the code, joined in file order (long texts come in pieces).
    std::string joined(std::initializer_list<int> codes) const
    {
        std::string out;
        for (int code : codes)
            for (const ozk::dxf::KeptGroup& g : m_groups)
                if (g.code == code)
                    out += g.value;
        return out;
    }
    AcGeVector3d normal() const
    {
        const std::optional<AcGePoint3d> n = point(210);
        const AcGeVector3d v = n ? AcGeVector3d(n->x, n->y, n->z) : AcGeVector3d::kZAxis;
        return v.length() > 0.0 ? v.normal() : AcGeVector3d::kZAxis;
    }

private:
    std::optional<std::size_t> index(int code, std::size_t from) const
    {
        for (std::size_t i = from; i < m_groups.size(); ++i)
            if (m_groups[i].code == code)
                return i;
        return std::nullopt;
    }
    std::vector<ozk::dxf::KeptGroup> m_groups;
};

json pointOrNull(const std::optional<AcGePoint3d>& p)
{
    return p ? ozkJsonPoint(*p) : json(nullptr);
}

json numberOr(const std::optional<double>& v, double fallback)
{
    return v.value_or(fallback);
}

json textOrNull(const std::optional<std::string>& t)
{
    return t ? json(*t) : json(nullptr);
}

void dumpKind(const OzkRawEntity& entity, const Kept& k, json& e)
{
    const std::string& type = entity.dxfType();
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(k.normal());
    if (type == "MPOLYGON") {
        e["pattern"] = textOrNull(k.text(2));
        e["solidFill"] = numberOr(k.number(70), 0.0) != 0.0;
        e["boundaryPaths"] = numberOr(k.number(91), 0.0);
        e["elevation"] = k.point(10) ? json(k.point(10)->z) : json(0.0);
        e["normal"] = ozkJsonVector(k.normal());
    } else if (type == "IMAGE" || type == "WIPEOUT") {
        e["position"] = pointOrNull(k.point(10));
        e["uVector"] = pointOrNull(k.point(11));
        e["vVector"] = pointOrNull(k.point(12));
        e["size"] = pointOrNull(k.point(13));
    } else if (type == "SHAPE") {
        e["position"] = k.point(10) ? ozkJsonPoint(toWorld.apply(*k.point(10))) : json(nullptr);
        e["name"] = textOrNull(k.text(2));
        e["size"] = numberOr(k.number(40), 0.0);
        e["rotation"] = numberOr(k.number(50), 0.0);
        e["normal"] = ozkJsonVector(k.normal());
    } else if (type == "VIEWPORT") {
        e["center"] = pointOrNull(k.point(10));
        e["width"] = numberOr(k.number(40), 0.0);
        e["height"] = numberOr(k.number(41), 0.0);
    }
}

}  // namespace

void ozkDumpKeptEntity(const OzkRawEntity& entity, json& e)
{
    const Kept kept(entity);
    // A refused record of a modelled kind is no entity of that kind: its values are not dumped as if
    // they were one.
    if (!entity.refusal().empty())
        e["refused"] = entity.refusal();
    else
        dumpKind(entity, kept, e);
    AcDbExtents box;
    e["extents"] = entity.getGeomExtents(box) == Acad::eOk
                       ? json{{"min", ozkJsonPoint(box.minPoint())}, {"max", ozkJsonPoint(box.maxPoint())}}
                       : json(nullptr);
}
