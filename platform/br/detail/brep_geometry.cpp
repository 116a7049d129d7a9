// Surfaces and bounded edge curves made from the model's geometry.
#include "br/detail/brep_geometry.h"

#include <cmath>
#include <numbers>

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

namespace ozk::br {

namespace {

using namespace ozk::brep;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The arc of an ellipse from one point of it to another, running counter-clockwise about normal
// (the curve's own normal, or its reverse for an edge that runs against the curve).
std::unique_ptr<AcGeCurve3d> ellipseArc(const EllipseCurve& e, bool along, const AcGePoint3d& from,
                                        const AcGePoint3d& to, bool closed)
{
    const AcGeVector3d normal = along ? e.normal : -e.normal;
    const AcGeVector3d major = e.majorAxis;
    const AcGeVector3d minor = normal.crossProduct(major) * e.ratio;
    const auto angle = [&](const AcGePoint3d& p) {
        const AcGeVector3d d = p - e.center;
        return std::atan2(d.dotProduct(minor) / minor.lengthSqrd(), d.dotProduct(major) / major.lengthSqrd());
    };
    const double start = angle(from);
    double end = closed ? start + kTwoPi : angle(to);
    while (end <= start)
        end += kTwoPi;
    if (e.isCircle())
        return std::make_unique<AcGeCircArc3d>(e.center, normal, major, major.length(), start, end);
    return std::make_unique<AcGeEllipArc3d>(e.center, major, minor, start, end);
}

std::unique_ptr<AcGeCurve3d> splineArc(const AcGeNurbCurve3d& spline, bool along, const AcGePoint3d& from,
                                       const AcGePoint3d& to, bool closed)
{
    auto part = std::make_unique<AcGeNurbCurve3d>(spline);
    if (!along)
        part->reverseParam();
    if (!closed) {
        const double t0 = part->paramOf(from), t1 = part->paramOf(to);
        if (t0 < t1)
            part->hardTrimByParams(t0, t1);
    }
    return part;
}

}  // namespace

std::unique_ptr<AcGeSurface> geSurface(const Surface& surface, bool& along)
{
    along = true;
    if (const auto* p = std::get_if<PlaneSurface>(&surface))
        return std::make_unique<AcGePlane>(p->root, p->normal);
    if (const auto* c = std::get_if<ConeSurface>(&surface)) {
        // The model's normal points away from the axis for a positive cosine, toward it otherwise.
        along = c->cosine > 0.0;
        if (c->isCylinder())
            return std::make_unique<AcGeCylinder>(c->center, c->axis, c->majorAxis, c->ratio);
        return std::make_unique<AcGeCone>(c->center, c->axis, c->majorAxis, c->ratio, c->sine, c->cosine);
    }
    if (const auto* s = std::get_if<SphereSurface>(&surface)) {
        along = !s->inward;
        return std::make_unique<AcGeSphere>(s->center, s->radius);
    }
    if (const auto* t = std::get_if<TorusSurface>(&surface)) {
        along = !t->inward;
        return std::make_unique<AcGeTorus>(t->center, t->normal, t->majorRadius, t->minorRadius);
    }
    if (const auto* s = std::get_if<SplineSurface>(&surface); s && s->spline) {
        along = !s->reversed;
        return std::make_unique<AcGeNurbSurface>(*s->spline);
    }
    return nullptr;
}

AcBr::ErrorStatus geCurve(const SolidModel& model, const Edge& edge, std::unique_ptr<AcGeCurve3d>& curve)
{
    const Curve* c = model.curveOf(edge);
    if (!c || edge.start < 0 || edge.end < 0)
        return AcBr::eMissingGeometry;
    const AcGePoint3d& from = model.pointOf(edge.start);
    const AcGePoint3d& to = model.pointOf(edge.end);
    const bool closed = edge.start == edge.end || from == to;
    if (std::holds_alternative<StraightCurve>(*c)) {
        if (closed)
            return AcBr::eMissingGeometry;
        curve = std::make_unique<AcGeLineSeg3d>(from, to);
        return AcBr::eOk;
    }
    if (const auto* e = std::get_if<EllipseCurve>(c)) {
        curve = ellipseArc(*e, !edge.reversed, from, to, closed);
        return AcBr::eOk;
    }
    if (const auto* i = std::get_if<IntCurve>(c); i && i->spline) {
        curve = splineArc(*i->spline, edge.reversed == i->reversed, from, to, closed);
        return AcBr::eOk;
    }
    return AcBr::eUnsuitableGeometry;
}

}  // namespace ozk::br
