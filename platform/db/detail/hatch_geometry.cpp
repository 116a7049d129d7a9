// Hatch boundaries and patterns under affine maps of their plane, exactly: lines stay lines, arcs
// stay arcs under similarities and become elliptical arcs otherwise, splines map by their control
// points, and a family of parallel pattern lines maps onto another such family.
#include "db/detail/hatch_geometry.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "db/detail/curve_extents.h"
#include "db/detail/db_tolerance.h"
#include "db/detail/polyline_chain.h"
#include "ge/circ_arc3d.h"
#include "ge/ellip_arc3d.h"
#include "ge/line_seg3d.h"
#include "ge/nurb_curve3d.h"

namespace ozk::db {

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

AcGeVector2d quarterTurn(const AcGeVector2d& v)
{
    return {-v.y, v.x};
}

double angleOf(const AcGeVector2d& v)
{
    return std::atan2(v.y, v.x);
}

// The elliptical arc c + u cos t + v sin t (u, v conjugate semi-diameters) from t = start to end, in
// the direction ccw says, as an ellipse edge on its perpendicular axes.
OzkHatchEllipseEdge conjugateEllipse(const AcGePoint2d& c, AcGeVector2d u, AcGeVector2d v, double start, double end,
                                     bool ccw)
{
    // At t0 the two semi-diameters are perpendicular: tan 2 t0 = 2 u.v / (u.u - v.v).
    double t0 = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.dotProduct(u) - v.dotProduct(v));
    AcGeVector2d a = u * std::cos(t0) + v * std::sin(t0);
    AcGeVector2d b = v * std::cos(t0) - u * std::sin(t0);
    if (b.length() > a.length()) {
        const AcGeVector2d major = b;
        b = -a;
        a = major;
        t0 += 0.5 * std::numbers::pi;
    }
    OzkHatchEllipseEdge e;
    e.center = c;
    e.majorAxis = a;
    e.ratio = a.length() > 0.0 ? b.length() / a.length() : 1.0;
    // c + a cos(t - t0) + b sin(t - t0); with b clockwise of a the parameter runs the other way.
    if (a.crossProduct(b) >= 0.0) {
        e.startParam = start - t0;
        e.endParam = end - t0;
        e.ccw = ccw;
    } else {
        e.startParam = t0 - start;
        e.endParam = t0 - end;
        e.ccw = !ccw;
    }
    return e;
}

AcGePoint3d on(const AcGeMatrix3d& toWorld, const AcGePoint2d& p)
{
    return toWorld.apply(AcGePoint3d(p.x, p.y, 0.0));
}

AcGeVector3d along(const AcGeMatrix3d& toWorld, const AcGeVector2d& v)
{
    return toWorld.apply(AcGeVector3d(v.x, v.y, 0.0));
}

// An arc of c + u cos t + v sin t in world coordinates that runs the way the edge runs: a clockwise
// edge is parametrised on the mirrored minor axis.
std::unique_ptr<AcGeCurve3d> ellipticalCurve(const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v,
                                             double start, double end, bool ccw)
{
    const double sweep = sweepOf(start, end, ccw);
    if (ccw)
        return std::make_unique<AcGeEllipArc3d>(c, u, v, start, start + sweep);
    return std::make_unique<AcGeEllipArc3d>(c, u, -v, -start, -start + sweep);
}

std::unique_ptr<AcGeCurve3d> splineCurve(const OzkHatchSplineEdge& s, const AcGeMatrix3d& toWorld)
{
    AcGePoint3dArray points;
    if (!s.controlPoints.empty()) {
        for (const AcGePoint2d& p : s.controlPoints)
            points.push_back(on(toWorld, p));
        AcGeDoubleArray weights;
        if (s.rational && s.weights.size() == s.controlPoints.size())
            weights = s.weights;
        if (AcGeNurbCurve3d::definitionError(s.degree, s.knots, points.size(), weights))
            return nullptr;
        return std::make_unique<AcGeNurbCurve3d>(s.degree, s.knots, points, weights);
    }
    if (s.fitPoints.empty())
        return nullptr;
    for (const AcGePoint2d& p : s.fitPoints)
        points.push_back(on(toWorld, p));
    const auto tangent = [&](const std::optional<AcGeVector2d>& t) -> std::optional<AcGeVector3d> {
        return t ? std::optional<AcGeVector3d>(along(toWorld, *t)) : std::nullopt;
    };
    try {
        return std::make_unique<AcGeNurbCurve3d>(
            AcGeNurbCurve3d::interpolate(points, tangent(s.startTangent), tangent(s.endTangent)));
    } catch (const std::invalid_argument&) {
        return nullptr;
    }
}

}  // namespace

