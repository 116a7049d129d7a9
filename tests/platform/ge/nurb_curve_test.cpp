// NURBS curves: evaluation against independent formulas, derivatives, nearest points, validation.
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "ge/nurb_curve3d.h"
#include "ge_expect.h"

namespace {

constexpr double kPi = std::numbers::pi;

AcGePoint3d deCasteljau(AcGePoint3dArray points, double t)
{
    for (size_t level = points.size() - 1; level > 0; --level)
        for (size_t i = 0; i < level; ++i)
            points[i] = points[i] + (points[i + 1] - points[i]) * t;
    return points[0];
}

AcGeVector3d bezierDerivative(const AcGePoint3dArray& points, double t)
{
    AcGePoint3dArray hodograph;
    const double degree = static_cast<double>(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        hodograph.push_back(AcGePoint3d::kOrigin + (points[i + 1] - points[i]) * degree);
    return deCasteljau(hodograph, t).asVector();
}

TEST(GeNurbCurve, BezierMatchesDeCasteljau)
{
    const AcGePoint3dArray points{{0, 0, 0}, {1, 3, 1}, {4, 3, -2}, {5, -1, 0}, {7, 2, 2}};
    // The Bezier on [2, 5] instead of [0, 1]: derivatives scale by 1 / 3.
    const AcGeNurbCurve3d curve(4, {2, 2, 2, 2, 2, 5, 5, 5, 5, 5}, points);
    for (double s : {0.0, 0.1, 0.5, 0.77, 1.0}) {
        const double u = 2 + 3 * s;
        EXPECT_TRUE(near(curve.evalPoint(u), deCasteljau(points, s), 1e-14));
        EXPECT_TRUE(near(curve.firstDeriv(u), bezierDerivative(points, s) / 3.0, 1e-13));
    }
    // Outside its interval the curve is clamped to its ends.
    EXPECT_EQ(curve.evalPoint(-10), curve.startPoint());
    EXPECT_EQ(curve.evalPoint(10), curve.endPoint());
}

TEST(GeNurbCurve, DegreeOneIsThePolylineThroughItsControlPoints)
{
    const AcGePoint3dArray points{{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {2, 3, 4}};
    const AcGeNurbCurve3d polyline(1, {0, 0, 2, 5, 9, 9}, points);
    const double knots[] = {0, 2, 5, 9};
    for (int i = 0; i < 3; ++i)
        for (double f : {0.0, 0.25, 0.5, 1.0}) {
            const double u = knots[i] + f * (knots[i + 1] - knots[i]);
            EXPECT_TRUE(near(polyline.evalPoint(u), points[i] + (points[i + 1] - points[i]) * f, 1e-15));
            if (f > 0 && f < 1) {
                EXPECT_TRUE(near(polyline.firstDeriv(u), (points[i + 1] - points[i]) / (knots[i + 1] - knots[i]),
                                 1e-15));
            }
        }
    EXPECT_NEAR(polyline.length(0, 9), 9.0, 1e-12);
    EXPECT_EQ(polyline.secondDeriv(1.0), AcGeVector3d());
}

TEST(GeNurbCurve, RationalQuadraticIsAnExactCircle)
{
    // A full circle from four rational quarter arcs: every point at radius 2, derivatives consistent.
    const double w = std::sqrt(0.5);
    const AcGeNurbCurve3d circle(2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
                                 {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {-2, 2, 0}, {-2, 0, 0}, {-2, -2, 0}, {0, -2, 0},
                                  {2, -2, 0}, {2, 0, 0}},
                                 {1, w, 1, w, 1, w, 1, w, 1});
    EXPECT_TRUE(circle.isRational());
    EXPECT_TRUE(circle.isClosed());
    for (double u = 0; u <= 4; u += 0.125) {
        const AcGeVector3dArray d = circle.evalDerivs(u, 3);
        EXPECT_NEAR(d[0].length(), 2.0, 1e-14) << u;
        // On a circle the velocity is perpendicular to the radius, and |p|^2 = const differentiated
        // twice gives p . p'' = -|p'|^2.
        EXPECT_NEAR(d[0].dotProduct(d[1]), 0.0, 1e-13) << u;
        EXPECT_NEAR(d[0].dotProduct(d[2]), -d[1].lengthSqrd(), 1e-12) << u;
    }
    EXPECT_NEAR(circle.length(0, 4) / (4 * kPi), 1.0, 1e-10);
}

TEST(GeNurbCurve, DerivativesMatchFiniteDifferences)
{
    const AcGeNurbCurve3d curves[] = {
        AcGeNurbCurve3d(3, {0, 0, 0, 0, 1, 1.5, 4, 4, 4, 4}, {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, 1, 0}, {7, 3, 3}}),
        AcGeNurbCurve3d(3, {0, 0, 0, 0, 1, 1.5, 4, 4, 4, 4}, {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, 1, 0}, {7, 3, 3}},
                        {1, 0.5, 2, 1.5, 0.7, 1}),
        // Unclamped, uniform knots: the interval is [knots[degree], knots[numControlPoints]].
        AcGeNurbCurve3d(2, {0, 1, 2, 3, 4, 5, 6}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 1}}),
    };
    for (const AcGeNurbCurve3d& c : curves) {
        const double a = c.startParam(), b = c.endParam();
        for (double f : {0.05, 0.3, 0.6, 0.95}) {
            const double u = a + f * (b - a);
            const double h = 1e-5;
            const AcGeVector3dArray d = c.evalDerivs(u, 3);
            const AcGeVector3dArray dp = c.evalDerivs(u + h, 3);
            const AcGeVector3dArray dm = c.evalDerivs(u - h, 3);
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(near(d[static_cast<size_t>(k) + 1],
                                 (dp[static_cast<size_t>(k)] - dm[static_cast<size_t>(k)]) / (2 * h),
                                 1e-6 * (1 + d[static_cast<size_t>(k) + 1].length())))
                    << "order " << k + 1 << " at " << u;
        }
    }
    EXPECT_EQ(curves[2].startParam(), 2.0);
    EXPECT_EQ(curves[2].endParam(), 4.0);
}

