// Exploding block references: placement, nesting, attributes, non-uniform scale, grids and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "db/database.h"
#include "db/entities.h"
#include "db_test_support.h"

namespace {

using ozk::db::test::expectNear;
using ozk::db::test::Pieces;

constexpr double kPi = std::numbers::pi;

// A drawing with blocks built from entity lists.
class BlockDrawing {
public:
    AcDbObjectId addBlock(const std::string& name, const AcGePoint3d& origin, std::vector<AcDbEntity*> entities)
    {
        return ozk::db::test::addBlock(db, name, std::move(entities), origin);
    }
    AcDbDatabase db;
};

TEST(BlockExplode, UniformScaleRotationNestingAttdefsAndNoAttributeValues)
{
    BlockDrawing d;
    const AcDbObjectId inner = d.addBlock("N", {0, 0, 0}, {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    auto* circle = new AcDbCircle({1, 1, 0}, AcGeVector3d::kZAxis, 1);
    circle->setColorIndex(0);  // ByBlock, on layer 0: the piece keeps both
    auto* attdef = new AcDbAttributeDefinition();
    attdef->setPosition({1, 0, 0});
    attdef->setHeight(1);
    attdef->setTag("T");
    auto* hatch = new OzkRawEntity(OzkRawEntity::classFor("HATCH", "AcDbHatch"), "HATCH");
    const AcDbObjectId outer = d.addBlock("B", {1, 0, 0},
                                          {new AcDbLine({1, 0, 0}, {2, 0, 0}), circle, attdef,
                                           new AcDbBlockReference({2, 0, 0}, inner), hatch});

    // block point p -> (10, 0, 0) + R90(2 (p - (1, 0, 0)))
    AcDbBlockReference ref({10, 0, 0}, outer);
    ref.setScaleFactors({2, 2, 2});
    ref.setRotation(kPi / 2);
    ref.setLayer("REF");
    ref.setColorIndex(3);
    auto* value = new AcDbAttribute();
    value->setTag("T");
    value->setTextString("value");
    ASSERT_EQ(ref.appendAttribute(value), Acad::eOk);

    Pieces pieces;
    ASSERT_EQ(ref.explode(pieces.list), Acad::eOk);
    ASSERT_EQ(pieces.list.size(), 5u);
    for (AcDbEntity* e : pieces.list)
        EXPECT_FALSE(e->isDatabaseResident());

    const auto lines = pieces.of<AcDbLine>();
    ASSERT_EQ(lines.size(), 1u);
    expectNear(lines[0]->startPoint(), {10, 0, 0});
    expectNear(lines[0]->endPoint(), {10, 2, 0});

    const auto circles = pieces.of<AcDbCircle>();
    ASSERT_EQ(circles.size(), 1u);
    expectNear(circles[0]->center(), {8, 0, 0});
    EXPECT_NEAR(circles[0]->radius(), 2, 1e-12);
    EXPECT_EQ(circles[0]->layer(), "0");
    EXPECT_EQ(circles[0]->colorIndex(), 0);

    const auto texts = pieces.of<AcDbText>();
    ASSERT_EQ(texts.size(), 1u) << "the attribute definition comes, the attribute value does not";
    ASSERT_TRUE(AcDbAttributeDefinition::cast(texts[0]));
    expectNear(texts[0]->position(), {10, 0, 0});
    EXPECT_NEAR(texts[0]->height(), 2, 1e-12);
    EXPECT_NEAR(texts[0]->rotation(), kPi / 2, 1e-12);

    const auto refs = pieces.of<AcDbBlockReference>();
    ASSERT_EQ(refs.size(), 1u);
    expectNear(refs[0]->position(), {10, 2, 0});
    EXPECT_NEAR(refs[0]->rotation(), kPi / 2, 1e-12);
    EXPECT_NEAR(refs[0]->scaleFactors().x, 2, 1e-12);
    Pieces nested;
    ASSERT_EQ(refs[0]->explode(nested.list), Acad::eOk);
    ASSERT_EQ(nested.of<AcDbLine>().size(), 1u);
    expectNear(nested.of<AcDbLine>()[0]->startPoint(), {10, 2, 0});
    expectNear(nested.of<AcDbLine>()[0]->endPoint(), {10, 4, 0});

    bool sawHatch = false;
    for (AcDbEntity* e : pieces.list)
        sawHatch = sawHatch || std::string(e->isA()->name()) == "AcDbHatch";
    EXPECT_TRUE(sawHatch) << "unmodelled kinds come as copies";
    EXPECT_TRUE(d.db.openObjects().empty());
}

TEST(BlockExplode, NonUniformScaleTurnsCirclesAndPolylineArcsIntoEllipses)
{
    BlockDrawing d;
    auto* pl = new AcDbPolyline();
    pl->addVertexAt(0, {0, 0}, 1.0);  // half circle from (0,0) to (2,0) below the chord
    pl->addVertexAt(1, {2, 0});
    const AcDbObjectId block = d.addBlock(
        "E", {0, 0, 0},
        {new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1), new AcDbArc({0, 0, 0}, AcGeVector3d::kZAxis, 1, 0, kPi / 2), pl});
    AcDbBlockReference ref({0, 0, 0}, block);
    ref.setScaleFactors({2, 1, 1});
    Pieces pieces;
    ASSERT_EQ(ref.explode(pieces.list), Acad::eOk);
    EXPECT_TRUE(pieces.of<AcDbCircle>().empty());
    EXPECT_TRUE(pieces.of<AcDbArc>().empty());
    EXPECT_TRUE(pieces.of<AcDbPolyline>().empty()) << "the polyline comes as its pieces";
    const auto ellipses = pieces.of<AcDbEllipse>();
    ASSERT_EQ(ellipses.size(), 3u);

    // Every image point (2 cos t, sin t) of the circle lies on the first ellipse.
    const AcDbEllipse* full = ellipses[0];
    EXPECT_TRUE(full->isClosed());
    EXPECT_NEAR(full->majorAxis().length(), 2, 1e-12);
    EXPECT_NEAR(full->radiusRatio(), 0.5, 1e-12);
    for (double t = 0; t < 2 * kPi; t += 0.3) {
        double param;
        EXPECT_EQ(full->getParamAtPoint({2 * std::cos(t), std::sin(t), 0}, param), Acad::eOk) << t;
    }
    AcGePoint3d p;
    ASSERT_EQ(ellipses[1]->getStartPoint(p), Acad::eOk);
    expectNear(p, {2, 0, 0});
    ASSERT_EQ(ellipses[1]->getEndPoint(p), Acad::eOk);
    expectNear(p, {0, 1, 0});
    // The polyline's half circle (centre (1,0), through (1,-1)) becomes the half ellipse through (2,-1).
    double param;
    EXPECT_EQ(ellipses[2]->getParamAtPoint({2, -1, 0}, param), Acad::eOk);
    EXPECT_EQ(ellipses[2]->getParamAtPoint({2, 1, 0}, param), Acad::eInvalidInput);
}

TEST(BlockExplode, MultipleInsertGridIsRotatedButNotScaled)
{
    BlockDrawing d;
    const AcDbObjectId block = d.addBlock("G", {0, 0, 0}, {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    AcDbMInsertBlock grid;
    grid.setBlockTableRecord(block);
    grid.setPosition({100, 0, 0});
    grid.setRotation(kPi / 2);
    grid.setScaleFactors({2, 2, 2});
    grid.setColumns(3);
    grid.setRows(2);
    grid.setColumnSpacing(5);
    grid.setRowSpacing(7);
    Pieces pieces;
    ASSERT_EQ(grid.explode(pieces.list), Acad::eOk);
    const auto lines = pieces.of<AcDbLine>();
    ASSERT_EQ(lines.size(), 6u);
    // Copy (c, r) starts at position + R90(5c, 7r) = position + (-7r, 5c), and runs R90(2, 0) = (0, 2).
    for (int r = 0, i = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c, ++i) {
            expectNear(lines[static_cast<std::size_t>(i)]->startPoint(), {100.0 - 7 * r, 5.0 * c, 0});
            expectNear(lines[static_cast<std::size_t>(i)]->endPoint(), {100.0 - 7 * r, 5.0 * c + 2, 0});
        }
    AcDbExtents box;
    ASSERT_EQ(grid.getGeomExtents(box), Acad::eOk);
    expectNear(box.minPoint(), {93, 0, 0});
    expectNear(box.maxPoint(), {100, 12, 0});
}

TEST(BlockExplode, MissingOrErasedBlockGivesNothing)
{
    BlockDrawing d;
    const AcDbObjectId block = d.addBlock("X", {0, 0, 0}, {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    Pieces pieces;
    AcDbBlockReference nowhere({0, 0, 0}, AcDbObjectId::kNull);
    EXPECT_EQ(nowhere.explode(pieces.list), Acad::eInvalidInput);
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, block, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(obj->erase(), Acad::eOk);
    obj->close();
    AcDbBlockReference erased({0, 0, 0}, block);
    EXPECT_EQ(erased.explode(pieces.list), Acad::eInvalidInput);
    EXPECT_TRUE(pieces.list.empty());
}

TEST(BlockExplode, SolidsMoveWithUniformScaleAndFailTheExplodeOtherwise)
{
    BlockDrawing d;
    const AcDbObjectId block = d.addBlock("S", {0, 0, 0}, {new AcDbLine({0, 0, 0}, {1, 0, 0}), new AcDb3dSolid()});
    AcDbBlockReference ref({5, 0, 0}, block);
    Pieces moved;
    ASSERT_EQ(ref.explode(moved.list), Acad::eOk);
    ASSERT_EQ(moved.of<AcDb3dSolid>().size(), 1u);
    EXPECT_TRUE(moved.of<AcDb3dSolid>()[0]->modelTransform().isEqualTo(
        AcGeMatrix3d::translation({5, 0, 0})));

    ref.setScaleFactors({1, 3, 1});
    Pieces none;
    EXPECT_EQ(ref.explode(none.list), Acad::eNotApplicable);
    EXPECT_TRUE(none.list.empty()) << "all or nothing, as the host";
}

TEST(BlockExplode, ShearedNestedReferenceComesAsItsEntities)
{
    BlockDrawing d;
    const AcDbObjectId inner = d.addBlock("I", {0, 0, 0}, {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    auto* nested = new AcDbBlockReference({0, 0, 0}, inner);
    nested->setRotation(kPi / 4);  // rotated inside, then scaled along X outside: a shear
    const AcDbObjectId outer = d.addBlock("O", {0, 0, 0}, {nested});
    AcDbBlockReference ref({0, 0, 0}, outer);
    ref.setScaleFactors({2, 1, 1});
    Pieces pieces;
    ASSERT_EQ(ref.explode(pieces.list), Acad::eOk);
    ASSERT_EQ(pieces.of<AcDbLine>().size(), 1u);
    expectNear(pieces.of<AcDbLine>()[0]->endPoint(), {2 * std::sqrt(0.5), std::sqrt(0.5), 0});
}

TEST(BlockExplode, SelfReferenceExplodesOneLevelAndExtentsEnd)
{
    BlockDrawing d;
    const AcDbObjectId self = d.addBlock("R", {0, 0, 0}, {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, self, AcDb::kForWrite), Acad::eOk);
    for (double x : {2.0, 4.0}) {
        auto* again = new AcDbBlockReference({x, 0, 0}, self);
        ASSERT_EQ(block->appendAcDbEntity(again), Acad::eOk);
        again->close();
    }
    block->close();
    AcDbBlockReference ref({0, 0, 0}, self);
    Pieces pieces;
    ASSERT_EQ(ref.explode(pieces.list), Acad::eOk);
    EXPECT_EQ(pieces.list.size(), 3u);
    AcDbExtents box;
    ASSERT_EQ(ref.getGeomExtents(box), Acad::eOk);
    expectNear(box.minPoint(), {0, 0, 0});
    expectNear(box.maxPoint(), {1, 0, 0});
}

// A chain of blocks, each holding references to the one before: fanOut of them per level, the first
// block holding the given entities. Returns the last block.
AcDbObjectId blockChain(BlockDrawing& d, int levels, int fanOut, std::vector<AcDbEntity*> first)
{
    AcDbObjectId previous = d.addBlock("C0", {0, 0, 0}, std::move(first));
    for (int level = 1; level <= levels; ++level) {
        std::vector<AcDbEntity*> refs;
        for (int i = 0; i < fanOut; ++i) {
            auto* ref = new AcDbBlockReference({double(i), 1, 0}, previous);
            ref->setRotation(0.1 * (i + 1));
            refs.push_back(ref);
        }
        previous = d.addBlock("C" + std::to_string(level), {0, 0, 0}, refs);
    }
    return previous;
}

// A 32767 x 32767 grid used to build a matrix per copy up front and run out of memory; blocks that
// fan out twice per level for 40 levels kept extents busy for ever; nesting deeper than 64 levels was
// left out of extents with no word. Each now stops at its bound, makes nothing, and says which.
TEST(BlockBounds, HugeGridsFanOutAndDeepNestingAreRefused)
{
    BlockDrawing d;
    const AcDbObjectId tile = d.addBlock("T", {0, 0, 0}, {new AcDbLine({0, 0, 0}, {1, 1, 0})});
    AcDbMInsertBlock grid;
    grid.setBlockTableRecord(tile);
    grid.setColumns(32767);
    grid.setRows(32767);
    grid.setColumnSpacing(2);
    grid.setRowSpacing(3);
    Pieces none;
    EXPECT_EQ(grid.explode(none.list), Acad::eTooManyPieces);
    EXPECT_TRUE(none.list.empty());
    // Its extents need no copy: the copies differ by translations.
    AcDbExtents box;
    ASSERT_EQ(grid.getGeomExtents(box), Acad::eOk);
    expectNear(box.minPoint(), {0, 0, 0});
    expectNear(box.maxPoint(), {2.0 * 32766 + 1, 3.0 * 32766 + 1, 0});

    struct Case {
        const char* name;
        int levels, fanOut;
        bool shear;  // explode under non-uniform scale, which places nested blocks' entities
        Acad::ErrorStatus extents, exploded;
    };
    // The fan-out's innermost block is empty: the bound counts references as it counts other entities.
    const Case cases[] = {
        {"fan-out of 2^40", 40, 2, true, Acad::eTooManyPieces, Acad::eTooManyPieces},
        {"nested 64 deep", static_cast<int>(kOzkMaxBlockNesting) - 1, 1, true, Acad::eOk, Acad::eOk},
        {"nested 70 deep", 69, 1, true, Acad::eNestingTooDeep, Acad::eNestingTooDeep},
        {"nested 70 deep, exploded one level", 69, 1, false, Acad::eNestingTooDeep, Acad::eOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockDrawing chain;
        std::vector<AcDbEntity*> first;
        if (c.fanOut == 1)
            first.push_back(new AcDbLine({0, 0, 0}, {1, 0, 0}));
        AcDbBlockReference ref({0, 0, 0}, blockChain(chain, c.levels, c.fanOut, first));
        if (c.shear)
            ref.setScaleFactors({1, 2, 1});
        AcDbExtents extents;
        EXPECT_EQ(ref.getGeomExtents(extents), c.extents);
        Pieces pieces;
        EXPECT_EQ(ref.explode(pieces.list), c.exploded);
        EXPECT_EQ(pieces.list.empty(), c.exploded != Acad::eOk);
    }
}

TEST(BlockReference, TransformComposesThePlacement)
{
    BlockDrawing d;
    const AcDbObjectId block = d.addBlock("T", {1, 1, 0}, {new AcDbLine({1, 1, 0}, {2, 1, 0})});
    AcDbBlockReference ref({3, 0, 0}, block);
    ref.setScaleFactors({-1, 2, 1});
    ref.setRotation(0.3);
    const AcGeMatrix3d m = AcGeMatrix3d::rotation(kPi / 3, AcGeVector3d(1, 1, 1)) * AcGeMatrix3d::scaling(1.5);
    const AcGeMatrix3d expected = m * ref.blockTransform();
    ASSERT_EQ(ref.transformBy(m), Acad::eOk);
    EXPECT_TRUE(ref.blockTransform().isEqualTo(expected, AcGeTol()));
    EXPECT_LT(ref.scaleFactors().x, 0.0) << "the mirror stays in the X scale";

    AcDbBlockReference plain({0, 0, 0}, block);
    plain.setRotation(0.5);
    EXPECT_EQ(plain.transformBy(AcGeMatrix3d::scaling(1, 2, 1)), Acad::eNotApplicable) << "a shear";
}

}  // namespace