bool PlaneMap::isSimilarity() const
{
    const double a = xImage.length(), b = yImage.length();
    const double scale = std::max(a, b);
    return scale > 0.0 && std::abs(a - b) <= tol::kSimilarityRelative * scale &&
           std::abs(xImage.dotProduct(yImage)) <= tol::kSimilarityRelative * scale * scale;
}

double sweepOf(double start, double end, bool ccw)
{
    const double raw = ccw ? end - start : start - end;
    if (raw == 0.0)
        return 0.0;
    double sweep = std::fmod(raw, kTurn);
    if (sweep < 0.0)
        sweep += kTurn;
    // A whole turn (0 to 360 degrees) is a circle, not an arc of no length.
    return sweep == 0.0 || sweep > kTurn * (1.0 - tol::kSimilarityRelative) ? kTurn : sweep;
}

OzkHatchArcEdge bulgeArc(const AcGePoint2d& p, const AcGePoint2d& q, double bulge)
{
    const AcGeCircArc3d arc = arcFromBulge({p.x, p.y, 0.0}, {q.x, q.y, 0.0}, bulge, AcGeVector3d::kZAxis);
    const AcGePoint2d center{arc.center().x, arc.center().y};
    return {center, arc.radius(), angleOf(p - center), angleOf(q - center), bulge > 0.0};
}

std::vector<OzkHatchEdge> polylineEdges(const OzkHatchLoop& loop)
{
    std::vector<OzkHatchEdge> edges;
    const std::size_t n = loop.vertices.size();
    const std::size_t segments = loop.closed ? n : (n > 0 ? n - 1 : 0);
    for (std::size_t i = 0; i < segments && n > 1; ++i) {
        const OzkHatchVertex& v = loop.vertices[i];
        const AcGePoint2d q = loop.vertices[(i + 1) % n].point;
        // The file writes 0 for a straight segment; a chord of no length has no arc.
        if (v.bulge == 0.0 || v.point == q)
            edges.emplace_back(OzkHatchLineEdge{v.point, q});
        else
            edges.emplace_back(bulgeArc(v.point, q, v.bulge));
    }
    return edges;
}

OzkHatchEdge mapEdge(const OzkHatchEdge& edge, const PlaneMap& map)
{
    if (const auto* line = std::get_if<OzkHatchLineEdge>(&edge))
        return OzkHatchLineEdge{map.apply(line->start), map.apply(line->end)};
    if (const auto* arc = std::get_if<OzkHatchArcEdge>(&edge)) {
        const AcGePoint2d c = map.apply(arc->center);
        if (map.isSimilarity()) {
            // k R(phi) keeps angles turned by phi; k R(phi) times a mirror in X takes a to phi - a.
            const double phi = angleOf(map.xImage), k = map.xImage.length();
            if (map.det() > 0.0)
                return OzkHatchArcEdge{c, arc->radius * k, arc->startAngle + phi, arc->endAngle + phi, arc->ccw};
            return OzkHatchArcEdge{c, arc->radius * k, phi - arc->startAngle, phi - arc->endAngle, !arc->ccw};
        }
        return conjugateEllipse(c, map.xImage * arc->radius, map.yImage * arc->radius, arc->startAngle, arc->endAngle,
                                arc->ccw);
    }
    if (const auto* el = std::get_if<OzkHatchEllipseEdge>(&edge)) {
        const AcGeVector2d minor = quarterTurn(el->majorAxis) * el->ratio;
        return conjugateEllipse(map.apply(el->center), map.apply(el->majorAxis), map.apply(minor), el->startParam,
                                el->endParam, el->ccw);
    }
    OzkHatchSplineEdge s = std::get<OzkHatchSplineEdge>(edge);
    for (AcGePoint2d& p : s.controlPoints)
        p = map.apply(p);
    for (AcGePoint2d& p : s.fitPoints)
        p = map.apply(p);
    if (s.startTangent)
        s.startTangent = map.apply(*s.startTangent);
    if (s.endTangent)
        s.endTangent = map.apply(*s.endTangent);
    return s;
}

