// Records kept as read: unmodelled entities go back out byte for byte, changed common properties are
// rewritten in place, and a changed modelled entity keeps the groups its model does not cover.
#include <gtest/gtest.h>

#include "dxf_test_support.h"

namespace ozk::dxf::test {
namespace {

const std::string kLight = "0 LIGHT\n5 200\n330 1F\n100 AcDbEntity\n8 Notes\n62 5\n100 AcDbLight\n90 1\n"
                           "1 {\\fArial|b1;Bold} text\n70 1\n1001 ACME\n1000 kept\n";
const std::string kCustom = "0 ACME_WIDGET\n5 201\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbAcmeWidget\n90 7\n10 0\n20 0\n30 0\n";
const std::string kLine = "0 LINE\n5 202\n102 {ACAD_REACTORS\n330 2FF\n102 }\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbLine\n10 0\n"
                          "20 0\n30 0\n11 1\n21 1\n31 0\n1001 ACME\n1070 42\n";

std::string keptDrawing(std::string_view acadver = "AC1032", std::string_view codePage = "ANSI_1252")
{
    return drawing(acadver, kLight + kCustom + kLine, "", "", "", codePage);
}

TEST(RawRecords, UnmodelledEntitiesKeepTheirClassAndTheirBytes)
{
    const std::string text = keptDrawing();
    const auto db = readDxfText(text, "raw.dxf");
    const AcDbObject* light = objectWithHandle(*db, "200");
    const AcDbObject* widget = objectWithHandle(*db, "201");
    ASSERT_TRUE(light && widget);
    EXPECT_STREQ(light->isA()->name(), "AcDbLight");
    EXPECT_STREQ(widget->isA()->name(), "AcDbAcmeWidget");
    EXPECT_EQ(AcDbEntity::cast(light)->layer(), "Notes");
    EXPECT_EQ(AcDbEntity::cast(light)->colorIndex(), 5);
    // A neighbour written from its model changes nothing around it.
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, objectWithHandle(*db, "202")->objectId(), AcDb::kForWrite), Acad::eOk);
    line->setEndPoint({2, 2, 0});
    line->close();
    const std::string out = writeDxfText(*db);
    EXPECT_NE(out.find(tags(kLight + kCustom)), std::string::npos);
}

// The class an unmodelled entity reports is what the module's report and DUMP print: the host's own
// name, whether the file names it by subclass markers, by a marker of a base class, or not at all.
TEST(RawRecords, UnmodelledEntitiesReportTheHostClassWhateverTheFileSays)
{
    const std::string r12 = drawing("AC1009", "0 SHAPE\n8 0\n10 1\n20 2\n30 0\n40 1\n2 BOX\n"
                                              "0 VIEWPORT\n8 0\n10 0\n20 0\n30 0\n40 1\n41 1\n");
    const std::string marked = "0 DIMENSION\n5 300\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbDimension\n"
                               "100 AcDbRotatedDimension\n"
                               "0 PDFUNDERLAY\n5 301\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbUnderlayReference\n"
                               "0 ZZCUSTOM\n5 302\n330 1F\n100 AcDbEntity\n8 0\n100 ThirdPartyMarker\n"
                               "0 HATCH\n5 303\n330 1F\n8 0\n";
    struct Case {
        std::string text;
        std::vector<std::string> classes;
    };
    const Case cases[] = {
        {r12, {"AcDbShape", "AcDbViewport"}},
        {drawing("AC1015", marked), {"AcDbRotatedDimension", "AcDbPdfReference", "AcDbZzcustom", "AcDbHatch"}},
    };
    for (const Case& c : cases) {
        const auto db = readDxfText(c.text, "classes.dxf");
        std::vector<std::string> classes;
        for (const AcDbEntity* e : modelSpaceEntities(*db))
            classes.emplace_back(e->isA()->name());
        EXPECT_EQ(classes, c.classes);
    }
}

TEST(RawRecords, ChangedCommonPropertiesAreRewrittenInPlace)
{
    const auto db = readDxfText(keptDrawing(), "raw.dxf");
    AcDbEntity* light = nullptr;
    ASSERT_EQ(acdbOpenObject(light, objectWithHandle(*db, "200")->objectId(), AcDb::kForWrite), Acad::eOk);
    light->setLayer("0");
    light->setColorIndex(256);
    light->setLineWeight(AcDb::kLnWt050);
    light->close();
    const auto recs = records(writeDxfText(*db));
    const WrittenRecord* r = recordWithHandle(recs, "200");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value(8), "0");
    EXPECT_FALSE(r->has(62)) << "by layer is written by leaving the colour out";
    EXPECT_EQ(r->value(370), "    50");
    EXPECT_EQ(r->value(1), "{\\fArial|b1;Bold} text");
    EXPECT_EQ(r->value(1000), "kept");
    EXPECT_EQ(r->values(100), (std::vector<std::string>{"AcDbEntity", "AcDbLight"}));
}

TEST(RawRecords, ChangedModelledEntityKeepsApplicationGroupsAndExtendedData)
{
    const auto db = readDxfText(keptDrawing(), "raw.dxf");
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, objectWithHandle(*db, "202")->objectId(), AcDb::kForWrite), Acad::eOk);
    line->setStartPoint({-1, -1, 0});
    line->close();
    const auto recs = records(writeDxfText(*db));
    const WrittenRecord* r = recordWithHandle(recs, "202");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value(10), "-1.0");
    EXPECT_EQ(r->values(102), (std::vector<std::string>{"{ACAD_REACTORS", "}"}));
    EXPECT_EQ(r->values(330), (std::vector<std::string>{"2FF", "1F"}));
    EXPECT_EQ(r->value(1001), "ACME");
    EXPECT_EQ(r->value(1070), "42");
    // Extended data come last, after the entity's own groups.
    EXPECT_EQ(r->tags.back().first, 1070);
}

TEST(RawRecords, KeptTextIsReencodedForAnotherCodePage)
{
    const std::string cyrillic1251 = "\xC4\xE0";  // "Да"
    const std::string light = "0 LIGHT\n5 200\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbLight\n90 1\n1 " +
                              cyrillic1251 + "\n";
    const std::string text = drawing("AC1015", light, "", "", "", "ANSI_1251");
    const auto db = readDxfText(text, "cp.dxf");
    const auto recs = records(writeDxfText(*db, AcDb::DwgVersion::kR2018));
    ASSERT_TRUE(recordWithHandle(recs, "200"));
    EXPECT_EQ(recordWithHandle(recs, "200")->value(1), "\xD0\x94\xD0\xB0");
    // In its own version and code page it goes out as it came.
    EXPECT_NE(writeDxfText(*db).find(tags(light)), std::string::npos);
}

}  // namespace
}  // namespace ozk::dxf::test
