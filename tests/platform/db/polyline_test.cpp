// Polylines: segment kinds, arc segments in world coordinates, OCS vertices, drawn vertices, evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "db/entities.h"
#include "db_test_support.h"

namespace {

using ozk::db::test::expectNear;

constexpr double kPi = std::numbers::pi;

AcDbPolyline polyline(std::initializer_list<AcDbPolyline::Vertex> vertices, bool closed = false)
{
    AcDbPolyline pl;
    unsigned int i = 0;
    for (const auto& v : vertices)
        pl.addVertexAt(i++, v.point, v.bulge);
    pl.setClosed(closed);
    return pl;
}

TEST(LwPolyline, SegmentKinds)
{
    // (0,0) line (1,0) coincident (1,0) arc (3,0); the last vertex starts no segment unless closed.
    AcDbPolyline open = polyline({{{0, 0}, 0}, {{1, 0}, 1}, {{1, 0}, 1}, {{3, 0}, 0}});
    AcDbPolyline closed = polyline({{{0, 0}, 0}, {{1, 0}, 1}, {{1, 0}, 1}, {{3, 0}, 0}}, true);
    AcDbPolyline single = polyline({{{5, 5}, 1}});
    AcDbPolyline empty;
    struct Case {
        const AcDbPolyline* pl;
        unsigned int index;
        AcDb::SegType expected;
    };
    const Case cases[] = {
        {&open, 0, AcDb::SegType::kLine},       {&open, 1, AcDb::SegType::kCoincident},
        {&open, 2, AcDb::SegType::kArc},        {&open, 3, AcDb::SegType::kEmpty},
        {&open, 4, AcDb::SegType::kEmpty},      {&closed, 3, AcDb::SegType::kLine},
        {&closed, 4, AcDb::SegType::kEmpty},    {&single, 0, AcDb::SegType::kPoint},
        {&single, 1, AcDb::SegType::kEmpty},    {&empty, 0, AcDb::SegType::kEmpty},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pl->segType(c.index), c.expected) << "index " << c.index;
    AcGeCircArc3d arc;
    EXPECT_EQ(open.getArcSegAt(1, arc), Acad::eInvalidInput) << "a coincident segment is no arc";
    EXPECT_EQ(open.getArcSegAt(0, arc), Acad::eInvalidInput);
}

TEST(LwPolyline, WorldPointsUseTheNormalAndElevation)
{
    AcDbPolyline pl = polyline({{{1, 2}, 0}});
    pl.setNormal({0, 0, -1});
    pl.setElevation(2);
    AcGePoint3d p;
    ASSERT_EQ(pl.getPointAt(0, p), Acad::eOk);
    expectNear(p, {-1, 2, -2});  // OCS X of -Z is world -X
    EXPECT_EQ(pl.getPointAt(1, p), Acad::eInvalidIndex);
}

// The arc segment runs from vertex i to vertex i+1: paramOf gives its start and end there, and its
// middle lies at the sagitta bulge * chord / 2 to the right of the chord (about the normal) when
// the bulge is positive.
TEST(LwPolyline, ArcSegmentInWorldCoordinatesRunsFromVertexToVertex)
{
    const AcGeVector3d n = AcGeVector3d(0.3, -0.4, 0.8).normal();
    const AcGeVector3d ocsX = arbitraryXAxis(n);
    const AcGeVector3d ocsY = n.crossProduct(ocsX);
    const double elevation = 1.5;
    const auto world = [&](double x, double y) { return AcGePoint3d::kOrigin + ocsX * x + ocsY * y + n * elevation; };
    for (double bulge : {0.5, 1.0, 2.5, -0.3, -1.0}) {
        AcDbPolyline pl = polyline({{{1, 1}, bulge}, {{4, 5}, 0}});
        pl.setNormal(n);
        pl.setElevation(elevation);
        AcGeCircArc3d arc;
        ASSERT_EQ(pl.getArcSegAt(0, arc), Acad::eOk);
        const AcGePoint3d p0 = world(1, 1), p1 = world(4, 5);
        expectNear(arc.startPoint(), p0);
        expectNear(arc.endPoint(), p1);
        EXPECT_NEAR(arc.paramOf(p0), arc.startAng(), 1e-9) << "bulge " << bulge;
        EXPECT_NEAR(arc.paramOf(p1), arc.endAng(), 1e-9) << "bulge " << bulge;
        EXPECT_NEAR(arc.endAng() - arc.startAng(), 4 * std::atan(std::abs(bulge)), 1e-12);
        EXPECT_NEAR(std::abs(arc.normal().dotProduct(n)), 1.0, 1e-12);
        // Chord (3, 4) of length 5; its right-hand perpendicular in the plane is (4, -3) / 5.
        const double sagitta = bulge * 5 / 2;
        expectNear(arc.evalPoint(0.5 * (arc.startAng() + arc.endAng())),
                   world(2.5 + sagitta * 0.8, 3 - sagitta * 0.6));
    }
}

TEST(LwPolyline, EvaluationAlongLinesAndArcs)
{
    // A 2 x 2 square whose right side is a half circle bulging to +X: length 6 + pi.
    AcDbPolyline pl = polyline({{{0, 0}, 0}, {{2, 0}, 1}, {{2, 2}, 0}, {{0, 2}, 0}}, true);
    double end = 0, dist = 0, param = 0;
    ASSERT_EQ(pl.getEndParam(end), Acad::eOk);
    EXPECT_EQ(end, 4.0);
    ASSERT_EQ(pl.getDistAtParam(end, dist), Acad::eOk);
    EXPECT_NEAR(dist, 6 + kPi, 1e-12);
    AcGePoint3d p;
    ASSERT_EQ(pl.getPointAtParam(1.5, p), Acad::eOk);
    expectNear(p, {3, 1, 0});
    ASSERT_EQ(pl.getParamAtPoint({3, 1, 0}, param), Acad::eOk);
    EXPECT_NEAR(param, 1.5, 1e-12);
    ASSERT_EQ(pl.getDistAtPoint({3, 1, 0}, dist), Acad::eOk);
    EXPECT_NEAR(dist, 2 + kPi / 2, 1e-12);
    ASSERT_EQ(pl.getPointAtDist(6 + kPi - 1, p), Acad::eOk);
    expectNear(p, {0, 1, 0});
    EXPECT_EQ(pl.getPointAtDist(6 + kPi + 1e-6, p), Acad::eInvalidInput);
    EXPECT_EQ(pl.getParamAtPoint({1, 1, 0}, param), Acad::eInvalidInput);
    AcGeVector3d d;
    ASSERT_EQ(pl.getFirstDeriv(1.5, d), Acad::eOk);
    EXPECT_TRUE(d.isEqualTo(AcGeVector3d(0, kPi, 0), AcGeTol())) << "angle pi over one unit of parameter";

    AcDbExtents box;
    ASSERT_EQ(pl.getGeomExtents(box), Acad::eOk);
    expectNear(box.minPoint(), {0, 0, 0});
    expectNear(box.maxPoint(), {3, 2, 0});
}

TEST(LwPolyline, ExplodeGivesCounterClockwiseArcs)
{
    // A clockwise half circle from (0,0) to (2,0) through (1,1).
    AcDbPolyline pl = polyline({{{0, 0}, -1}, {{2, 0}, 0}, {{2, 0}, 0}, {{3, 0}, 0}});
    pl.setLayer("L");
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(pl.explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.size(), 2u) << "the zero-length segment gives nothing";
    auto* arc = AcDbArc::cast(pieces[0]);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->layer(), "L");
    expectNear(arc->center(), {1, 0, 0});
    EXPECT_NEAR(arc->startAngle(), 0.0, 1e-12);
    EXPECT_NEAR(arc->endAngle(), kPi, 1e-12);
    double t;
    EXPECT_EQ(arc->getParamAtPoint({1, 1, 0}, t), Acad::eOk);
    EXPECT_TRUE(AcDbLine::cast(pieces[1]));
    for (AcDbEntity* e : pieces)
        delete e;
}

