// Surfaces of the geometry library: the parameters of a point give the point back, derivatives agree
// with differences, moves keep the points; and parts and reversals of NURBS curves are the same curve.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "ge/cone.h"
#include "ge/cylinder.h"
#include "ge/nurb_curve3d.h"
#include "ge/nurb_surface.h"
#include "ge/plane.h"
#include "ge/sphere.h"
#include "ge/torus.h"

namespace {

TEST(Surfaces, ParametersOfAPointGiveThePointBackAndDerivativesAgreeWithDifferences)
{
    // Seven knots for four control points of degree 2 (4 + 2 + 1), used in both directions: the
    // surface spans [0, 2] each way with an inner knot at 1.
    const AcGeDoubleArray knots{0, 0, 0, 1, 2, 2, 2};
    AcGePoint3dArray points;
    // i runs fastest, so the point (i, j) has index 4 * j + i.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            points.push_back({1.0 * i, 1.0 * j, std::sin(i + 2.0 * j)});
    // Factories let one loop run over all kinds through the base class. The cone's last two
    // arguments belong together: their squares sum to 1.
    const struct {
        const char* what;
        std::function<std::unique_ptr<AcGeSurface>()> make;
    } cases[] = {
        {"plane", [] { return std::make_unique<AcGePlane>(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 1, 0)); }},
        {"elliptic cylinder", [] { return std::make_unique<AcGeCylinder>(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 1, 1), AcGeVector3d(2, 0, 0), 0.5); }},
        {"cone", [] { return std::make_unique<AcGeCone>(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, 1), AcGeVector3d(3, 0, 0), 1.0, -0.3, 0.9539392014169457); }},
        {"sphere", [] { return std::make_unique<AcGeSphere>(AcGePoint3d(1, 1, 1), 2.0, AcGeVector3d(1, 1, 1)); }},
        {"torus", [] { return std::make_unique<AcGeTorus>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), 5.0, 1.5); }},
        {"rational spline", [&] {
             AcGeDoubleArray w(16, 1.0);
             // Index 5 is the inner point i = 1, j = 1. One unequal weight makes the surface truly
             // rational; equal weights would cancel out.
             w[5] = 2.0;
             return std::make_unique<AcGeNurbSurface>(2, 2, knots, knots, 4, 4, points, w);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = c.make();
        for (const AcGePoint2d uv : {AcGePoint2d(0.3, 0.4), AcGePoint2d(1.7, 1.1), AcGePoint2d(0.9, -0.2)}) {
            // The spline's knots start at 0, so v = -0.2 lies outside its range.
            if (dynamic_cast<const AcGeNurbSurface*>(s.get()) && uv.y < 0)
                continue;
            const AcGePoint3d p = s->evalPoint(uv);
            // Points are compared, not parameters, since on a closed surface parameters a full
            // turn apart give the same point.
            EXPECT_LT(s->evalPoint(s->paramOf(p)).distanceTo(p), 1e-9);
            AcGeVector3d du, dv;
            s->evalPoint(uv, du, dv);
            const double h = 1e-6;
            // Central differences: the truncation error shrinks with h squared and rounding is
            // near 1e-10, both well below the 1e-6 allowed.
            const AcGeVector3d fu = (s->evalPoint({uv.x + h, uv.y}) - s->evalPoint({uv.x - h, uv.y})) / (2 * h);
            const AcGeVector3d fv = (s->evalPoint({uv.x, uv.y + h}) - s->evalPoint({uv.x, uv.y - h})) / (2 * h);
            EXPECT_LT((du - fu).length(), 1e-6 * (1 + du.length()));
            EXPECT_LT((dv - fv).length(), 1e-6 * (1 + dv.length()));
            // A move keeps the surface: the moved point is on the moved surface.
            const AcGeMatrix3d m = AcGeMatrix3d::translation({3, -1, 2}) * AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3).normal()) *
                                   AcGeMatrix3d::scaling(1.5);
            // transformBy changes the surface in place, so a copy is moved and s stays as it was
            // for the next pair. The scaling is uniform, which keeps a sphere a sphere and a torus
            // a torus.
            auto moved = s->copy();
            moved->transformBy(m);
            // The parameters are looked up again on the moved surface, so the move need not
            // preserve them.
            EXPECT_LT(moved->evalPoint(moved->paramOf(m.apply(p))).distanceTo(m.apply(p)), 1e-9);
        }
    }
}

TEST(NurbCurves, APartAndAReversalAreTheSameCurve)
{
    const AcGeNurbCurve3d curve(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, 1, 0}, {7, 3, 3}},
                                {1, 2, 1, 0.5, 1, 1});
    AcGeNurbCurve3d part = curve;
    // Both cuts fall inside knot spans, 0.4 before knot 1 and 2.3 after knot 2, so neither end can
    // reuse an existing knot.
    part.hardTrimByParams(0.4, 2.3);
    EXPECT_DOUBLE_EQ(part.startParam(), 0.4);
    EXPECT_DOUBLE_EQ(part.endParam(), 2.3);
    // Equal t on both curves: the part must keep the original parametrization and not be rescaled.
    for (double t = 0.4; t <= 2.3; t += 0.1)
        EXPECT_LT(part.evalPoint(t).distanceTo(curve.evalPoint(t)), 1e-12) << t;
    EXPECT_LT(part.controlPoints().front().distanceTo(part.evalPoint(0.4)), 1e-12) << "the part starts at a control point";
    AcGeNurbCurve3d back = curve;
    // Reversal keeps the interval [0, 3] and sends t to 3 - t. The weights 1, 2, 1, 0.5, 1, 1 are
    // not symmetric, so they have to be reversed along with the points for the curves to agree.
    back.reverseParam();
    for (double t = 0.0; t <= 3.0; t += 0.25)
        EXPECT_LT(back.evalPoint(3.0 - t).distanceTo(curve.evalPoint(t)), 1e-12) << t;
}

}  // namespace
