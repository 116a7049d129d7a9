// Curve evaluations of lines, circles, arcs, ellipses and splines, and their refusals off the curve.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <thread>

#include "db/entities.h"
#include "db_test_support.h"

namespace {

using ozk::db::test::expectNear;

constexpr double kPi = std::numbers::pi;

struct CurveCase {
    const char* name;
    std::function<AcDbCurve*()> make;
    AcGePoint3d start, end;
    double startParam, endParam, length;
    bool closed;
    double probeParam;  // a parameter inside, with the point it must give
    AcGePoint3d probePoint;
};

AcDbSpline* threePointSpline()
{
    return new AcDbSpline(AcGePoint3dArray{{0, 0, 0}, {5, 3, 1}, {10, 0, 2}});
}

// The arc length of a spline by chords: fine enough to be exact to far below the tolerance used.
double chordLength(const AcGeCurve3d& c)
{
    const int n = 200000;
    double sum = 0.0;
    AcGePoint3d prev = c.startPoint();
    for (int i = 1; i <= n; ++i) {
        const AcGePoint3d p = c.evalPoint(c.startParam() + (c.endParam() - c.startParam()) * i / n);
        sum += p.distanceTo(prev);
        prev = p;
    }
    return sum;
}

const CurveCase kCases[] = {
    {"line, param is distance", [] { return new AcDbLine({1, 1, 1}, {4, 5, 1}); }, {1, 1, 1}, {4, 5, 1}, 0, 5, 5,
     false, 2.0, {2.2, 2.6, 1}},
    {"circle on Z", [] { return new AcDbCircle({1, 2, 3}, AcGeVector3d::kZAxis, 2); }, {3, 2, 3}, {3, 2, 3}, 0,
     2 * kPi, 4 * kPi, true, kPi / 2, {1, 4, 3}},
    // The arbitrary axis of -Z is -X: the circle starts on the left and runs clockwise seen from above.
    {"circle on -Z", [] { return new AcDbCircle({0, 0, 0}, {0, 0, -1}, 1); }, {-1, 0, 0}, {-1, 0, 0}, 0, 2 * kPi,
     2 * kPi, true, kPi / 2, {0, 1, 0}},
    // Normal X: reference axis Wz x N = Y, then N x Y = Z.
    {"circle on X", [] { return new AcDbCircle({0, 0, 0}, AcGeVector3d::kXAxis, 1); }, {0, 1, 0}, {0, 1, 0}, 0,
     2 * kPi, 2 * kPi, true, kPi / 2, {0, 0, 1}},
    {"arc across angle 0", [] { return new AcDbArc({0, 0, 0}, AcGeVector3d::kZAxis, 1, 1.5 * kPi, 0.5 * kPi); },
     {0, -1, 0}, {0, 1, 0}, 1.5 * kPi, 2.5 * kPi, kPi, false, 2 * kPi, {1, 0, 0}},
    {"full ellipse", [] { return new AcDbEllipse({0, 0, 0}, AcGeVector3d::kZAxis, {4, 0, 0}, 0.5); }, {4, 0, 0},
     {4, 0, 0}, 0, 2 * kPi, 19.3768964410953523968570063928, true, kPi / 2, {0, 2, 0}},
    // A file's end parameter of 1.2e16 made every length walk 7.8e15 quarter turns, out of memory.
    {"ellipse whose parameters span 2e15 turns",
     [] { return new AcDbEllipse({0, 0, 0}, AcGeVector3d::kZAxis, {4, 0, 0}, 0.5, 0.0, 12283185307179586.0); },
     {4, 0, 0}, {4, 0, 0}, 0, 2 * kPi, 19.3768964410953523968570063928, true, kPi / 2, {0, 2, 0}},
    {"elliptical arc", [] { return new AcDbEllipse({1, 0, 0}, AcGeVector3d::kZAxis, {4, 0, 0}, 0.5, kPi / 2, kPi); },
     {1, 2, 0}, {-3, 0, 0}, kPi / 2, kPi, 4.8442241102738380992142515982, false, 0.75 * kPi,
     {1 - 4 * std::sqrt(0.5), 2 * std::sqrt(0.5), 0}},
};

class CurveEvaluation : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluation, EndsParamsLengthAndRoundTrips)
{
    const CurveCase& c = GetParam();
    std::unique_ptr<AcDbCurve> curve(c.make());
    AcGePoint3d p;
    double t = 0, d = 0;
    ASSERT_EQ(curve->getStartPoint(p), Acad::eOk);
    expectNear(p, c.start);
    ASSERT_EQ(curve->getEndPoint(p), Acad::eOk);
    expectNear(p, c.end);
    ASSERT_EQ(curve->getStartParam(t), Acad::eOk);
    EXPECT_NEAR(t, c.startParam, 1e-12);
    ASSERT_EQ(curve->getEndParam(t), Acad::eOk);
    EXPECT_NEAR(t, c.endParam, 1e-12);
    EXPECT_EQ(curve->isClosed(), c.closed);
    ASSERT_EQ(curve->getDistAtParam(c.endParam, d), Acad::eOk);
    EXPECT_NEAR(d, c.length, 1e-10 * c.length) << "the full length, closed curves included";

