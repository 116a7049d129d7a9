// Vectors and points: angles, parallelism, rotation about an axis through a point.
#include <numbers>

#include "ge_expect.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(GeVector, RotatingTheCentreByMinusQuarterTurnAboutTheStartGivesTheTangentPoint)
{
    // T = S + N x (S - M): the construction the module uses to step off a circle along its tangent.
    struct Case {
        AcGeVector3d normal;
        AcGePoint3d centre, start;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}},
        {{0, 0, 1}, {2, 3, 0}, {2, 5, 0}},
        {AcGeVector3d(1, 1, 1).normal(), {1, 2, 3}, AcGePoint3d(1, 2, 3) + AcGeVector3d(1, -1, 0) * 4.0},
        {{0, -1, 0}, {10, 0, -4}, {13, 0, 0}},
    };
    for (const Case& c : cases) {
        AcGePoint3d t = c.centre;
        t.rotateBy(-kPi / 2, c.normal, c.start);
        EXPECT_TRUE(near(t, c.start + c.normal.crossProduct(c.start - c.centre), 1e-12));
        // A non-unit axis gives the same rotation.
        AcGePoint3d u = c.centre;
        u.rotateBy(-kPi / 2, c.normal * 7.5, c.start);
        EXPECT_TRUE(near(u, t, 1e-12));
    }
}

TEST(GeVector, RotationIsCounterClockwiseAboutTheAxis)
{
    AcGeVector3d v = AcGeVector3d::kXAxis;
    v.rotateBy(kPi / 2, AcGeVector3d::kZAxis);
    EXPECT_TRUE(near(v, AcGeVector3d::kYAxis, 1e-15));
    AcGePoint3d p(1, 0, 0);
    p.rotateBy(kPi / 2, AcGeVector3d::kZAxis * -1.0, AcGePoint3d(0, 0, 5));
    EXPECT_TRUE(near(p, AcGePoint3d(0, -1, 0), 1e-15));
}

TEST(GeVector, UnsignedAngle)
{
    struct Case {
        AcGeVector3d a, b;
        double angle;
    };
    const Case cases[] = {
        {{1, 0, 0}, {3, 0, 0}, 0.0},
        {{1, 0, 0}, {-2, 0, 0}, kPi},
        {{1, 0, 0}, {0, 5, 0}, kPi / 2},
        {{1, 1, 0}, {-1, 0, 0}, 3 * kPi / 4},
        {{0, 0, 0}, {1, 0, 0}, 0.0},
        {{0, 0, 0}, {0, 0, 0}, 0.0},
        // Nearly parallel: acos of the dot product would lose these digits.
        {{1, 0, 0}, {1, 1e-9, 0}, 1e-9},
        {{1, 0, 0}, {-1, 1e-9, 0}, kPi - 1e-9},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.a.angleTo(c.b), c.angle, 1e-15) << c.a << " to " << c.b;
        EXPECT_NEAR(c.b.angleTo(c.a), c.angle, 1e-15) << c.b << " to " << c.a;
    }
}

TEST(GeVector, SignedAngleAboutReference)
{
    struct Case {
        AcGeVector3d a, b, reference;
        double angle;
    };
    const AcGeVector3d z = AcGeVector3d::kZAxis;
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, z, kPi / 2},
        {{1, 0, 0}, {0, -1, 0}, z, 3 * kPi / 2},
        {{1, 0, 0}, {0, 1, 0}, z * -1.0, 3 * kPi / 2},
        {{1, 0, 0}, {2, 0, 0}, z, 0.0},
        {{1, 0, 0}, {-1, 0, 0}, z, kPi},
        {{1, 0, 0}, {1, -1e-12, 0}, z, 2 * kPi - 1e-12},
    };
    for (const Case& c : cases) {
        const double angle = c.a.angleTo(c.b, c.reference);
        EXPECT_NEAR(angle, c.angle, 4e-15) << c.a << " to " << c.b << " about " << c.reference;
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 2 * kPi);
    }
}

TEST(GeVector, ParallelPerpendicularAndNormal)
{
    EXPECT_TRUE(AcGeVector3d(1, 2, 3).isParallelTo({-2, -4, -6}));
    EXPECT_FALSE(AcGeVector3d(1, 2, 3).isParallelTo({1, 2, 3.001}));
    EXPECT_FALSE(AcGeVector3d(0, 0, 0).isParallelTo({1, 0, 0}));
    EXPECT_TRUE(AcGeVector3d(1, 2, 0).isPerpendicularTo({-2, 1, 5}));
    EXPECT_FALSE(AcGeVector3d(1, 0, 0).isPerpendicularTo({0, 0, 0}));
    EXPECT_EQ(AcGeVector3d(0, 0, 0).normal(), AcGeVector3d::kIdentity);
    EXPECT_NEAR(AcGeVector3d(1e-8, 3e-8, 0).normal().length(), 1.0, 1e-15);
    for (const AcGeVector3d& v : {AcGeVector3d(0, 0, 1), AcGeVector3d(1, 2, 3), AcGeVector3d(0.001, 0, -1)}) {
        const AcGeVector3d perp = v.perpVector();
        EXPECT_NEAR(perp.length(), 1.0, 1e-15);
        EXPECT_NEAR(perp.dotProduct(v), 0.0, 1e-15);
    }
}

}  // namespace
