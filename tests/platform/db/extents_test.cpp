// Geometric extents: exact boxes of conics, tight boxes of splines, estimates for text, and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "db/database.h"
#include "db/entities.h"

namespace {

constexpr double kPi = std::numbers::pi;

void expectBox(const AcDbExtents& box, const AcGePoint3d& lo, const AcGePoint3d& hi, double tol = 1e-12)
{
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(box.minPoint()[k], lo[k], tol) << "min " << k;
        EXPECT_NEAR(box.maxPoint()[k], hi[k], tol) << "max " << k;
    }
}

TEST(Extents, RotatedEllipseIsExact)
{
    // Semi-axes 3 and 1.5, turned by 30 degrees: half-widths sqrt(a^2 cos^2 + b^2 sin^2) and its twin.
    const double a = 3, b = 1.5, th = kPi / 6;
    AcDbEllipse e({1, 2, 0}, AcGeVector3d::kZAxis, {a * std::cos(th), a * std::sin(th), 0}, b / a);
    AcDbExtents box;
    ASSERT_EQ(e.getGeomExtents(box), Acad::eOk);
    const double hx = std::sqrt(a * a * std::cos(th) * std::cos(th) + b * b * std::sin(th) * std::sin(th));
    const double hy = std::sqrt(a * a * std::sin(th) * std::sin(th) + b * b * std::cos(th) * std::cos(th));
    expectBox(box, {1 - hx, 2 - hy, 0}, {1 + hx, 2 + hy, 0});
}

TEST(Extents, ArcsIncludeOnlyTheExtremesTheyPass)
{
    struct Case {
        double start, end;
        AcGePoint3d lo, hi;
    };
    const double s3 = std::sqrt(3.0);
    const Case cases[] = {
        {kPi / 6, 2 * kPi / 3, {-1, 1, 0}, {s3, 2, 0}},          // passes the top only
        {5 * kPi / 3, kPi / 3, {1, -s3, 0}, {2, s3, 0}},         // crosses angle 0
        {kPi / 4, kPi / 4 + 1e-3, {2 * std::cos(kPi / 4 + 1e-3), 2 * std::sin(kPi / 4), 0},
         {2 * std::cos(kPi / 4), 2 * std::sin(kPi / 4 + 1e-3), 0}},  // a sliver: its end points
    };
    for (const Case& c : cases) {
        AcDbArc arc({0, 0, 0}, AcGeVector3d::kZAxis, 2, c.start, c.end);
        AcDbExtents box;
        ASSERT_EQ(arc.getGeomExtents(box), Acad::eOk);
        expectBox(box, c.lo, c.hi);
    }
    // A circle on a tilted plane: half-width r * sqrt(1 - n_k^2) along each axis.
    const AcGeVector3d n = AcGeVector3d(1, 2, 2).normal();
    AcDbCircle circle({0, 0, 0}, n, 3);
    AcDbExtents box;
    ASSERT_EQ(circle.getGeomExtents(box), Acad::eOk);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(box.maxPoint()[k], 3 * std::sqrt(1 - n[k] * n[k]), 1e-12);
}

TEST(Extents, SplineBoxIsTight)
{
    AcDbSpline spline(AcGePoint3dArray{{0, 0, 0}, {2, 3, 1}, {4, -1, 0}, {6, 2, -2}, {7, 0, 0}});
    AcDbExtents box;
    ASSERT_EQ(spline.getGeomExtents(box), Acad::eOk);
    AcDbExtents sampled;
    const AcGeNurbCurve3d& c = spline.nurbs();
    for (int i = 0; i <= 100000; ++i)
        sampled.addPoint(c.evalPoint(c.startParam() + (c.endParam() - c.startParam()) * i / 100000));
    for (int k = 0; k < 3; ++k) {
        EXPECT_LE(box.minPoint()[k], sampled.minPoint()[k] + 1e-12);
        EXPECT_GE(box.maxPoint()[k], sampled.maxPoint()[k] - 1e-12);
        EXPECT_NEAR(box.minPoint()[k], sampled.minPoint()[k], 1e-8);
        EXPECT_NEAR(box.maxPoint()[k], sampled.maxPoint()[k], 1e-8);
    }
}

TEST(Extents, TextIsEstimatedFromHeightAndLength)
{
    AcDbText text({1, 1, 0}, "Стена", AcDbObjectId::kNull, 2.0, kPi / 2);  // five characters
    text.setWidthFactor(0.5);
    AcDbExtents box;
    ASSERT_EQ(text.getGeomExtents(box), Acad::eOk);
    // Five letters of the medium width, 0.87 of the height each: along the rotated direction (world
    // Y) 0.87 * 5 * 2 * 0.5 = 4.35; across it (world -X) the height.
    expectBox(box, {-1, 1, 0}, {1, 5.35, 0});

    // Aligned by its alignment point (width 0.87 * 5 * 2 = 8.7): centred on it, or ending at it.
    struct Case {
        AcDb::TextHorzMode horz;
        AcDb::TextVertMode vert;
        AcGePoint3d lo, hi;
    };
    const Case cases[] = {
        {AcDb::kTextCenter, AcDb::kTextBase, {5.65, 0, 0}, {14.35, 2, 0}},
        {AcDb::kTextRight, AcDb::kTextTop, {1.3, -2, 0}, {10, 0, 0}},
        {AcDb::kTextMid, AcDb::kTextBase, {5.65, -1, 0}, {14.35, 1, 0}},
        {AcDb::kTextFit, AcDb::kTextBase, {1, 0, 0}, {10, 2, 0}},  // between the two points
    };
    for (const Case& c : cases) {
        AcDbText aligned({1, 0, 0}, "12345", AcDbObjectId::kNull, 2.0);
        aligned.setHorizontalMode(c.horz);
        aligned.setVerticalMode(c.vert);
        aligned.setAlignmentPoint({10, 0, 0});
        ASSERT_EQ(aligned.getGeomExtents(box), Acad::eOk);
        expectBox(box, c.lo, c.hi);
    }
}

TEST(Extents, UnmodelledGeometryIsRefused)
{
    AcDbExtents box;
    OzkRawEntity hatch(OzkRawEntity::classFor("HATCH", "AcDbHatch"), "HATCH");
    EXPECT_EQ(hatch.getGeomExtents(box), Acad::eNotApplicable);
    AcDb3dSolid solid;
    EXPECT_EQ(solid.getGeomExtents(box), Acad::eNotApplicable);
    AcDbVoidPtrArray pieces;
    EXPECT_EQ(solid.explode(pieces), Acad::eNotApplicable);
    EXPECT_TRUE(box.isEmpty());
}

TEST(Extents, BlockReferenceBoxesItsPlacedEntities)
{
    AcDbDatabase db;
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName("B");
    AcDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Acad::eOk);
    table->close();
    auto* arc = new AcDbArc({0, 0, 0}, AcGeVector3d::kZAxis, 1, 0, kPi);
    ASSERT_EQ(block->appendAcDbEntity(arc), Acad::eOk);
    arc->close();
    block->close();

    // Stretched 3 along X and moved: the half circle spans x -3..3 and y 0..1 around (10, 5).
    AcDbBlockReference ref({10, 5, 0}, blockId);
    ref.setScaleFactors({3, 1, 1});
    AcDbExtents box;
    ASSERT_EQ(ref.getGeomExtents(box), Acad::eOk);
    expectBox(box, {7, 5, 0}, {13, 6, 0}, 1e-9);
}

}  // namespace
