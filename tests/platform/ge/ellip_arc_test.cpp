// Elliptical arcs: arc length against known values, affine transformation, nearest parameters.
#include <cmath>
#include <numbers>

#include "ge/ellip_arc3d.h"
#include "ge_expect.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Perimeter of the ellipse with semi-axes 2 and 1 (complete elliptic integral of the second kind).
constexpr double kPerimeter2x1 = 9.688448220547675;

TEST(GeEllipArc, CircleShapedEllipseHasCircumferenceTwoPiR)
{
    for (double r : {1e-3, 1.0, 7.5, 1e6}) {
        const AcGeVector3d major = AcGeVector3d(1, 2, 0.5).normal() * r;
        const AcGeVector3d minor = AcGeVector3d(1, 2, 0.5).perpVector() * r;
        const AcGeEllipArc3d circle({1, 2, 3}, major, minor, 0.0, 2 * kPi);
        EXPECT_NEAR(circle.length(0.0, 2 * kPi) / (2 * kPi * r), 1.0, 1e-10) << "r = " << r;
    }
}

TEST(GeEllipArc, LengthOfTheTwoByOneEllipse)
{
    const AcGeEllipArc3d e({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, 0.0, 2 * kPi);
    EXPECT_NEAR(e.length(0.0, 2 * kPi) / kPerimeter2x1, 1.0, 1e-10);
    // Every quarter between the axes is a quarter of the perimeter, by symmetry.
    for (int q = 0; q < 4; ++q)
        EXPECT_NEAR(e.length(q * kPi / 2, (q + 1) * kPi / 2) / (kPerimeter2x1 / 4), 1.0, 1e-10);
    // A full turn starting anywhere, and arcs that straddle the axes, add up.
    EXPECT_NEAR(e.length(0.3, 0.3 + 2 * kPi) / kPerimeter2x1, 1.0, 1e-10);
    EXPECT_NEAR(e.length(-1.0, 0.4) + e.length(0.4, 2.0), e.length(-1.0, 2.0), 1e-12);
    EXPECT_DOUBLE_EQ(e.length(2.0, -1.0), e.length(-1.0, 2.0));
}

TEST(GeEllipArc, NonPerpendicularAxesAreTakenAsConjugateDiameters)
{
    const AcGeVector3d u(3, 0, 0), v(1, 1, 0);
    const AcGeEllipArc3d e({1, 1, 0}, u, v, 0.2, 1.5);
    EXPECT_NEAR(e.majorAxis().dotProduct(e.minorAxis()), 0.0, 1e-12);
    EXPECT_GE(e.majorAxis().length(), e.minorAxis().length());
    EXPECT_NEAR(e.endParam() - e.startParam(), 1.3, 1e-14);
    for (double f : {0.0, 0.3, 1.0}) {
        const double t = 0.2 + 1.3 * f;
        const AcGePoint3d expected = AcGePoint3d(1, 1, 0) + u * std::cos(t) + v * std::sin(t);
        EXPECT_TRUE(near(e.evalPoint(e.startParam() + 1.3 * f), expected, 1e-14));
    }
}

TEST(GeEllipArc, TransformedArcIsTheImageOfTheOriginalPointByPoint)
{
    struct Case {
        const char* what;
        AcGeMatrix3d m;
    };
    const Case cases[] = {
        {"rotation", AcGeMatrix3d::rotation(1.1, {1, -1, 2}, {3, 3, 3})},
        {"non-uniform scale", AcGeMatrix3d::scaling(3, 0.5, 1)},
        {"scale that swaps the axes' roles", AcGeMatrix3d::scaling(0.2, 5, 1)},
        {"shear", AcGeMatrix3d().setCoordSystem({1, 0, 0}, {1, 0, 0}, {0.7, 1, 0}, {0, 0.2, 1})},
        {"mirror", AcGeMatrix3d::scaling(-1, 1, 1)},
        {"mirror with non-uniform scale", AcGeMatrix3d::scaling(2, -0.5, 3) * AcGeMatrix3d::rotation(0.4, {1, 2, 3})},
        {"circle becomes ellipse", AcGeMatrix3d::scaling(1, 2, 1)},
    };
    const AcGeEllipArc3d originals[] = {
        AcGeEllipArc3d({1, 2, 3}, {4, 1, 0}, AcGeVector3d(-1, 4, 0).normal() * 1.5, 0.5, 2.5),
        AcGeEllipArc3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 5.0, 5.0 + 2 * kPi),  // a circle, full
    };
    for (const AcGeEllipArc3d& original : originals)
        for (const Case& c : cases) {
            AcGeEllipArc3d e = original;
            e.transformBy(c.m);
            EXPECT_NEAR(e.majorAxis().dotProduct(e.minorAxis()), 0.0, 1e-12) << c.what;
            EXPECT_GE(e.majorAxis().length(), e.minorAxis().length() * (1 - 1e-12)) << c.what;
            const double sweep = original.endParam() - original.startParam();
            EXPECT_NEAR(e.endParam() - e.startParam(), sweep, 1e-13) << c.what;
            EXPECT_GE(e.startParam(), 0.0);
            EXPECT_LT(e.startParam(), 2 * kPi);
            for (double f : {0.0, 0.1, 0.45, 0.8, 1.0}) {
                const AcGePoint3d expected = c.m.apply(original.evalPoint(original.startParam() + f * sweep));
                EXPECT_TRUE(near(e.evalPoint(e.startParam() + f * sweep), expected, 1e-12)) << c.what << " at " << f;
            }
        }
}

TEST(GeEllipArc, NormalOfAMicroscopicEllipseIsUnit)
{
    const AcGeEllipArc3d e({0, 0, 0}, {0, 2e-6, 0}, {0, 0, 1e-6}, 0.0, 1.0);
    EXPECT_TRUE(near(e.normal(), AcGeVector3d::kXAxis, 1e-15));
}

TEST(GeEllipArc, ParamOfPointsOnTheArc)
{
    const AcGeEllipArc3d e({1, -1, 2}, AcGeVector3d(3, 1, 0), AcGeVector3d(-1, 3, 0).normal() * 0.5, 5.0, 7.5);
    EXPECT_EQ(e.paramOf(e.startPoint()), e.startParam());
    EXPECT_EQ(e.paramOf(e.endPoint()), e.endParam());
    for (double t : {5.2, 6.0, 6.3, 7.0, 7.4})
        EXPECT_NEAR(e.paramOf(e.evalPoint(t)), t, 1e-12) << t;
    // A full ellipse gives its start for its start point, from both sides of the seam.
    const AcGeEllipArc3d full({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, 0.0, 2 * kPi);
    EXPECT_EQ(full.paramOf({2, 0, 0}), 0.0);
    EXPECT_NEAR(full.paramOf(full.evalPoint(-1e-7)), 2 * kPi - 1e-7, 1e-12);
}

TEST(GeEllipArc, ParamOfPointsOffTheEllipseIsTheNearestPoint)
{
    const AcGeEllipArc3d e({0, 0, 0}, {5, 0, 0}, {0, 1, 0}, 0.0, 2 * kPi);
    TestRandom random(11);
    for (int i = 0; i < 50; ++i) {
        const AcGePoint3d p = random.point(-6, 6);
        const double t = e.paramOf(p);
        double best = 1e300;
        for (int k = 0; k < 20000; ++k)
            best = std::min(best, e.evalPoint(2 * kPi * k / 20000).distanceTo(p));
        EXPECT_LE(e.evalPoint(t).distanceTo(p), best + 1e-9) << p;
    }
}

}  // namespace
