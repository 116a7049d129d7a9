// How lines look in pictures: dashes of their linetype at the scales that apply, lineweights at the
// zoom, polyline widths filled, colour 7 against either background.
#include <gtest/gtest.h>

#include <QImage>

#include <utility>
#include <vector>

#include "render/qt/drawing_picture.h"
#include "render/scene_builder.h"
#include "qt_environment.h"
#include "render_drawing.h"

using namespace ozk::render;

namespace {

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

bool isInk(const QImage& image, int x, int y, Rgb background)
{
    const QRgb c = image.pixel(x, y);
    return Rgb{static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
               static_cast<std::uint8_t>(qBlue(c))} != background;
}

// Runs of ink and of background along a row, from x0 to x1: (ink?, length) pairs.
std::vector<std::pair<bool, int>> runsAlongRow(const QImage& image, int y, int x0, int x1, Rgb background)
{
    std::vector<std::pair<bool, int>> runs;
    for (int x = x0; x <= x1; ++x) {
        const bool ink = isInk(image, x, y, background);
        if (runs.empty() || runs.back().first != ink)
            runs.emplace_back(ink, 0);
        ++runs.back().second;
    }
    return runs;
}

int inkInColumn(const QImage& image, int x, int y0, int y1, Rgb background)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        n += isInk(image, x, y, background) ? 1 : 0;
    return n;
}

void addLinetype(AcDbDatabase& db, const std::string& name, std::vector<double> dashes)
{
    AcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(db.getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
    auto* linetype = new AcDbLinetypeTableRecord;
    linetype->setName(name);
    double length = 0.0;
    ASSERT_EQ(linetype->setNumDashes(static_cast<int>(dashes.size())), Acad::eOk);
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        linetype->setDashLengthAt(static_cast<int>(i), dashes[i]);
        length += std::abs(dashes[i]);
    }
    linetype->setPatternLength(length);
    ASSERT_EQ(table->add(linetype), Acad::eOk);
    linetype->close();
    table->close();
}

// Changes a layer of the drawing.
template <class Change> void changeLayer(AcDbDatabase& db, const std::string& name, Change&& change)
{
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* layer = nullptr;
    const Acad::ErrorStatus es = layers->getAt(name, layer, AcDb::kForWrite);
    layers->close();
    ASSERT_EQ(es, Acad::eOk);
    change(*layer);
    layer->close();
}

// The drawing seen at 2 pixels a unit, (0, 0) at the picture's left edge, half way up.
QImage picture(const AcDbDatabase& db, double pixelsPerUnit = 2.0, const PictureLook& look = {})
{
    const Scene scene = buildScene(db);
    View2d view(400, 100);
    view.setPixelsPerUnit(pixelsPerUnit);
    view.setCenter({200.0 / pixelsPerUnit, 0.0});
    return paintImage(scene, view, screenRenderState(scene, view, look));
}

TEST(Linetypes, DashesAtTheGlobalTimesTheEntitysScale)
{
    struct Case {
        double ltscale, entityScale;
        int dashPx, gapPx;  // a 10-unit dash and a 5-unit gap at 2 pixels a unit
    };
    const Case cases[] = {{1.0, 1.0, 20, 10}, {0.5, 1.0, 10, 5}, {1.0, 2.0, 40, 20}, {2.0, 0.75, 30, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "LTSCALE " << c.ltscale << ", entity " << c.entityScale);
        RenderDrawing d;
        addLinetype(d.db, "DASHED10", {10.0, -5.0});
        AcDbDatabase::LookVariables look = d.db.look();
        look.ltscale = c.ltscale;
        d.db.setLook(look);
        auto* line = new AcDbLine({0, 0, 0}, {190, 0, 0});
        line->setLinetype("DASHED10");
        line->setLinetypeScale(c.entityScale);
        d.add(line, "0", 1);
        const QImage image = picture(d.db);
        const auto runs = runsAlongRow(image, 50, 0, 379, kBackground);
        ASSERT_GE(runs.size(), 4u) << "a dashed line has dashes and gaps";
        EXPECT_TRUE(runs[0].first) << "the pattern starts with its dash at the line's start";
        // The runs between the first and the last are whole dashes and gaps.
        for (std::size_t i = 1; i + 1 < runs.size(); ++i)
            EXPECT_NEAR(runs[i].second, runs[i].first ? c.dashPx : c.gapPx, 1) << "run " << i;
    }
}