TEST(Polyline2d, VertexPositionInATiltedPlane)
{
    const AcGeVector3d n = AcGeVector3d(1, 1, 1).normal();
    // Arbitrary axis: N is far from Z, so X = Wz x N, Y = N x X.
    const AcGeVector3d x = AcGeVector3d(-1, 1, 0).normal();
    const AcGeVector3d y = AcGeVector3d(-1, -1, 2).normal();
    AcDb2dPolyline pl;
    pl.setNormal(n);
    pl.setElevation(5);
    AcDbObjectId id;
    ASSERT_EQ(pl.appendVertex(id, new AcDb2dVertex({2, 3, 0})), Acad::eOk);
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(pl.openVertex(v, id, AcDb::kForRead), Acad::eOk);
    expectNear(pl.vertexPosition(*v), AcGePoint3d::kOrigin + x * 2 + y * 3 + n * 5);
    EXPECT_EQ(v->position(), AcGePoint3d(2, 3, 0)) << "the vertex itself stays in the polyline's plane";
    v->close();
}

TEST(Polyline2d, DrawnVerticesLeaveOutTheSplineFrame)
{
    // flag 16 frame control point, 8 spline-fit vertex, 1 curve-fit vertex
    struct Case {
        int polylineFlags;
        std::vector<int> vertexFlags;
        std::vector<double> drawnX;  // vertex i sits at x = i
    };
    const Case cases[] = {
        {4, {16, 8, 8, 16, 8}, {1, 2, 4}},
        {2, {0, 1, 1, 0}, {0, 1, 2, 3}},
        {0, {16, 0, 16}, {0, 1, 2}},  // a simple polyline draws every vertex
    };
    for (const Case& c : cases) {
        AcDb2dPolyline pl;
        pl.setPolylineFlags(c.polylineFlags);
        for (std::size_t i = 0; i < c.vertexFlags.size(); ++i) {
            auto* v = new AcDb2dVertex({double(i), 0, 0});
            v->setVertexFlags(c.vertexFlags[i]);
            pl.appendVertex(v);
        }
        std::vector<double> xs;
        for (const auto& dv : pl.drawnVertices())
            xs.push_back(dv.point.x);
        EXPECT_EQ(xs, c.drawnX) << "polyline flags " << c.polylineFlags;
    }
    AcDb2dVertex typed;
    for (const auto& [flags, type] : {std::pair{16, AcDb::k2dSplineCtlVertex}, std::pair{8, AcDb::k2dSplineFitVertex},
                                      std::pair{1, AcDb::k2dCurveFitVertex}, std::pair{2, AcDb::k2dVertex}}) {
        typed.setVertexFlags(flags);
        EXPECT_EQ(typed.vertexType(), type) << flags;
    }
}

