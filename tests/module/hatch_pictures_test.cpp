// Hatches in the picture: the boundary is the picture of the source's, a solid fill stays solid, and a
// pattern maps exactly (the image of equally spaced parallel lines is again such a family), so a 45°
// hatch in a coordinate plane comes out along the projected diagonal of that plane's squares, as GOST
// 2.317 asks of hatched cuts.
#include <cmath>
#include <numbers>

#include "conversion/entity_dispatcher.h"
#include "conversion/output_entities.h"
#include "module_test_support.h"
#include "projection/project_point.h"

using namespace ozkpro;

namespace {

constexpr double kPi = std::numbers::pi;

class HatchPicturesTest : public ModuleTest {
protected:
    // The one hatch that converting hatch gives.
    std::unique_ptr<AcDbHatch> picture(const AcDbHatch& hatch, AxonometryType type)
    {
        EXPECT_EQ(convertEntity(target, ids, hatch, type), 1);
        auto out = output();
        EXPECT_EQ(out.size(), 1u);
        if (out.size() != 1 || !AcDbHatch::cast(out[0].get()))
            return nullptr;
        return std::unique_ptr<AcDbHatch>(AcDbHatch::cast(out[0].release()));
    }
};

// A 10 by 10 square of the plane through the origin whose normal is normal, hatched with one family of
// lines at 45° to the plane's X axis, 1 apart, dashed 2 on and 1 off.
AcDbHatch squareHatch(const AcGeVector3d& normal)
{
    AcDbHatch h;
    h.setNormal(normal);
    OzkHatchLoop loop;
    loop.flags = OzkHatchLoop::kPolylineLoop | OzkHatchLoop::kExternal;
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 10), AcGePoint2d(0, 10)})
        loop.vertices.push_back({p, 0.0});
    loop.sources = {AcDbHandle(0x2A)};
    h.setLoops({loop});
    h.setAssociative(true);
    h.setSolidFill(false);
    h.setPattern(AcDbHatch::kPreDefined, "ANSI31");
    const double a = kPi / 4;
    h.setPatternDefinitions({{a, {0, 0}, {-std::sin(a), std::cos(a)}, {2.0, -1.0}}});
    return h;
}

AcGePoint3d onPlane(const AcDbHatch& h, double x, double y)
{
    return h.planeToWorld().apply(AcGePoint3d(x, y, 0));
}

TEST_F(HatchPicturesTest, BoundaryAndPatternMapExactly)
{
    const AcGeVector3d planes[] = {AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, -AcGeVector3d::kYAxis};
    for (AxonometryType type : {AxonometryType::kIsometric, AxonometryType::kDimetric, AxonometryType::kFrontalIsometric}) {
        for (const AcGeVector3d& normal : planes) {
            SCOPED_TRACE(std::to_string(static_cast<int>(type)) + " normal " + std::to_string(normal.x) + "," +
                         std::to_string(normal.y) + "," + std::to_string(normal.z));
            eraseOutputEntities(ids);
            const AcDbHatch square = squareHatch(normal);
            const std::unique_ptr<AcDbHatch> h = picture(square, type);
            ASSERT_TRUE(h);
            EXPECT_TRUE(near(h->normal(), AcGeVector3d::kZAxis)) << "in the picture plane, facing the viewer";
            EXPECT_FALSE(h->associative());
            EXPECT_TRUE(h->loops()[0].sources.empty());
            // The boundary: the pictures of the square's corners, in order.
            ASSERT_EQ(h->loops()[0].vertices.size(), 4u);
            const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(near(onPlane(*h, h->loops()[0].vertices[i].point.x, h->loops()[0].vertices[i].point.y),
                                 projectByType(onPlane(square, corners[i][0], corners[i][1]), type), 1e-9));
            // GOST's rule: the lines run along the picture of the square's diagonal.
            ASSERT_EQ(h->patternDefinitions().size(), 1u);
            const OzkHatchPatternLine& line = h->patternDefinitions()[0];
            const AcGeVector3d diagonal =
                projectByType(onPlane(square, 1, 1), type) - projectByType(onPlane(square, 0, 0), type);
            const AcGeVector3d along = h->planeToWorld().apply(AcGeVector3d(std::cos(line.angle), std::sin(line.angle), 0));
            EXPECT_NEAR(along.normal().crossProduct(diagonal.normal()).length(), 0.0, 1e-12);
            // The spacing in the picture: the distance between the pictures of two neighbouring source
            // lines, measured across the picture's lines, is the picture family's spacing.
            const AcGeVector3d across = AcGeVector3d::kZAxis.crossProduct(along).normal();
            const AcGePoint3d a = projectByType(onPlane(square, 3, 1), type);
            const AcGePoint3d b = projectByType(onPlane(square, 3 - std::sin(kPi / 4), 1 + std::cos(kPi / 4)), type);
            const AcGeVector3d offset = h->planeToWorld().apply(AcGeVector3d(line.offset.x, line.offset.y, 0));
            EXPECT_NEAR(std::abs((b - a).dotProduct(across)), std::abs(offset.dotProduct(across)), 1e-12);
            EXPECT_GT(std::abs(offset.dotProduct(across)), 0.1);
            // A dash is as long in the picture as the picture of a dash of the source.
            ASSERT_EQ(line.dashes.size(), 2u);
            EXPECT_NEAR(line.dashes[0], 2.0 * diagonal.length() / std::sqrt(2.0), 1e-12);
            EXPECT_NEAR(line.dashes[1], -1.0 * diagonal.length() / std::sqrt(2.0), 1e-12);
        }
    }
}

TEST_F(HatchPicturesTest, ASolidFillStaysSolidAndArcsBecomeEllipticalArcs)
{
    AcDbHatch h;
    OzkHatchLoop loop;
    loop.edges = {OzkHatchLineEdge{{0, 0}, {4, 0}}, OzkHatchArcEdge{{2, 0}, 2, 0, kPi, true}};
    h.setLoops({loop});
    const std::unique_ptr<AcDbHatch> p = picture(h, AxonometryType::kIsometric);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isSolidFill());
    EXPECT_TRUE(p->patternDefinitions().empty());
    ASSERT_EQ(p->loops()[0].edges.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<OzkHatchEllipseEdge>(p->loops()[0].edges[1]));
    // The top of the half circle, (2, 2), is on the picture's boundary.
    std::vector<std::unique_ptr<AcGeCurve3d>> curves;
    ASSERT_EQ(p->getLoopCurves(0, curves), Acad::eOk);
    const AcGePoint3d top = projectByType({2, 2, 0}, AxonometryType::kIsometric);
    EXPECT_LT(curves[1]->evalPoint(curves[1]->paramOf(top)).distanceTo(top), 1e-9);
}

// Seen edge-on, a hatch is a line: its boundary is drawn, as lines. Isometry looks along (1, 1, 1),
// which lies in the plane normal to (1, -1, 0).
TEST_F(HatchPicturesTest, SeenEdgeOnItIsItsBoundary)
{
    AcDbHatch h = squareHatch(AcGeVector3d(1, -1, 0).normal());
    EXPECT_EQ(convertEntity(target, ids, h, AxonometryType::kIsometric), 1);
    const auto out = output();
    EXPECT_EQ(ofClass<AcDbHatch>(out).size(), 0u);
    EXPECT_EQ(ofClass<AcDbLine>(out).size(), 4u);
}

}  // namespace