TEST(Linetypes, ByLayerAndByBlockAndThePolylinesChoiceAtItsVertices)
{
    RenderDrawing d;
    addLinetype(d.db, "DASHED10", {10.0, -5.0});
    d.addLayer("DASHES", 1);
    changeLayer(d.db, "DASHES", [](AcDbLayerTableRecord& layer) { layer.setLinetypeName("DASHED10"); });
    // Three segments of 7 units (14 pixels), shorter than a dash: started anew at every vertex the
    // pattern never reaches its gap; run on over them (flag 128) it does, 20 pixels in.
    const auto polyline = [&](double y, bool runOn) {
        auto* p = new AcDbPolyline;
        for (int i = 0; i < 4; ++i)
            p->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(7.0 * i, y));
        p->setPlinegen(runOn);
        d.add(p, "DASHES");
    };
    polyline(10.0, false);
    polyline(-10.0, true);
    // A block's ByBlock line takes the reference's linetype.
    auto* inner = new AcDbLine({0, 0, 0}, {100, 0, 0});
    inner->setLinetype("ByBlock");
    const AcDbObjectId block = d.addBlock("B", {withProps(inner, "0", 1)});
    auto* ref = new AcDbBlockReference({100, -30, 0}, block);
    ref->setLinetype("DASHED10");
    d.add(ref);

    const QImage image = picture(d.db);
    // World y 10 is row 30, y -10 row 70.
    EXPECT_TRUE(isInk(image, 25, 30, kBackground)) << "a new pattern at every vertex";
    EXPECT_FALSE(isInk(image, 25, 70, kBackground)) << "the pattern runs on over the vertices";
    const QImage blockImage = [&] {
        const Scene scene = buildScene(d.db);
        View2d view(400, 100);
        view.setPixelsPerUnit(2.0);
        view.setCenter({200.0, -30.0});
        return paintImage(scene, view);
    }();
    const auto runs = runsAlongRow(blockImage, 50, 0, 199, kBackground);
    ASSERT_GE(runs.size(), 4u) << "the block's line is dashed by its reference's linetype";
    EXPECT_NEAR(runs[1].second, runs[1].first ? 20 : 10, 1);
}

TEST(Lineweights, AtTheZoomWithByLayerByBlockAndTheDefault)
{
    struct Case {
        AcDb::LineWeight own;
        int widthPx;  // at 10 pixels a millimetre of the drawing
    };
    // The layer weighs 1 mm, the reference 0.35 mm, the default is 0.25 mm.
    const Case cases[] = {{AcDb::kLnWt050, 5}, {AcDb::kLnWtByLayer, 10}, {AcDb::kLnWtByBlock, 4},
                          {AcDb::kLnWtByLwDefault, 3}, {AcDb::kLnWt000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.own));
        RenderDrawing d;
        d.addLayer("HEAVY", 2);
        changeLayer(d.db, "HEAVY", [](AcDbLayerTableRecord& layer) { layer.setLineWeight(AcDb::kLnWt100); });
        auto* line = new AcDbLine({0, 0, 0}, {10, 0, 0});
        line->setLineWeight(c.own);
        const AcDbObjectId block = d.addBlock("B", {withProps(line, "HEAVY", 3)});
        auto* ref = new AcDbBlockReference({0, 0, 0}, block);
        ref->setLineWeight(AcDb::kLnWt035);
        d.add(ref);
        const QImage weighted = picture(d.db, 10.0, {false, true});
        const int width = inkInColumn(weighted, 50, 0, 99, kBackground);
        // Wide lines are smoothed: their edges may touch one more pixel.
        EXPECT_NEAR(width, c.widthPx, c.widthPx > 1 ? 1 : 0);
        const QImage thin = picture(d.db, 10.0, {false, false});
        EXPECT_EQ(inkInColumn(thin, 50, 0, 99, kBackground), 1) << "lineweights not shown: one pixel";
    }
}

