// The dispatcher's table: what each class becomes, what is counted, and the polyline walks.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "conversion/entity_dispatcher.h"
#include "module_test_support.h"
#include "projection/project_point.h"

using namespace ozkpro;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr AxonometryType kIso = AxonometryType::kIsometric;

AcGePoint3d iso(const AcGePoint3d& p)
{
    return projectByType(p, kIso);
}

std::unique_ptr<AcDbPolyline> lightweight(std::vector<std::pair<AcGePoint2d, double>> vertices, bool closed)
{
    auto polyline = std::make_unique<AcDbPolyline>();
    for (unsigned i = 0; i < vertices.size(); ++i)
        polyline->addVertexAt(i, vertices[i].first, vertices[i].second);
    polyline->setClosed(closed);
    return polyline;
}

struct Vertex2d {
    AcGePoint3d position;
    double bulge = 0.0;
    int flags = 0;
};

std::unique_ptr<AcDb2dPolyline> heavy2d(const std::vector<Vertex2d>& vertices, bool closed,
                                        AcDb::Poly2dType type = AcDb::k2dSimplePoly)
{
    auto polyline = std::make_unique<AcDb2dPolyline>();
    polyline->setPolyType(type);
    for (const Vertex2d& v : vertices) {
        auto* vertex = new AcDb2dVertex(v.position, v.bulge);
        vertex->setVertexFlags(v.flags);
        polyline->appendVertex(vertex);
    }
    polyline->setClosed(closed);
    return polyline;
}

std::unique_ptr<AcDb3dPolyline> poly3d(const std::vector<std::pair<AcGePoint3d, int>>& vertices, bool closed,
                                       AcDb::Poly3dType type = AcDb::k3dSimplePoly)
{
    auto polyline = std::make_unique<AcDb3dPolyline>();
    polyline->setPolyType(type);
    for (const auto& [position, flags] : vertices) {
        auto* vertex = new AcDb3dPolylineVertex(position);
        vertex->setVertexFlags(flags);
        polyline->appendVertex(vertex);
    }
    polyline->setClosed(closed);
    return polyline;
}

class DispatcherTest : public ModuleTest {
protected:
    int convert(const AcDbEntity& entity, AxonometryType type = kIso) { return convertEntity(target, ids, entity, type); }

    // Converts an entity of the source drawing's model space opened as the loops open it.
    int convertResident(AcDbEntity* entity)
    {
        const AcDbObjectId id = addToModelSpace(source, entity);
        AcDbEntity* opened = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(opened, id, AcDb::kForRead), Acad::eOk);
        const int result = convert(*opened);
        opened->close();
        return result;
    }

    // The kinds of the output, in order: 'L' line, 'S' spline, 'T' text.
    std::string kinds()
    {
        std::string k;
        for (const auto& e : output())
            k += AcDbLine::cast(e.get()) ? 'L' : AcDbSpline::cast(e.get()) ? 'S' : AcDbText::cast(e.get()) ? 'T' : '?';
        return k;
    }

    void expectLines(const std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& sourceSegments)
    {
        const auto copies = output();
        const auto lines = ofClass<AcDbLine>(copies);
        ASSERT_EQ(lines.size(), sourceSegments.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(near(lines[i]->startPoint(), iso(sourceSegments[i].first))) << "segment " << i;
            EXPECT_TRUE(near(lines[i]->endPoint(), iso(sourceSegments[i].second))) << "segment " << i;
        }
    }
};

}  // namespace

TEST_F(DispatcherTest, LineBecomesTheLineBetweenItsProjectedEnds)
{
    const AcDbLine line({1, 2, 3}, {-4, 5, 6});
    EXPECT_EQ(convert(line), 1);
    expectLines({{{1, 2, 3}, {-4, 5, 6}}});
    EXPECT_EQ(ids.size(), 1u);
}

TEST_F(DispatcherTest, LightweightPolylinesWithoutSegmentsDrawNothing)
{
    EXPECT_EQ(convert(*lightweight({}, false)), 1);
    EXPECT_EQ(convert(*lightweight({{{1, 1}, 0}}, false)), 1);
    EXPECT_EQ(convert(*lightweight({{{1, 1}, 0}}, true)), 1);
    EXPECT_TRUE(output().empty());
    EXPECT_TRUE(ids.empty());
}

