// Block references as symbols: the placed reference, the definition copied once, blocks with 3D content
// still taken apart, grids of symbols, and what the copy cannot take.
#include <cmath>
#include <numbers>
#include <string>

#include "conversion/entity_dispatcher.h"
#include "db/object_pointer.h"
#include "module_test_support.h"
#include "projection/module_options.h"
#include "projection/project_point.h"

using namespace ozkpro;

namespace {

constexpr double kPi = std::numbers::pi;

// Every caller hands the raw pointer on to appendAttribute. The position is in world coordinates,
// not relative to the block: the tests project the same point to get the place they expect. The
// height of 2.5 is the number the height checks further down start from.
AcDbAttribute* attribute(const char* tag, const char* text, const AcGePoint3d& at, const char* layer = "0")
{
    auto* a = new AcDbAttribute;
    a->setTag(tag);
    a->setTextString(text);
    a->setPosition(at);
    a->setHeight(2.5);
    a->setLayer(layer);
    return a;
}

// The target's block of that name, with copies of its entities; empty when there is none.
struct BlockCopy {
    // Stays null when the name is not in the table; the tests ask isNull of it to show that a
    // block was not copied.
    AcDbObjectId id;
    AcGePoint3d origin;
    std::vector<std::unique_ptr<AcDbEntity>> entities;
};

// Clones the entities in the order of the record, so a test can index them by their place in the
// definition and look at them after the record is closed. The clones belong to the returned value.
BlockCopy blockNamed(const AcDbDatabase& db, const std::string& name)
{
    BlockCopy copy;
    AcDbObjectPointer<AcDbBlockTable> table(db.blockTableId(), AcDb::kForRead);
    if (table->getAt(name, copy.id) != Acad::eOk)
        return copy;
    table.close();
    AcDbObjectPointer<AcDbBlockTableRecord> record(copy.id, AcDb::kForRead);
    copy.origin = record->origin();
    for (const AcDbObjectId& id : record->entityIds()) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        copy.entities.emplace_back(AcDbEntity::cast(entity->clone()));
    }
    return copy;
}

// Counts every record of the table, model space and paper space among them, so a drawing holding
// only the valve and its stem gives 2 + 2 = 4.
std::size_t blockCount(const AcDbDatabase& db)
{
    AcDbObjectPointer<AcDbBlockTable> table(db.blockTableId(), AcDb::kForRead);
    return table->recordIds().size();
}

// The attributes of a reference in the target, copied out.
std::vector<std::unique_ptr<AcDbAttribute>> attributesOf(AcDbObjectId referenceId)
{
    std::vector<std::unique_ptr<AcDbAttribute>> found;
    AcDbObjectPointer<AcDbBlockReference> reference(referenceId, AcDb::kForRead);
    std::unique_ptr<AcDbObjectIterator> it(reference->attributeIterator());
    for (; !it->done(); it->step()) {
        AcDbAttribute* a = nullptr;
        // An attribute that does not open is left out here, and then shows up as a wrong count in
        // the caller's size check.
        if (reference->openAttribute(a, it->objectId(), AcDb::kForRead) != Acad::eOk)
            continue;
        // Cloned before the close: the opened pointer must not be used after it.
        found.emplace_back(AcDbAttribute::cast(a->clone()));
        a->close();
    }
    return found;
}

// The angle of a world direction once projected, brought from atan2's range of -pi to pi into the
// range from 0 to 2 pi, so it can be compared directly with a stored rotation. World Y in the
// isometric view points to -30 degrees and is returned as 330.
double angleOfPicture(const AcGeVector3d& v, AxonometryType type)
{
    const AcGeVector3d p = projectDirection(v, type);
    const double angle = std::atan2(p.y, p.x);
    return angle < 0.0 ? angle + 2.0 * kPi : angle;
}

