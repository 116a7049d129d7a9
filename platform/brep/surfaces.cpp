// Surface shapes and their moves.
#include "brep/surfaces.h"

#include <cmath>

namespace ozk::brep {

namespace {

// A cone whose half angle has a sine this small (against its cosine) is a cylinder: its apex would
// lie farther out than any drawing reaches.
constexpr double kCylinderSine = 1e-12;

double uniformScale(const AcGeMatrix3d& m) { return m.scale(); }

}  // namespace

bool ConeSurface::isCylinder() const
{
    return std::abs(sine) <= kCylinderSine * std::abs(cosine);
}

AcGePoint3d ConeSurface::apex() const
{
    // The radius changes by sine / cosine per unit of axis: it reaches zero at -r * cosine / sine.
    return axisPoint(-majorAxis.length() * cosine / sine);
}

bool isPlanar(const Surface& s)
{
    return std::holds_alternative<PlaneSurface>(s);
}

void transformSurface(Surface& s, const AcGeMatrix3d& m)
{
    const double scale = uniformScale(m);
    if (auto* p = std::get_if<PlaneSurface>(&s)) {
        p->root = m.apply(p->root);
        p->normal = m.apply(p->normal).normal();
    } else if (auto* c = std::get_if<ConeSurface>(&s)) {
        c->center = m.apply(c->center);
        c->axis = m.apply(c->axis).normal();
        c->majorAxis = m.apply(c->majorAxis);
    } else if (auto* sp = std::get_if<SphereSurface>(&s)) {
        sp->center = m.apply(sp->center);
        sp->radius *= scale;
    } else if (auto* t = std::get_if<TorusSurface>(&s)) {
        t->center = m.apply(t->center);
        t->normal = m.apply(t->normal).normal();
        t->majorRadius *= scale;
        t->minorRadius *= scale;
    } else if (auto* spline = std::get_if<SplineSurface>(&s)) {
        if (spline->spline)
            spline->spline->transformBy(m);
    }
}

}  // namespace ozk::brep
