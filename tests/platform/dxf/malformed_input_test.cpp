// Malformed files: each fails with a DxfError that names its line (or 0 when no line is to blame),
// and none crashes, hangs or allocates by a count the file declares.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dxf_test_support.h"

namespace ozk::dxf::test {
namespace {

const std::string kHeader = "0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n0 ENDSEC\n";

struct Case {
    const char* name;
    std::string text;
    std::uint32_t line;
    const char* words;
};

std::vector<Case> cases()
{
    return {
        {"empty file", "", 0, "empty file"},
        {"blank lines only", "\n\n  \n", 0, "empty file"},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x00\x01", 0, "binary DXF is not supported"},
        {"random bytes", std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16), 1, "group code expected"},
        {"odd number of lines", "0\nSECTION\n2\nENTITIES\n0\n", 5, "no value line"},
        {"group code not an integer", "0\nSECTION\n2\nENTITIES\nten\nx\n", 5, "group code expected"},
        {"missing EOF", tags(kHeader), 9, "EOF missing"},
        {"missing ENDSEC", tags(kHeader + "0 SECTION\n2 ENTITIES\n0 LINE\n8 0\n"), 15, "ENDSEC missing"},
        {"section inside a section", tags(kHeader + "0 SECTION\n2 ENTITIES\n0 SECTION\n2 BLOCKS\n0 ENDSEC\n0 EOF\n"), 15,
         "ENDSEC missing"},
        {"missing SEQEND", tags(kHeader + "0 SECTION\n2 ENTITIES\n0 POLYLINE\n8 0\n66 1\n70 0\n0 VERTEX\n8 0\n10 1\n20 "
                                          "2\n0 LINE\n8 0\n0 ENDSEC\n0 EOF\n"),
         15, "no SEQEND"},
        {"attributes without SEQEND", tags(kHeader + "0 SECTION\n2 ENTITIES\n0 INSERT\n8 0\n66 1\n2 B\n0 ATTRIB\n8 "
                                                     "0\n2 T\n1 v\n0 ENDSEC\n0 EOF\n"),
         15, "no SEQEND"},
        {"missing ENDBLK", tags(kHeader + "0 SECTION\n2 BLOCKS\n0 BLOCK\n8 0\n2 B\n70 0\n10 0\n20 0\n30 0\n0 LINE\n8 "
                                          "0\n0 ENDSEC\n0 EOF\n"),
         15, "no ENDBLK"},
        {"missing ENDTAB", tags(kHeader + "0 SECTION\n2 TABLES\n0 TABLE\n2 LAYER\n70 1\n0 LAYER\n2 A\n70 0\n0 "
                                          "ENDSEC\n0 EOF\n"),
         27, "no ENDTAB"},
        {"number expected", tags(kHeader + "0 SECTION\n2 ENTITIES\n0 LINE\n8 0\n10 1.0\n20 north\n30 0\n0 ENDSEC\n0 EOF\n"),
         22, "'north' is not a number"},
        {"integer expected", tags(kHeader + "0 SECTION\n2 ENTITIES\n0 LWPOLYLINE\n8 0\n90 many\n0 ENDSEC\n0 EOF\n"), 20,
         "not an integer"},
        {"handle expected", tags(kHeader + "0 SECTION\n2 ENTITIES\n0 LINE\n5 G7\n8 0\n0 ENDSEC\n0 EOF\n"), 18,
         "not a handle"},
        {"tags before the first record", "9\n$ACADVER\n1\nAC1015\n", 1, "group code 0 expected"},
        {"something other than a section", tags("0 LINE\n8 0\n0 EOF\n"), 1, "SECTION expected"},
        {"vertex count that disagrees with the vertices",
         tags(kHeader + "0 SECTION\n2 ENTITIES\n0 LWPOLYLINE\n5 10\n8 0\n90 999999999\n70 0\n10 0\n20 0\n10 1\n20 "
                        "1\n0 ENDSEC\n0 EOF\n"),
         15, "declares 999999999 vertices but holds 2"},
        {"bad hexadecimal model data", tags(kHeader + "0 SECTION\n2 ACDSDATA\n0 ACDSRECORD\n320 1\n2 ASM_Data\n310 "
                                                      "ZZ\n0 ENDSEC\n0 EOF\n"),
         22, "not hexadecimal"},
    };
}

TEST(MalformedInput, EachFailsWithItsLine)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const DxfError e = expectDxfError([&] { readDxfText(c.text, "bad.dxf"); });
        EXPECT_EQ(e.file(), "bad.dxf");
        EXPECT_EQ(e.line(), c.line) << e.what();
        EXPECT_NE(e.reason().find(c.words), std::string::npos) << e.what();
    }
}

