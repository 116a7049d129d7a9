// Linetype and text style records: read into their models (dashes with their shapes and texts, the
// style's sizes and TrueType face), kept as read while unchanged, and written from the model when
// changed, new, or saved in another version.
#include <gtest/gtest.h>

#include <numbers>

#include "dxf_test_support.h"

namespace ozk::dxf::test {
namespace {

// An R2013 drawing with a plain dashed linetype, one carrying a text and one carrying two shapes;
// and styles: one with a TrueType face, one whose "ACAD" data is the annotative marker (no face) and
// another application's data, and the nameless one that names the shape file.
std::string recordsDrawing()
{
    const std::string ltypes =
        "0 TABLE\n2 LTYPE\n5 5\n330 0\n100 AcDbSymbolTable\n70 3\n"
        "0 LTYPE\n5 16\n330 5\n100 AcDbSymbolTableRecord\n100 AcDbLinetypeTableRecord\n2 Continuous\n70 0\n"
        "3 Solid line\n72 65\n73 0\n40 0.0\n"
        "0 LTYPE\n5 280\n330 5\n100 AcDbSymbolTableRecord\n100 AcDbLinetypeTableRecord\n2 DASHED2\n70 0\n"
        "3 Dashed __ __\n72 65\n73 2\n40 15.0\n49 12.0\n74 0\n49 -3.0\n74 0\n"
        "0 LTYPE\n5 6B2\n330 5\n100 AcDbSymbolTableRecord\n100 AcDbLinetypeTableRecord\n2 GAS_LINE\n70 0\n"
        "3 Gas line ----GAS----\n72 65\n73 3\n40 0.95\n49 0.5\n74 0\n49 -0.2\n74 2\n75 0\n340 11\n46 0.1\n"
        "50 0.0\n44 -0.1\n45 -0.05\n9 GAS\n49 -0.25\n74 0\n"
        "0 LTYPE\n5 6CC\n330 5\n100 AcDbSymbolTableRecord\n100 AcDbLinetypeTableRecord\n2 ZIGZAG\n70 0\n"
        "3 Zig zag\n72 65\n73 3\n40 0.6001\n49 0.0001\n74 0\n49 -0.2\n74 4\n75 131\n340 27F\n46 0.2\n50 0.0\n"
        "44 -0.2\n45 0.0\n49 -0.4\n74 5\n75 131\n340 27F\n46 0.2\n50 180.0\n44 0.2\n45 0.0\n"
        "0 ENDTAB\n";
    const std::string styles =
        "0 TABLE\n2 STYLE\n5 3\n330 0\n100 AcDbSymbolTable\n70 3\n"
        "0 STYLE\n5 11\n330 3\n100 AcDbSymbolTableRecord\n100 AcDbTextStyleTableRecord\n2 Standard\n70 0\n"
        "40 0.0\n41 1.0\n50 0.0\n71 0\n42 0.5\n3 arial.ttf\n4 \n1001 ACAD\n1000 Arial\n1071 34\n"
        "0 STYLE\n5 DC\n330 3\n100 AcDbSymbolTableRecord\n100 AcDbTextStyleTableRecord\n2 Annotative\n70 4\n"
        "40 3.5\n41 0.8\n50 15.0\n71 2\n42 0.2\n3 gost.shx\n4 bigfont.shx\n1001 AcadAnnotative\n"
        "1000 AnnotativeData\n1002 {\n1070 1\n1070 1\n1002 }\n1001 ACAD\n1000 AnnotativeData\n"
        "0 STYLE\n5 27F\n330 3\n100 AcDbSymbolTableRecord\n100 AcDbTextStyleTableRecord\n2 \n70 1\n"
        "40 0.0\n41 1.0\n50 0.0\n71 0\n42 0.2\n3 ltypeshp.shx\n4 \n"
        "0 ENDTAB\n";
    return drawing("AC1027", "", ltypes + styles);
}

template <class R>
R* record(const AcDbDatabase& db, const char* hex)
{
    return R::cast(objectWithHandle(db, hex));
}

const WrittenRecord* withHandle(const std::vector<WrittenRecord>& recs, const std::string& handle)
{
    const WrittenRecord* r = recordWithHandle(recs, handle);
    EXPECT_TRUE(r) << handle;
    return r;
}

std::vector<std::pair<int, std::string>> tagsFrom(const WrittenRecord& r, int firstCode)
{
    std::vector<std::pair<int, std::string>> out;
    bool on = false;
    for (const auto& [code, value] : r.tags) {
        on = on || code == firstCode;
        if (on) {
            const std::size_t first = value.find_first_not_of(' ');
            out.emplace_back(code, first == std::string::npos ? std::string() : value.substr(first));
        }
    }
    return out;
}

TEST(LinetypeRecords, ReadIntoTheirModelWithTheirShapesAndTexts)
{
    const auto db = readDxfText(recordsDrawing(), "records.dxf");
    const auto* dashed = record<AcDbLinetypeTableRecord>(*db, "280");
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->name(), "DASHED2");
    EXPECT_EQ(dashed->comments(), "Dashed __ __");
    EXPECT_EQ(dashed->alignment(), 'A');
    EXPECT_DOUBLE_EQ(dashed->patternLength(), 15.0);
    ASSERT_EQ(dashed->numDashes(), 2);
    EXPECT_DOUBLE_EQ(dashed->dashLengthAt(0), 12.0);
    EXPECT_DOUBLE_EQ(dashed->dashLengthAt(1), -3.0);
    EXPECT_TRUE(dashed->hasGaps());