    ASSERT_EQ(curve->getPointAtParam(c.probeParam, p), Acad::eOk);
    expectNear(p, c.probePoint);
    if (!c.closed) {  // a closed curve's start point also sits at its end
        ASSERT_EQ(curve->getParamAtPoint(c.probePoint, t), Acad::eOk);
        EXPECT_NEAR(t, c.probeParam, 1e-9);
    }
    AcGeVector3d byParam, byPoint;
    ASSERT_EQ(curve->getFirstDeriv(c.probeParam, byParam), Acad::eOk);
    ASSERT_EQ(curve->getFirstDeriv(c.probePoint, byPoint), Acad::eOk);
    EXPECT_TRUE(byParam.isEqualTo(byPoint, AcGeTol())) << "derivative by point is the one at its parameter";

    // Distance and point invert each other along the whole curve.
    for (double fraction : {0.1, 0.37, 0.9}) {
        ASSERT_EQ(curve->getPointAtDist(fraction * c.length, p), Acad::eOk);
        ASSERT_EQ(curve->getDistAtPoint(p, d), Acad::eOk);
        EXPECT_NEAR(d, fraction * c.length, 1e-9 * c.length);
    }
}

TEST_P(CurveEvaluation, RefusesBeyondTheCurve)
{
    const CurveCase& c = GetParam();
    std::unique_ptr<AcDbCurve> curve(c.make());
    AcGePoint3d p;
    double t = 0;
    EXPECT_EQ(curve->getPointAtDist(c.length * (1 + 1e-6), p), Acad::eInvalidInput);
    EXPECT_EQ(curve->getPointAtDist(-1e-6 * c.length, p), Acad::eInvalidInput);
    EXPECT_EQ(curve->getPointAtDist(c.length * (1 + 1e-13), p), Acad::eOk) << "rounding past the end is tolerated";
    EXPECT_EQ(curve->getPointAtParam(c.endParam + 1e-6, p), Acad::eInvalidInput);
    EXPECT_EQ(curve->getPointAtParam(c.startParam - 1e-6, p), Acad::eInvalidInput);
    const AcGePoint3d off = c.probePoint + AcGeVector3d(0, 0, 1e-6);
    EXPECT_EQ(curve->getParamAtPoint(off, t), Acad::eInvalidInput);
    double d = 0;
    EXPECT_EQ(curve->getDistAtPoint(off, d), Acad::eInvalidInput);
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveEvaluation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CurveCase>& tc) {
                             std::string name = tc.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(SplineEvaluation, ThroughFitPointsWithLengthByIntegration)
{
    std::unique_ptr<AcDbSpline> spline(threePointSpline());
    AcGePoint3d p;
    ASSERT_EQ(spline->getStartPoint(p), Acad::eOk);
    expectNear(p, {0, 0, 0});
    ASSERT_EQ(spline->getEndPoint(p), Acad::eOk);
    expectNear(p, {10, 0, 2});
    double d = 0;
    ASSERT_EQ(spline->getDistAtPoint({5, 3, 1}, d), Acad::eOk) << "the curve passes through its fit points";
    double end = 0, total = 0;
    spline->getEndParam(end);
    ASSERT_EQ(spline->getDistAtParam(end, total), Acad::eOk);
    EXPECT_NEAR(total, chordLength(spline->nurbs()), 1e-8 * total);
    EXPECT_GT(d, 0.0);
    EXPECT_LT(d, total);
    EXPECT_EQ(spline->getPointAtDist(total * 1.001, p), Acad::eInvalidInput);
    ASSERT_EQ(spline->getPointAtDist(total * 0.5, p), Acad::eOk);
    ASSERT_EQ(spline->getDistAtPoint(p, d), Acad::eOk);
    EXPECT_NEAR(d, total * 0.5, 1e-9 * total);
    EXPECT_FALSE(spline->isClosed());
    EXPECT_FALSE(spline->startFitTangent().has_value());

    // A closed fit (first point repeated) reports closed, and its end parameter measures the whole.
    AcDbSpline closed(AcGePoint3dArray{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, 0, 0}}, AcGeVector3d(1, 0, 0),
                      AcGeVector3d(1, 0, 0));
    EXPECT_TRUE(closed.isClosed());
    ASSERT_TRUE(closed.startFitTangent().has_value());
    EXPECT_THROW(AcDbSpline(AcGePoint3dArray{{0, 0, 0}, {1, 1, 0}}, 3), std::invalid_argument);
}

