// Hidden lines: the pictures of all lines as polylines in a grid, their crossings refined on the exact
// curves, and one ray toward the viewer from the middle of every part, tested against the faces whose
// picture can hold it.
#include "projection/hidden_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "ge/circ_arc3d.h"
#include "ge/cone.h"
#include "ge/cylinder.h"
#include "ge/ellip_arc3d.h"
#include "ge/line_seg3d.h"
#include "ge/nurb_curve3d.h"
#include "ge/nurb_surface.h"
#include "ge/plane.h"
#include "ge/sphere.h"
#include "ge/torus.h"
#include "projection/face_domain.h"
#include "projection/ray_hits.h"
#include "projection/surface_contours.h"

namespace ozkpro {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kSamplesPerTurn = 64;
constexpr int kSamplesPerSpan = 8;
constexpr int kSamplesOtherwise = 64;
constexpr int kNewtonSteps = 12;
// A ray leaves the faces its own line lies on only beyond this fraction of the solid's size (a
// contour's ray touches its face); other faces count from a much smaller distance on.
constexpr double kOwnFaceRelative = 1e-6;
constexpr double kOtherFaceRelative = 1e-9;
// Cuts closer than this fraction of a line's parameter range are one.
constexpr double kSameCutRelative = 1e-9;
// Grid cells per picture box side grow as the square root of the number of things in it.
constexpr double kCellsPerItem = 1.0;
constexpr int kMaxCellsPerSide = 2048;

struct Point2 {
    double x, y;
};

// The picture plane of the view: two unit vectors across the line of view. Any picture with the same
// line of view differs from this one by a linear map of the plane, which keeps crossings and
// parameters.
struct ViewPlane {
    AcGeVector3d e1, e2;
    Point2 of(const AcGePoint3d& p) const
    {
        const AcGeVector3d v = p - AcGePoint3d::kOrigin;
        return {v.dotProduct(e1), v.dotProduct(e2)};
    }
    Point2 of(const AcGeVector3d& v) const { return {v.dotProduct(e1), v.dotProduct(e2)}; }
};

struct Box2 {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void add(const Point2& p)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    void add(const Box2& b)
    {
        add(Point2{b.x0, b.y0});
        add(Point2{b.x1, b.y1});
    }
    void grow(double by)
    {
        x0 -= by;
        y0 -= by;
        x1 += by;
        y1 += by;
    }
    bool empty() const { return x1 < x0; }
};

// A uniform grid over the picture; items are entered by their box.
class Grid {
public:
    Grid(const Box2& box, std::size_t items)
        : m_box(box)
    {
        const double side = std::max(box.x1 - box.x0, box.y1 - box.y0);
        const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(kCellsPerItem * static_cast<double>(items)))), 1,
                                 kMaxCellsPerSide);
        m_cell = side > 0.0 ? side / n : 1.0;
        m_nx = std::max(1, static_cast<int>(std::ceil((box.x1 - box.x0) / m_cell)) + 1);
        m_ny = std::max(1, static_cast<int>(std::ceil((box.y1 - box.y0) / m_cell)) + 1);
        m_cells.resize(static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny));
    }
    int cx(double x) const { return std::clamp(static_cast<int>((x - m_box.x0) / m_cell), 0, m_nx - 1); }
    int cy(double y) const { return std::clamp(static_cast<int>((y - m_box.y0) / m_cell), 0, m_ny - 1); }
    void insert(const Box2& b, int item)
    {
        for (int j = cy(b.y0); j <= cy(b.y1); ++j)
            for (int i = cx(b.x0); i <= cx(b.x1); ++i)
                m_cells[static_cast<std::size_t>(j) * static_cast<std::size_t>(m_nx) + static_cast<std::size_t>(i)].push_back(item);
    }
    const std::vector<int>& at(int i, int j) const
    {
        return m_cells[static_cast<std::size_t>(j) * static_cast<std::size_t>(m_nx) + static_cast<std::size_t>(i)];
    }
    const std::vector<int>& at(const Point2& p) const { return at(cx(p.x), cy(p.y)); }
    int nx() const { return m_nx; }
    int ny() const { return m_ny; }

private:
    Box2 m_box;
    double m_cell = 1.0;
    int m_nx = 1, m_ny = 1;
    std::vector<std::vector<int>> m_cells;
};

