// The real drawings: each opens, goes back out byte for byte in its own version, and keeps its model
// space entity by entity when saved as another version.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "dxf/detail/entity_type.h"
#include "dxf_test_support.h"

namespace ozk::dxf::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> fixtures()
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(OZK_FIXTURES_DIR))
        if (entry.path().extension() == ".dxf")
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string fileText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Model space counts per DXF type, by a scan of the ENTITIES section of the text alone: the
// records without 67 1, leaving out the vertices, attributes and sequence ends that belong to others.
std::map<std::string, int> scannedModelSpace(const std::string& text)
{
    std::map<std::string, int> counts;
    bool inEntities = false;
    const auto recs = records(text);
    for (std::size_t i = 0; i < recs.size(); ++i) {
        const WrittenRecord& r = recs[i];
        if (r.type == "SECTION")
            inEntities = r.value(2) == "ENTITIES";
        else if (r.type == "ENDSEC")
            inEntities = false;
        else if (inEntities && r.type != "VERTEX" && r.type != "SEQEND" && r.type != "ATTRIB" &&
                 r.value(67).find('1') == std::string::npos)
            ++counts[r.type];
    }
    return counts;
}

std::map<std::string, int> modelSpaceCounts(const AcDbDatabase& db)
{
    std::map<std::string, int> counts;
    for (const AcDbEntity* e : modelSpaceEntities(db)) {
        if (e->isErased())
            continue;
        if (const auto* raw = dynamic_cast<const OzkRawEntity*>(e))
            ++counts[raw->dxfType()];
        else if (const detail::EntityType* type = detail::entityTypeOf(*e))
            ++counts[std::string(type->dxfType())];
        else
            ADD_FAILURE() << "entity of class " << e->isA()->name() << " has no DXF type";
    }
    return counts;
}

TEST(Fixtures, EachOpensAndGoesBackOutByteForByte)
{
    const auto files = fixtures();
    ASSERT_GE(files.size(), 10u);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        ReadReport report;
        const auto db = readDxfFile(path.string(), &report);
        EXPECT_FALSE(db->modelSpaceId().isNull());
        EXPECT_FALSE(db->paperSpaceId().isNull());
        EXPECT_FALSE(db->layerZero().isNull());
        EXPECT_TRUE(report.fixes.empty()) << ::testing::PrintToString(report.fixes);
        const std::string original = fileText(path);
        EXPECT_EQ(modelSpaceCounts(*db), scannedModelSpace(original));
        const std::string written = writeDxfText(*db);
        EXPECT_EQ(written.size(), original.size());
        EXPECT_TRUE(written == original);
    }
}

TEST(Fixtures, AnotherVersionKeepsTheModelSpace)
{
    for (const fs::path& path : fixtures()) {
        SCOPED_TRACE(path.filename().string());
        const auto db = readDxfFile(path.string());
        const auto expected = modelSpaceCounts(*db);
        // R2010 is another version for every fixture; drawings that keep binary models need R2013 or
        // later, and R2018 is another version for those.
        const bool binary = db->originalFileVersion() >= AcDb::DwgVersion::kR2013;
        const AcDb::DwgVersion target = binary && db->originalFileVersion() != AcDb::DwgVersion::kR2018
                                            ? AcDb::DwgVersion::kR2018
                                            : (binary ? AcDb::DwgVersion::kR2013 : AcDb::DwgVersion::kR2010);
        ReadReport report;
        const auto back = readDxfText(writeDxfText(*db, target), "converted.dxf", &report);
        EXPECT_EQ(modelSpaceCounts(*back), expected);
        EXPECT_TRUE(report.fixes.empty()) << ::testing::PrintToString(report.fixes);
        EXPECT_EQ(back->originalFileVersion(), target);
    }
}