// Each test builds blocks in the source drawing, converts a reference to them, and reads the
// result back from the drawing converted into. The ids of the results gather in ids over the whole
// test, so size checks after a second conversion count the earlier ones too unless the test clears
// it. A conversion returns 1 when it is complete, and 0 when it is only partial or shows nothing.
class SymbolConversionTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // blocks handled in another way.
        ASSERT_TRUE(setOptionValue(OptionId::kBlocks, "symbol"));
    }

    // Puts the entity into the source's model space first and converts it as opened from there, so
    // what is converted is resident in a drawing, with its blocks and layers beside it. Results go
    // to target; a run in place has to call convertEntity itself.
    int convertResident(AcDbEntity* entity, AxonometryType type = AxonometryType::kIsometric)
    {
        const AcDbObjectId id = addToModelSpace(source, entity);
        AcDbObjectPointer<AcDbEntity> opened(id, AcDb::kForRead);
        return convertEntity(target, ids, *opened, type);
    }

    // A valve: a body and a stem (a nested block), a value to type in, on layers of its own.
    AcDbObjectId valveBlock()
    {
        addLayer(source, "ARM", 3);
        addLayer(source, "TXT", 7, false, false, true);
        auto* stemLine = new AcDbLine({0, 0, 0}, {0, 3, 0});
        stemLine->setLayer("ARM");
        // The stem must exist before the valve, whose nested reference needs its id.
        const AcDbObjectId stem = addBlock(source, "STEM", {stemLine});
        auto* body = new AcDbCircle({1, 0, 0}, AcGeVector3d::kZAxis, 1.0);
        body->setColorIndex(0);
        auto* definition = new AcDbAttributeDefinition;
        definition->setTag("DN");
        definition->setPosition({1, -2, 0});
        definition->setLayer("TXT");
        // The order matters: the first test finds the line, the circle, the nested reference and
        // the attribute definition at 0 to 3. Everything lies in the block's XY plane, which is
        // what lets the valve become a symbol.
        const AcDbObjectId valve = addBlock(source, "VALVE",
                                            {new AcDbLine({0, -1, 0}, {2, 1, 0}), body,
                                             new AcDbBlockReference({1, 1, 0}, stem), definition});
        AcDbObjectPointer<AcDbBlockTableRecord> record(valve, AcDb::kForWrite);
        // An origin away from zero makes it visible whether the copied definition keeps its base
        // point.
        record->setOrigin({1, 0, 0});
        return valve;
    }
};

}  // namespace

