// Circular arcs: the parametrisation, parameters of points, three-point arcs and transformation.
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "ge/circ_arc3d.h"
#include "ge_expect.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(GeCircArc, PointsRunCounterClockwiseFromTheReference)
{
    const AcGeVector3d normal = AcGeVector3d(1, 2, 2).normal();
    const AcGeVector3d ref = AcGeVector3d(2, -1, 0).normal();
    const AcGeCircArc3d arc({1, 1, 1}, normal * 4.0, ref * 3.0, 2.0, 0.5, 2.0);
    EXPECT_TRUE(near(arc.normal(), normal, 1e-15));
    EXPECT_TRUE(near(arc.refVec(), ref, 1e-15));
    for (double t : {0.5, 1.0, 2.0}) {
        const AcGePoint3d expected =
            AcGePoint3d(1, 1, 1) + (ref * std::cos(t) + normal.crossProduct(ref) * std::sin(t)) * 2.0;
        EXPECT_TRUE(near(arc.evalPoint(t), expected, 1e-14));
        // The derivative is the tangent of travel: counter-clockwise about the normal.
        EXPECT_NEAR((arc.evalPoint(t) - arc.center()).crossProduct(arc.firstDeriv(t)).dotProduct(normal), 4.0, 1e-14);
        EXPECT_TRUE(near(arc.secondDeriv(t), arc.center() - arc.evalPoint(t), 1e-14));
    }
}

TEST(GeCircArc, ConstructorCleansItsFrame)
{
    // A reference vector with a component along the normal is projected into the plane.
    const AcGeCircArc3d tilted({0, 0, 0}, {0, 0, 2}, {1, 0, 5}, 1.0, 0.0, 1.0);
    EXPECT_TRUE(near(tilted.refVec(), AcGeVector3d::kXAxis, 1e-15));
    // One along the normal is replaced by the arbitrary X axis.
    const AcGeCircArc3d along({0, 0, 0}, {0, 0, 1}, {0, 0, 3}, 1.0, 0.0, 1.0);
    EXPECT_TRUE(near(along.refVec(), AcGeVector3d::kXAxis, 1e-15));
    // An end angle below the start angle is the same angle a turn later.
    const AcGeCircArc3d wrapped({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 350.0 * kPi / 180, 10.0 * kPi / 180);
    EXPECT_NEAR(wrapped.endAng() - wrapped.startAng(), 20.0 * kPi / 180, 1e-14);
    // A full circle starts on the arbitrary X axis of its normal.
    const AcGeCircArc3d circle({1, 2, 3}, {0, 1, 0}, 2.0);
    EXPECT_TRUE(near(circle.startPoint(), AcGePoint3d(-1, 2, 3), 1e-15));
    EXPECT_EQ(circle.startAng(), 0.0);
    EXPECT_EQ(circle.endAng(), 2 * kPi);
    EXPECT_TRUE(circle.isClosed());
    EXPECT_FALSE(wrapped.isClosed());
}

TEST(GeCircArc, ParamOfGivesParametersInsideTheArc)
{
    struct Case {
        const char* what;
        double start, end, at;  // the point is the circle's point at angle "at"
        double expected;
    };
    const Case cases[] = {
        {"start of an arc", 1.0, 2.5, 1.0, 1.0},
        {"end of an arc", 1.0, 2.5, 2.5, 2.5},
        {"middle of an arc", 1.0, 2.5, 1.7, 1.7},
        {"arc across angle zero, before zero", 5.5, 5.5 + 1.5, 6.0, 6.0},
        {"arc across angle zero, after zero", 5.5, 5.5 + 1.5, 0.8, 0.8 + 2 * kPi},
        {"end of an arc across angle zero", 5.5, 5.5 + 1.5, 7.0, 7.0},
        {"start of a full circle", 0.0, 2 * kPi, 0.0, 0.0},
        {"just before the start of a full circle", 0.0, 2 * kPi, -1e-6, 2 * kPi - 1e-6},
        {"start of a full circle from a negative start", -kPi, kPi, -kPi, -kPi},
        {"point off the arc", 0.0, 1.0, 2.0, 2.0},
        {"end of a nearly full arc", 0.0, 2 * kPi - 1e-3, 2 * kPi - 1e-3, 2 * kPi - 1e-3},
    };
    for (const Case& c : cases) {
        const AcGeCircArc3d arc({3, -2, 1}, AcGeVector3d(0.2, -0.3, 1), {1, 1, 0}, 5.0, c.start, c.end);
        const AcGeCircArc3d circle(arc.center(), arc.normal(), arc.refVec(), arc.radius(), 0.0, 2 * kPi);
        EXPECT_NEAR(arc.paramOf(circle.evalPoint(c.at)), c.expected, 1e-12) << c.what;
    }
}

TEST(GeCircArc, ParamOfTheEndPointsReturnsTheEndsThemselves)
{
    // Evaluated end points carry rounding; they must still map to start and end exactly.
    TestRandom random(5);
    for (int i = 0; i < 100; ++i) {
        const double start = random.uniform(-10, 10);
        const double sweep = random.uniform(0.01, 2 * kPi);
        const AcGeCircArc3d arc(random.point(-1e4, 1e4), random.vector(-1, 1), random.vector(-1, 1),
                                random.uniform(0.1, 1e3), start, start + sweep);
        EXPECT_EQ(arc.paramOf(arc.startPoint()), arc.startAng());
        EXPECT_EQ(arc.paramOf(arc.endPoint()), arc.endAng());
    }
}

TEST(GeCircArc, ThroughThreePoints)
{
    struct Case {
        AcGePoint3d start, mid, end;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}},          // upper half, counter-clockwise about +Z
        {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}},         // lower half: clockwise about +Z, so the normal is -Z
        {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}},          // three quarters
        {{10, 5, 3}, {12, 7, 3.5}, {15, 5, 2}},      // general position in space
        {{1e6, 1e6, 0}, {1e6 + 1, 1e6 + 1, 0}, {1e6 + 2, 1e6, 0}},
    };
    for (const Case& c : cases) {
        const AcGeCircArc3d arc = AcGeCircArc3d::throughPoints(c.start, c.mid, c.end);
        const double tol = 1e-9 * std::max(1.0, c.start.asVector().length());
        EXPECT_TRUE(near(arc.startPoint(), c.start, tol));
        EXPECT_TRUE(near(arc.endPoint(), c.end, tol));
        const double midParam = arc.paramOf(c.mid);
        EXPECT_GT(midParam, arc.startAng());
        EXPECT_LT(midParam, arc.endAng());
        EXPECT_TRUE(near(arc.evalPoint(midParam), c.mid, tol));
    }
    EXPECT_NEAR(AcGeCircArc3d::throughPoints({1, 0, 0}, {0, 1, 0}, {0, -1, 0}).endAng(), 3 * kPi / 2, 1e-14);
    EXPECT_TRUE(near(AcGeCircArc3d::throughPoints({1, 0, 0}, {0, -1, 0}, {-1, 0, 0}).normal(), {0, 0, -1}, 1e-15));
    EXPECT_THROW(AcGeCircArc3d::throughPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), std::invalid_argument);
    EXPECT_THROW(AcGeCircArc3d::throughPoints({0, 0, 0}, {0, 0, 0}, {2, 2, 2}), std::invalid_argument);
}