TEST(PolylineWidths, ConstantAndPerSegmentWidthsAreFilled)
{
    RenderDrawing d;
    auto* constant = new AcDbPolyline;
    constant->addVertexAt(0, AcGePoint2d(10, 10));
    constant->addVertexAt(1, AcGePoint2d(60, 10));
    constant->setConstantWidth(4.0);
    d.add(constant, "0", 1);
    // A tapered segment: 0 wide at its start, 10 at its end.
    auto* tapered = new AcDbPolyline;
    tapered->addVertexAt(0, AcGePoint2d(100, -10), 0.0, 0.0, 10.0);
    tapered->addVertexAt(1, AcGePoint2d(180, -10));
    d.add(tapered, "0", 3);
    const QImage image = picture(d.db);
    // 4 units at 2 pixels a unit across y 10 (row 30).
    EXPECT_NEAR(inkInColumn(image, 70, 0, 49, kBackground), 8, 1);
    // Along the taper (y -10, row 70) the width grows from 0 to 20 pixels.
    EXPECT_LE(inkInColumn(image, 205, 51, 99, kBackground), 3);
    EXPECT_NEAR(inkInColumn(image, 280, 51, 99, kBackground), 10, 1);
    EXPECT_NEAR(inkInColumn(image, 355, 51, 99, kBackground), 19, 1);
}

// Rays and construction lines used to be invisible. They show wherever the view looks, however far
// from their base point, and take no part in the extents.
TEST(InfiniteLines, RaysAndConstructionLinesAreClippedToTheView)
{
    RenderDrawing d;
    d.add(new AcDbXline({0, 0, 0}, {1, 0, 0}), "0", 1);
    d.add(new AcDbRay({5000, -10, 0}, {0, 1, 0}), "0", 3);
    d.line(4990, 10, 4995, 10, "0", 5);
    const Scene scene = buildScene(d.db);
    EXPECT_LT(scene.extents.maxX - scene.extents.minX, 10.0) << "the extents are the line's alone";
    // Seen around (5000, 0), far from the construction line's base point and above the ray's.
    View2d view(400, 100);
    view.setPixelsPerUnit(2.0);
    view.setCenter({5000.0, 0.0});
    const QImage image = paintImage(scene, view);
    const auto runs = runsAlongRow(image, 50, 0, 399, kBackground);
    ASSERT_FALSE(runs.empty());
    EXPECT_TRUE(runs.front().first && runs.front().second > 390) << "the construction line crosses the whole view";
    EXPECT_TRUE(isInk(image, 200, 20, kBackground)) << "the ray, above its base point";
    EXPECT_FALSE(isInk(image, 200, 90, kBackground)) << "nothing of the ray before its base point (row 70)";
}

TEST(Background, ColourSevenIsWhiteOnDarkAndBlackOnLight)
{
    RenderDrawing d;
    d.add(new AcDbLine({0, 0, 0}, {190, 0, 0}), "0", 7);
    d.add(new AcDbLine({0, 10, 0}, {190, 10, 0}), "0", 5);
    const QImage dark = picture(d.db, 2.0, {false, false});
    const QImage light = picture(d.db, 2.0, {true, false});
    EXPECT_EQ(dark.pixel(100, 50), qRgb(255, 255, 255));
    EXPECT_EQ(light.pixel(100, 50), qRgb(0, 0, 0));
    EXPECT_EQ(light.pixel(100, 5), qRgb(255, 255, 255)) << "the light background";
    EXPECT_EQ(dark.pixel(100, 30), light.pixel(100, 30)) << "other colours stay";
}

}  // namespace
