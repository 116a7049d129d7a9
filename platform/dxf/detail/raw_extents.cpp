// Extents of kept records, kind by kind, from the groups the DXF reference gives each kind.
#include "dxf/detail/raw_extents.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "dxf/detail/ocs.h"
#include "dxf/detail/tag_values.h"

namespace ozk::dxf::detail {

namespace {

// The kinds whose box is the box of some of their points, each point group in world coordinates
// unless the kind is planar (object coordinates of its group 210).
struct PointKind {
    std::string_view type;
    std::vector<int> codes;  // X codes of the points
    bool planar;
};

const std::vector<PointKind>& pointKinds()
{
    static const std::vector<PointKind> kinds{
        {"OLE2FRAME", {10, 11}, false}, {"LIGHT", {10}, false}, {"TOLERANCE", {10}, false}, {"HELIX", {10}, false},
    };
    return kinds;
}

// Reads a record's tags as numbers and points.
class Groups {
public:
    Groups(const Record& rec, const std::string& fileName) : m_rec(rec), m_file(fileName) {}

    double number(int code, double fallback) const
    {
        const RawTag* t = m_rec.find(code);
        return t ? parseDouble(*t, m_file) : fallback;
    }
    int integer(int code, int fallback) const
    {
        const RawTag* t = m_rec.find(code);
        return t ? parseInt(*t, m_file) : fallback;
    }
    // The point whose X is the tag at index i (Y and Z follow at code + 10 and + 20, Z may be missing).
    AcGePoint3d pointAt(std::size_t i) const
    {
        AcGePoint3d p;
        const int x = m_rec.tags[i].code;
        p.x = parseDouble(m_rec.tags[i], m_file);
        for (std::size_t j = i + 1; j < m_rec.tags.size() && j <= i + 2; ++j) {
            if (m_rec.tags[j].code == x + 10)
                p.y = parseDouble(m_rec.tags[j], m_file);
            else if (m_rec.tags[j].code == x + 20)
                p.z = parseDouble(m_rec.tags[j], m_file);
        }
        return p;
    }
    std::optional<AcGePoint3d> point(int code) const
    {
        for (std::size_t i = 0; i < m_rec.tags.size(); ++i)
            if (m_rec.tags[i].code == code)
                return pointAt(i);
        return std::nullopt;
    }
    AcGeVector3d normal() const
    {
        const std::optional<AcGePoint3d> n = point(210);
        return fileNormal(n ? AcGeVector3d(n->x, n->y, n->z) : AcGeVector3d::kZAxis);
    }
    const std::vector<RawTag>& tags() const { return m_rec.tags; }
    double numberAt(std::size_t i) const { return parseDouble(m_rec.tags[i], m_file); }
    int integerAt(std::size_t i) const { return parseInt(m_rec.tags[i], m_file); }

private:
    const Record& m_rec;
    const std::string& m_file;
};

std::optional<AcDbExtents> ofPoints(const Groups& g, const PointKind& kind)
{
    AcDbExtents box;
    const AcGeVector3d n = kind.planar ? g.normal() : AcGeVector3d::kZAxis;
    bool extended = false;
    for (std::size_t i = 0; i < g.tags().size(); ++i) {
        const int code = g.tags()[i].code;
        if (code >= 1000)
            break;
        extended = extended || code == 102;
        if (std::find(kind.codes.begin(), kind.codes.end(), code) != kind.codes.end()) {
            const AcGePoint3d p = g.pointAt(i);
            box.addPoint(kind.planar ? ocsToWorld(n, p) : p);
        }
    }
    return box.isEmpty() ? std::nullopt : std::optional<AcDbExtents>(box);
}

// A raster image or wipeout: the parallelogram of its pixel vectors (11, 12) times its size (13).
std::optional<AcDbExtents> ofImage(const Groups& g)
{
    const std::optional<AcGePoint3d> p = g.point(10), u = g.point(11), v = g.point(12), size = g.point(13);
    if (!p || !u || !v || !size)
        return std::nullopt;
    const AcGeVector3d du = AcGeVector3d(u->x, u->y, u->z) * size->x, dv = AcGeVector3d(v->x, v->y, v->z) * size->y;
    AcDbExtents box;
    for (const AcGePoint3d& c : {*p, *p + du, *p + dv, *p + du + dv})
        box.addPoint(c);
    return box;
}

// The points that bound the arc of a bulge from p to q: its ends and the extremes along the axes it
// passes (the bulge is the tangent of a quarter of its signed sweep).
void addBulgeArc(const AcGePoint3d& p, const AcGePoint3d& q, double bulge, std::vector<AcGePoint3d>& points)
{
    const double dx = q.x - p.x, dy = q.y - p.y, chord = std::hypot(dx, dy);
    if (bulge == 0.0 || chord == 0.0)
        return;
    const double sweep = 4.0 * std::atan(bulge);
    const double radius = chord / (2.0 * std::sin(std::abs(sweep) / 2.0));
    // The centre lies off the chord's middle, to the left of p to q for a counter-clockwise arc below
    // a half circle.
    const double offset = radius * std::cos(sweep / 2.0) * (bulge > 0 ? 1.0 : -1.0);
    const AcGePoint3d center{(p.x + q.x) / 2 - dy / chord * offset, (p.y + q.y) / 2 + dx / chord * offset, 0.0};
    const double start = std::atan2(p.y - center.y, p.x - center.x);
    constexpr double kTurn = 6.283185307179586;
    for (int k = 0; k < 4; ++k) {
        const double axis = k * kTurn / 4;
        double along = sweep > 0 ? axis - start : start - axis;  // from the start the way the arc runs
        along = std::fmod(std::fmod(along, kTurn) + kTurn, kTurn);
        if (along <= std::abs(sweep))
            points.push_back({center.x + radius * std::cos(axis), center.y + radius * std::sin(axis), 0.0});
    }
}

// A hatch: the box of its boundary paths, in the plane of its normal at its elevation. Arcs count by
// their whole circle and elliptic arcs by the circle of their major axis, which is no smaller than
// the arc; spline edges by their control points, whose hull holds the curve.
std::optional<AcDbExtents> ofHatch(const Groups& g)
{
    const std::vector<RawTag>& tags = g.tags();
    double elevation = 0.0;
    std::size_t i = 0;
    for (; i < tags.size() && tags[i].code != 91; ++i)
        if (tags[i].code == 30)
            elevation = g.numberAt(i);
    std::vector<AcGePoint3d> points;  // object coordinates; z unused
    const auto addCircle = [&points](const AcGePoint3d& c, double r) {
        points.push_back({c.x - r, c.y - r, 0.0});
        points.push_back({c.x + r, c.y + r, 0.0});
    };
    bool polyline = false;
    int edge = 0;
    bool hasPrevious = false;
    AcGePoint3d previous;  // the last point group 10 of the path
    for (; i < tags.size() && tags[i].code != 75 && tags[i].code < 1000; ++i) {
        const int code = tags[i].code;
        if (code == 92) {
            polyline = (g.integerAt(i) & 2) != 0;
            hasPrevious = false;
        } else if (code == 72 && !polyline) {
            edge = g.integerAt(i);
        } else if (code == 10) {
            const AcGePoint3d p = g.pointAt(i);
            previous = p;
            hasPrevious = true;
            if (polyline || edge == 1 || edge == 4)
                points.push_back(p);
        } else if (code == 11 && edge == 1 && !polyline) {
            points.push_back(g.pointAt(i));
        } else if (code == 11 && edge == 3 && !polyline && hasPrevious) {
            const AcGePoint3d m = g.pointAt(i);
            addCircle(previous, std::hypot(m.x, m.y));
        } else if (code == 40 && edge == 2 && !polyline && hasPrevious) {
            addCircle(previous, std::abs(g.numberAt(i)));
        } else if (code == 42 && polyline && hasPrevious) {
            // A bulge: the arc from this vertex to the next.
            std::size_t next = i + 1;
            while (next < tags.size() && tags[next].code != 10 && tags[next].code != 92 && tags[next].code != 75)
                ++next;
            if (next < tags.size() && tags[next].code == 10)
                addBulgeArc(previous, g.pointAt(next), g.numberAt(i), points);
        }
    }
    if (points.empty())
        return std::nullopt;
    const AcGeVector3d n = g.normal();
    AcDbExtents box;
    for (const AcGePoint3d& p : points)
        box.addPoint(ocsToWorld(n, AcGePoint3d(p.x, p.y, elevation)));
    return box;
}

// A shape: its glyph lies within its size (40) around its insertion point, in its plane.
std::optional<AcDbExtents> ofShape(const Groups& g)
{
    const std::optional<AcGePoint3d> p = g.point(10);
    if (!p)
        return std::nullopt;
    const double size = std::abs(g.number(40, 0.0));
    const AcGeVector3d n = g.normal();
    AcDbExtents box;
    for (double dx : {-size, size})
        for (double dy : {-size, size})
            box.addPoint(ocsToWorld(n, AcGePoint3d(p->x + dx, p->y + dy, p->z)));
    return box;
}


bool isFinite(const AcDbExtents& box)
{
    const AcGePoint3d a = box.minPoint(), b = box.maxPoint();
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) && std::isfinite(b.x) &&
           std::isfinite(b.y) && std::isfinite(b.z);
}

}  // namespace

std::optional<AcDbExtents> keptRecordExtents(const Record& rec, const std::string& fileName)
{
    const Groups g(rec, fileName);
    std::optional<AcDbExtents> box;
    try {
        if (rec.type == "HATCH" || rec.type == "MPOLYGON")
            box = ofHatch(g);
        else if (rec.type == "IMAGE" || rec.type == "WIPEOUT")
            box = ofImage(g);
        else if (rec.type == "SHAPE")
            box = ofShape(g);
        else
            for (const PointKind& kind : pointKinds())
                if (rec.type == kind.type)
                    box = ofPoints(g, kind);
    } catch (const DxfError&) {
        return std::nullopt;  // a value that is no number gives no box; the record is kept as it is
    }
    if (box && !isFinite(*box))
        return std::nullopt;
    return box;
}

}  // namespace ozk::dxf::detail