OzkHatchLoop mapLoop(const OzkHatchLoop& loop, const PlaneMap& map)
{
    OzkHatchLoop out = loop;
    if (loop.isPolyline()) {
        bool arcs = false;
        for (const OzkHatchVertex& v : loop.vertices)
            arcs = arcs || v.bulge != 0.0;
        if (!arcs || map.isSimilarity()) {
            // A mirror turns every arc the other way.
            const double sense = map.det() < 0.0 ? -1.0 : 1.0;
            for (OzkHatchVertex& v : out.vertices) {
                v.point = map.apply(v.point);
                v.bulge *= sense;
            }
            return out;
        }
        out.flags &= ~OzkHatchLoop::kPolylineLoop;
        out.edges = polylineEdges(loop);
        out.vertices.clear();
        out.hasBulges = false;
        out.closed = true;
    }
    for (OzkHatchEdge& edge : out.edges)
        edge = mapEdge(edge, map);
    return out;
}

OzkHatchPatternLine mapPatternLine(const OzkHatchPatternLine& line, const PlaneMap& map)
{
    const AcGeVector2d direction = map.apply(AcGeVector2d(std::cos(line.angle), std::sin(line.angle)));
    OzkHatchPatternLine out;
    out.angle = angleOf(direction);
    out.base = map.apply(line.base);
    out.offset = map.apply(line.offset);
    // Dashes are lengths along the line, which stretches as its direction does.
    const double stretch = direction.length();
    for (double dash : line.dashes)
        out.dashes.push_back(dash * stretch);
    return out;
}

void appendLoopCurves(const OzkHatchLoop& loop, const AcGeMatrix3d& toWorld,
                      std::vector<std::unique_ptr<AcGeCurve3d>>& curves)
{
    const std::vector<OzkHatchEdge> edges = loop.isPolyline() ? polylineEdges(loop) : loop.edges;
    for (const OzkHatchEdge& edge : edges) {
        if (const auto* line = std::get_if<OzkHatchLineEdge>(&edge)) {
            curves.push_back(std::make_unique<AcGeLineSeg3d>(on(toWorld, line->start), on(toWorld, line->end)));
        } else if (const auto* arc = std::get_if<OzkHatchArcEdge>(&edge)) {
            curves.push_back(ellipticalCurve(on(toWorld, arc->center), along(toWorld, {arc->radius, 0.0}),
                                             along(toWorld, {0.0, arc->radius}), arc->startAngle, arc->endAngle,
                                             arc->ccw));
        } else if (const auto* el = std::get_if<OzkHatchEllipseEdge>(&edge)) {
            curves.push_back(ellipticalCurve(on(toWorld, el->center), along(toWorld, el->majorAxis),
                                             along(toWorld, quarterTurn(el->majorAxis) * el->ratio), el->startParam,
                                             el->endParam, el->ccw));
        } else if (auto spline = splineCurve(std::get<OzkHatchSplineEdge>(edge), toWorld)) {
            curves.push_back(std::move(spline));
        }
    }
}

void addLoopExtents(AcDbExtents& box, const OzkHatchLoop& loop, const AcGeMatrix3d& toWorld)
{
    const auto addArc = [&](const AcGePoint2d& c, const AcGeVector2d& u, const AcGeVector2d& v, double start,
                            double end, bool ccw) {
        const double sweep = sweepOf(start, end, ccw);
        const double from = ccw ? start : start - sweep;
        addEllipticalArcExtents(box, on(toWorld, c), along(toWorld, u), along(toWorld, v), from, from + sweep);
    };
    const std::vector<OzkHatchEdge> edges = loop.isPolyline() ? polylineEdges(loop) : loop.edges;
    for (const OzkHatchVertex& v : loop.vertices)
        box.addPoint(on(toWorld, v.point));
    for (const OzkHatchEdge& edge : edges) {
        if (const auto* line = std::get_if<OzkHatchLineEdge>(&edge)) {
            box.addPoint(on(toWorld, line->start));
            box.addPoint(on(toWorld, line->end));
        } else if (const auto* arc = std::get_if<OzkHatchArcEdge>(&edge)) {
            addArc(arc->center, {arc->radius, 0.0}, {0.0, arc->radius}, arc->startAngle, arc->endAngle, arc->ccw);
        } else if (const auto* el = std::get_if<OzkHatchEllipseEdge>(&edge)) {
            addArc(el->center, el->majorAxis, quarterTurn(el->majorAxis) * el->ratio, el->startParam, el->endParam,
                   el->ccw);
        } else {
            // The hull of the control points holds the curve.
            const auto& s = std::get<OzkHatchSplineEdge>(edge);
            for (const AcGePoint2d& p : s.controlPoints.empty() ? s.fitPoints : s.controlPoints)
                box.addPoint(on(toWorld, p));
        }
    }
}

}  // namespace ozk::db
