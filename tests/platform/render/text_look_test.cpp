// How texts look: their control codes decoded, underlined and overlined runs, and the faces of their
// styles found through fontconfig, shape fonts mapped to the nearest installed sans.
#include <gtest/gtest.h>

#include <QImage>

#include "render/qt/drawing_picture.h"
#include "render/mtext_runs.h"
#include "render/qt/text_fonts.h"
#include "render/scene_builder.h"
#include "render/text_codes.h"
#include "qt_environment.h"
#include "render_drawing.h"

using namespace ozk::render;

namespace {

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

TEST(TextCodes, SymbolsNumbersAndToggles)
{
    struct Case {
        const char* raw;
        const char* shown;
        std::vector<TextDecoration> decorations;
    };
    const Case cases[] = {
        {"%%c50", "Ø50", {}},
        {"%%C50 %%D %%P0.1", "Ø50 ° ±0.1", {}},
        {"100%%%", "100%", {}},
        {"%%17645", "°45", {}},  // three digits make the number
        {"Взам.инв.N%%d", "Взам.инв.N°", {}},
        {"%%UПрилагаемые документы", "Прилагаемые документы", {{0, 41, false}}},  // open to the end
        {"a%%ub%%uc%%oD%%o", "abcD", {{1, 2, false}, {3, 4, true}}},
        {"%%z stays, %% too", "%%z stays, %% too", {}},
        {"ends in %%", "ends in %%", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const ShownText shown = decodeTextCodes(c.raw);
        EXPECT_EQ(shown.text, c.shown);
        EXPECT_EQ(shown.decorations, c.decorations);
    }
}

QImage textPicture(const std::string& text, AcDbObjectId style = AcDbObjectId::kNull)
{
    RenderDrawing d;
    d.add(new AcDbText({0, 0, 0}, text, style, 10.0, 0.0), "0", 7);
    const Scene scene = buildScene(d.db);
    View2d view(300, 100);
    view.setPixelsPerUnit(5.0);
    view.setCenter({25.0, 3.0});
    return paintImage(scene, view);
}

int inkColumns(const QImage& image)
{
    int columns = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != qRgb(kBackground.r, kBackground.g, kBackground.b)) {
                ++columns;
                break;
            }
    return columns;
}

TEST(TextPictures, ADiameterCodeDrawsTheDiameterSign)
{
    const QImage coded = textPicture("%%c50");
    EXPECT_GT(inkColumns(coded), 20) << "something is drawn";
    EXPECT_EQ(coded, textPicture("Ø50"));
    EXPECT_NE(coded, textPicture("%c50"));
}

TEST(TextPictures, AnUnderlinedRunDrawsItsLine)
{
    const QImage plain = textPicture("ABC"), underlined = textPicture("%%uABC");
    // The line runs under the baseline (world y 0, row 65): the row just below it has ink only when
    // underlined.
    int plainInk = 0, underInk = 0;
    for (int y = 66; y < 80; ++y)
        for (int x = 0; x < 300; ++x) {
            plainInk += plain.pixel(x, y) != qRgb(kBackground.r, kBackground.g, kBackground.b);
            underInk += underlined.pixel(x, y) != qRgb(kBackground.r, kBackground.g, kBackground.b);
        }
    EXPECT_GT(underInk, plainInk + 40);
}

TEST(TextFaces, StylesFindTheirFaceOrTheNearestSans)
{
    struct Case {
        const char* typeface;
        const char* file;
        const char* family;
    };
    const Case cases[] = {
        {"", "gost.shx", "DejaVu Sans Condensed"},
        {"GOST Common", "GOST_Common.ttf", "DejaVu Sans Condensed"},  // a GOST face that is not installed
        {"ISOCPEUR", "isocpeur.ttf", "DejaVu Sans Condensed"},
        {"", "txt", "DejaVu Sans"},
        {"", "romans.shx", "DejaVu Sans"},
        {"", "monotxt.shx", "DejaVu Sans Mono"},
        {"DejaVu Serif", "", "DejaVu Serif"},           // an installed face is itself
        {"Arial", "arial.ttf", "Liberation Sans"},     // fontconfig's metric-compatible face
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typeface) + " / " + c.file);
        EXPECT_EQ(familyForStyle(c.typeface, c.file), c.family);
    }
}

TEST(TextFaces, AGostStyleDrawsNarrowerThanTheDefaultFace)
{
    RenderDrawing d;
    AcDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(d.db.getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
    auto* gost = new AcDbTextStyleTableRecord;
    gost->setName("GOST");
    gost->setFileName("gost_type_b.shx");
    AcDbObjectId id;
    ASSERT_EQ(styles->add(id, gost), Acad::eOk);
    gost->close();
    styles->close();
    const int narrow = inkColumns(textPicture("Размер", id)), wide = inkColumns(textPicture("Размер"));
    EXPECT_GT(narrow, 20);
    EXPECT_LT(narrow, wide * 0.95);
}

TEST(MTextRuns, FacesHeightsColoursAndDecorationsOfTheRuns)
{
    const auto paragraphs = mtextRunParagraphs("{\\fArial|b1|i0;Bold} \\H2x;Big\\C1;Red\\P\\Lunder\\l %%c5");
    ASSERT_EQ(paragraphs.size(), 2u);
    const auto& first = paragraphs[0];
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].text, "Bold");
    EXPECT_EQ(first[0].typeface, "Arial");
    EXPECT_TRUE(first[0].bold);
    EXPECT_EQ(first[1].text, " ");
    EXPECT_EQ(first[1].typeface, "") << "the group's face ends with it";
    EXPECT_EQ(first[2].text, "Big");
    EXPECT_DOUBLE_EQ(first[2].heightFactor, 2.0);
    EXPECT_EQ(first[3].text, "Red");
    EXPECT_EQ(first[3].color, aciColor(1));
    const auto& second = paragraphs[1];
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(second[0].underline);
    EXPECT_EQ(second[1].text, " Ø5");
    EXPECT_FALSE(second[1].underline);
    EXPECT_FALSE(hasFormatting(mtextRunParagraphs("plain\\Ptext")));
}

// A multiline text's formatting used to be dropped: its runs are drawn in their colours and heights.
TEST(TextPictures, AFormattedMultilineTextDrawsItsRuns)
{
    const auto picture = [](const std::string& contents) {
        RenderDrawing d;
        auto* m = new AcDbMText;
        m->setLocation({0, 10, 0});
        m->setTextHeight(4.0);
        m->setContents(contents);
        d.add(m, "0", 7);
        const Scene scene = buildScene(d.db);
        View2d view(300, 100);
        view.setPixelsPerUnit(5.0);
        view.setCenter({25.0, 3.0});
        return paintImage(scene, view);
    };
    const QImage plain = picture("Big Red"), formatted = picture("\\H2x;Big \\C1;Red");
    int red = 0, plainRows = 0, formattedRows = 0;
    for (int y = 0; y < 100; ++y) {
        bool plainInk = false, formattedInk = false;
        for (int x = 0; x < 300; ++x) {
            red += formatted.pixel(x, y) == qRgb(255, 0, 0);
            plainInk = plainInk || plain.pixel(x, y) != qRgb(kBackground.r, kBackground.g, kBackground.b);
            formattedInk = formattedInk || formatted.pixel(x, y) != qRgb(kBackground.r, kBackground.g, kBackground.b);
        }
        plainRows += plainInk;
        formattedRows += formattedInk;
    }
    EXPECT_GT(red, 30) << "the red run";
    EXPECT_GT(plainRows, 10);
    EXPECT_GT(formattedRows, plainRows * 1.6) << "twice the height";
}

}  // namespace