TEST_F(SymbolConversionTest, SymbolStandsAtTheProjectedInsertionPointTurnedAlongThePictureOfItsXAxis)
{
    const AcDbObjectId valve = valveBlock();
    struct Case {
        AxonometryType type;
        double rotation;
        AcGeVector3d normal;
        int mirror;
    };
    // Rotations are in radians about each normal. The third case stands the reference on a
    // vertical plane, and the last one runs with the mirror sign reversed.
    const Case cases[] = {{AxonometryType::kIsometric, kPi / 6, AcGeVector3d::kZAxis, 1},
                          {AxonometryType::kFrontalIsometric, 0.0, AcGeVector3d::kZAxis, 1},
                          {AxonometryType::kDimetric, 1.0, AcGeVector3d(0, -1, 0), 1},
                          {AxonometryType::kFrontalDimetric, 2.0, AcGeVector3d::kZAxis, -1}};
    int round = 0;
    for (const Case& c : cases) {
        projectionSettings.mirrorSign = c.mirror;
        auto* reference = new AcDbBlockReference({10, 20, 30}, valve);
        reference->setRotation(c.rotation);
        reference->setNormal(c.normal);
        // The negative Y scale has to arrive as it is, neither dropped nor turned into a rotation.
        reference->setScaleFactors({2, -2, 1});
        reference->setLayer("V");
        reference->setColorIndex(5);
        reference->appendAttribute(attribute("DN", "25", {11, 21, 30}, "TXT"));
        EXPECT_EQ(convertResident(reference, c.type), 1);
        // ids is not cleared between rounds, so its size equals the round only if each reference
        // gave exactly one output.
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(++round));

        AcDbObjectPointer<AcDbBlockReference> symbol(ids.back(), AcDb::kForRead);
        ASSERT_EQ(symbol.openStatus(), Acad::eOk) << "the picture is a reference";
        EXPECT_TRUE(near(symbol->position(), projectByType({10, 20, 30}, c.type)));
        // The rotation counts from the X axis of the reference's own plane, so it is taken to
        // world axes before projecting. For normal (0, -1, 0) and rotation 1.0 the plane's axes
        // are world X and Z, and the direction is (cos 1, 0, sin 1), about (0.54, 0, 0.84).
        const AcGeVector3d xAxis = AcGeMatrix3d::planeToWorld(c.normal).apply(
            AcGeVector3d(std::cos(c.rotation), std::sin(c.rotation), 0.0));
        EXPECT_NEAR(symbol->rotation(), angleOfPicture(xAxis, c.type), 1e-12);
        EXPECT_EQ(symbol->scaleFactors(), AcGeVector3d(2, -2, 1));
        EXPECT_EQ(symbol->normal(), AcGeVector3d::kZAxis);
        EXPECT_EQ(symbol->layer(), "V");
        EXPECT_EQ(symbol->colorIndex(), 5);
        // Taken out before the close, after which the symbol can no longer be read.
        const AcDbObjectId shown = symbol->blockTableRecord();
        symbol.close();
        EXPECT_EQ(shown, blockNamed(target, "VALVE").id);

        const auto values = attributesOf(ids.back());
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0]->tag(), "DN");
        EXPECT_EQ(values[0]->textString(), "25");
        EXPECT_TRUE(near(values[0]->position(), projectByType({11, 21, 30}, c.type)));
        EXPECT_EQ(values[0]->height(), 2.5) << "upright, as texts are by default";
        EXPECT_EQ(values[0]->layer(), "TXT");
    }

    // The definition came over once, unchanged, with the block it nests.
    const BlockCopy copy = blockNamed(target, "VALVE");
    EXPECT_EQ(copy.origin, AcGePoint3d(1, 0, 0));
    ASSERT_EQ(copy.entities.size(), 4u);
    const auto* line = AcDbLine::cast(copy.entities[0].get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->startPoint(), AcGePoint3d(0, -1, 0));
    EXPECT_EQ(line->endPoint(), AcGePoint3d(2, 1, 0));
    EXPECT_EQ(copy.entities[1]->colorIndex(), 0) << "ByBlock stays ByBlock in the symbol";
    const auto* nested = AcDbBlockReference::cast(copy.entities[2].get());
    ASSERT_TRUE(nested);
    const BlockCopy stem = blockNamed(target, "STEM");
    EXPECT_EQ(nested->blockTableRecord(), stem.id);
    ASSERT_EQ(stem.entities.size(), 1u);
    EXPECT_EQ(stem.entities[0]->layer(), "ARM");
    EXPECT_TRUE(AcDbAttributeDefinition::cast(copy.entities[3].get()));
    // Four references were converted by now, so a definition copied per reference would raise this
    // count.
    EXPECT_EQ(blockCount(target), 2u + 2u) << "model and paper space, the valve and its stem";

    // Their layers were made as every output's layer is: with the source's colour, and unlocked.
    const auto arm = layerCopy(target, "ARM");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->color().colorIndex(), 3);
    const auto txt = layerCopy(target, "TXT");
    ASSERT_TRUE(txt);
    EXPECT_FALSE(txt->isLocked());
    // Nothing was written besides the entities reported in ids.
    EXPECT_EQ(output().size(), ids.size());
}