TEST(GeNurbCurve, ParamOfFindsTheNearestPoint)
{
    const AcGeNurbCurve3d c(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3},
                            {{0, 0, 0}, {1, 3, 0}, {2, -3, 0}, {3, 3, 0}, {4, -3, 0}, {5, 0, 0}});
    for (double u : {0.0, 0.4, 1.0, 1.7, 2.5, 3.0})
        EXPECT_NEAR(c.paramOf(c.evalPoint(u)), u, 1e-9) << u;
    TestRandom random(3);
    for (int i = 0; i < 30; ++i) {
        const AcGePoint3d p = random.point(-1, 6);
        const double u = c.paramOf(p);
        double best = 1e300;
        for (int k = 0; k <= 20000; ++k)
            best = std::min(best, c.evalPoint(3.0 * k / 20000).distanceTo(p));
        EXPECT_LE(c.evalPoint(u).distanceTo(p), best + 1e-9) << p;
    }
}

TEST(GeNurbCurve, TransformMapsControlPoints)
{
    AcGeNurbCurve3d c(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}, {1, 2, 2, 1});
    const AcGeNurbCurve3d original = c;
    const AcGeMatrix3d m = AcGeMatrix3d::scaling(2, 1, 3) * AcGeMatrix3d::rotation(0.5, {1, 1, 0}, {1, 0, 0});
    c.transformBy(m);
    for (double u : {0.0, 0.3, 0.9})
        EXPECT_TRUE(near(c.evalPoint(u), m.apply(original.evalPoint(u)), 1e-14));
}

TEST(GeNurbCurve, RefusesDefinitionsThatDescribeNoCurve)
{
    struct Case {
        int degree;
        AcGeDoubleArray knots;
        size_t points;
        AcGeDoubleArray weights;
    };
    const Case bad[] = {
        {0, {0, 1}, 1, {}},
        {3, {0, 0, 0, 0, 1, 1, 1}, 3, {}},             // too few control points
        {3, {0, 0, 0, 0, 1, 1, 1}, 4, {}},             // one knot short
        {3, {0, 0, 0, 0, 2, 1, 1, 1, 1}, 5, {}},       // decreasing
        {3, {1, 1, 1, 1, 1, 1, 1, 1}, 4, {}},          // empty interval
        {3, {0, 0, 0, 0, 1, 1, 1, 1}, 4, {1, 1, 1}},   // weight count
        {3, {0, 0, 0, 0, 1, 1, 1, 1}, 4, {1, 0, 1, 1}},  // zero weight
        {3, {0, 0, 0, 0, NAN, 1, 1, 1, 1}, 5, {}},
    };
    for (const Case& c : bad) {
        EXPECT_NE(AcGeNurbCurve3d::definitionError(c.degree, c.knots, c.points, c.weights), nullptr);
        EXPECT_THROW(AcGeNurbCurve3d(c.degree, c.knots, AcGePoint3dArray(c.points), c.weights),
                     std::invalid_argument);
    }
    EXPECT_EQ(AcGeNurbCurve3d::definitionError(3, {0, 0, 0, 0, 1, 1, 1, 1}, 4, {}), nullptr);
    // Past the largest curves taken: the bound is checked before the knots are looked at.
    EXPECT_STREQ(AcGeNurbCurve3d::definitionError(26, {}, 27, {}), "degree above 25, the highest a spline may have");
    EXPECT_STREQ(AcGeNurbCurve3d::definitionError(3, {}, AcGeNurbCurve3d::kMaxControlPoints + 1, {}),
                 "more than 1000000 control points, the most a spline may have");
    const AcGeNurbCurve3d empty;
    EXPECT_EQ(empty.evalPoint(0.5), AcGePoint3d::kOrigin);
    EXPECT_EQ(empty.endParam(), 1.0);
}

}  // namespace