TEST(GeCircArc, TransformByKeepsParametersUnderSimilarities)
{
    const AcGeMatrix3d matrices[] = {
        AcGeMatrix3d::translation({5, -3, 2}),
        AcGeMatrix3d::rotation(0.7, {1, 2, 3}, {4, 0, -1}),
        AcGeMatrix3d::scaling(2.5, {1, 1, 1}),
        AcGeMatrix3d::scaling(1, -1, 1),  // mirror
        AcGeMatrix3d::scaling(-3, -3, -3) * AcGeMatrix3d::rotation(-1.2, {0, 1, 1}),  // scaled point reflection
    };
    const AcGeCircArc3d original({1, 2, 3}, {0.3, -0.2, 1}, {1, 0, 0}, 4.0, 0.4, 2.9);
    for (const AcGeMatrix3d& m : matrices) {
        AcGeCircArc3d arc = original;
        arc.transformBy(m);
        EXPECT_EQ(arc.startAng(), original.startAng());
        EXPECT_EQ(arc.endAng(), original.endAng());
        for (double t : {0.4, 1.0, 2.0, 2.9})
            EXPECT_TRUE(near(arc.evalPoint(t), m.apply(original.evalPoint(t)), 1e-12));
        EXPECT_NEAR(arc.normal().length(), 1.0, 1e-15);
        EXPECT_NEAR(arc.normal().dotProduct(arc.refVec()), 0.0, 1e-15);
    }
    // Mirrored across a plane that contains the normal, the arc runs the other way round it.
    AcGeCircArc3d flat({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.0, 1.0);
    flat.transformBy(AcGeMatrix3d::scaling(-1, 1, 1));
    EXPECT_TRUE(near(flat.normal(), {0, 0, -1}, 1e-15));
    // Mirrored across its own plane, it is the same arc.
    AcGeCircArc3d same({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.0, 1.0);
    same.transformBy(AcGeMatrix3d::scaling(1, 1, -1));
    EXPECT_TRUE(near(same.normal(), {0, 0, 1}, 1e-15));
}

TEST(GeCircArc, MicroscopicArcsKeepTheirFrame)
{
    // Cross products of micrometre vectors are shorter than the vector tolerance; they must still
    // give directions, not zero.
    const AcGeCircArc3d tiny = AcGeCircArc3d::throughPoints({1e-6, 0, 0}, {0, 0, 1e-6}, {-1e-6, 0, 0});
    EXPECT_TRUE(near(tiny.normal(), {0, -1, 0}, 1e-12));
    EXPECT_NEAR(tiny.radius(), 1e-6, 1e-18);
    AcGeCircArc3d turned({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1e-6, 0.0, 1.0);
    const AcGeMatrix3d m = AcGeMatrix3d::scaling(1e-5) * AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis);
    turned.transformBy(m);
    EXPECT_TRUE(near(turned.normal(), {0, -1, 0}, 1e-12));
    EXPECT_TRUE(near(turned.evalPoint(0.5), m.apply(AcGePoint3d(1e-6 * std::cos(0.5), 1e-6 * std::sin(0.5), 0)), 1e-22));
}

TEST(GeCircArc, LengthIsRadiusTimesSweep)
{
    const AcGeCircArc3d arc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3.0, 1.0, 4.0);
    EXPECT_DOUBLE_EQ(arc.length(1.0, 4.0), 9.0);
    EXPECT_DOUBLE_EQ(arc.length(4.0, 2.0), 6.0);
    EXPECT_NEAR(arc.paramAtLength(1.0, 4.5), 2.5, 1e-14);
    EXPECT_NEAR(arc.paramAtLength(4.0, -3.0), 3.0, 1e-14);
}

}  // namespace