TEST_F(SymbolConversionTest, BlockWithContentOffItsPlaneIsStillTakenApartAndItsPlanarBlocksStaySymbols)
{
    const AcDbObjectId valve = valveBlock();
    // A riser: a vertical pipe with a valve on it.
    const AcDbObjectId riser =
        addBlock(source, "RISER", {new AcDbLine({0, 0, 0}, {0, 0, 5}), new AcDbBlockReference({0, 0, 2}, valve)});
    // A tilted circle, and a text standing up, leave the block's plane as well.
    auto* tilted = new AcDbCircle({0, 0, 0}, AcGeVector3d(0, 1, 1).normal(), 1.0);
    auto* standing = new AcDbText({0, 0, 0}, "A", AcDbObjectId::kNull, 1.0);
    standing->setNormal({0, -1, 0});
    const AcDbObjectId other = addBlock(source, "OTHER", {tilted, standing});

    // A block drawn in another file (an external reference) is no symbol of this one either.
    const AcDbObjectId external = addBlock(source, "SITE", {});
    {
        // The inner scope closes the record, open for writing, before the conversion has to read
        // it.
        AcDbObjectPointer<AcDbBlockTableRecord> record(external, AcDb::kForWrite);
        record->setBlockFlags(4);
    }

    EXPECT_EQ(convertResident(new AcDbBlockReference({0, 0, 0}, riser)), 1);
    EXPECT_EQ(convertResident(new AcDbBlockReference({9, 0, 0}, other)), 1);
    convertResident(new AcDbBlockReference({0, 9, 0}, external));
    const auto copies = output();
    // Just the pipe: the valve's own line would be a second one if the valve had been taken apart
    // too.
    ASSERT_EQ(ofClass<AcDbLine>(copies).size(), 1u);
    EXPECT_TRUE(near(ofClass<AcDbLine>(copies)[0]->endPoint(), projectByType({0, 0, 5}, AxonometryType::kIsometric)));
    // The tilted circle, whose picture is drawn as a spline.
    ASSERT_EQ(ofClass<AcDbSpline>(copies).size(), 1u);
    ASSERT_EQ(ofClass<AcDbText>(copies).size(), 1u);
    const auto symbols = ofClass<AcDbBlockReference>(copies);
    ASSERT_EQ(symbols.size(), 1u) << "only the valve on the riser";
    EXPECT_TRUE(near(symbols[0]->position(), projectByType({0, 0, 2}, AxonometryType::kIsometric)));
    EXPECT_TRUE(blockNamed(target, "RISER").id.isNull());
    EXPECT_TRUE(blockNamed(target, "OTHER").id.isNull());
    EXPECT_TRUE(blockNamed(target, "SITE").id.isNull());
}

TEST_F(SymbolConversionTest, MultipleInsertGivesOneSymbolPerCellWithTheAttributesOnTheFirst)
{
    const AcDbObjectId valve = valveBlock();
    auto* grid = new AcDbMInsertBlock;
    grid->setBlockTableRecord(valve);
    grid->setPosition({0, 0, 10});
    grid->setRotation(kPi / 2);
    grid->setColumns(3);
    grid->setRows(2);
    grid->setColumnSpacing(4);
    grid->setRowSpacing(6);
    grid->appendAttribute(attribute("DN", "15", {0, -2, 10}));
    EXPECT_EQ(convertResident(grid, AxonometryType::kFrontalIsometric), 1);

    ASSERT_EQ(ids.size(), 6u);
    // Symbols come row by row, the columns running fastest: row 1, column 2 is i = 5, at (-6, 8,
    // 10).
    std::size_t i = 0;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c, ++i) {
            // Turned a quarter, the columns run along Y and the rows against X.
            const AcGePoint3d cell(-6.0 * r, 4.0 * c, 10.0);
            AcDbObjectPointer<AcDbBlockReference> symbol(ids[i], AcDb::kForRead);
            ASSERT_EQ(symbol.openStatus(), Acad::eOk);
            // Each cell is a plain reference, not a grid again.
            EXPECT_FALSE(AcDbMInsertBlock::cast(symbol.object()));
            EXPECT_TRUE(near(symbol->position(), projectByType(cell, AxonometryType::kFrontalIsometric))) << r << c;
            symbol.close();
            EXPECT_EQ(attributesOf(ids[i]).size(), i == 0 ? 1u : 0u);
        }
    EXPECT_EQ(blockCount(target), 4u);

    // A grid of no rows shows nothing, and says so.
    grid = new AcDbMInsertBlock;
    grid->setBlockTableRecord(valve);
    grid->setColumns(3);
    grid->setRows(0);
    EXPECT_EQ(convertResident(grid), 0);
    EXPECT_EQ(ids.size(), 6u);
}

