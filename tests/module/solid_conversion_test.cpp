// 3D solids and regions through their pieces: each straight edge drawn once, circular edges as
// outlines, and the contour lines of a single cylindrical or conical face, with the solid's properties.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "brep/model_assembly.h"
#include "brep/primitives.h"
#include "conversion/entity_dispatcher.h"
#include "conversion/silhouette_collector.h"
#include "module_test_support.h"
#include "projection/project_point.h"

using namespace ozkpro;
using ozk::brep::ModelAssembly;

namespace {

constexpr AxonometryType kIso = AxonometryType::kIsometric;

AcGePoint3d iso(const AcGePoint3d& p) { return projectByType(p, kIso); }

std::unique_ptr<AcDb3dSolid> solidOf(ozk::brep::SolidModel model, const AcGeMatrix3d& placement = AcGeMatrix3d())
{
    auto solid = std::make_unique<AcDb3dSolid>();
    EXPECT_EQ(solid->setModel(std::move(model)), Acad::eOk);
    EXPECT_EQ(solid->transformBy(placement), Acad::eOk);
    solid->setColorIndex(5);
    solid->setLayer("Parts");
    solid->setLineWeight(AcDb::kLnWt035);
    solid->setLinetypeScale(3.0);
    return solid;
}

// A box whose odd faces run their loops the other way round.
ozk::brep::SolidModel boxWithMixedLoops()
{
    ozk::brep::SolidModel box = ozk::brep::boxModel(4, 2, 1);
    for (std::size_t f = 1; f < box.faces.size(); f += 2)
        for (ozk::brep::Loop& loop : box.faces[f].loops) {
            std::reverse(loop.coedges.begin(), loop.coedges.end());
            for (ozk::brep::Coedge& c : loop.coedges)
                c.reversed = !c.reversed;
        }
    return box;
}

// A hemisphere on the XY plane: its dome and its base disc share the base circle.
ozk::brep::SolidModel hemisphere(double r)
{
    ModelAssembly a;
    const int rim = a.ellipse(AcGePoint3d::kOrigin, {0, 0, -1}, {r, 0, 0});
    a.face(ozk::brep::SphereSurface{AcGePoint3d::kOrigin, r}, {ModelAssembly::loop({ModelAssembly::use(rim, true)})});
    a.face(ozk::brep::PlaneSurface{AcGePoint3d::kOrigin, {0, 0, -1}}, {ModelAssembly::loop({ModelAssembly::use(rim)})});
    return a.take();
}

// A 10 x 10 x 4 block with a vertical hole of radius 2 through its middle.
ozk::brep::SolidModel boxWithHole()
{
    // The box's faces come first (bottom, top, then the sides), the hole's wall last.
    ozk::brep::SolidModel m = ozk::brep::boxModel(10, 10, 4);
    const auto addCircle = [&](double z, const AcGeVector3d& normal) {
        m.vertices.push_back({AcGePoint3d(2, 0, z)});
        m.curves.push_back(ozk::brep::EllipseCurve{{0, 0, z}, normal, {2, 0, 0}, 1.0});
        ozk::brep::Edge e;
        e.start = e.end = static_cast<int>(m.vertices.size()) - 1;
        e.curve = static_cast<int>(m.curves.size()) - 1;
        m.edges.push_back(e);
        return static_cast<int>(m.edges.size()) - 1;
    };
    const int low = addCircle(-2, {0, 0, 1}), high = addCircle(2, {0, 0, -1});
    m.faces[0].loops.push_back({{ozk::brep::Coedge{low, false}}});
    m.faces[1].loops.push_back({{ozk::brep::Coedge{high, false}}});
    m.surfaces.push_back(ozk::brep::ConeSurface{{0, 0, -2}, {0, 0, 1}, {2, 0, 0}, 1.0, 0.0, -1.0});
    ozk::brep::Face wall;
    wall.surface = static_cast<int>(m.surfaces.size()) - 1;
    wall.loops = {{{ozk::brep::Coedge{low, true}}}, {{ozk::brep::Coedge{high, true}}}};
    m.faces.push_back(wall);
    return m;
}

// A cylinder of radius 1 along Z and one of radius 0.5 along X through it, united: three curved faces
// (the wall of the first, the two outer parts of the second), meeting along closed curves.
std::unique_ptr<AcDb3dSolid> crossingCylinders()
{
    ModelAssembly a;
    const AcGeVector3d z(0, 0, 1), x(1, 0, 0);
    const int zLow = a.ellipse({0, 0, -2}, -z, {1, 0, 0}), zHigh = a.ellipse({0, 0, 2}, z, {1, 0, 0});
    const int xLeft = a.ellipse({-2, 0, 0}, -x, {0, 0.5, 0}), xRight = a.ellipse({2, 0, 0}, x, {0, 0.5, 0});
    // The curves where the two walls meet, near x = +-0.9, as closed splines around the small cylinder.
    const auto meeting = [&](double side) {
        const int v = a.vertex({side, 0.5, 0});
        AcGePoint3dArray ring;
        for (int k = 0; k <= 8; ++k) {
            const double t = k * std::numbers::pi / 4;
            ring.push_back({side, 0.5 * std::cos(t), 0.5 * std::sin(t)});
        }
        return a.spline(v, v, AcGeNurbCurve3d::interpolate(ring));
    };
    const int left = meeting(-0.9), right = meeting(0.9);
    using ozk::brep::ConeSurface;
    a.face(ConeSurface{{0, 0, -2}, z, {1, 0, 0}, 1, 0, 1},
           {ModelAssembly::loop({ModelAssembly::use(zLow, true)}), ModelAssembly::loop({ModelAssembly::use(zHigh, true)}),
            ModelAssembly::loop({ModelAssembly::use(left)}), ModelAssembly::loop({ModelAssembly::use(right)})});
    a.face(ozk::brep::PlaneSurface{{0, 0, -2}, -z}, {ModelAssembly::loop({ModelAssembly::use(zLow)})});
    a.face(ozk::brep::PlaneSurface{{0, 0, 2}, z}, {ModelAssembly::loop({ModelAssembly::use(zHigh)})});
    a.face(ConeSurface{{-2, 0, 0}, x, {0, 0.5, 0}, 1, 0, 1},
           {ModelAssembly::loop({ModelAssembly::use(xLeft, true)}), ModelAssembly::loop({ModelAssembly::use(left, true)})});
    a.face(ConeSurface{{-2, 0, 0}, x, {0, 0.5, 0}, 1, 0, 1},
           {ModelAssembly::loop({ModelAssembly::use(xRight, true)}), ModelAssembly::loop({ModelAssembly::use(right, true)})});
    a.face(ozk::brep::PlaneSurface{{-2, 0, 0}, -x}, {ModelAssembly::loop({ModelAssembly::use(xLeft)})});
    a.face(ozk::brep::PlaneSurface{{2, 0, 0}, x}, {ModelAssembly::loop({ModelAssembly::use(xRight)})});
    // The meeting curves are splines, which only the model knows: the solid holds the model itself.
    auto solid = std::make_unique<AcDb3dSolid>();
    auto model = std::make_shared<const ozk::brep::SolidModel>(a.take());
    std::vector<int> faces(model->faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i)
        faces[i] = static_cast<int>(i);
    EXPECT_EQ(solid->setFacesOf(model, faces, AcGeMatrix3d()), Acad::eOk);
    return solid;
}

// Signed distances of the outline's points from the line through a and b: all on one side (within
// tol) when the line touches the outline from outside.
bool touchesFromOutside(const AcDbSpline& outline, const AcGePoint3d& a, const AcGePoint3d& b, double tol)
{
    const AcGeVector3d d = (b - a).normal();
    double lo = 0, hi = 0;
    for (int k = 0; k <= 4000; ++k) {
        const double t = outline.nurbs().startParam() + (outline.nurbs().endParam() - outline.nurbs().startParam()) * k / 4000;
        const AcGeVector3d q = outline.nurbs().evalPoint(t) - a;
        const double side = d.x * q.y - d.y * q.x;
        lo = std::min(lo, side);
        hi = std::max(hi, side);
    }
    return lo >= -tol || hi <= tol;
}

double distanceToOutline(const AcDbSpline& outline, const AcGePoint3d& p)
{
    double best = 1e300;
    for (int k = 0; k <= 4000; ++k) {
        const double t = outline.nurbs().startParam() + (outline.nurbs().endParam() - outline.nurbs().startParam()) * k / 4000;
        best = std::min(best, outline.nurbs().evalPoint(t).distanceTo(p));
    }
    return best;
}

class SolidConversionTest : public ModuleTest {
protected:
    int convert(const AcDbEntity& entity, AxonometryType type = kIso) { return convertEntity(target, ids, entity, type); }

