// Pictures of drawings: pixels in the colours the entities resolve to, texts at their place, and
// the PNG and SVG files.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <filesystem>

#include "render/qt/drawing_picture.h"
#include "render/scene_builder.h"
#include "qt_environment.h"
#include "render_drawing.h"

using namespace ozk::render;

namespace {

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

Rgb pixel(const QImage& image, Point2 screen)
{
    const QRgb c = image.pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)), static_cast<std::uint8_t>(qBlue(c))};
}

// Pixels of the box (in screen coordinates) that are not background.
int inkIn(const QImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (pixel(image, {double(x), double(y)}) != kBackground)
                ++n;
    return n;
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        d.addLayer("GREEN", 3);
        d.addLayer("FROZEN", 1, true, false);
        // A 100 x 100 drawing unit frame shown at 2 pixels a unit in a 200 x 200 picture.
        d.add(new AcDbSolid({10, 10, 0}, {40, 10, 0}, {10, 40, 0}, {40, 40, 0}), "GREEN");
        d.line(10, 70, 40, 70, "0", 1);
        d.add(new AcDbCircle({75, 75, 0}, AcGeVector3d::kZAxis, 15), "0", 5);
        d.add(new AcDbSolid({60, 10, 0}, {90, 10, 0}, {60, 40, 0}, {90, 40, 0}), "FROZEN");
        d.add(new AcDbText({10, 50, 0}, "Ось Щ", AcDbObjectId::kNull, 8.0, 0.0), "0", 2);
        view = View2d(200, 200);
        view.setCenter({50, 50});
        view.setPixelsPerUnit(2.0);
        scene = buildScene(d.db);
        image = paintImage(scene, view);
    }

    RenderDrawing d;
    View2d view;
    Scene scene;
    QImage image;
};

TEST_F(PictureTest, EntitiesShowInTheirColoursOnTheDarkBackground)
{
    ASSERT_EQ(image.size(), QSize(200, 200));
    EXPECT_EQ(pixel(image, view.toScreen({25, 25})), aciColor(3)) << "a 2D solid fills with its layer's colour";
    EXPECT_EQ(pixel(image, view.toScreen({75, 25})), kBackground) << "the frozen layer's solid is not drawn";
    EXPECT_EQ(pixel(image, view.toScreen({75, 75})), kBackground) << "a circle is not filled";
    const Rgb onLine = pixel(image, view.toScreen({25, 70}));
    EXPECT_GT(onLine.r, 150);
    EXPECT_LT(onLine.g, 100);
    const Rgb onCircle = pixel(image, view.toScreen({90, 75}));
    EXPECT_GT(onCircle.b, 150);
    EXPECT_LT(onCircle.r, 100);
}

TEST_F(PictureTest, CyrillicTextIsDrawnAtItsHeightAboveItsBaseline)
{
    // The text's baseline is y = 50, its cap height 8 units: glyphs fill y 50..58 from x = 10 on.
    const Point2 topLeft = view.toScreen({10, 58}), bottomRight = view.toScreen({45, 50});
    const int inside = inkIn(image, int(topLeft.x), int(topLeft.y), int(bottomRight.x), int(bottomRight.y));
    EXPECT_GT(inside, 80);
    const Point2 above = view.toScreen({10, 66});
    EXPECT_EQ(inkIn(image, int(above.x), int(above.y), int(bottomRight.x), int(above.y) + 6), 0)
        << "nothing between the text's top and the line above it";
    // Yellow, as its colour index 2 says.
    bool yellow = false;
    for (int y = int(topLeft.y); y <= int(bottomRight.y); ++y)
        for (int x = int(topLeft.x); x <= int(bottomRight.x); ++x)
            yellow = yellow || pixel(image, {double(x), double(y)}) == aciColor(2);
    EXPECT_TRUE(yellow);
}