TEST_F(DispatcherTest, ClosedLightweightPolylineDrawsEachSegmentByItsKindClosingOneIncluded)
{
    // The closing segment from vertex 3 back to vertex 0 is the arc.
    const auto polyline = lightweight({{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{0, 10}, 1.0}}, true);
    EXPECT_EQ(convert(*polyline), 1);
    EXPECT_EQ(kinds(), "LLLS");
    EXPECT_EQ(ids.size(), 4u);
    const auto copies = output();
    const AcDbSpline* arc = AcDbSpline::cast(copies[3].get());
    EXPECT_TRUE(near(arc->fitPoints().front(), iso({0, 10, 0})));
    EXPECT_TRUE(near(arc->fitPoints().back(), iso({0, 0, 0})));
    // A counter-clockwise half circle from (0,10) to (0,0) bulges to x = -5.
    EXPECT_TRUE(near(arc->fitPoints()[10], iso({-5, 5, 0}), 1e-9));
}

TEST_F(DispatcherTest, CoincidentSegmentOfALightweightPolylineDrawsNothingTheOthersAreDrawn)
{
    EXPECT_EQ(convert(*lightweight({{{0, 0}, 0}, {{0, 0}, 0}, {{5, 0}, 0}}, false)), 1);
    expectLines({{{0, 0, 0}, {5, 0, 0}}});
}