TEST_F(SymbolConversionTest, InPlaceRunShowsTheBlockItselfAndTheCopyLeavesOutWhatItCannotTake)
{
    const AcDbObjectId valve = valveBlock();
    projectionSettings.inPlaceRun = true;
    const AcDbObjectId id = addToModelSpace(source, new AcDbBlockReference({1, 2, 3}, valve));
    {
        // Source is passed as the drawing to write to, so the definition is already there and must
        // be neither copied nor renamed.
        AcDbObjectPointer<AcDbEntity> opened(id, AcDb::kForRead);
        EXPECT_EQ(convertEntity(source, ids, *opened, AxonometryType::kIsometric), 1);
    }
    ASSERT_EQ(ids.size(), 1u);
    {
        AcDbObjectPointer<AcDbBlockReference> symbol(ids[0], AcDb::kForRead);
        EXPECT_EQ(symbol->blockTableRecord(), valve);
    }
    EXPECT_EQ(blockCount(source), 4u);
    // These ids belong to source; they are cleared so that the counts below cover target alone.
    ids.clear();
    projectionSettings.inPlaceRun = false;

    // A fill kept only as the file wrote it cannot go into another drawing: the symbol comes without
    // it, and the fill is counted by its class for every reference, as an exploded one is.
    const AcDbObjectId filled = addBlock(source, "FILLED", {new AcDbLine({0, 0, 0}, {1, 0, 0}), unmodelled("AcDbHatch", "HATCH")});
    // Still 1: an entity left out of the definition does not make the reference a partial
    // conversion.
    EXPECT_EQ(convertResident(new AcDbBlockReference({0, 0, 0}, filled)), 1);
    EXPECT_EQ(convertResident(new AcDbBlockReference({5, 0, 0}, filled)), 1);
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(blockNamed(target, "FILLED").entities.size(), 1u);
    ASSERT_EQ(unprocessedCounts.size(), 1u);
    EXPECT_EQ(unprocessedCounts[0].className, "AcDbHatch");
    // Two references give 2 although the definition is copied once, so the count cannot come from
    // the copying alone.
    EXPECT_EQ(unprocessedCounts[0].count, 2);
}

TEST_F(SymbolConversionTest, AttributeWhosePlaneIsSeenEdgeOnLeavesTheSymbolConvertedInPart)
{
    ASSERT_TRUE(setOptionValue(OptionId::kTexts, "plane"));
    const AcDbObjectId valve = valveBlock();
    auto* reference = new AcDbBlockReference({0, 0, 0}, valve);
    AcDbAttribute* edgeOn = attribute("DN", "50", {0, 0, 0});
    // Its plane holds the isometric direction of view (1, 1, 1).
    edgeOn->setNormal(AcGeVector3d(1, -1, 0).crossProduct(AcGeVector3d(1, 1, 1)).normal());
    reference->appendAttribute(edgeOn);
    reference->appendAttribute(attribute("NO", "3", {1, 0, 0}));
    // 0 does not mean no output here: the symbol is placed with both attributes, one of them
    // upright instead of in its plane.
    EXPECT_EQ(convertResident(reference), 0);
    ASSERT_EQ(ids.size(), 1u);
    const auto values = attributesOf(ids[0]);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]->height(), 2.5) << "upright";
    // The pictures of X and Y are 120 degrees apart, so the height shrinks by sin 120 = cos 30,
    // from 2.5 to about 2.165. One attribute falling back to upright leaves its neighbour in its
    // plane.
    EXPECT_NEAR(values[1]->height(), 2.5 * std::cos(kPi / 6), 1e-12) << "in the picture of the XY plane";
}