// Every annotation of the real drawings, in model space and in blocks, is read as its kind: none is
// refused and kept as read.
TEST(Fixtures, EveryAnnotationIsReadAsItsKind)
{
    const std::set<std::string> kinds{"MTEXT", "HATCH", "DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION",
                                      "LEADER", "MULTILEADER", "POINT", "TRACE", "ACAD_TABLE", "MLINE", "MESH",
                                      "RAY", "XLINE"};
    int total = 0;
    for (const fs::path& path : fixtures()) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = fileText(path);
        std::map<std::string, int> scanned, read;
        for (const WrittenRecord& r : records(text))
            if (kinds.contains(r.type))
                ++scanned[r.type];
        const auto db = readDxfFile(path.string());
        AcDbBlockTable* blocks = nullptr;
        ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
        for (const AcDbObjectId& blockId : blocks->recordIds()) {
            const auto* block = AcDbBlockTableRecord::cast(blockId.stub()->object);
            for (const AcDbObjectId& id : block ? block->entityIds() : std::vector<AcDbObjectId>()) {
                const auto* e = AcDbEntity::cast(id.stub()->object);
                if (const auto* raw = dynamic_cast<const OzkRawEntity*>(e)) {
                    EXPECT_FALSE(kinds.contains(raw->dxfType())) << raw->dxfType() << " " << raw->handle().toHex()
                                                                 << " kept as read: " << raw->refusal();
                } else if (const detail::EntityType* type = e ? detail::entityTypeOf(*e) : nullptr) {
                    if (kinds.contains(std::string(type->dxfType())))
                        ++read[std::string(type->dxfType())];
                }
            }
        }
        blocks->close();
        EXPECT_EQ(read, scanned);
        for (const auto& [kind, n] : read)
            total += n;
    }
    EXPECT_GT(total, 500);
}

// Known numbers, checked with ezdxf, for the drawings whose contents their table describes.
TEST(Fixtures, KnownContents)
{
    const auto db = readDxfFile(std::string(OZK_FIXTURES_DIR) + "/acad_r2018_3dface_edges.dxf");
    std::set<int> flags;
    int faces = 0;
    for (const AcDbEntity* e : modelSpaceEntities(*db))
        if (const auto* face = AcDbFace::cast(e)) {
            ++faces;
            flags.insert(face->invisibleEdgeFlags());
        }
    EXPECT_EQ(faces, 44);
    EXPECT_EQ(flags, (std::set<int>{0, 1, 2, 4, 5, 8, 10, 15}));

    const auto qcad = readDxfFile(std::string(OZK_FIXTURES_DIR) + "/qcad_r2013_nested_block_attribs.dxf");
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(qcad->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* block1 = nullptr;
    ASSERT_EQ(blocks->getAt("block 1", block1, AcDb::kForRead), Acad::eOk);
    blocks->close();
    std::vector<std::string> values;
    for (const AcDbObjectId& id : block1->entityIds())
        if (const auto* ref = AcDbBlockReference::cast(id.stub()->object)) {
            EXPECT_FALSE(ref->blockTableRecord().isNull());
            for (std::size_t i = 0; i < ref->subObjects().size(); ++i)
                if (const auto* att = AcDbAttribute::cast(ref->subObjects().at(i)))
                    values.push_back(att->tag() + "=" + att->textString());
        }
    block1->close();
    EXPECT_EQ(values, (std::vector<std::string>{"a=a", "a=b"}));

    const auto solids = readDxfFile(std::string(OZK_FIXTURES_DIR) + "/oda_r2010_3dsolids_sat.dxf");
    int withSat = 0;
    for (const AcDbEntity* e : modelSpaceEntities(*solids))
        if (const auto* s = AcDb3dSolid::cast(e); s && !s->satLines().empty()) {
            ++withSat;
            EXPECT_EQ(s->satLines().front().substr(0, 9), "700 0 1 0");
        }
    EXPECT_EQ(withSat, 4);

    const auto sab = readDxfFile(std::string(OZK_FIXTURES_DIR) + "/acadmac_r2013_primitives_sab.dxf");
    int withSab = 0;
    for (const AcDbEntity* e : modelSpaceEntities(*sab))
        if (const auto* s = AcDb3dSolid::cast(e); s && s->sabData().starts_with("ACIS BinaryFile"))
            ++withSab;
    EXPECT_EQ(withSab, 7);
}

}  // namespace
}  // namespace ozk::dxf::test