// A face as the visibility test needs it.
struct SceneFace {
    std::shared_ptr<const AcGeSurface> surface;
    std::unique_ptr<FaceDomain> domain;
    Box2 box;
    int solid = -1, face = -1;
};

int sampleCount(const AcGeCurve3d& c)
{
    if (dynamic_cast<const AcGeLineSeg3d*>(&c))
        return 1;
    if (dynamic_cast<const AcGeCircArc3d*>(&c) || dynamic_cast<const AcGeEllipArc3d*>(&c))
        return std::max(4, static_cast<int>(std::ceil(kSamplesPerTurn * (c.endParam() - c.startParam()) / kTwoPi)));
    if (const auto* s = dynamic_cast<const AcGeNurbCurve3d*>(&c))
        return std::max(8, kSamplesPerSpan * (s->numControlPoints() - s->degree()));
    return kSamplesOtherwise;
}

// Points whose box holds the face: its boundary, and for curved surfaces what bulges past it.
Box2 faceBox(const SolidShape& shape, const ShapeFace& face, const AcGeSurface& surface, const FaceDomain& domain,
             const ViewPlane& view)
{
    Box2 box;
    for (const auto& loop : face.loops)
        for (const EdgeUse& use : loop)
            if (const AcGeCurve3d* c = shape.edges[static_cast<std::size_t>(use.edge)].curve.get()) {
                const int n = sampleCount(*c);
                for (int k = 0; k <= n; ++k)
                    box.add(view.of(c->evalPoint(c->startParam() + (c->endParam() - c->startParam()) * k / n)));
            }
    const auto addBall = [&](const AcGePoint3d& c, double r) {
        const Point2 p = view.of(c);
        box.add(Point2{p.x - r, p.y - r});
        box.add(Point2{p.x + r, p.y + r});
    };
    if (const auto* s = dynamic_cast<const AcGeSphere*>(&surface)) {
        addBall(s->center(), s->radius());
    } else if (const auto* t = dynamic_cast<const AcGeTorus*>(&surface)) {
        addBall(t->center(), t->majorRadius() + t->minorRadius());
    } else if (const auto* spline = dynamic_cast<const AcGeNurbSurface*>(&surface)) {
        for (const AcGePoint3d& p : spline->controlPoints())
            box.add(view.of(p));
    } else if (!dynamic_cast<const AcGePlane*>(&surface) && std::isfinite(domain.vMin())) {
        // A cylinder or cone between its face's end sections, the sections' boxes taken whole.
        const auto* cyl = dynamic_cast<const AcGeCylinder*>(&surface);
        const auto* cone = dynamic_cast<const AcGeCone*>(&surface);
        for (double v : {domain.vMin(), domain.vMax()}) {
            const double scale = cone ? std::max(0.0, cone->sectionScale(v)) : 1.0;
            const AcGePoint3d c = (cyl ? cyl->baseCenter() : cone->baseCenter()) +
                                  (cyl ? cyl->axisOfSymmetry() : cone->axisOfSymmetry()) * v;
            const AcGeVector3d major = (cyl ? cyl->majorAxis() : cone->majorAxis()) * scale;
            const AcGeVector3d minor = (cyl ? cyl->minorAxis() : cone->minorAxis()) * scale;
            const Point2 pc = view.of(c), pm = view.of(major), pn = view.of(minor);
            const double hx = std::hypot(pm.x, pn.x), hy = std::hypot(pm.y, pn.y);
            box.add(Point2{pc.x - hx, pc.y - hy});
            box.add(Point2{pc.x + hx, pc.y + hy});
        }
    }
    return box;
}

struct Segment {
    int line;
    int index;  // the segment from sample index to index + 1
};

// The parameters where two lines' pictures cross, refined from the crossing of two of their chords.
bool refineCrossing(const AcGeCurve3d& a, const AcGeCurve3d& b, const ViewPlane& view, double& s, double& t,
                    double sLo, double sHi, double tLo, double tHi, double tolerance)
{
    for (int k = 0; k < kNewtonSteps; ++k) {
        const Point2 pa = view.of(a.evalPoint(s)), pb = view.of(b.evalPoint(t));
        const double fx = pa.x - pb.x, fy = pa.y - pb.y;
        if (std::hypot(fx, fy) <= tolerance)
            return true;
        const Point2 da = view.of(a.firstDeriv(s)), db = view.of(b.firstDeriv(t));
        // [da, -db] (ds, dt) = -f
        const double det = -da.x * db.y + db.x * da.y;
        if (det == 0.0)
            return false;
        const double ds = (-fx * -db.y - -fy * -db.x) / det;
        const double dt = (da.x * -fy - da.y * -fx) / det;
        s = std::clamp(s + ds, sLo, sHi);
        t = std::clamp(t + dt, tLo, tHi);
    }
    const Point2 pa = view.of(a.evalPoint(s)), pb = view.of(b.evalPoint(t));
    return std::hypot(pa.x - pb.x, pa.y - pb.y) <= tolerance;
}

}  // namespace

