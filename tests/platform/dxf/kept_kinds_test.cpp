// Boxes of the kinds whose extents used to come from their records (now modelled, and exact where
// they were estimated), multiline text layout, and what the reader says of a record of a modelled kind
// it refused.
#include <gtest/gtest.h>

#include "dxf_test_support.h"

namespace ozk::dxf::test {
namespace {

struct BoxCase {
    const char* name;
    std::string record;  // tags() lines of one entity, after its group 0
    std::optional<AcDbExtents> expected;
};

const AcDbEntity* onlyEntity(const AcDbDatabase& db)
{
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> ids = ms->entityIds();
    ms->close();
    return ids.size() == 1 ? AcDbEntity::cast(ids[0].stub()->object) : nullptr;
}

void expectNear(const AcGePoint3d& got, const AcGePoint3d& wanted)
{
    EXPECT_NEAR(got.x, wanted.x, 1e-9);
    EXPECT_NEAR(got.y, wanted.y, 1e-9);
    EXPECT_NEAR(got.z, wanted.z, 1e-9);
}

// Used to go wrong: ZOOM Extents left out points, multiline texts, hatches and every other kind
// kept as read, saying nothing. Arcs of hatch boundaries used to count by their whole circle.
TEST(KeptKinds, RecordsGiveTheirBoxes)
{
    const std::string head = "5 A0\n330 1F\n100 AcDbEntity\n8 0\n";
    const BoxCase cases[] = {
        {"point", "0 POINT\n" + head + "100 AcDbPoint\n10 3\n20 4\n30 5\n", AcDbExtents({3, 4, 5}, {3, 4, 5})},
        // Measured 6 wide and 2 high, attached at its middle centre (5).
        {"mtext", "0 MTEXT\n" + head + "100 AcDbMText\n10 10\n20 10\n30 0\n40 1\n41 20\n71 5\n1 two\\Plines\n42 6\n43 2\n",
         AcDbExtents({7, 9, 0}, {13, 11, 0})},
        // Without measures: the reference width, and two lines at 5/3 spacing.
        {"mtext estimated", "0 MTEXT\n" + head + "100 AcDbMText\n10 0\n20 0\n30 0\n40 3\n41 20\n71 1\n1 a\\Pb\n",
         AcDbExtents({0, -8, 0}, {20, 0, 0})},
        {"trace in its plane",
         "0 TRACE\n" + head + "100 AcDbTrace\n10 0\n20 0\n30 2\n11 1\n21 0\n31 2\n12 0\n22 1\n32 2\n13 1\n23 1\n33 2\n"
                              "210 0\n220 0\n230 -1\n",
         AcDbExtents({-1, 0, -2}, {0, 1, -2})},
        // A square boundary of lines, and the quarter of a circle of radius 2 about (10, 0) above it.
        {"hatch",
         "0 HATCH\n" + head + "100 AcDbHatch\n10 0\n20 0\n30 1\n210 0\n220 0\n230 1\n2 SOLID\n70 1\n71 0\n91 2\n"
                              "92 1\n93 1\n72 1\n10 0\n20 0\n11 4\n21 3\n97 0\n"
                              "92 1\n93 1\n72 2\n10 10\n20 0\n40 2\n50 0\n51 90\n73 1\n97 0\n75 0\n76 1\n98 1\n10 1\n20 1\n",
         AcDbExtents({0, 0, 1}, {12, 3, 1})},
        // The same quarter clockwise: a file keeps its angles measured the other way (360 - 90 to 360).
        {"hatch clockwise arc",
         "0 HATCH\n" + head + "100 AcDbHatch\n10 0\n20 0\n30 0\n2 SOLID\n70 1\n71 0\n91 1\n"
                              "92 1\n93 1\n72 2\n10 10\n20 0\n40 2\n50 270\n51 360\n73 0\n97 0\n75 0\n76 1\n98 0\n",
         AcDbExtents({10, 0, 0}, {12, 2, 0})},
        // A polyline boundary whose second segment is a half circle (bulge 1) bulging below the x axis.
        {"hatch with bulges",
         "0 HATCH\n" + head + "100 AcDbHatch\n10 0\n20 0\n30 0\n210 0\n220 0\n230 1\n2 SOLID\n70 1\n71 0\n91 1\n"
                              "92 3\n72 1\n73 1\n93 3\n10 0\n20 4\n42 0\n10 0\n20 0\n42 1\n10 4\n20 0\n42 0\n97 0\n75 0\n",
         AcDbExtents({0, -2, 0}, {4, 4, 0})},
        {"ray", "0 RAY\n" + head + "100 AcDbRay\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n", std::nullopt},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto db = readDxfText(drawing("AC1024", c.record), "kept.dxf");
        const AcDbEntity* e = onlyEntity(*db);
        ASSERT_TRUE(e);
        ASSERT_FALSE(dynamic_cast<const OzkRawEntity*>(e)) << "the kind is modelled";
        AcDbExtents box;
        const Acad::ErrorStatus es = e->getGeomExtents(box);
        ASSERT_EQ(es == Acad::eOk, c.expected.has_value()) << Acad::statusName(es);
        if (c.expected) {
            expectNear(box.minPoint(), c.expected->minPoint());
            expectNear(box.maxPoint(), c.expected->maxPoint());
        }
    }
}

// Multiline texts used to show nothing in the view. The reader lays out their lines: formatting
// dropped, an escape split between two chunks decoded whole, paragraphs wrapped between words at the
// reference width, and aligned as the attachment point says.
TEST(KeptKinds, AMultilineTextShowsItsLinesWithoutFormatting)
{
    struct Line {
        std::string text;
        AcGePoint3d position;
    };
    struct Case {
        const char* name;
        std::string groups;
        AcDb::TextHorzMode horizontal;
        std::vector<Line> lines;
    };
    const std::string head = "5 A0\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbMText\n";
    // Two lines of height 2, 5/3 of it apart (10/3): the block is 2 + 10/3 high, centred on y = 20.
    const double top = 20 + (2 + 10.0 / 3) / 2;
    const Case cases[] = {
        {"middle centre", "10 10\n20 20\n30 0\n40 2\n41 100\n71 5\n3 {\\fArial|b1;Щит }\\U\n"
                          "1 +0416\\Pсеть %%c20 \\S1^2;\\~\\Lфаза\\l\n",
         AcDb::kTextCenter, {{"Щит Ж", {10, top - 2, 0}}, {"сеть Ø20 1/2 фаза", {10, top - 2 - 10.0 / 3, 0}}}},
        // Attached at its top left, 5 units wide: "один два" runs 7.41 heights, so each word is a line.
        {"wrapped", "10 0\n20 0\n30 0\n40 1\n41 5\n71 1\n1 один два три\n", AcDb::kTextLeft,
         {{"один", {0, -1, 0}}, {"два", {0, -1 - 5.0 / 3, 0}}, {"три", {0, -1 - 10.0 / 3, 0}}}},
        // Along its direction (11), world Y: the lines stack towards -X, and end at the insertion point.
        {"turned, bottom right", "10 0\n20 0\n30 0\n11 0\n21 1\n31 0\n40 1\n71 9\n1 a\\Pb\n", AcDb::kTextRight,
         {{"a", {-(1 + 5.0 / 3) + 1, 0, 0}}, {"b", {-(1 + 5.0 / 3) + 1 + 5.0 / 3, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto db = readDxfText(drawing("AC1024", "0 MTEXT\n" + head + c.groups), "mtext.dxf");
        const auto* e = AcDbMText::cast(onlyEntity(*db));
        ASSERT_TRUE(e);
        const std::vector<OzkShownTextLine> shown = e->shownLines();
        ASSERT_EQ(shown.size(), c.lines.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].text, c.lines[i].text);
            expectNear(shown[i].position, c.lines[i].position);
            EXPECT_EQ(shown[i].horizontal, c.horizontal);
        }
        EXPECT_FALSE(e->isModified()) << "showing it changes nothing that is saved";
    }
}

TEST(KeptKinds, ADimensionIsBoxedByItsBlock)
{
    const std::string blockRecords =
        "0 TABLE\n2 BLOCK_RECORD\n5 1\n330 0\n100 AcDbSymbolTable\n70 3\n"
        "0 BLOCK_RECORD\n5 1F\n330 1\n100 AcDbSymbolTableRecord\n100 AcDbBlockTableRecord\n2 *Model_Space\n"
        "0 BLOCK_RECORD\n5 1B\n330 1\n100 AcDbSymbolTableRecord\n100 AcDbBlockTableRecord\n2 *Paper_Space\n"
        "0 BLOCK_RECORD\n5 30\n330 1\n100 AcDbSymbolTableRecord\n100 AcDbBlockTableRecord\n2 *D1\n0 ENDTAB\n";
    const std::string block = "0 BLOCK\n5 31\n330 30\n100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 *D1\n70 1\n10 0\n20 0\n"
                              "30 0\n3 *D1\n1 \n0 LINE\n5 32\n330 30\n100 AcDbEntity\n8 0\n100 AcDbLine\n10 1\n20 2\n"
                              "30 0\n11 8\n21 5\n31 0\n0 ENDBLK\n5 33\n330 30\n100 AcDbEntity\n8 0\n100 AcDbBlockEnd\n";
    const std::string dimension = "0 DIMENSION\n5 A0\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbDimension\n2 *D1\n10 8\n20 5\n"
                                  "30 0\n11 4\n21 6\n31 0\n70 32\n100 AcDbAlignedDimension\n13 1\n23 2\n33 0\n14 8\n"
                                  "24 2\n34 0\n100 AcDbRotatedDimension\n";
    const auto db = readDxfText(drawing("AC1024", dimension, blockRecords, block), "dimension.dxf");
    const AcDbEntity* e = onlyEntity(*db);
    ASSERT_TRUE(e);
    AcDbExtents box;
    ASSERT_EQ(e->getGeomExtents(box), Acad::eOk);
    expectNear(box.minPoint(), {1, 2, 0});
    expectNear(box.maxPoint(), {8, 5, 0});
    EXPECT_FALSE(e->isModified()) << "boxing it changes nothing that is saved";
}

// Used to go wrong: a refused ELLIPSE (ratio 7) looked like a valid AcDbEllipse without geometry.
TEST(KeptKinds, ARefusedRecordOfAModelledKindSaysWhy)
{
    const std::string ellipse = "0 ELLIPSE\n5 A0\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbEllipse\n10 0\n20 0\n30 0\n"
                                "11 5\n21 0\n31 0\n40 7\n41 0\n42 6.283185307179586\n";
    const auto db = readDxfText(drawing("AC1024", ellipse), "ellipse.dxf");
    const auto* e = dynamic_cast<const OzkRawEntity*>(onlyEntity(*db));
    ASSERT_TRUE(e);
    EXPECT_FALSE(AcDbEllipse::cast(e)) << "no model of an ellipse is claimed";
    EXPECT_FALSE(e->refusal().empty());
    const auto lights = readDxfText(drawing("AC1024", "0 LIGHT\n5 A0\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbLight\n"), "light.dxf");
    const auto* unmodelled = dynamic_cast<const OzkRawEntity*>(onlyEntity(*lights));
    ASSERT_TRUE(unmodelled);
    EXPECT_TRUE(unmodelled->refusal().empty()) << "a kind the database does not model is not refused";
}

}  // namespace
}  // namespace ozk::dxf::test
