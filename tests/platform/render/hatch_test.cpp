// Hatches: solid fills with holes and islands, pattern lines at their angle and spacing with their
// dashes, clipped to the boundary, and the fill a pattern too dense for the screen or for its limit
// becomes.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <numbers>
#include <vector>

#include "db/entities.h"
#include "render/hatch_pattern.h"
#include "render/qt/drawing_picture.h"
#include "render/scene_writer.h"
#include "qt_environment.h"
#include "render/scene_builder.h"
#include "render_drawing.h"

using namespace ozk::render;

namespace {

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

std::vector<Point2> square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The frame 0..100 at 2 pixels a unit: (0, 0) is pixel (0, 200).
View2d frameView()
{
    View2d view(200, 200);
    view.setPixelsPerUnit(2.0);
    view.setCenter({50.0, 50.0});
    return view;
}

// A picture of one hatch of the frame.
QImage hatchPicture(const std::vector<std::vector<Point2>>& loops, bool solid, const std::vector<PatternLine>& pattern,
                    std::size_t limit = SceneWriter::kMaxHatchSegments)
{
    Scene scene;
    SceneWriter out(scene);
    out.beginEntity(AcDbObjectId());
    out.hatch(loops, solid, pattern, Rgb{255, 0, 0}, limit);
    out.endEntity();
    return paintImage(scene, frameView());
}

bool ink(const QImage& image, int x, int y)
{
    return image.pixel(x, y) != qRgb(kBackground.r, kBackground.g, kBackground.b);
}

// Where runs of ink start along a row.
std::vector<int> inkStartsAlongRow(const QImage& image, int y)
{
    std::vector<int> starts;
    for (int x = 1; x < image.width() - 1; ++x)
        if (ink(image, x, y) && !ink(image, x - 1, y))
            starts.push_back(x);
    return starts;
}

TEST(Hatches, SolidFillsAlternateThroughHolesAndIslands)
{
    // The frame, a hole in it, and an island in the hole.
    const QImage image = hatchPicture({square(0, 0, 100, 100), square(25, 25, 75, 75), square(40, 40, 60, 60)}, true, {});
    EXPECT_TRUE(ink(image, 20, 180)) << "inside the frame";
    EXPECT_FALSE(ink(image, 60, 100)) << "in the hole";
    EXPECT_TRUE(ink(image, 100, 100)) << "on the island";
    int filled = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            filled += ink(image, x, y);
    // 100^2 - 50^2 + 20^2 units at 4 pixels a unit.
    EXPECT_NEAR(filled, (10000 - 2500 + 400) * 4, 200 * 4);
}

TEST(Hatches, PatternLinesAtTheirAngleAndSpacingInsideTheBoundary)
{
    struct Case {
        double degrees, spacing;
        double pxAlongRow;  // the distance between lines along a row, in pixels
    };
    const Case cases[] = {{90.0, 5.0, 10.0}, {45.0, 5.0, 5.0 * std::numbers::sqrt2 * 2.0}, {60.0, 4.0, 4.0 / std::sin(std::numbers::pi / 3) * 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const double a = c.degrees * std::numbers::pi / 180.0;
        PatternLine family;
        family.angle = a;
        family.offset = {-std::sin(a) * c.spacing, std::cos(a) * c.spacing};
        const QImage image = hatchPicture({square(0, 0, 100, 100), square(40, 40, 60, 60)}, false, {family});
        const std::vector<int> starts = inkStartsAlongRow(image, 170);
        ASSERT_GE(starts.size(), 8u) << "the lines are drawn";
        const double mean = static_cast<double>(starts.back() - starts.front()) / static_cast<double>(starts.size() - 1);
        EXPECT_NEAR(mean, c.pxAlongRow, 0.3);
        EXPECT_FALSE(ink(image, 100, 100)) << "no line in the hole";
        EXPECT_FALSE(ink(image, 1, 100) && ink(image, 0, 100) && !ink(image, 2, 100)) << "clipped at the frame";
    }
}

TEST(Hatches, DashedPatternLinesStartTheirDashesOnEveryLine)
{
    PatternLine family;
    family.angle = 0.0;
    family.base = {0.0, 0.5};
    family.offset = {0.0, 10.0};
    family.dashes = {6.0, -4.0};
    const QImage image = hatchPicture({square(0, 0, 100, 100)}, false, {family});
    // The line y = 50.5 is row 99: dashes of 12 pixels every 20, from x = 0.
    const std::vector<int> starts = inkStartsAlongRow(image, 99);
    ASSERT_GE(starts.size(), 8u);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 20, 1);
    int run = 0;
    for (int x = starts[1]; ink(image, x, 99); ++x)
        ++run;
    EXPECT_NEAR(run, 12, 1);
}

TEST(Hatches, PatternsTooDenseForTheirLimitOrTheScreenAreFilled)
{
    PatternLine family;
    family.angle = 0.0;
    family.offset = {0.0, 0.2};  // 0.4 pixels apart: a fill to the eye
    const QImage dense = hatchPicture({square(0, 0, 100, 100)}, false, {family});
    EXPECT_TRUE(ink(dense, 100, 100) && ink(dense, 100, 101) && ink(dense, 100, 102));
    const std::vector<std::vector<Point2>> frame{square(0, 0, 100, 100)};
    const std::vector<PatternLine> families{family};
    const PatternSegments limited = patternSegments(frame, families, 100);
    EXPECT_FALSE(limited.complete);
    EXPECT_LE(limited.ends.size(), 200u);
    // Within its limit the same pattern is whole: a line every 0.2 units across 100.
    const PatternSegments whole = patternSegments(frame, families, 1000);
    EXPECT_TRUE(whole.complete);
    EXPECT_NEAR(static_cast<double>(whole.ends.size()) / 2.0, 500.0, 1.0);
}

OzkHatchLoop squareLoop(double x0, double y0, double x1, double y1)
{
    OzkHatchLoop loop;
    loop.flags = OzkHatchLoop::kExternal | OzkHatchLoop::kPolylineLoop;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
        loop.vertices.push_back({AcGePoint2d(x, y), 0.0});
    return loop;
}

QImage drawingPicture(const AcDbDatabase& db)
{
    return paintImage(buildScene(db), frameView());
}

// Hatches used to show as empty boxes: the drawing's hatch entities are drawn by their loops and
// their pattern lines, a hatch with a hole leaves it empty, and a gradient shows its first colour.
TEST(HatchEntities, SolidPatternAndGradientHatchesOfADrawing)
{
    RenderDrawing d;
    auto* solid = new AcDbHatch;
    solid->appendLoop(squareLoop(0, 0, 45, 100));
    solid->appendLoop(squareLoop(10, 10, 35, 35));
    d.add(solid, "0", 1);
    auto* lines = new AcDbHatch;
    lines->appendLoop(squareLoop(55, 0, 100, 45));
    lines->setSolidFill(false);
    lines->setPattern(AcDbHatch::kPreDefined, "ANSI31");
    OzkHatchPatternLine family;
    family.angle = std::numbers::pi / 4;
    family.offset = AcGeVector2d(-std::sin(family.angle) * 5.0, std::cos(family.angle) * 5.0);
    lines->setPatternDefinitions({family});
    d.add(lines, "0", 3);
    auto* gradient = new AcDbHatch;
    gradient->appendLoop(squareLoop(55, 55, 100, 100));
    OzkHatchGradient g;
    AcCmColor blue;
    blue.setColorIndex(5);
    g.colors = {blue, blue};
    gradient->setGradient(g);
    d.add(gradient, "0", 1);
    const QImage image = drawingPicture(d.db);
    EXPECT_EQ(image.pixel(10, 180), qRgb(255, 0, 0)) << "inside the solid hatch";
    EXPECT_FALSE(ink(image, 45, 155)) << "in its hole";
    const std::vector<int> starts = inkStartsAlongRow(image, 150);
    int inPattern = 0;
    for (int x : starts)
        inPattern += x > 112 && x < 198;
    EXPECT_NEAR(inPattern, 86.0 / (5.0 * std::numbers::sqrt2 * 2.0), 1.5) << "pattern lines 5 apart at 45 degrees";
    EXPECT_EQ(image.pixel(150, 50), qRgb(0, 0, 255)) << "the gradient's first colour";
}

// A dimension without its block is drawn from its definition points: its lines and its measured text.
TEST(Dimensions, WithoutItsBlockADimensionShowsItsLinesAndText)
{
    RenderDrawing d;
    auto* dim = new AcDbRotatedDimension;
    dim->setDefiningPoint(0, AcGePoint3d(10, 20, 0));
    dim->setDefiningPoint(1, AcGePoint3d(90, 20, 0));
    dim->setDefinitionPoint(AcGePoint3d(90, 40, 0));
    dim->setTextPosition(AcGePoint3d(50, 45, 0));
    d.add(dim, "0", 2);
    const Scene scene = buildScene(d.db);
    ASSERT_EQ(scene.texts.size(), 1u);
    EXPECT_EQ(scene.texts[0].text, "80");
    const QImage image = paintImage(scene, frameView());
    EXPECT_TRUE(ink(image, 100, 120)) << "the dimension line at y 40";
    EXPECT_TRUE(ink(image, 20, 140)) << "the first extension line";
}

}  // namespace
