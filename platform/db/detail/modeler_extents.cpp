// Extents of faces: exact for faces bounded by straight and elliptical edges and for whole spheres and
// tori; parts of spheres and tori get their whole surface's box.
#include "db/detail/modeler_extents.h"

#include <cmath>
#include <numbers>

#include "brep/edge_use.h"
#include "db/detail/curve_extents.h"

namespace ozk::db {

namespace {

using namespace ozk::brep;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

void addEdgeExtents(AcDbExtents& box, const EdgeUse& use)
{
    if (use.hasEnds) {
        box.addPoint(use.from);
        box.addPoint(use.to);
    }
    if (!use.curve)
        return;
    if (const auto* e = std::get_if<EllipseCurve>(use.curve)) {
        double start = 0.0, end = kTwoPi;
        if (use.hasEnds && !use.closed) {
            start = e->paramOf(use.alongCurve ? use.from : use.to);
            end = e->paramOf(use.alongCurve ? use.to : use.from);
            if (end <= start)
                end += kTwoPi;
        }
        addEllipticalArcExtents(box, e->center, e->majorAxis, e->minorAxis(), start, end);
    } else if (const auto* i = std::get_if<IntCurve>(use.curve); i && i->spline) {
        AcGeDoubleArray breaks;
        for (double k : i->spline->knots())
            if (breaks.empty() || k > breaks.back())
                breaks.push_back(k);
        addCurveExtents(box, *i->spline, breaks);
    }
}

// Half the size of a torus along a world axis: the tube's radius plus the major radius as far as
// the torus's plane reaches along that axis.
void addTorusExtents(AcDbExtents& box, const TorusSurface& t)
{
    AcGeVector3d half;
    for (int k = 0; k < 3; ++k)
        half[k] = std::abs(t.majorRadius) * std::sqrt(std::max(0.0, 1.0 - t.normal[k] * t.normal[k])) + t.minorRadius;
    box.addPoint(t.center - half);
    box.addPoint(t.center + half);
}

}  // namespace

void addFaceExtents(AcDbExtents& box, const SolidModel& model, int faceIndex)
{
    const Face& face = model.faces[static_cast<std::size_t>(faceIndex)];
    for (const Loop& loop : face.loops)
        for (const Coedge& coedge : loop.coedges)
            addEdgeExtents(box, edgeUse(model, coedge));
    // Planes and cones lie within the box of their edges. A sphere or torus may bulge past its edges:
    // a part of one is given the box of the whole, which holds it; a spline surface lies within the
    // box of its control points, and a face on one without edges (its whole parameter square) reaches
    // as far as that box does.
    const Surface& s = model.surfaceOf(face);
    if (const auto* sphere = std::get_if<SphereSurface>(&s)) {
        const AcGeVector3d r(sphere->radius, sphere->radius, sphere->radius);
        box.addPoint(sphere->center - r);
        box.addPoint(sphere->center + r);
    } else if (const auto* torus = std::get_if<TorusSurface>(&s)) {
        addTorusExtents(box, *torus);
    } else if (const auto* spline = std::get_if<SplineSurface>(&s); spline && spline->spline && face.loops.empty()) {
        for (const AcGePoint3d& p : spline->spline->controlPoints())
            box.addPoint(p);
    }
}

}  // namespace ozk::db