TEST_F(DispatcherTest, OpenPolylinesJoinConsecutiveVerticesWithLines)
{
    EXPECT_EQ(convert(*poly3d({{{0, 0, 0}, 32}, {{1, 0, 2}, 32}, {{1, 1, 3}, 32}}, false)), 1);
    EXPECT_EQ(convert(*heavy2d({{{0, 0, 0}}, {{4, 0, 0}}, {{4, 4, 0}}}, false)), 1);
    expectLines({{{0, 0, 0}, {1, 0, 2}}, {{1, 0, 2}, {1, 1, 3}}, {{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {4, 4, 0}}});
}

// A closed 2D or 3D polyline lost its closing segment: the outline stayed open.
TEST_F(DispatcherTest, RegressionClosedHeavyPolylinesGetTheirClosingSegment)
{
    EXPECT_EQ(convert(*poly3d({{{0, 0, 0}, 32}, {{1, 0, 2}, 32}, {{1, 1, 3}, 32}}, true)), 1);
    EXPECT_EQ(convert(*heavy2d({{{0, 0, 0}}, {{4, 0, 0}}, {{4, 4, 0}}, {{0, 4, 0}}}, true)), 1);
    expectLines({{{0, 0, 0}, {1, 0, 2}},
                 {{1, 0, 2}, {1, 1, 3}},
                 {{1, 1, 3}, {0, 0, 0}},
                 {{0, 0, 0}, {4, 0, 0}},
                 {{4, 0, 0}, {4, 4, 0}},
                 {{4, 4, 0}, {0, 4, 0}},
                 {{0, 4, 0}, {0, 0, 0}}});
}

// A 2D polyline vertex with a bulge was joined to the next one by a chord instead of its arc.
TEST_F(DispatcherTest, RegressionHeavyPolylineBulgeDrawsTheArcAsTheLightweightPolylineDoes)
{
    for (double bulge : {1.0, -0.4142135623730951, 2.5}) {
        AcDbDatabase heavyOut(true), lightOut(true);
        CreatedIdList heavyIds, lightIds;
        const auto heavy = heavy2d({{{0, 0, 0}, bulge}, {{10, 0, 0}}, {{10, 10, 0}}}, false);
        const auto light = lightweight({{{0, 0}, bulge}, {{10, 0}, 0}, {{10, 10}, 0}}, false);
        EXPECT_EQ(convertEntity(heavyOut, heavyIds, *heavy, kIso), 1);
        EXPECT_EQ(convertEntity(lightOut, lightIds, *light, kIso), 1);
        const auto heavyCopies = modelSpaceCopies(heavyOut);
        const auto lightCopies = modelSpaceCopies(lightOut);
        ASSERT_EQ(heavyCopies.size(), 2u);
        ASSERT_EQ(lightCopies.size(), 2u);
        const AcDbSpline* heavyArc = AcDbSpline::cast(heavyCopies[0].get());
        const AcDbSpline* lightArc = AcDbSpline::cast(lightCopies[0].get());
        ASSERT_TRUE(heavyArc && lightArc) << "bulge " << bulge;
        ASSERT_EQ(heavyArc->numFitPoints(), lightArc->numFitPoints());
        for (int k = 0; k < heavyArc->numFitPoints(); ++k)
            EXPECT_TRUE(near(heavyArc->fitPoints()[k], lightArc->fitPoints()[k], 1e-9)) << "bulge " << bulge << " " << k;
        EXPECT_TRUE(AcDbLine::cast(heavyCopies[1].get()));
    }
}

// 2D polyline vertices were projected in the polyline's own coordinate system, as if it lay flat in the world.
TEST_F(DispatcherTest, RegressionHeavyPolylineVerticesAreTakenToWorldCoordinates)
{
    const AcGeVector3d normal = AcGeVector3d(1, 0, 1).normal();
    auto heavy = heavy2d({{{0, 0, 7}}, {{6, 0, 7}, 1.0}, {{6, 3, 7}}}, false);
    heavy->setNormal(normal);
    heavy->setElevation(7);
    auto light = lightweight({{{0, 0}, 0}, {{6, 0}, 1.0}, {{6, 3}, 0}}, false);
    light->setNormal(normal);
    light->setElevation(7);
    AcDbDatabase lightOut(true);
    CreatedIdList lightIds;
    EXPECT_EQ(convert(*heavy), 1);
    EXPECT_EQ(convertEntity(lightOut, lightIds, *light, kIso), 1);

    const auto heavyCopies = output();
    const auto lightCopies = modelSpaceCopies(lightOut);
    ASSERT_EQ(heavyCopies.size(), 2u);
    ASSERT_EQ(lightCopies.size(), 2u);
    const AcDbLine* heavyLine = AcDbLine::cast(heavyCopies[0].get());
    const AcDbLine* lightLine = AcDbLine::cast(lightCopies[0].get());
    ASSERT_TRUE(heavyLine && lightLine);
    EXPECT_TRUE(near(heavyLine->startPoint(), lightLine->startPoint()));
    EXPECT_TRUE(near(heavyLine->endPoint(), lightLine->endPoint()));
    AcGePoint3d worldStart;
    light->getPointAt(0, worldStart);
    EXPECT_TRUE(near(heavyLine->startPoint(), iso(worldStart)));
    EXPECT_FALSE(near(heavyLine->startPoint(), iso({0, 0, 7})));
    const AcDbSpline* heavyArc = AcDbSpline::cast(heavyCopies[1].get());
    const AcDbSpline* lightArc = AcDbSpline::cast(lightCopies[1].get());
    ASSERT_TRUE(heavyArc && lightArc);
    for (int k = 0; k < lightArc->numFitPoints(); ++k)
        EXPECT_TRUE(near(heavyArc->fitPoints()[k], lightArc->fitPoints()[k], 1e-9)) << k;
}

// Spline-fit polylines were drawn through the spline frame's control vertices too, a zigzag over the curve.
TEST_F(DispatcherTest, RegressionSplineFitPolylinesSkipTheFrameControlVertices)
{
    constexpr int kControl2d = 16, kFit2d = 8, kControl3d = 32 | 16, kFit3d = 32 | 8;
    const auto heavy = heavy2d({{{0, 0, 0}, 0, kControl2d},
                                {{5, 8, 0}, 0, kControl2d},
                                {{10, 0, 0}, 0, kControl2d},
                                {{0, 0, 0}, 0, kFit2d},
                                {{3, 3, 0}, 0, kFit2d},
                                {{7, 3, 0}, 0, kFit2d},
                                {{10, 0, 0}, 0, kFit2d}},
                               false, AcDb::k2dCubicSplinePoly);
    const auto spatial = poly3d({{{0, 0, 0}, kControl3d},
                                 {{5, 8, 4}, kControl3d},
                                 {{10, 0, 0}, kControl3d},
                                 {{0, 0, 0}, kFit3d},
                                 {{5, 4, 2}, kFit3d},
                                 {{10, 0, 0}, kFit3d}},
                                false, AcDb::k3dCubicSplinePoly);
    EXPECT_EQ(convert(*heavy), 1);
    EXPECT_EQ(convert(*spatial), 1);
    expectLines({{{0, 0, 0}, {3, 3, 0}},
                 {{3, 3, 0}, {7, 3, 0}},
                 {{7, 3, 0}, {10, 0, 0}},
                 {{0, 0, 0}, {5, 4, 2}},
                 {{5, 4, 2}, {10, 0, 0}}});
}

TEST_F(DispatcherTest, CurveFitPolylineDrawsAllItsVertices)
{
    constexpr int kCurveFit = 1;
    const auto heavy = heavy2d({{{0, 0, 0}}, {{2, 1, 0}, 0, kCurveFit}, {{4, 0, 0}}}, false, AcDb::k2dFitCurvePoly);
    EXPECT_EQ(convert(*heavy), 1);
    expectLines({{{0, 0, 0}, {2, 1, 0}}, {{2, 1, 0}, {4, 0, 0}}});
}

TEST_F(DispatcherTest, SolidDrawsItsOutlineInCornerOrderATriangleWithAZeroLengthSide)
{
    const AcDbSolid solid({0, 0, 0}, {4, 0, 0}, {2, 3, 0}, {2, 3, 0});
    EXPECT_EQ(convert(solid), 1);
    expectLines({{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {2, 3, 0}}, {{2, 3, 0}, {2, 3, 0}}, {{2, 3, 0}, {0, 0, 0}}});
}

TEST_F(DispatcherTest, CurvesBecomeSplinesAndEveryIdIsRecorded)
{
    const AcDbCircle circle({0, 0, 0}, AcGeVector3d::kZAxis, 3);
    const AcDbArc arc({0, 0, 0}, AcGeVector3d::kZAxis, 3, 0, kPi);
    const AcDbEllipse ellipse({0, 0, 0}, AcGeVector3d::kZAxis, {5, 0, 0}, 0.3);
    const AcDbFace face({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    const AcDbText text({0, 0, 0}, "A");
    for (const AcDbEntity* entity : std::initializer_list<const AcDbEntity*>{&circle, &arc, &ellipse, &face, &text})
        EXPECT_EQ(convert(*entity), 1);
    EXPECT_EQ(kinds(), "SSSLLLLT");
    EXPECT_EQ(ids, modelSpaceIds(target));
    EXPECT_TRUE(unprocessedCounts.empty());
}

// With kinds basic, the original set: a spline is counted too.
TEST_F(DispatcherTest, UnhandledClassesAreCountedByNameInTheOrderFirstMet)
{
    ASSERT_TRUE(setOptionValue(OptionId::kKinds, "basic"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(convertResident(unmodelled("AcDbHatch", "HATCH")), 1);
    const AcDbSpline spline(AcGePoint3dArray{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    EXPECT_EQ(convert(spline), 1);
    const auto* unhandled = unmodelled("AcDbWipeout", "WIPEOUT");
    EXPECT_EQ(convert(*unhandled), 1);
    delete unhandled;
    EXPECT_TRUE(output().empty());
    ASSERT_EQ(unprocessedCounts.size(), 3u);
    EXPECT_EQ(unprocessedCounts[0].className, "AcDbHatch");
    EXPECT_EQ(unprocessedCounts[0].count, 3);
    EXPECT_EQ(unprocessedCounts[1].className, "AcDbSpline");
    EXPECT_EQ(unprocessedCounts[1].count, 1);
    EXPECT_EQ(unprocessedCounts[2].className, "AcDbWipeout");
}

TEST_F(DispatcherTest, BlockReferenceIsConvertedThroughItsPiecesWhereTheReferencePlacesThem)
{
    const AcDbObjectId block = addBlock(source, "B",
                                        {new AcDbLine({0, 0, 0}, {1, 0, 0}), new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 2),
                                         unmodelled("AcDbHatch", "HATCH")});
    auto* reference = new AcDbBlockReference({10, 0, 0}, block);
    reference->setRotation(kPi / 2);
    EXPECT_EQ(convertResident(reference), 1);
    EXPECT_EQ(kinds(), "LS");
    EXPECT_EQ(ids.size(), 2u);
    const auto copies = output();
    const AcDbLine* line = AcDbLine::cast(copies[0].get());
    EXPECT_TRUE(near(line->startPoint(), iso({10, 0, 0})));
    EXPECT_TRUE(near(line->endPoint(), iso({10, 1, 0})));
    // The placed circle starts on its own reference axis, a radius from the placed centre.
    EXPECT_TRUE(near(AcDbSpline::cast(copies[1].get())->fitPoints().front(), iso({12, 0, 0})));
    ASSERT_EQ(unprocessedCounts.size(), 1u);  // counted exactly as a top-level one
    EXPECT_EQ(unprocessedCounts[0].className, "AcDbHatch");
}

TEST_F(DispatcherTest, BlockReferenceHoldingABodyIsReportedNotConvertedWithItsOtherPiecesDrawn)
{
    const AcDbObjectId block = addBlock(source, "WithBody", {new AcDbLine({0, 0, 0}, {1, 0, 0}), new AcDbBody});
    EXPECT_EQ(convertResident(new AcDbBlockReference({0, 0, 0}, block)), 0);
    EXPECT_EQ(kinds(), "L");
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_TRUE(unprocessedCounts.empty());
}

// A body in a nested block was left out without a word: only the nested reference, whose result
// nobody read, knew of it.
TEST_F(DispatcherTest, NestedReferencesRecurseAndWhatTheyLeaveOutReachesTheOuterResult)
{
    const AcDbObjectId inner = addBlock(source, "Inner", {new AcDbLine({0, 0, 0}, {0, 1, 0}), new AcDbBody});
    const AcDbObjectId outer = addBlock(source, "Outer",
                                        {new AcDbBlockReference({5, 0, 0}, inner), new AcDbText({1, 1, 0}, "x")});
    EXPECT_EQ(convertResident(new AcDbBlockReference({0, 0, 3}, outer)), 0);
    EXPECT_EQ(kinds(), "LT");
    const auto copies = output();
    EXPECT_TRUE(near(AcDbLine::cast(copies[0].get())->endPoint(), iso({5, 1, 3})));
    EXPECT_TRUE(unprocessedCounts.empty());
}

TEST_F(DispatcherTest, MultipleInsertConvertsEveryRowAndColumn)
{
    const AcDbObjectId block = addBlock(source, "M", {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    auto* grid = new AcDbMInsertBlock;
    grid->setBlockTableRecord(block);
    grid->setColumns(3);
    grid->setRows(2);
    grid->setColumnSpacing(10);
    grid->setRowSpacing(5);
    EXPECT_EQ(convertResident(grid), 1);
    const auto copies = output();
    const auto lines = ofClass<AcDbLine>(copies);
    ASSERT_EQ(lines.size(), 6u);
    std::vector<AcGePoint3d> starts;
    for (const AcDbLine* line : lines)
        starts.push_back(line->startPoint());
    for (double x : {0.0, 10.0, 20.0})
        for (double y : {0.0, 5.0})
            EXPECT_TRUE(std::any_of(starts.begin(), starts.end(), [&](const AcGePoint3d& s) { return near(s, iso({x, y, 0})); }))
                << x << "," << y;
}

TEST_F(DispatcherTest, PolygonMeshGivesFourLinesPerFaceSharedEdgesTwice)
{
    auto* mesh = new AcDbPolygonMesh;
    mesh->setMSize(2);
    mesh->setNSize(3);
    for (const AcGePoint3d& p : {AcGePoint3d{0, 0, 0}, AcGePoint3d{1, 0, 0}, AcGePoint3d{2, 0, 1}, AcGePoint3d{0, 1, 0},
                                 AcGePoint3d{1, 1, 0}, AcGePoint3d{2, 1, 1}})
        mesh->appendVertex(new AcDbPolygonMeshVertex(p));
    EXPECT_EQ(convertResident(mesh), 1);
    EXPECT_EQ(kinds(), "LLLLLLLL");
    EXPECT_EQ(ids.size(), 8u);
}

// An explode that failed or gave nothing drew nothing and still counted as converted: a grid over the
// host's bound gave "2 entities in, 1 out, every class drawn", and a mesh whose header promised more
// vertices than it had vanished without a word.
TEST_F(DispatcherTest, FailedAndEmptyExplodesCountAsConvertedInPart)
{
    const AcDbObjectId line = addBlock(source, "Line", {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    const AcDbObjectId empty = addBlock(source, "Empty", {});
    const auto grid = [&](AcDbObjectId block, int columns, int rows) {
        auto* g = new AcDbMInsertBlock;
        g->setBlockTableRecord(block);
        g->setColumns(columns);
        g->setRows(rows);
        return g;
    };
    const auto mesh = [](int m, int n, int vertices) {
        auto* made = new AcDbPolygonMesh;
        made->setMSize(m);
        made->setNSize(n);
        for (int i = 0; i < vertices; ++i)
            made->appendVertex(new AcDbPolygonMeshVertex({double(i % 2), double(i / 2), 0}));
        return made;
    };
    const std::vector<std::pair<const char*, AcDbEntity*>> cases = {
        {"a grid over the explode bound", grid(line, 2000, 1000)},
        {"a grid of no rows", grid(line, 3, 0)},
        {"a reference to an empty block", new AcDbBlockReference({0, 0, 0}, empty)},
        {"a reference to no block", new AcDbBlockReference({0, 0, 0}, AcDbObjectId())},
        {"a mesh header far beyond its vertices", mesh(32767, 32767, 4)},
        {"a nested grid over the bound",
         new AcDbBlockReference({0, 0, 0}, addBlock(source, "Outer", {grid(line, 2000, 1000)}))},
    };
    for (const auto& [what, entity] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(convertResident(entity), 0);
        EXPECT_EQ(ids.size(), 0u);
    }
    EXPECT_EQ(convertResident(mesh(2, 2, 4)), 1) << "a whole mesh is whole";
    EXPECT_EQ(ids.size(), 4u);
}

TEST_F(DispatcherTest, PiecesTakeTheirOwnPropertiesAndLayers)
{
    addLayer(source, "Inside", 2);
    auto* line = new AcDbLine({0, 0, 0}, {1, 0, 0});
    line->setLayer("Inside");
    line->setColorIndex(6);
    const AcDbObjectId block = addBlock(source, "P", {line});
    EXPECT_EQ(convertResident(new AcDbBlockReference({0, 0, 0}, block)), 1);
    const auto copies = output();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->layer(), "Inside");
    EXPECT_EQ(copies[0]->colorIndex(), 6);
    ASSERT_TRUE(layerCopy(target, "Inside"));
    EXPECT_EQ(layerCopy(target, "Inside")->color().colorIndex(), 2);
}

// A closed 2D or 3D polyline whose last vertex repeats its first got a zero-length line for the
// closing segment, which the lightweight polyline of the same shape never had.
TEST_F(DispatcherTest, RegressionClosedPolylineEndingOnItsFirstVertexGetsNoZeroLengthClosingLine)
{
    EXPECT_EQ(convert(*poly3d({{{0, 0, 0}, 32}, {{4, 0, 1}, 32}, {{4, 4, 2}, 32}, {{0, 0, 0}, 32}}, true)), 1);
    EXPECT_EQ(convert(*heavy2d({{{0, 0, 0}}, {{4, 0, 0}}, {{4, 4, 0}}, {{0, 0, 0}}}, true)), 1);
    EXPECT_EQ(convert(*lightweight({{{0, 0}, 0}, {{4, 0}, 0}, {{4, 4}, 0}, {{0, 0}, 0}}, true)), 1);
    const std::vector<std::pair<AcGePoint3d, AcGePoint3d>> flat{
        {{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {4, 4, 0}}, {{4, 4, 0}, {0, 0, 0}}};
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> expected{
        {{0, 0, 0}, {4, 0, 1}}, {{4, 0, 1}, {4, 4, 2}}, {{4, 4, 2}, {0, 0, 0}}};
    expected.insert(expected.end(), flat.begin(), flat.end());
    expected.insert(expected.end(), flat.begin(), flat.end());
    expectLines(expected);
}

// A circle or an arc of zero radius, an arc whose angles are equal and an elliptical arc of zero length
// each became a closed spline of 21 identical points. The host refuses a spline whose fit points all
// coincide, and nothing is drawn for them.
TEST_F(DispatcherTest, RegressionDegenerateCurvesDrawNothing)
{
    const AcDbCircle pointCircle({1, 2, 3}, AcGeVector3d::kZAxis, 0.0);
    const AcDbArc pointArc({1, 2, 3}, AcGeVector3d::kZAxis, 0.0, 0.0, kPi);
    const AcDbArc noSweep({1, 2, 3}, AcGeVector3d::kZAxis, 5.0, 1.0, 1.0);
    // Equal parameters are the whole ellipse, as files write it; this one ends where it starts.
    const AcDbEllipse noLength({1, 2, 3}, AcGeVector3d::kZAxis, {4, 0, 0}, 0.5, 2.0, 2.0 + 1e-14);
    const AcDbObjectId block = addBlock(source, "Degenerate", {new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 0.0)});
    const AcDbBlockReference reference({0, 0, 0}, block);
    for (const AcDbEntity* entity :
         std::initializer_list<const AcDbEntity*>{&pointCircle, &pointArc, &noSweep, &noLength, &reference})
        EXPECT_EQ(convert(*entity), 1) << entity->isA()->name();
    EXPECT_TRUE(output().empty());
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(unprocessedCounts.empty());
}

// The pieces of a reference carry its block's attribute definitions, not its attributes: a title
// block came out with the definitions' empty defaults in place of every value a user had typed.
TEST_F(DispatcherTest, RegressionBlockReferenceDrawsItsAttributeValuesWhereTheyStand)
{
    auto definition = [](const char* tag, const char* text, int flags, const AcGePoint3d& at) {
        auto* d = new AcDbAttributeDefinition;
        d->setTag(tag);
        d->setTextString(text);
        d->setAttributeFlags(flags);
        d->setPosition(at);
        return d;
    };
    auto attribute = [](const char* tag, const char* text, int flags, const AcGePoint3d& at) {
        auto* a = new AcDbAttribute;
        a->setTag(tag);
        a->setTextString(text);
        a->setAttributeFlags(flags);
        a->setPosition(at);
        return a;
    };
    constexpr int kInvisible = 1, kConstant = 2;
    const AcDbObjectId inner =
        addBlock(source, "Inner", {definition("N", "", 0, {0, 0, 0}), definition("K", "CONST", kConstant, {0, 1, 0})});
    auto* nested = new AcDbBlockReference({5, 0, 0}, inner);
    nested->appendAttribute(attribute("N", "nested value", 0, {5, 0, 0}));
    const AcDbObjectId title = addBlock(source, "Title", {definition("NAME", "default", 0, {0, 0, 0}),
                                                          definition("HIDDEN", "h", kInvisible, {0, 2, 0}), nested});
    auto* reference = new AcDbBlockReference({0, 0, 0}, title);
    reference->appendAttribute(attribute("NAME", "VALUE1", 0, {1, 2, 3}));
    reference->appendAttribute(attribute("HIDDEN", "secret", kInvisible, {0, 2, 0}));
    EXPECT_EQ(convertResident(reference), 1);

    const auto copies = output();
    const auto texts = ofClass<AcDbText>(copies);
    std::vector<std::string> strings;
    for (const AcDbText* text : texts)
        strings.push_back(text->textString());
    EXPECT_EQ(strings, (std::vector<std::string>{"CONST", "nested value", "VALUE1"}));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(near(texts[1]->position(), iso({5, 0, 0})));
    EXPECT_TRUE(near(texts[2]->position(), iso({1, 2, 3})));
    EXPECT_EQ(ids.size(), 3u);
}
