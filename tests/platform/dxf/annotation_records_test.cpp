// Records of annotations and the kinds like them: their groups of ordered meaning read and written,
// long texts cut into pieces, multiline styles found in the OBJECTS section, damaged records kept as
// read with the reason, and moved entities saved with what their model does not know.
#include <gtest/gtest.h>

#include "dxf/detail/field_table.h"
#include "dxf_test_support.h"

namespace ozk::dxf::test {
namespace {

const std::string kHead = "330 1F\n100 AcDbEntity\n8 0\n";

const AcDbEntity* onlyEntity(const AcDbDatabase& db)
{
    const std::vector<AcDbEntity*> all = modelSpaceEntities(db);
    return all.size() == 1 ? all[0] : nullptr;
}

template <class T> T* openForWrite(const AcDbDatabase& db, const char* handle)
{
    T* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, objectWithHandle(db, handle)->objectId(), AcDb::kForWrite), Acad::eOk);
    return e;
}

TEST(TextPieces, CutBetweenCharactersAndOutsideEscapes)
{
    const std::string cyrillic = "Щ";  // two bytes
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> sizes;  // bytes of each piece
    };
    const Case cases[] = {
        {"short", "abc", {3}},
        {"exactly one piece", std::string(250, 'a'), {250}},
        {"ascii", std::string(600, 'a'), {250, 250, 100}},
        {"two-byte characters", [&] { std::string s; for (int i = 0; i < 300; ++i) s += cyrillic; return s; }(), {500, 100}},
        // An escape that would straddle the cut goes whole into the next piece.
        {"unicode escape", std::string(247, 'a') + "\\U+0416b", {247, 8}},
        {"paragraph", std::string(249, 'a') + "\\Pb", {249, 3}},
        {"special character", std::string(248, 'a') + "%%cb", {248, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string_view> pieces = detail::textPieces(c.text);
        std::vector<std::size_t> sizes;
        std::string joined;
        for (std::string_view p : pieces) {
            sizes.push_back(p.size());
            joined += p;
        }
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(joined, c.text);
    }
}

// A long Cyrillic note written from its model into an R2000 file in the Windows Cyrillic code page
// reads back the same.
TEST(MTextRecords, LongContentsRoundTripInAnotherCodePage)
{
    std::string contents;
    for (int i = 0; i < 120; ++i)
        contents += "Щит №" + std::to_string(i) + "\\P";
    const auto db = readDxfText(drawing("AC1032", "0 MTEXT\n5 200\n" + kHead + "100 AcDbMText\n10 0\n20 0\n30 0\n40 2.5\n1 x\n"),
                                "m.dxf");
    AcDbMText* t = openForWrite<AcDbMText>(*db, "200");
    t->setContents(contents);
    t->close();
    db->setCodePage("ANSI_1251");
    const std::string text = writeDxfText(*db, AcDb::DwgVersion::kR2000);
    const std::vector<WrittenRecord> written = records(text);
    const WrittenRecord* r = recordWithHandle(written, "200");
    ASSERT_TRUE(r);
    EXPECT_GT(r->values(3).size(), 2u) << "in pieces";
    const auto back = readDxfText(text, "back.dxf");
    const auto* read = AcDbMText::cast(onlyEntity(*back));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->contents(), contents);
}

// A hatch whose boundary groups do not say what they claim is kept as read, with the reason, and goes
// back out as it came.
TEST(HatchRecords, ADamagedBoundaryIsKeptAsReadWithTheReason)
{
    const std::string hatch = "0 HATCH\n5 200\n" + kHead +
                              "100 AcDbHatch\n10 0\n20 0\n30 0\n210 0\n220 0\n230 1\n2 SOLID\n70 1\n71 0\n91 2\n92 1\n93 "
                              "1\n72 1\n10 0\n20 0\n11 1\n21 1\n97 0\n75 0\n76 1\n98 0\n";
    ReadReport report;
    const auto db = readDxfText(drawing("AC1032", hatch), "h.dxf", &report);
    const auto* raw = dynamic_cast<const OzkRawEntity*>(onlyEntity(*db));
    ASSERT_TRUE(raw);
    EXPECT_STREQ(raw->isA()->name(), "AcDbHatch");
    EXPECT_NE(raw->refusal().find("boundary path 2"), std::string::npos) << raw->refusal();
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("HATCH kept unmodelled"), std::string::npos);
    EXPECT_NE(writeDxfText(*db).find(tags(hatch)), std::string::npos);
}

// A multiline's elements lie where its vertices' miters put them, in its style's colours: the style
// is read out of the OBJECTS section, which is kept as read.
TEST(MlineRecords, ElementsTakeTheirStyleFromTheObjectsSection)
{
    const std::string mline = "0 MLINE\n5 200\n" + kHead +
                              "100 AcDbMline\n2 WALL\n340 300\n40 1\n70 0\n71 1\n72 2\n73 2\n10 0\n20 0\n30 0\n210 0\n220 "
                              "0\n230 1\n11 0\n21 0\n31 0\n12 1\n22 0\n32 0\n13 0\n23 1\n33 0\n74 1\n41 0.5\n75 0\n74 1\n41 "
                              "-0.5\n75 0\n11 10\n21 0\n31 0\n12 1\n22 0\n32 0\n13 0\n23 1\n33 0\n74 1\n41 0.5\n75 0\n74 1\n41 "
                              "-0.5\n75 0\n";
    const std::string objects = "0 SECTION\n2 OBJECTS\n0 DICTIONARY\n5 C\n330 0\n100 AcDbDictionary\n0 MLINESTYLE\n5 "
                                "300\n330 C\n100 AcDbMlineStyle\n2 WALL\n70 272\n3 \n62 256\n51 90\n52 90\n71 2\n49 "
                                "0.5\n62 1\n6 BYLAYER\n49 -0.5\n62 5\n6 BYBLOCK\n0 ENDSEC\n";
    const auto db = readDxfText(drawing("AC1032", mline, "", "", objects), "ml.dxf");
    const auto* m = AcDbMline::cast(onlyEntity(*db));
    ASSERT_TRUE(m);
    ASSERT_EQ(m->styleElements().size(), 2u);
    EXPECT_EQ(m->styleElements()[1].colorIndex, 5);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(m->explode(pieces), Acad::eOk);
    std::vector<std::pair<double, int>> lines;  // y and colour of each element line
    int caps = 0;
    for (AcDbEntity* e : pieces) {
        const auto* line = AcDbLine::cast(e);
        ASSERT_TRUE(line);
        if (line->startPoint().y == line->endPoint().y)
            lines.emplace_back(line->startPoint().y, line->colorIndex());
        else
            ++caps;
        delete e;
    }
    EXPECT_EQ(lines, (std::vector<std::pair<double, int>>{{0.5, 1}, {-0.5, 5}}));
    EXPECT_EQ(caps, 2) << "square caps at both ends (flags 16 and 256)";
}