std::vector<std::vector<LinePart>> lineVisibility(const std::vector<std::shared_ptr<const SolidShape>>& solids,
                                                  const std::vector<SceneLine>& lines, const AcGeVector3d& toViewer)
{
    const AcGeVector3d e1 = arbitraryXAxis(toViewer);
    const ViewPlane view{e1, toViewer.crossProduct(e1)};

    // 1. The faces, with their domains and picture boxes, in a grid.
    std::vector<SceneFace> faces;
    Box2 all;
    for (std::size_t s = 0; s < solids.size(); ++s) {
        const SolidShape& shape = *solids[s];
        for (std::size_t f = 0; f < shape.faces.size(); ++f) {
            const ShapeFace& face = shape.faces[f];
            if (!face.surface)
                continue;
            SceneFace sf;
            sf.surface = viewSurface(*face.surface, toViewer);
            sf.domain = std::make_unique<FaceDomain>(shape, face, *sf.surface);
            sf.box = faceBox(shape, face, *sf.surface, *sf.domain, view);
            sf.box.grow(kOwnFaceRelative * shape.size);
            sf.solid = static_cast<int>(s);
            sf.face = static_cast<int>(f);
            if (sf.box.empty())
                continue;
            all.add(sf.box);
            faces.push_back(std::move(sf));
        }
    }
    // 2. The lines' pictures as polylines.
    std::vector<std::vector<double>> params(lines.size());
    std::vector<std::vector<Point2>> pictures(lines.size());
    std::size_t segmentCount = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const AcGeCurve3d& c = *lines[i].curve;
        const int n = sampleCount(c);
        for (int k = 0; k <= n; ++k) {
            const double t = c.startParam() + (c.endParam() - c.startParam()) * k / n;
            params[i].push_back(t);
            pictures[i].push_back(view.of(c.evalPoint(t)));
            all.add(pictures[i].back());
        }
        segmentCount += static_cast<std::size_t>(n);
    }
    std::vector<std::vector<double>> cuts(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        cuts[i] = lines[i].splits;
    if (!all.empty()) {
        // 3. Crossings of the pictures: chords that cross, each pair tested in the cell that holds
        // its crossing, then refined on the curves.
        std::vector<Segment> segments;
        segments.reserve(segmentCount);
        Grid grid(all, segmentCount);
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t k = 0; k + 1 < pictures[i].size(); ++k) {
                Box2 b;
                b.add(pictures[i][k]);
                b.add(pictures[i][k + 1]);
                grid.insert(b, static_cast<int>(segments.size()));
                segments.push_back({static_cast<int>(i), static_cast<int>(k)});
            }
        for (int j = 0; j < grid.ny(); ++j)
            for (int i = 0; i < grid.nx(); ++i) {
                const std::vector<int>& here = grid.at(i, j);
                for (std::size_t p = 0; p < here.size(); ++p)
                    for (std::size_t q = p + 1; q < here.size(); ++q) {
                        const Segment& sa = segments[static_cast<std::size_t>(here[p])];
                        const Segment& sb = segments[static_cast<std::size_t>(here[q])];
                        if (sa.line == sb.line)
                            continue;
                        const auto& pa = pictures[static_cast<std::size_t>(sa.line)];
                        const auto& pb = pictures[static_cast<std::size_t>(sb.line)];
                        const Point2 a0 = pa[static_cast<std::size_t>(sa.index)], a1 = pa[static_cast<std::size_t>(sa.index) + 1];
                        const Point2 b0 = pb[static_cast<std::size_t>(sb.index)], b1 = pb[static_cast<std::size_t>(sb.index) + 1];
                        const double rx = a1.x - a0.x, ry = a1.y - a0.y, qx = b1.x - b0.x, qy = b1.y - b0.y;
                        const double den = rx * qy - ry * qx;
                        if (den == 0.0)
                            continue;
                        const double wx = b0.x - a0.x, wy = b0.y - a0.y;
                        const double alpha = (wx * qy - wy * qx) / den, beta = (wx * ry - wy * rx) / den;
                        if (alpha < 0.0 || alpha > 1.0 || beta < 0.0 || beta > 1.0)
                            continue;
                        const Point2 x{a0.x + alpha * rx, a0.y + alpha * ry};
                        if (grid.cx(x.x) != i || grid.cy(x.y) != j)
                            continue;
                        const auto& ta = params[static_cast<std::size_t>(sa.line)];
                        const auto& tb = params[static_cast<std::size_t>(sb.line)];
                        const std::size_t ia = static_cast<std::size_t>(sa.index), ib = static_cast<std::size_t>(sb.index);
                        double s = ta[ia] + alpha * (ta[ia + 1] - ta[ia]);
                        double t = tb[ib] + beta * (tb[ib + 1] - tb[ib]);
                        const SceneLine& la = lines[static_cast<std::size_t>(sa.line)];
                        const SceneLine& lb = lines[static_cast<std::size_t>(sb.line)];
                        const double size = std::min(solids[static_cast<std::size_t>(la.solid)]->size,
                                                     solids[static_cast<std::size_t>(lb.solid)]->size);
                        const double sLo = ta[ia > 0 ? ia - 1 : 0], sHi = ta[std::min(ia + 2, ta.size() - 1)];
                        const double tLo = tb[ib > 0 ? ib - 1 : 0], tHi = tb[std::min(ib + 2, tb.size() - 1)];
                        double rs = s, rt = t;
                        if (refineCrossing(*la.curve, *lb.curve, view, rs, rt, sLo, sHi, tLo, tHi, 1e-12 * size)) {
                            s = rs;
                            t = rt;
                        }
                        cuts[static_cast<std::size_t>(sa.line)].push_back(s);
                        cuts[static_cast<std::size_t>(sb.line)].push_back(t);
                    }
            }
    }
    // 4. The parts between cuts, each seen unless a face covers its middle.
    Grid faceGrid(all.empty() ? Box2{0, 0, 1, 1} : all, faces.size());
    for (std::size_t f = 0; f < faces.size(); ++f)
        faceGrid.insert(faces[f].box, static_cast<int>(f));
    std::vector<std::vector<LinePart>> result(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SceneLine& line = lines[i];
        const AcGeCurve3d& c = *line.curve;
        const double t0 = c.startParam(), t1 = c.endParam();
        const double same = kSameCutRelative * (t1 - t0);
        std::vector<double> bounds{t0};
        std::vector<double>& cs = cuts[i];
        std::sort(cs.begin(), cs.end());
        for (double t : cs)
            if (t > bounds.back() + same && t < t1 - same)
                bounds.push_back(t);
        bounds.push_back(t1);
        const double size = solids[static_cast<std::size_t>(line.solid)]->size;
        for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
            const double mid = 0.5 * (bounds[k] + bounds[k + 1]);
            const AcGePoint3d p = c.evalPoint(mid);
            bool covered = false;
            for (int f : faceGrid.at(view.of(p))) {
                const SceneFace& sf = faces[static_cast<std::size_t>(f)];
                const Point2 q = view.of(p);
                if (q.x < sf.box.x0 || q.x > sf.box.x1 || q.y < sf.box.y0 || q.y > sf.box.y1)
                    continue;
                const bool own = sf.solid == line.solid && (sf.face == line.faces[0] || sf.face == line.faces[1]);
                const double minDistance = (own ? kOwnFaceRelative : kOtherFaceRelative) * size;
                if (faceCovers(*sf.surface, *sf.domain, p, toViewer, minDistance)) {
                    covered = true;
                    break;
                }
            }
            std::vector<LinePart>& parts = result[i];
            if (!parts.empty() && parts.back().visible == !covered)
                parts.back().to = bounds[k + 1];
            else
                parts.push_back({bounds[k], bounds[k + 1], !covered});
        }
        // A closed line whose first and last parts are alike has one part across its start.
        std::vector<LinePart>& parts = result[i];
        if (parts.size() > 1 && parts.front().visible == parts.back().visible &&
            c.startPoint().distanceTo(c.endPoint()) <= kOwnFaceRelative * size) {
            parts.back().to += parts.front().to - parts.front().from;
            parts.erase(parts.begin());
        }
    }
    return result;
}

}  // namespace ozkpro