TEST(MalformedInput, DeclaredCountsAreNotTrusted)
{
    // A spline that declares a billion knots and control points and has one point: never allocated
    // by its counts, kept as read.
    const std::string text = tags(kHeader + "0 SECTION\n2 ENTITIES\n0 LINE\n5 10\n8 0\n0 SPLINE\n5 11\n8 0\n71 3\n72 "
                                            "999999999\n73 999999999\n10 0\n20 0\n30 0\n0 ENDSEC\n0 EOF\n");
    ReadReport report;
    const auto db = readDxfText(text, "counts.dxf", &report);
    // The spline's control data describe no curve: it is kept as read, and said so.
    const AcDbObject* spline = objectWithHandle(*db, "11");
    ASSERT_TRUE(spline);
    EXPECT_STREQ(spline->isA()->name(), "AcDbSpline");
    EXPECT_FALSE(AcDbSpline::cast(spline));
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].rfind("counts.dxf:21: SPLINE kept unmodelled", 0), 0u) << report.errors[0];
    // Kept as read, it goes back out as read.
    EXPECT_NE(writeDxfText(*db).find("999999999"), std::string::npos);
}

// A spline of degree 10,000 (444 KB) hung ZOOM E for minutes, and a mesh header of 32767 x 32767 with
// four vertices drew nothing and said nothing.
TEST(MalformedInput, SplinesAndMeshesPastWhatTheyCanBeAreNamedOnReading)
{
    const auto spline = [](const char* handle, int degree) {
        std::string t = std::string("0 SPLINE\n5 ") + handle + "\n8 0\n100 AcDbEntity\n100 AcDbSpline\n70 8\n71 " +
                        std::to_string(degree) + "\n";
        const int points = degree + 1;
        for (int i = 0; i < points + degree + 1; ++i)
            t += "40 " + std::to_string(i < points ? 0 : 1) + "\n";
        for (int i = 0; i < points; ++i)
            t += "10 " + std::to_string(i) + "\n20 " + std::to_string(i % 2) + "\n30 0\n";
        return t;
    };
    const auto mesh = [](const char* handle, int m, int n, int vertices) {
        std::string t = std::string("0 POLYLINE\n5 ") + handle + "\n8 0\n66 1\n70 16\n71 " + std::to_string(m) +
                        "\n72 " + std::to_string(n) + "\n";
        for (int i = 0; i < vertices; ++i)
            t += "0 VERTEX\n8 0\n10 " + std::to_string(i % 2) + "\n20 " + std::to_string(i / 2) + "\n30 0\n70 64\n";
        return t + "0 SEQEND\n8 0\n";
    };
    ReadReport report;
    const auto db = readDxfText(drawing("AC1015", spline("A1", 25) + spline("A2", 26) + mesh("B1", 32767, 32767, 4) +
                                                      mesh("B2", 2, 2, 6) + mesh("B3", 2, 2, 4)),
                                "limits.dxf", &report);
    EXPECT_TRUE(AcDbSpline::cast(objectWithHandle(*db, "A1"))) << "degree 25 is a spline's highest";
    EXPECT_FALSE(AcDbSpline::cast(objectWithHandle(*db, "A2")));
    ASSERT_EQ(report.errors.size(), 2u) << ::testing::PrintToString(report.errors);
    EXPECT_NE(report.errors[0].find("SPLINE kept unmodelled: degree above 25"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[1].find("POLYLINE B1: a mesh of 32767 x 32767 vertices holds 4; it cannot be drawn"),
              std::string::npos) << report.errors[1];
    std::vector<std::string> meshFixes;
    std::copy_if(report.fixes.begin(), report.fixes.end(), std::back_inserter(meshFixes),
                 [](const std::string& f) { return f.find("mesh") != std::string::npos; });
    ASSERT_EQ(meshFixes.size(), 1u) << ::testing::PrintToString(report.fixes);
    EXPECT_NE(meshFixes[0].find("POLYLINE B2: a mesh of 2 x 2 vertices holds 6; the 2 beyond are not drawn"),
              std::string::npos) << meshFixes[0];
}

TEST(MalformedInput, RepairsAreReportedApartFromErrors)
{
    const std::string text = tags(kHeader + "0 SECTION\n2 ENTITIES\n0 LINE\n5 10\n8 Ghost\n10 0\n20 0\n11 1\n21 1\n0 "
                                            "LINE\n5 10\n8 0\n0 INSERT\n5 12\n8 0\n2 NoSuchBlock\n0 ENDSEC\n0 EOF\n");
    ReadReport report;
    const auto db = readDxfText(text, "fix.dxf", &report);
    EXPECT_TRUE(report.errors.empty());
    const auto has = [&](const std::string& words) {
        return std::any_of(report.fixes.begin(), report.fixes.end(),
                           [&](const std::string& f) { return f.find(words) != std::string::npos; });
    };
    EXPECT_TRUE(has("layer Ghost missing, created"));
    EXPECT_TRUE(has("fix.dxf:29: handle 10 is used twice")) << ::testing::PrintToString(report.fixes);
    EXPECT_TRUE(has("block NoSuchBlock missing, created empty"));
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(layers->has("Ghost"));
    layers->close();
    // The second line got a handle of its own; the file written has no handle twice.
    const auto recs = records(writeDxfText(*db));
    std::set<std::string> handles;
    for (const WrittenRecord& r : recs) {
        if (r.has(5)) {
            EXPECT_TRUE(handles.insert(r.value(5)).second) << r.type << " " << r.value(5);
        }
    }
}

// A layer record in the block table used to stand there as a block named like the layer, and the
// BLOCK of that name then found no block record to put its entities in.
TEST(MalformedInput, ForeignRecordsInTheBlockTableAreLeftOut)
{
    const std::string text = tags(kHeader + "0 SECTION\n2 TABLES\n0 TABLE\n2 BLOCK_RECORD\n70 1\n0 LAYER\n2 B\n70 "
                                            "0\n0 ENDTAB\n0 ENDSEC\n0 SECTION\n2 BLOCKS\n0 BLOCK\n8 0\n2 B\n70 0\n10 "
                                            "0\n20 0\n30 0\n0 LINE\n8 0\n0 ENDBLK\n8 0\n0 ENDSEC\n0 EOF\n");
    ReadReport report;
    const auto db = readDxfText(text, "foreign.dxf", &report);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0], "foreign.dxf:21: LAYER in the BLOCK_RECORD table is left out");
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* b = nullptr;
    ASSERT_EQ(blocks->getAt("B", b, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(b->entityIds().size(), 1u);
    b->close();
    blocks->close();
}

// An unknown entity whose subclass marker named a table record class used to fix that class under
// the entity class for the whole process: the next drawing's text styles became "entities", and a
// cast to AcDbEntity reached a record. Read the other way round, entities stopped being entities.
TEST(MalformedInput, EntityNamedLikeARecordClassChangesNoClass)
{
    const std::string poison = tags("0 SECTION\n2 ENTITIES\n0 FOOBAR\n100 AcDbTextStyleTableRecord\n0 ENDSEC\n0 "
                                    "SECTION\n2 TABLES\n0 TABLE\n2 STYLE\n0 STYLE\n");
    EXPECT_NE(expectDxfError([&] { readDxfText(poison, "poison.dxf"); }).reason().find("ENDSEC missing"), std::string::npos);
    const std::string style = "0 TABLE\n2 STYLE\n5 3\n330 0\n100 AcDbSymbolTable\n70 1\n0 STYLE\n5 11\n330 3\n100 "
                              "AcDbSymbolTableRecord\n100 AcDbTextStyleTableRecord\n2 Standard\n70 0\n0 ENDTAB\n";
    const std::string entity = "0 FOOBAR\n5 20\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbTextStyleTableRecord\n";
    const auto db = readDxfText(drawing("AC1015", entity, style), "after.dxf");
    const AcDbObject* record = objectWithHandle(*db, "11");
    ASSERT_TRUE(record);
    EXPECT_STREQ(record->isA()->name(), "AcDbTextStyleTableRecord");
    EXPECT_FALSE(AcDbEntity::cast(record));
    EXPECT_TRUE(AcDbSymbolTableRecord::cast(record));
    const AcDbObject* foobar = objectWithHandle(*db, "20");
    ASSERT_TRUE(foobar);
    EXPECT_STREQ(foobar->isA()->name(), "AcDbTextStyleTableRecord");
    EXPECT_TRUE(AcDbEntity::cast(foobar));
    EXPECT_FALSE(AcDbSymbolTableRecord::cast(foobar));
}

}  // namespace
}  // namespace ozk::dxf::test