TEST(Polyline2d, EvaluationWithBulgesAndTheClosingSegment)
{
    AcDb2dPolyline pl;
    pl.appendVertex(new AcDb2dVertex({0, 0, 0}));
    pl.appendVertex(new AcDb2dVertex({2, 0, 0}, 1.0));
    pl.appendVertex(new AcDb2dVertex({2, 2, 0}));
    double end = 0, dist = 0;
    ASSERT_EQ(pl.getEndParam(end), Acad::eOk);
    EXPECT_EQ(end, 2.0);
    pl.setClosed(true);
    ASSERT_EQ(pl.getEndParam(end), Acad::eOk);
    EXPECT_EQ(end, 3.0);
    ASSERT_EQ(pl.getDistAtParam(end, dist), Acad::eOk);
    EXPECT_NEAR(dist, 2 + kPi + std::sqrt(8.0), 1e-12);
    AcGePoint3d p;
    ASSERT_EQ(pl.getPointAtParam(1.5, p), Acad::eOk);
    expectNear(p, {3, 1, 0});
}

TEST(Polyline3d, SplineFitDrawsFitVerticesOnly)
{
    AcDb3dPolyline pl;
    pl.setPolylineFlags(8 | 4);
    const int flags[] = {48, 40, 40, 48, 40};
    for (int i = 0; i < 5; ++i) {
        auto* v = new AcDb3dPolylineVertex({double(i), 0, double(i)});
        v->setVertexFlags(flags[i]);
        pl.appendVertex(v);
    }
    const std::vector<AcGePoint3d> drawn = pl.drawnVertices();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].x, 1.0);
    EXPECT_EQ(drawn[2].x, 4.0);
    double end = 0, dist = 0;
    ASSERT_EQ(pl.getEndParam(end), Acad::eOk);
    ASSERT_EQ(pl.getDistAtParam(end, dist), Acad::eOk);
    EXPECT_NEAR(dist, 3 * std::sqrt(2.0), 1e-12);
    AcDb3dPolylineVertex typed;
    typed.setVertexFlags(48);
    EXPECT_EQ(typed.vertexType(), AcDb::k3dControlVertex);
    typed.setVertexFlags(40);
    EXPECT_EQ(typed.vertexType(), AcDb::k3dFitVertex);
    typed.setVertexFlags(32);
    EXPECT_EQ(typed.vertexType(), AcDb::k3dSimpleVertex);
}

}  // namespace