    const auto* gas = record<AcDbLinetypeTableRecord>(*db, "6B2");
    ASSERT_TRUE(gas);
    ASSERT_EQ(gas->numDashes(), 3);
    EXPECT_TRUE(gas->dashes()[1].carriesText());
    EXPECT_EQ(gas->textAt(1), "GAS");
    EXPECT_DOUBLE_EQ(gas->shapeScaleAt(1), 0.1);
    EXPECT_EQ(gas->shapeOffsetAt(1), AcGeVector2d(-0.1, -0.05));
    EXPECT_EQ(gas->shapeStyleAt(1).handle(), AcDbHandle(0x11)) << "a style of a later table, resolved";
    EXPECT_TRUE(gas->shapeStyleAt(0).isNull());

    const auto* zigzag = record<AcDbLinetypeTableRecord>(*db, "6CC");
    ASSERT_TRUE(zigzag);
    EXPECT_TRUE(zigzag->dashes()[1].carriesShape());
    EXPECT_EQ(zigzag->shapeNumberAt(2), 131);
    EXPECT_DOUBLE_EQ(zigzag->shapeRotationAt(2), std::numbers::pi) << "degrees in the file, radians in memory";
    EXPECT_FALSE(zigzag->shapeIsUcsOrientedAt(1));
    EXPECT_TRUE(zigzag->shapeIsUcsOrientedAt(2));
    EXPECT_EQ(zigzag->shapeStyleAt(2).handle(), AcDbHandle(0x27F));
    EXPECT_FALSE(zigzag->isModified()) << "resolving the styles changes nothing to save";
}

TEST(TextStyleRecords, ReadIntoTheirModelWithTheirFace)
{
    const auto db = readDxfText(recordsDrawing(), "records.dxf");
    const auto* standard = record<AcDbTextStyleTableRecord>(*db, "11");
    ASSERT_TRUE(standard);
    std::string face;
    bool bold = true, italic = true;
    int charset = -1, family = -1;
    standard->font(face, bold, italic, charset, family);
    EXPECT_EQ(face, "Arial");
    EXPECT_FALSE(bold || italic);
    EXPECT_EQ(charset, 0);
    EXPECT_EQ(family, 34);
    EXPECT_EQ(standard->fileName(), "arial.ttf");
    EXPECT_DOUBLE_EQ(standard->priorSize(), 0.5);

    const auto* annotative = record<AcDbTextStyleTableRecord>(*db, "DC");
    ASSERT_TRUE(annotative);
    EXPECT_EQ(annotative->typeface(), "") << "the annotative marker under ACAD names no face";
    EXPECT_TRUE(annotative->isVertical());
    EXPECT_FALSE(annotative->isShapeFile());
    EXPECT_DOUBLE_EQ(annotative->textSize(), 3.5);
    EXPECT_DOUBLE_EQ(annotative->xScale(), 0.8);
    EXPECT_NEAR(annotative->obliquingAngle(), 15.0 * std::numbers::pi / 180.0, 1e-15);
    EXPECT_EQ(annotative->flagBits(), 2);
    EXPECT_EQ(annotative->fileName(), "gost.shx");
    EXPECT_EQ(annotative->bigFontFileName(), "bigfont.shx");

    const auto* shapes = record<AcDbTextStyleTableRecord>(*db, "27F");
    ASSERT_TRUE(shapes);
    EXPECT_TRUE(shapes->isShapeFile());
    EXPECT_EQ(shapes->name(), "");
}

TEST(LinetypeAndStyleRecords, UnchangedGoBackAsReadAndChangedFromTheirModel)
{
    const std::string text = recordsDrawing();
    const auto db = readDxfText(text, "records.dxf");
    const auto tableRecords = [](const std::string& dxf) {
        std::vector<std::vector<std::pair<int, std::string>>> out;
        for (const WrittenRecord& r : records(dxf))
            if (r.type == "LTYPE" || r.type == "STYLE")
                out.push_back(r.tags);
        return out;
    };
    const auto asRead = tableRecords(text);
    ASSERT_EQ(asRead.size(), 7u);
    EXPECT_EQ(tableRecords(writeDxfText(*db)), asRead) << "unchanged records save byte for byte";

    AcDbLinetypeTableRecord* gas = nullptr;
    ASSERT_EQ(acdbOpenObject(gas, objectWithHandle(*db, "6B2")->objectId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(gas->setComments("Gas"), Acad::eOk);
    gas->close();
    AcDbTextStyleTableRecord* annotative = nullptr;
    ASSERT_EQ(acdbOpenObject(annotative, objectWithHandle(*db, "DC")->objectId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(annotative->setFont("GOST Common", false, true, 204, 34), Acad::eOk);
    annotative->close();

    const auto recs = records(writeDxfText(*db));
    const WrittenRecord* written = withHandle(recs, "6B2");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->value(3), "Gas");
    using Tags = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(tagsFrom(*written, 49), (Tags{{49, "0.5"}, {74, "0"}, {49, "-0.2"}, {74, "2"}, {75, "0"}, {340, "11"},
                                            {46, "0.1"}, {50, "0.0"}, {44, "-0.1"}, {45, "-0.05"}, {9, "GAS"},
                                            {49, "-0.25"}, {74, "0"}}));
    const WrittenRecord* style = withHandle(recs, "DC");
    ASSERT_TRUE(style);
    EXPECT_EQ(tagsFrom(*style, 1001),
              (Tags{{1001, "AcadAnnotative"}, {1000, "AnnotativeData"}, {1002, "{"}, {1070, "1"}, {1070, "1"},
                    {1002, "}"}, {1001, "ACAD"}, {1000, "GOST Common"}, {1071, std::to_string(0x100CC22)},
                    {1000, "AnnotativeData"}}))
        << "the other application's data stays, the face comes first in the ACAD group";
    EXPECT_EQ(style->value(70), "     4");
    EXPECT_EQ(style->value(4), "bigfont.shx");

    const auto back = readDxfText(writeDxfText(*db), "records.dxf");
    const auto* read = record<AcDbTextStyleTableRecord>(*back, "DC");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->typeface(), "GOST Common");
    EXPECT_EQ(read->fontFlags(), 0x100CC22);

    // A face taken away takes its name and flags out of the data, and the group with them when
    // nothing else is left in it.
    AcDbTextStyleTableRecord* standard = nullptr;
    ASSERT_EQ(acdbOpenObject(standard, objectWithHandle(*db, "11")->objectId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(standard->setFont("", false, false, 0, 0), Acad::eOk);
    standard->close();
    const std::vector<WrittenRecord> plainRecords = records(writeDxfText(*db));
    const WrittenRecord* plain = withHandle(plainRecords, "11");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->has(1001));
}

TEST(LinetypeAndStyleRecords, NewRecordsAreWrittenFromTheirModelInEveryVersion)
{
    AcDbDatabase db(true);
    AcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(db.getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
    auto* dashed = new AcDbLinetypeTableRecord;
    dashed->setName("GOST_DASHED");
    dashed->setComments("Штриховая __ __ __");
    ASSERT_EQ(dashed->setNumDashes(2), Acad::eOk);
    ASSERT_EQ(dashed->setDashLengthAt(0, 5.0), Acad::eOk);
    ASSERT_EQ(dashed->setDashLengthAt(1, -1.5), Acad::eOk);
    EXPECT_EQ(dashed->setDashLengthAt(2, 1.0), Acad::eInvalidIndex);
    EXPECT_EQ(dashed->setNumDashes(-1), Acad::eInvalidInput);
    dashed->setPatternLength(6.5);
    ASSERT_EQ(table->add(dashed), Acad::eOk);
    dashed->close();
    table->close();
    AcDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(db.getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
    auto* gost = new AcDbTextStyleTableRecord;
    gost->setName("GOST");
    gost->setFileName("gost_common.ttf");
    gost->setFont("GOST Common", false, false, 204, 34);
    gost->setObliquingAngle(15.0 * std::numbers::pi / 180.0);
    ASSERT_EQ(styles->add(gost), Acad::eOk);
    gost->close();
    auto* generic = AcDbSymbolTableRecord::createGeneric("STYLE");
    generic->setName("NotAStyle");
    EXPECT_EQ(styles->add(generic), Acad::eNotThatKindOfClass) << "a text style table takes text styles only";
    delete generic;
    styles->close();

    for (const AcDb::DwgVersion version : {AcDb::DwgVersion::kR12, AcDb::DwgVersion::kR2000, AcDb::DwgVersion::kR2018}) {
        SCOPED_TRACE(static_cast<int>(version));
        const auto back = readDxfText(writeDxfText(db, version), "new.dxf");
        AcDbLinetypeTable* readTable = nullptr;
        ASSERT_EQ(back->getLinetypeTable(readTable, AcDb::kForRead), Acad::eOk);
        AcDbLinetypeTableRecord* read = nullptr;
        ASSERT_EQ(readTable->getAt("GOST_DASHED", read, AcDb::kForRead), Acad::eOk);
        readTable->close();
        EXPECT_EQ(read->comments(), "Штриховая __ __ __");
        EXPECT_DOUBLE_EQ(read->patternLength(), 6.5);
        ASSERT_EQ(read->numDashes(), 2);
        EXPECT_DOUBLE_EQ(read->dashLengthAt(1), -1.5);
        read->close();
        AcDbTextStyleTable* readStyles = nullptr;
        ASSERT_EQ(back->getTextStyleTable(readStyles, AcDb::kForRead), Acad::eOk);
        AcDbTextStyleTableRecord* style = nullptr;
        ASSERT_EQ(readStyles->getAt("GOST", style, AcDb::kForRead), Acad::eOk);
        EXPECT_TRUE(readStyles->has("Standard"));
        readStyles->close();
        EXPECT_EQ(style->typeface(), "GOST Common");
        EXPECT_EQ(style->fileName(), "gost_common.ttf");
        EXPECT_NEAR(style->obliquingAngle(), 15.0 * std::numbers::pi / 180.0, 1e-12);
        style->close();
    }
}

// A linetype whose text names a style the drawing lacks keeps the handle it read, so the record
// goes back out as it came, also when it is written from its model.
TEST(LinetypeRecords, AStyleThatIsNotThereIsReportedAndItsHandleKept)
{
    std::string text = recordsDrawing();
    const std::string wanted = "340\n11\n";
    const std::size_t at = text.find(wanted);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, wanted.size(), "340\nABC\n");
    ReadReport report;
    const auto db = readDxfText(text, "records.dxf", &report);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("GAS_LINE names a text style that the drawing does not have"), std::string::npos)
        << report.errors[0];
    AcDbLinetypeTableRecord* gas = nullptr;
    ASSERT_EQ(acdbOpenObject(gas, objectWithHandle(*db, "6B2")->objectId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_TRUE(gas->shapeStyleAt(1).isNull());
    ASSERT_EQ(gas->setPatternLength(1.0), Acad::eOk);
    gas->close();
    const std::vector<WrittenRecord> all = records(writeDxfText(*db, AcDb::DwgVersion::kR2010));
    const WrittenRecord* written = withHandle(all, "6B2");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->value(340), "ABC");
}

}  // namespace
}  // namespace ozk::dxf::test