// The host's box of a text holds the glyphs the view draws, close enough that a picture zoomed to
// the extents neither cuts a title short nor leaves a wide gap after it.
TEST(TextPicture, DrawnGlyphsFillTheTextsBoxAlongItsBaseline)
{
    const char* const texts[] = {"Кронштейн: изометрия по ГОСТ", "ЩИТ ЖИЛОГО ДОМА", "rotation = 0",
                                 "HELLO WORLD", "scale = (1, -1, 1)", "0123456789", "Ширина 1200 мм"};
    for (const char* shown : texts) {
        SCOPED_TRACE(shown);
        RenderDrawing d;
        auto* text = new AcDbText({0, 0, 0}, shown, AcDbObjectId::kNull, 10.0, 0.0);
        d.add(text, "0", 7);
        AcDbExtents box;
        ASSERT_EQ(text->getGeomExtents(box), Acad::eOk);
        const double lo = box.minPoint().x, hi = box.maxPoint().x;
        View2d view(1000, 200);
        view.setCenter({(lo + hi) / 2, 5});
        view.setPixelsPerUnit(800.0 / (hi - lo));  // the box spans 800 of the 1000 pixels
        const QImage image = paintImage(buildScene(d.db), view);
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (inkIn(image, x, 0, x, image.height() - 1) > 0) {
                first = first < 0 ? x : first;
                last = x;
            }
        ASSERT_GE(first, 0) << "the text is drawn";
        const double inkLo = view.toWorld({double(first), 0}).x, inkHi = view.toWorld({double(last), 0}).x;
        EXPECT_GE(inkLo, lo - 0.01 * (hi - lo));
        EXPECT_LE(inkHi, hi + 0.03 * (hi - lo)) << "the glyphs run past the box";
        EXPECT_GE(inkHi, hi - 0.12 * (hi - lo)) << "the box runs far past the glyphs";
    }
}

TEST_F(PictureTest, PngAndSvgFiles)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ozk_picture_test";
    std::filesystem::create_directories(dir);
    std::string error;
    const std::string png = (dir / "drawing.png").string(), svg = (dir / "drawing.svg").string();
    ASSERT_TRUE(writeDrawingPicture(d.db, png, 300, 200, error)) << error;
    QImage read;
    ASSERT_TRUE(read.load(QString::fromStdString(png)));
    EXPECT_EQ(read.size(), QSize(300, 200));
    ASSERT_TRUE(writeDrawingPicture(d.db, svg, 300, 200, error)) << error;
    QFile file(QString::fromStdString(svg));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("polygon") || text.contains("path"));

    // A name the writers do not know is refused, and nothing is left behind.
    const std::string other = (dir / "drawing.bmpx").string();
    EXPECT_FALSE(writeDrawingPicture(d.db, other, 300, 200, error));
    EXPECT_NE(error.find(".png or .svg"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(other));
    std::filesystem::remove_all(dir);
}

// A line spanning 1e300 gave a picture of one pixel, and --preview reported success: the view's scale
// stopped at 1e-12, and a box wider than the largest double had no width at all.
TEST(PictureOfAnySize, DrawingsOfAnyFiniteExtentsFillThePicture)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ozk_picture_size_test";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "picture.png").string();
    for (const double reach : {1e-20, 1.0, 1e300, 1.7e308}) {
        SCOPED_TRACE(reach);
        RenderDrawing d;
        d.line(-reach, -reach, reach, reach, "0", 1);
        std::string error;
        ASSERT_TRUE(writeDrawingPicture(d.db, png, 200, 200, error)) << error;
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(png)));
        // The diagonal runs from corner to corner, within the margins.
        EXPECT_GT(inkIn(image, 0, 0, 199, 199), 150);
        EXPECT_GT(inkIn(image, 0, 0, 30, 199), 10);
        EXPECT_GT(inkIn(image, 170, 0, 199, 199), 10);
    }
    // A picture too small for any scale to show the widest drawing is refused, and nothing is written.
    RenderDrawing widest;
    widest.line(-1.7e308, -1.7e308, 1.7e308, 1.7e308, "0", 1);
    std::filesystem::remove(png);
    std::string error;
    EXPECT_FALSE(writeDrawingPicture(widest.db, png, 1, 1, error));
    EXPECT_NE(error.find("the drawing's extents cannot be shown in a picture of 1 x 1 pixels"), std::string::npos)
        << error;
    EXPECT_FALSE(std::filesystem::exists(png));
    std::filesystem::remove_all(dir);
}

}  // namespace