// Fit points that all coincide (a circle of zero radius sampled) describe no curve: the host refuses
// them with a status from setFitData, and the constructors throw.
TEST(Spline, FitPointsThatAllCoincideAreRefused)
{
    const AcGePoint3dArray point(21, AcGePoint3d(3, 4, 5));
    const AcGePoint3dArray nearlyOne{{3, 4, 5}, {3, 4, 5 + 1e-12}, {3, 4, 5}};
    for (const AcGePoint3dArray& fit : {point, nearlyOne}) {
        AcDbSpline spline(AcGePoint3dArray{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
        EXPECT_EQ(spline.setFitData(fit, 3, 0.0, AcGeVector3d(1, 0, 0), AcGeVector3d(1, 0, 0)),
                  Acad::eDegenerateGeometry);
        EXPECT_EQ(spline.numFitPoints(), 3) << "a refused spline keeps its data";
        EXPECT_THROW(AcDbSpline{fit}, std::invalid_argument);
    }
    AcDbSpline spline;
    EXPECT_EQ(spline.setFitData(AcGePoint3dArray{}, 3, 0.0, {}, {}), Acad::eInvalidInput);
    EXPECT_EQ(spline.setFitData(AcGePoint3dArray{{0, 0, 0}, {1, 0, 0}}, 2, 0.0, {}, {}), Acad::eInvalidInput);
    const AcGePoint3dArray overflowing{{0, 0, 0}, {-HUGE_VAL, 0, 0}};
    EXPECT_EQ(spline.setFitData(overflowing, 3, 0.0, {}, {}), Acad::eInvalidInput);
    ASSERT_EQ(spline.setFitData(AcGePoint3dArray{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 3, 0.0, {}, {}), Acad::eOk);
    EXPECT_EQ(spline.numFitPoints(), 3);
    EXPECT_TRUE(spline.nurbs().evalPoint(spline.nurbs().endParam()).isEqualTo({2, 0, 0}));
}

// A spline made through fit points is fitted when its curve is first needed, possibly on several
// threads at once (the writer and the extents): it must be the curve an immediate fit gives, whoever
// asks first, and copies, moves and new fit data must see the right one.
TEST(Spline, FitWhenFirstNeededIsTheCurveOfAnImmediateFit)
{
    std::vector<AcGePoint3dArray> fits;
    for (int i = 0; i < 64; ++i) {
        AcGePoint3dArray fit;
        for (int k = 0; k <= 20; ++k)
            fit.emplace_back(std::cos(0.3 * k) * (i + 1), std::sin(0.3 * k) * (i + 1), 0.01 * k * i);
        fits.push_back(fit);
    }
    const AcGeVector3d tangent(0, 1, 0);
    const auto expected = [&](const AcGePoint3dArray& fit) { return AcGeNurbCurve3d::interpolate(fit, tangent, tangent); };
    const auto same = [](const AcGeNurbCurve3d& a, const AcGeNurbCurve3d& b) {
        return a.knots() == b.knots() && a.controlPoints() == b.controlPoints();
    };

    std::vector<AcDbSpline> splines(fits.size());
    for (std::size_t i = 0; i < fits.size(); ++i)
        ASSERT_EQ(splines[i].setFitData(fits[i], 3, 0.0, tangent, tangent), Acad::eOk);
    std::vector<std::thread> readers;
    std::vector<AcDbExtents> boxes(8 * splines.size());
    for (std::size_t t = 0; t < 8; ++t)
        readers.emplace_back([&, t] {
            for (std::size_t i = 0; i < splines.size(); ++i)
                splines[(i + t * 7) % splines.size()].getGeomExtents(boxes[t * splines.size() + (i + t * 7) % splines.size()]);
        });
    for (std::thread& r : readers)
        r.join();
    for (std::size_t i = 0; i < splines.size(); ++i) {
        EXPECT_TRUE(same(splines[i].nurbs(), expected(fits[i]))) << i;
        for (std::size_t t = 1; t < 8; ++t)
            EXPECT_EQ(boxes[t * splines.size() + i].maxPoint(), boxes[i].maxPoint());
    }

    AcDbSpline pending;
    ASSERT_EQ(pending.setFitData(fits[1], 3, 0.0, tangent, tangent), Acad::eOk);
    const AcDbSpline copy(pending);
    EXPECT_TRUE(same(copy.nurbs(), expected(fits[1])));
    // New fit data replace a fit still pending; file fit data keep the control data of the old.
    ASSERT_EQ(pending.setFitData(fits[2], 3, 0.0, tangent, tangent), Acad::eOk);
    EXPECT_TRUE(same(pending.nurbs(), expected(fits[2])));
    ASSERT_EQ(pending.setFitData(fits[3], 3, 0.0, tangent, tangent), Acad::eOk);
    ASSERT_EQ(pending.setFitData(fits[4], std::nullopt, std::nullopt, 0.0), Acad::eOk);
    EXPECT_TRUE(same(pending.nurbs(), expected(fits[3])));

    // Chords of very different sizes are fitted at once, and come out the same.
    const AcGePoint3dArray uneven{{0, 0, 0}, {1e-9, 0, 0}, {1e6, 0, 0}, {2e6, 1, 0}};
    AcDbSpline now;
    ASSERT_EQ(now.setFitData(uneven, 3, 0.0, {}, {}), Acad::eOk);
    EXPECT_TRUE(same(now.nurbs(), AcGeNurbCurve3d::interpolate(uneven)));
}

}  // namespace
