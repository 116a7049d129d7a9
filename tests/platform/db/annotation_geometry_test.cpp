// Annotations and the kinds like them under transformations and explode: they move with the blocks
// that hold them, hatches map exactly (boundary and pattern), dimensions draw their blocks where
// they stand, multileaders come apart into what they show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "db/block_table.h"
#include "db/database.h"
#include "db/entities.h"
#include "db_test_support.h"

namespace {

using ozk::db::test::addBlock;
using ozk::db::test::expectNear;
using ozk::db::test::Pieces;

constexpr double kPi = std::numbers::pi;

OzkHatchLoop squareLoop(double x, double y, double size)
{
    OzkHatchLoop loop;
    loop.flags = OzkHatchLoop::kPolylineLoop;
    for (const AcGePoint2d& p : {AcGePoint2d(x, y), AcGePoint2d(x + size, y), AcGePoint2d(x + size, y + size),
                                 AcGePoint2d(x, y + size)})
        loop.vertices.push_back({p, 0.0});
    return loop;
}

// The groups of a multileader with one leader line from (0, 0) to (4, 5), a landing of length 1 along
// X, and the text "Note" at (6, 6), as a drawing keeps them.
OzkDataGroups noteGroups()
{
    using G = OzkDataGroup;
    return {G(270, std::int64_t{2}), G(300, std::string("CONTEXT_DATA{")), G(40, 1.0), G(10, 5.0), G(20, 5.0),
            G(30, 0.0), G(41, 2.5), G(140, 1.0), G(145, 0.5), G(290, std::int64_t{1}), G(304, std::string("Note")),
            G(11, 0.0), G(21, 0.0), G(31, 1.0), G(12, 6.0), G(22, 6.0), G(32, 0.0), G(13, 1.0), G(23, 0.0),
            G(33, 0.0), G(43, 10.0), G(171, std::int64_t{1}), G(110, 0.0), G(120, 0.0), G(130, 0.0), G(111, 1.0),
            G(121, 0.0), G(131, 0.0), G(112, 0.0), G(122, 1.0), G(132, 0.0), G(302, std::string("LEADER{")),
            G(290, std::int64_t{1}), G(291, std::int64_t{1}), G(10, 4.0), G(20, 5.0), G(30, 0.0), G(11, 1.0),
            G(21, 0.0), G(31, 0.0), G(40, 1.0), G(304, std::string("LEADER_LINE{")), G(10, 0.0), G(20, 0.0),
            G(30, 0.0), G(305, std::string("}")), G(303, std::string("}")), G(301, std::string("}")),
            G(170, std::int64_t{1}), G(290, std::int64_t{1}), G(291, std::int64_t{1}), G(172, std::int64_t{2})};
}

// Used to go wrong: explode handed every kind kept as read on unmoved, so a block's notes, hatches,
// dimensions and points stayed at the block's origin. Each kind's mark must land where the
// reference's placement takes it.
TEST(AnnotationsInBlocks, MoveWithTheReference)
{
    AcDbDatabase db;
    const AcDbObjectId dimBlock = addBlock(db, "*D1", {new AcDbLine({0, 0, 0}, {4, 0, 0})});
    auto* dim = new AcDbRotatedDimension();
    dim->setDefinitionPoint({4, 1, 0});
    dim->setDimBlockId(dimBlock);
    auto* mtext = new AcDbMText();
    mtext->setLocation({1, 2, 0});
    mtext->setContents("A");
    mtext->setTextHeight(1.0);
    auto* hatch = new AcDbHatch();
    hatch->appendLoop(squareLoop(1, 1, 2));
    auto* leader = new AcDbLeader();
    leader->setVertices({{1, 0, 0}, {2, 2, 0}});
    auto* mline = new AcDbMline();
    mline->setVertices({{{1, 1, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, {}}, {{3, 1, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, {}}});
    auto* mesh = new AcDbSubDMesh();
    mesh->setVertices({{1, 1, 1}, {2, 1, 1}, {2, 2, 1}});
    mesh->setFaceList({3, 0, 1, 2});
    auto* mleader = new AcDbMLeader();
    mleader->setGroups(noteGroups());
    const AcDbObjectId block = addBlock(db, "NOTES",
                                        {new AcDbPoint({1, 2, 3}), new AcDbTrace({1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 1, 0}),
                                         new AcDbRay({1, 1, 0}, {1, 0, 0}), new AcDbXline({1, 1, 0}, {0, 1, 0}), mtext,
                                         hatch, leader, mline, mesh, dim, mleader});
    AcDbBlockReference ref({10, 20, 0}, block);
    ref.setRotation(kPi / 2);
    ref.setScaleFactors({2, 2, 2});
    const AcGeMatrix3d m = ref.blockTransform();

    Pieces pieces;
    ASSERT_EQ(ref.explode(pieces.list), Acad::eOk);
    using Mark = std::function<AcGePoint3d(const AcDbEntity&)>;
    const std::vector<std::pair<const AcRxClass*, std::pair<Mark, AcGePoint3d>>> marks = {
        {AcDbPoint::desc(), {[](const AcDbEntity& e) { return AcDbPoint::cast(&e)->position(); }, {1, 2, 3}}},
        {AcDbTrace::desc(), {[](const AcDbEntity& e) { AcGePoint3d p; AcDbTrace::cast(&e)->getPointAt(3, p); return p; }, {2, 1, 0}}},
        {AcDbRay::desc(), {[](const AcDbEntity& e) { return AcDbRay::cast(&e)->basePoint(); }, {1, 1, 0}}},
        {AcDbXline::desc(), {[](const AcDbEntity& e) { return AcDbXline::cast(&e)->basePoint(); }, {1, 1, 0}}},
        {AcDbMText::desc(), {[](const AcDbEntity& e) { return AcDbMText::cast(&e)->location(); }, {1, 2, 0}}},
        {AcDbHatch::desc(), {[](const AcDbEntity& e) {
             const auto* h = AcDbHatch::cast(&e);
             const AcGePoint2d p = h->loops()[0].vertices[0].point;
             return h->planeToWorld().apply(AcGePoint3d(p.x, p.y, 0));
         }, {1, 1, 0}}},
        {AcDbLeader::desc(), {[](const AcDbEntity& e) { return AcDbLeader::cast(&e)->vertices()[1]; }, {2, 2, 0}}},
        {AcDbMline::desc(), {[](const AcDbEntity& e) { return AcDbMline::cast(&e)->vertices()[1].position; }, {3, 1, 0}}},
        {AcDbSubDMesh::desc(), {[](const AcDbEntity& e) { return AcDbSubDMesh::cast(&e)->vertices()[2]; }, {2, 2, 1}}},
        {AcDbRotatedDimension::desc(), {[](const AcDbEntity& e) { return AcDbDimension::cast(&e)->definitionPoint(); }, {4, 1, 0}}},
        {AcDbMLeader::desc(), {[](const AcDbEntity& e) { return AcDbMLeader::cast(&e)->geometry().contentBase; }, {5, 5, 0}}},
    };
    ASSERT_EQ(pieces.list.size(), marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(marks[i].first->name());
        ASSERT_EQ(pieces.list[i]->isA(), marks[i].first);
        const AcGePoint3d before = marks[i].second.second;
        expectNear(marks[i].second.first(*pieces.list[i]), m.apply(before));
    }
    // The hatch's box turned and doubled; the text twice as high; the dimension's block drawn with it.
    AcDbExtents box;
    ASSERT_EQ(pieces.list[5]->getGeomExtents(box), Acad::eOk);
    expectNear(box.minPoint(), {10 - 6, 22, 0});
    expectNear(box.maxPoint(), {10 - 2, 26, 0});
    EXPECT_NEAR(AcDbMText::cast(pieces.list[4])->textHeight(), 2.0, 1e-12);
    Pieces dimPieces;
    ASSERT_EQ(pieces.list[9]->explode(dimPieces.list), Acad::eOk);
    ASSERT_EQ(dimPieces.list.size(), 1u);
    expectNear(AcDbLine::cast(dimPieces.list[0])->endPoint(), m.apply(AcGePoint3d(4, 0, 0)));
}

// A multileader cannot keep its text undistorted under a non-uniform scale: it refuses, and the
// block's explode hands on its pieces instead, placed.
TEST(AnnotationsInBlocks, AMultileaderUnderNonUniformScaleComesAsItsPieces)
{
    AcDbDatabase db;
    auto* mleader = new AcDbMLeader();
    mleader->setGroups(noteGroups());
    const AcDbObjectId block = addBlock(db, "NOTE", {mleader});
    AcDbBlockReference ref({0, 0, 0}, block);
    ref.setScaleFactors({2, 1, 1});
    Pieces pieces;
    ASSERT_EQ(ref.explode(pieces.list), Acad::eOk);
    int lines = 0, texts = 0, arrows = 0;
    for (AcDbEntity* e : pieces.list) {
        if (const auto* line = AcDbLine::cast(e)) {
            ++lines;
            if (line->startPoint().isEqualTo({8, 5, 0}))
                expectNear(line->endPoint(), {10, 5, 0});  // the landing, doubled along X
        } else if (const auto* text = AcDbMText::cast(e)) {
            ++texts;
            expectNear(text->location(), {12, 6, 0});
        } else if (AcDbSolid::cast(e)) {
            ++arrows;
        }
    }
    EXPECT_EQ(lines, 2);  // the leader line and the landing
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(arrows, 1);
}

TEST(Multileader, GeometryComesFromItsNestedGroups)
{
    AcDbMLeader m;
    m.setGroups(noteGroups());
    const OzkMLeaderGeometry g = m.geometry();
    ASSERT_EQ(g.branches.size(), 1u);
    ASSERT_EQ(g.branches[0].lines.size(), 1u);
    ASSERT_EQ(g.branches[0].lines[0].vertices.size(), 1u);
    expectNear(g.branches[0].lines[0].vertices[0], {0, 0, 0});
    ASSERT_TRUE(g.branches[0].lastPoint);
    expectNear(*g.branches[0].lastPoint, {4, 5, 0});
    EXPECT_DOUBLE_EQ(g.branches[0].doglegLength, 1.0);
    ASSERT_TRUE(g.text);
    EXPECT_EQ(g.text->contents, "Note");
    expectNear(g.text->location, {6, 6, 0});
    EXPECT_DOUBLE_EQ(g.text->height, 2.5);
    EXPECT_DOUBLE_EQ(g.arrowheadSize, 1.0);
    // A turn of a quarter and twice the size: points turn, lengths double, the groups stay in order.
    ASSERT_EQ(m.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    const OzkMLeaderGeometry t = m.geometry();
    expectNear(*t.branches[0].lastPoint, {-10, 8, 0});
    EXPECT_NEAR(t.branches[0].doglegDirection.y, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(t.branches[0].doglegLength, 2.0);
    EXPECT_DOUBLE_EQ(t.text->height, 5.0);
    EXPECT_EQ(m.groups().size(), noteGroups().size());
    EXPECT_EQ(m.transformBy(AcGeMatrix3d::scaling(1, 2, 1)), Acad::eNotApplicable);
}

// The distance from p to the nearest of the curves.
double distanceTo(const std::vector<std::unique_ptr<AcGeCurve3d>>& curves, const AcGePoint3d& p)
{
    double best = 1e300;
    for (const auto& c : curves)
        best = std::min(best, c->evalPoint(c->paramOf(p)).distanceTo(p));
    return best;
}

// Every point of a hatch's boundary maps onto the boundary of its image, and every line of its
// pattern onto a line of the image's pattern, whatever the affine map (checked at points of the
// source's curves and lines, mapped one by one).
TEST(HatchGeometry, MapsExactlyUnderAffineMaps)
{
    AcDbHatch h;
    OzkHatchLoop arcs;
    arcs.edges = {OzkHatchLineEdge{{0, 0}, {4, 0}}, OzkHatchArcEdge{{4, 2}, 2, -kPi / 2, kPi / 2, true},
                  OzkHatchEllipseEdge{{2, 4}, {2, 0}, 0.5, 0, kPi, true}, OzkHatchLineEdge{{0, 4}, {0, 0}}};
    OzkHatchLoop bulged = squareLoop(10, 0, 2);
    bulged.vertices[1].bulge = -1.0;  // a half circle bulging out to the right, clockwise
    OzkHatchLoop spline;
    OzkHatchSplineEdge s;
    s.degree = 2;
    s.knots = {0, 0, 0, 1, 1, 1};
    s.controlPoints = {{20, 0}, {22, 3}, {24, 0}};
    spline.edges = {s, OzkHatchLineEdge{{24, 0}, {20, 0}}};
    h.setLoops({arcs, bulged, spline});
    h.setSolidFill(false);
    h.setPattern(AcDbHatch::kPreDefined, "ANSI31");
    h.setPatternDefinitions({{kPi / 4, {0, 0}, {-0.5, 0.5}, {}}, {0.0, {1, 1}, {0, 1}, {0.5, -0.25}}});

    const struct {
        const char* name;
        AcGeMatrix3d m;
    } maps[] = {
        {"similarity", AcGeMatrix3d::translation({5, 6, 7}) * AcGeMatrix3d::rotation(0.3, AcGeVector3d::kZAxis) *
                           AcGeMatrix3d::scaling(1.5)},
        {"mirror", AcGeMatrix3d::scaling(-1, 1, 1)},
        {"shear and stretch", [] {
             AcGeMatrix3d m;
             m(0, 0) = 2.0; m(0, 1) = 0.7; m(1, 1) = 0.5; m(1, 0) = -0.2; m(0, 3) = 3.0;
             return m;
         }()},
        // Onto the plane z = 0 as a picture is drawn: a map that is singular in space.
        {"projection", [] {
             AcGeMatrix3d m;
             m(0, 0) = 0.87; m(0, 1) = -0.87; m(1, 0) = -0.5; m(1, 1) = -0.5; m(1, 2) = 1.0; m(2, 2) = 0.0;
             return m;
         }()},
    };
    const auto tilted = [&] {
        AcDbHatch t = h;
        t.setNormal({0, 0.6, 0.8});
        t.setElevation(2.0);
        return t;
    }();
    for (const auto& [name, m] : maps) {
        for (const AcDbHatch* source : {static_cast<const AcDbHatch*>(&h), &tilted}) {
            SCOPED_TRACE(name);
            AcDbHatch image = *source;
            ASSERT_EQ(image.transformBy(m), Acad::eOk);
            ASSERT_EQ(image.numLoops(), 3);
            for (int i = 0; i < 3; ++i) {
                std::vector<std::unique_ptr<AcGeCurve3d>> before, after;
                ASSERT_EQ(source->getLoopCurves(i, before), Acad::eOk);
                ASSERT_EQ(image.getLoopCurves(i, after), Acad::eOk);
                ASSERT_EQ(after.size(), before.size());
                for (const auto& c : before)
                    for (int k = 0; k <= 16; ++k) {
                        const double t = c->startParam() + (c->endParam() - c->startParam()) * k / 16.0;
                        EXPECT_LT(distanceTo(after, m.apply(c->evalPoint(t))), 1e-9 * 30);
                    }
            }
            // Pattern lines: each mapped point of line k lies on a line of the image's family.
            const AcGeMatrix3d fromPlane = source->planeToWorld(), toPlane = image.planeToWorld().inverse();
            ASSERT_EQ(image.patternDefinitions().size(), 2u);
            for (std::size_t f = 0; f < 2; ++f) {
                const OzkHatchPatternLine& a = source->patternDefinitions()[f];
                const OzkHatchPatternLine& b = image.patternDefinitions()[f];
                const AcGeVector2d across(-std::sin(b.angle), std::cos(b.angle));
                for (int k = -2; k <= 2; ++k)
                    for (double along : {0.0, 1.7, -3.1}) {
                        const AcGePoint3d p(a.base.x + k * a.offset.x + along * std::cos(a.angle),
                                            a.base.y + k * a.offset.y + along * std::sin(a.angle), 0.0);
                        const AcGePoint3d q = toPlane.apply(m.apply(fromPlane.apply(p)));
                        EXPECT_NEAR(q.z, 0.0, 1e-9);
                        const double lines = AcGeVector2d(q.x - b.base.x, q.y - b.base.y).dotProduct(across) /
                                             b.offset.dotProduct(across);
                        EXPECT_NEAR(lines, std::round(lines), 1e-9);
                    }
                const AcGeVector3d direction = m.apply(fromPlane.apply(AcGeVector3d(std::cos(a.angle), std::sin(a.angle), 0)));
                for (std::size_t d = 0; d < a.dashes.size(); ++d)
                    EXPECT_NEAR(b.dashes[d], a.dashes[d] * direction.length(), 1e-12);
            }
        }
    }
    // Under a non-similarity a circular arc is elliptical, and so is the polyline's bulge.
    AcDbHatch sheared = h;
    ASSERT_EQ(sheared.transformBy(maps[2].m), Acad::eOk);
    EXPECT_TRUE(std::holds_alternative<OzkHatchEllipseEdge>(sheared.loops()[0].edges[1]));
    EXPECT_FALSE(sheared.loops()[1].isPolyline());
    AcDbHatch turned = h;
    ASSERT_EQ(turned.transformBy(maps[0].m), Acad::eOk);
    EXPECT_TRUE(std::holds_alternative<OzkHatchArcEdge>(turned.loops()[0].edges[1]));
    EXPECT_TRUE(turned.loops()[1].isPolyline());
}

TEST(Dimension, WithoutItsBlockItShowsItsPoints)
{
    AcDbAlignedDimension d;
    d.setDefinitionPoint({0, 5, 0});
    d.setDefiningPoint(0, AcGePoint3d(0, 0, 0));
    d.setDefiningPoint(1, AcGePoint3d(10, 0, 0));
    AcDbVoidPtrArray pieces;
    EXPECT_EQ(d.explode(pieces), Acad::eNotApplicable);
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(d.definitionPoints().size(), 3u);
    AcDbExtents box;
    ASSERT_EQ(d.getGeomExtents(box), Acad::eOk);
    expectNear(box.maxPoint(), {10, 5, 0});
}

TEST(MText, ScalesItsHeightAndStaysReadableUnderAMirror)
{
    AcDbMText t;
    t.setLocation({1, 1, 0});
    t.setContents("Щит");
    t.setTextHeight(2.0);
    t.setWidth(10.0);
    AcDbMText scaled = t;
    ASSERT_EQ(scaled.transformBy(AcGeMatrix3d::scaling(3.0)), Acad::eOk);
    EXPECT_DOUBLE_EQ(scaled.textHeight(), 6.0);
    EXPECT_DOUBLE_EQ(scaled.width(), 30.0);
    AcDbMText mirrored = t;
    ASSERT_EQ(mirrored.transformBy(AcGeMatrix3d::scaling(-1, 1, 1)), Acad::eOk);
    // Its lines now run to -X, its glyphs still up +Y: read from the other side of the plane.
    EXPECT_NEAR(mirrored.direction().x, -1.0, 1e-12);
    EXPECT_NEAR(mirrored.normal().z, -1.0, 1e-12);
    const std::vector<OzkShownTextLine> lines = mirrored.shownLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].up.y, 1.0, 1e-12);
}

}  // namespace