    struct Picture {
        std::vector<std::unique_ptr<AcDbEntity>> all;
        std::vector<const AcDbLine*> lines;
        std::vector<const AcDbSpline*> outlines;
    };
    Picture picture() const
    {
        Picture p{output(), {}, {}};
        p.lines = ofClass<AcDbLine>(p.all);
        p.outlines = ofClass<AcDbSpline>(p.all);
        return p;
    }
};

TEST_F(SolidConversionTest, EachSolidGivesItsEdgesOnceAndTheContourLinesOfOneCurvedFace)
{
    const AcGeMatrix3d lift = AcGeMatrix3d::translation({3, -1, 2});
    const struct {
        const char* what;
        std::function<std::unique_ptr<AcDb3dSolid>()> make;
        std::size_t lines, outlines;
    } cases[] = {
        {"a box", [&] { return solidOf(ozk::brep::boxModel(4, 2, 1), lift); }, 12, 0},
        {"a box whose faces run their loops either way", [&] { return solidOf(boxWithMixedLoops(), lift); }, 12, 0},
        {"a cylinder", [&] { return solidOf(ozk::brep::frustumModel(6, 2, 2, 2), lift); }, 2, 2},
        {"an elliptic cylinder", [&] { return solidOf(ozk::brep::frustumModel(6, 2, 1, 2), lift); }, 2, 2},
        {"a cone", [&] { return solidOf(ozk::brep::frustumModel(6, 2, 2, 0), lift); }, 2, 1},
        {"a truncated cone", [&] { return solidOf(ozk::brep::frustumModel(6, 3, 3, 1), lift); }, 2, 2},
        {"a sphere", [&] { return solidOf(ozk::brep::sphereModel(3), lift); }, 0, 0},
        {"a torus", [&] { return solidOf(ozk::brep::torusModel(5, 1), lift); }, 0, 0},
        {"a hemisphere: a cone with the centre for its apex", [&] { return solidOf(hemisphere(3), lift); }, 2, 1},
        {"a cylindrical hole through a box", [&] { return solidOf(boxWithHole(), lift); }, 14, 2},
        {"two crossing cylinders: four end circles, no contour lines", [&] { return crossingCylinders(); }, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase drawing(true);
        CreatedIdList made;
        const auto solid = c.make();
        EXPECT_EQ(convertEntity(drawing, made, *solid, kIso), 1) << "converted whole";
        const auto all = modelSpaceCopies(drawing);
        EXPECT_EQ(ofClass<AcDbLine>(all).size(), c.lines);
        EXPECT_EQ(ofClass<AcDbSpline>(all).size(), c.outlines);
        EXPECT_EQ(all.size(), c.lines + c.outlines);
        EXPECT_EQ(made.size(), all.size());
        EXPECT_FALSE(silhouetteCollector.collecting);
        EXPECT_TRUE(silhouetteCollector.drawnEdges.empty());
        EXPECT_TRUE(unprocessedCounts.empty());
    }
}

TEST_F(SolidConversionTest, ACylindersContourLinesAreVerticalAndTouchEachOutlineAtItsSide)
{
    // Upright in the isometric: the projected axis is vertical, and the contour lines touch each
    // projected end circle at its leftmost and rightmost points.
    const auto solid = solidOf(ozk::brep::frustumModel(6, 2, 2, 2), AcGeMatrix3d::translation({10, 0, 0}));
    ASSERT_EQ(convert(*solid), 1);
    const Picture p = picture();
    ASSERT_EQ(p.outlines.size(), 2u);
    ASSERT_EQ(p.lines.size(), 2u);
    const double halfWidth = 2 * std::sqrt(2.0) * std::cos(std::numbers::pi / 6);  // r * sqrt(2) * cos 30
    const double centreX = iso({10, 0, 0}).x;
    std::vector<double> sides;
    for (const AcDbLine* line : p.lines) {
        EXPECT_NEAR(line->startPoint().x, line->endPoint().x, 1e-3) << "vertical";
        sides.push_back(line->startPoint().x - centreX);
        // One end on each outline, to within one sample of its length.
        const double sample = 2 * std::numbers::pi * halfWidth / 1000;
        EXPECT_LT(std::min(distanceToOutline(*p.outlines[0], line->startPoint()),
                           distanceToOutline(*p.outlines[1], line->startPoint())), sample);
        EXPECT_LT(std::min(distanceToOutline(*p.outlines[0], line->endPoint()),
                           distanceToOutline(*p.outlines[1], line->endPoint())), sample);
        EXPECT_GT(std::abs(line->endPoint().y - line->startPoint().y), 5.0);
    }
    // At the outline's own leftmost and rightmost points (the spline through 21 projected points of
    // the circle, which stays within 1e-3 of the exact ellipse's half width).
    double left = 1e300, right = -1e300;
    const AcGeNurbCurve3d& bottom = p.outlines[0]->nurbs();
    for (int k = 0; k <= 20000; ++k) {
        const double x = bottom.evalPoint(bottom.startParam() + (bottom.endParam() - bottom.startParam()) * k / 20000).x;
        left = std::min(left, x - centreX);
        right = std::max(right, x - centreX);
    }
    EXPECT_NEAR(right, halfWidth, 2e-3);
    std::sort(sides.begin(), sides.end());
    EXPECT_NEAR(sides[0], left, 1e-4);
    EXPECT_NEAR(sides[1], right, 1e-4);
    // The solid's properties, not its faces'.
    for (const AcDbLine* line : p.lines) {
        EXPECT_EQ(line->colorIndex(), 5);
        EXPECT_EQ(line->layer(), "Parts");
        EXPECT_EQ(line->lineWeight(), AcDb::kLnWt035);
        EXPECT_EQ(line->linetypeScale(), 3.0);
    }
}

TEST_F(SolidConversionTest, ConeLinesRunFromTheProjectedApexAndTouchTheBaseOutline)
{
    const struct {
        const char* what;
        double height, radius;
        AcGeMatrix3d placement;
    } cases[] = {
        {"upright", 6, 2, AcGeMatrix3d()},
        {"lying", 6, 2, AcGeMatrix3d::rotation(std::numbers::pi / 2, {1, 0, 0})},
        {"tilted", 4, 1, AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, -2, 0.5).normal())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase drawing(true);
        CreatedIdList made;
        const auto solid = solidOf(ozk::brep::frustumModel(c.height, c.radius, c.radius, 0), c.placement);
        ASSERT_EQ(convertEntity(drawing, made, *solid, kIso), 1);
        const auto all = modelSpaceCopies(drawing);
        const auto outlines = ofClass<AcDbSpline>(all);
        const auto lines = ofClass<AcDbLine>(all);
        ASSERT_EQ(outlines.size(), 1u);
        ASSERT_EQ(lines.size(), 2u);
        const AcGePoint3d apex = iso(c.placement.apply(AcGePoint3d(0, 0, c.height / 2)));
        for (const AcDbLine* line : lines) {
            EXPECT_TRUE(near(line->startPoint(), apex, 1e-9));
            EXPECT_LT(distanceToOutline(*outlines[0], line->endPoint()), 1e-9);
            EXPECT_TRUE(touchesFromOutside(*outlines[0], line->startPoint(), line->endPoint(), 2e-3));
        }
    }
}

TEST_F(SolidConversionTest, ATruncatedConesLinesAreItsOuterTangentsNotParallelToItsAxis)
{
    const auto solid = solidOf(ozk::brep::frustumModel(6, 3, 3, 1));
    ASSERT_EQ(convert(*solid), 1);
    const Picture p = picture();
    ASSERT_EQ(p.outlines.size(), 2u);
    ASSERT_EQ(p.lines.size(), 2u);
    for (const AcDbLine* line : p.lines) {
        const AcGeVector3d d = line->endPoint() - line->startPoint();
        EXPECT_GT(std::abs(d.x), 0.5) << "leans against the vertical axis";
        for (const AcDbSpline* outline : p.outlines)
            EXPECT_TRUE(touchesFromOutside(*outline, line->startPoint(), line->endPoint(), 5e-3));
    }
}

TEST_F(SolidConversionTest, SolidsAndBodiesInBlockReferences)
{
    auto* cylinder = solidOf(ozk::brep::frustumModel(6, 2, 2, 2)).release();
    const AcDbObjectId withSolid =
        addBlock(source, "S", {new AcDbLine({0, 0, 0}, {1, 0, 0}), new AcDbCircle({0, 0, 0}, {0, 0, 1}, 1), cylinder});
    const AcDbObjectId placed = addToModelSpace(source, new AcDbBlockReference({20, 0, 0}, withSolid));
    AcDbEntity* reference = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(reference, placed, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(convert(*reference), 1);
    reference->close();
    const Picture p = picture();
    EXPECT_EQ(p.lines.size(), 3u) << "the line and the cylinder's two contour lines";
    EXPECT_EQ(p.outlines.size(), 3u) << "the circle and the cylinder's end circles";
    for (const AcDbLine* line : p.lines)
        EXPECT_LT(line->startPoint().distanceTo(iso({20, 0, 0})), 8.0) << "where the reference placed the block";

    // A body in a block has no picture: the reference is converted in part.
    const AcDbObjectId withBody = addBlock(source, "B", {new AcDbLine({0, 0, 0}, {1, 0, 0}), new AcDbBody});
    const AcDbObjectId bodyRef = addToModelSpace(source, new AcDbBlockReference({0, 0, 0}, withBody));
    ASSERT_EQ(acdbOpenAcDbEntity(reference, bodyRef, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(convert(*reference), 0);
    reference->close();
}

TEST_F(SolidConversionTest, ARegionByItselfDrawsEveryEdgeAndCollectsNothing)
{
    // The regions of a cylinder's faces, converted one by one: their circles are outlines, and no
    // contour lines follow.
    const auto cylinder = solidOf(ozk::brep::frustumModel(6, 2, 2, 2));
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(cylinder->explode(pieces), Acad::eOk);
    for (AcDbEntity* piece : pieces) {
        if (AcDbRegion::cast(piece)) {
            EXPECT_EQ(convert(*piece), 1);
        }
        delete piece;
    }
    EXPECT_EQ(picture().outlines.size(), 2u);
    EXPECT_TRUE(picture().lines.empty());
    EXPECT_TRUE(silhouetteCollector.outlineIds.empty());
}

// Solids that cannot be drawn, axes seen end on, faces short of grip points, and the way out.
TEST_F(SolidConversionTest, UnreadableDataAreReportedAsNotConvertedNotAsSuccess)
{
    // Used to count as converted with nothing drawn: a lost solid reported as success.
    AcDb3dSolid broken;
    ASSERT_EQ(broken.setSatLines({"700 0 1 0", "@1 x @1 y @1 z", "1 1e-06 1e-10", "body $-1 -1 $-1 $9 $-1 $-1 #"}),
              Acad::eOk);
    AcDbRegion brokenRegion;
    ASSERT_EQ(brokenRegion.setSatLines({"700 0 1 0", "junk"}), Acad::eOk);
    EXPECT_EQ(convert(broken), 0);
    EXPECT_EQ(convert(brokenRegion), 0);
    EXPECT_TRUE(picture().all.empty());
    EXPECT_FALSE(silhouetteCollector.collecting);
}

TEST_F(SolidConversionTest, AnAxisSeenEndOnGivesNoContourLines)
{
    // Along (1, 1, 1) the isometric sees the axis as one point: the angles to it mean nothing, and the
    // lines would be junk.
    const AcGeVector3d view = AcGeVector3d(1, 1, 1).normal();
    const AcGeMatrix3d alongView = AcGeMatrix3d::rotation(AcGeVector3d::kZAxis.angleTo(view),
                                                         AcGeVector3d::kZAxis.crossProduct(view));
    for (const auto& [what, model] : {std::pair{"cylinder", ozk::brep::frustumModel(6, 2, 2, 2)},
                                      std::pair{"cone", ozk::brep::frustumModel(6, 2, 2, 0)}}) {
        SCOPED_TRACE(what);
        AcDbDatabase drawing(true);
        CreatedIdList made;
        const auto solid = solidOf(model, alongView);
        EXPECT_EQ(convertEntity(drawing, made, *solid, kIso), 1);
        const auto all = modelSpaceCopies(drawing);
        EXPECT_TRUE(ofClass<AcDbLine>(all).empty());
        EXPECT_FALSE(ofClass<AcDbSpline>(all).empty());
    }
}

TEST_F(SolidConversionTest, TooFewGripPointsGiveNoContourLines)
{
    const auto cylinder = solidOf(ozk::brep::frustumModel(6, 2, 2, 2));
    ASSERT_EQ(convert(*cylinder), 1);
    const std::vector<AcDbObjectId> outlines = modelSpaceIds(target);
    ASSERT_EQ(outlines.size(), 4u);
    const std::size_t before = ids.size();
    drawSilhouettes(target, ids, *cylinder, {outlines[0], outlines[1]}, {AcGePoint3d(0, 0, 0)}, kIso);
    drawSilhouettes(target, ids, *cylinder, {outlines[0]}, {}, kIso);
    EXPECT_EQ(ids.size(), before);
}

TEST_F(SolidConversionTest, TheCollectionEndsOnEveryWayOut)
{
    try {
        const SolidCollection collection;
        silhouetteCollector.gripPoints.push_back({1, 2, 3});
        silhouetteCollector.drawnEdges.push_back({{0, 0, 0}, {1, 0, 0}});
        throw std::runtime_error("a piece that fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(silhouetteCollector.collecting);
    EXPECT_TRUE(silhouetteCollector.gripPoints.empty());
    EXPECT_TRUE(silhouetteCollector.drawnEdges.empty());
}

TEST(SolidEdges, StraightEdgesMatchInWholeHundredthsEitherWayRound)
{
    const SolidCollection collection;
    silhouetteCollector.drawnEdges.push_back({{1.234, 0.5, -0.001}, {2.0, 3.0, 4.0}});
    const struct {
        const char* what;
        AcGePoint3d start, end;
        bool drawn;
    } cases[] = {
        {"the same edge", {1.234, 0.5, -0.001}, {2.0, 3.0, 4.0}, true},
        {"run the other way", {2.0, 3.0, 4.0}, {1.234, 0.5, -0.001}, true},
        {"beyond the second decimal, within the hundredth", {1.2399, 0.5049, 0.004}, {2.009, 3.0, 4.0}, true},
        {"either side of zero within a hundredth", {1.234, 0.5, 0.009}, {2.0, 3.0, 4.0}, true},
        {"either side of a multiple of 0.01", {1.234, 0.5, -0.001}, {1.9999999, 3.0, 4.0}, false},
        {"another edge", {0, 0, 0}, {2.0, 3.0, 4.0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDrawnEdge(c.start, c.end), c.drawn) << c.what;
}

}  // namespace