// A leader's arrowhead is as large as its dimension style's arrow size times its overall scale, each
// overridden where the leader's extended data says so.
TEST(LeaderRecords, ArrowheadSizeComesFromTheStyleAndTheOverrides)
{
    const std::string styles = "0 TABLE\n2 DIMSTYLE\n5 A\n330 0\n100 AcDbSymbolTable\n70 1\n0 DIMSTYLE\n105 "
                               "300\n330 A\n100 AcDbSymbolTableRecord\n100 AcDbDimStyleTableRecord\n2 ISO-25\n70 0\n40 "
                               "2\n41 2.5\n0 ENDTAB\n";
    const std::string leader = "100 AcDbLeader\n3 ISO-25\n76 2\n10 0\n20 0\n30 0\n10 10\n20 0\n30 0\n";
    const std::string ents = "0 LEADER\n5 200\n" + kHead + leader + "0 LEADER\n5 201\n" + kHead + leader +
                             "1001 ACAD\n1000 DSTYLE\n1002 {\n1070 41\n1040 3.0\n1002 }\n";
    const auto db = readDxfText(drawing("AC1032", ents, styles), "leaders.dxf");
    const auto* plain = AcDbLeader::cast(objectWithHandle(*db, "200"));
    const auto* overridden = AcDbLeader::cast(objectWithHandle(*db, "201"));
    ASSERT_TRUE(plain && overridden);
    EXPECT_DOUBLE_EQ(plain->arrowheadSize(), 5.0);
    EXPECT_DOUBLE_EQ(overridden->arrowheadSize(), 6.0);
    EXPECT_FALSE(plain->isModified()) << "what the style says is not saved";
}

// Moved entities are written from their models; what their models do not know (a dimension's
// reserved flag, extended data) goes back out with them, and reading them back gives the moved
// geometry.
TEST(AnnotationRecords, MovedEntitiesAreWrittenFromTheirModelsKeepingTheRest)
{
    const std::string ents =
        "0 DIMENSION\n5 200\n" + kHead +
        "100 AcDbDimension\n2 *D1\n10 10\n20 5\n30 0\n11 5\n21 6\n31 0\n70 32\n73 7\n3 Standard\n100 "
        "AcDbAlignedDimension\n13 0\n23 0\n33 0\n14 10\n24 0\n34 0\n100 AcDbRotatedDimension\n1001 ACAD\n1000 DSTYLE\n"
        "0 HATCH\n5 201\n" + kHead +
        "100 AcDbHatch\n10 0\n20 0\n30 0\n210 0\n220 0\n230 1\n2 SOLID\n70 1\n71 0\n91 1\n92 1\n93 2\n72 1\n10 0\n20 0\n11 "
        "4\n21 0\n72 2\n10 2\n20 0\n40 2\n50 0\n51 180\n73 1\n97 0\n75 0\n76 1\n98 0\n"
        "0 POINT\n5 202\n" + kHead + "100 AcDbPoint\n10 1\n20 1\n30 0\n";
    const auto db = readDxfText(drawing("AC1032", ents), "moved.dxf");
    const AcGeMatrix3d shift = AcGeMatrix3d::translation({100, 0, 0});
    for (const char* handle : {"200", "201", "202"}) {
        AcDbEntity* e = openForWrite<AcDbEntity>(*db, handle);
        ASSERT_EQ(e->transformBy(shift), Acad::eOk) << handle;
        e->close();
    }
    const std::string text = writeDxfText(*db);
    const auto recs = records(text);
    const WrittenRecord* dim = recordWithHandle(recs, "200");
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->value(73), "7");
    EXPECT_EQ(dim->value(1000), "DSTYLE");
    EXPECT_EQ(dim->value(10), "110.0");
    const auto back = readDxfText(text, "back.dxf");
    const auto* d = AcDbRotatedDimension::cast(objectWithHandle(*back, "200"));
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->xLine2Point().x, 110.0);
    const auto* h = AcDbHatch::cast(objectWithHandle(*back, "201"));
    ASSERT_TRUE(h);
    AcDbExtents box;
    ASSERT_EQ(h->getGeomExtents(box), Acad::eOk);
    EXPECT_DOUBLE_EQ(box.minPoint().x, 100.0);
    EXPECT_DOUBLE_EQ(box.maxPoint().y, 2.0);  // the half circle's top, exactly
    const auto* p = AcDbPoint::cast(objectWithHandle(*back, "202"));
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->position().x, 101.0);
}

}  // namespace
}  // namespace ozk::dxf::test
