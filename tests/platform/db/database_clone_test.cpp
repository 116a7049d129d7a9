// Copying blocks and entities into another drawing: what comes along, what stands for what, refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/database.h"
#include "db/entities.h"
#include "db/id_mapping.h"
#include "db/linetype_table.h"
#include "db/object_pointer.h"
#include "db/text_style_table.h"
#include "db_test_support.h"

namespace {

using ozk::db::test::addBlock;

// Adds a record to the symbol table of that name and returns its new id. The table closes when t
// leaves scope, but the record stays open after add, so it is closed here by hand; the tests later
// check that no objects are left open. Failures are non-fatal, so a failed add returns a null id
// and the test runs on.
AcDbObjectId addRecord(AcDbDatabase& db, const char* table, AcDbSymbolTableRecord* record)
{
    AcDbObjectPointer<AcDbSymbolTable> t(db.tableId(table), AcDb::kForWrite);
    EXPECT_EQ(t.openStatus(), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(t->add(id, record), Acad::eOk);
    record->close();
    return id;
}


// Looks a record up by name and gives a null id when the table does not open or the name is
// absent. Callers rely on that null, so a miss is not reported here.
AcDbObjectId recordOf(const AcDbDatabase& db, const char* table, const std::string& name)
{
    AcDbObjectPointer<AcDbSymbolTable> t(db.tableId(table), AcDb::kForRead);
    AcDbObjectId id;
    if (t.openStatus() == Acad::eOk)
        t->getAt(name, id);
    return id;
}

// Reads the entities straight from their stubs, without opening them, so it leaves nothing for the
// openObjects checks to find. The id must be that of a block record, since the cast is not tested.
// The order is that of the block, which the tests index by position, and the pointers still belong
// to the database.
std::vector<const AcDbEntity*> entitiesOf(AcDbObjectId block)
{
    std::vector<const AcDbEntity*> found;
    for (const AcDbObjectId& id : AcDbBlockTableRecord::cast(block.stub()->object)->entityIds())
        found.push_back(AcDbEntity::cast(id.stub()->object));
    return found;
}

// Expects the key to be in the map, then returns what it maps to. A null result together with a
// successful compute means that the object was met but has no copy.
AcDbObjectId valueOf(const AcDbIdMapping& map, AcDbObjectId key)
{
    AcDbIdPair pair(key, {}, false);
    EXPECT_TRUE(map.compute(pair));
    return pair.value();
}

TEST(DatabaseClone, BlockComesWithItsNestedBlocksAndTheRecordsItsEntitiesName)
{
    AcDbDatabase from, to;
    auto* layer = new AcDbLayerTableRecord();
    layer->setName("PIPES");
    AcCmColor blue;
    blue.setColorIndex(5);
    layer->setColor(blue);
    layer->setIsLocked(true);
    addRecord(from, "LAYER", layer);
    auto* iso = new AcDbTextStyleTableRecord();
    iso->setName("ISO");
    iso->setFileName("isocp.shx");
    // The style goes in first because the dash, the text and the attribute below all store its id.
    const AcDbObjectId style = addRecord(from, "STYLE", iso);
    auto* dashed = new AcDbLinetypeTableRecord();
    dashed->setName("DASHED");
    AcDbLinetypeDash lettered;
    lettered.length = 0.5;
    lettered.flags = AcDbLinetypeDash::kText;
    lettered.style = style;
    lettered.text = "В";
    AcDbLinetypeDash gap;
    // A negative length is a gap, so the pattern length is 0.5 + 0.25 = 0.75.
    gap.length = -0.25;
    dashed->setDashes({lettered, gap});
    dashed->setPatternLength(0.75);
    addRecord(from, "LTYPE", dashed);

    const AcDbObjectId inner = addBlock(from, "N", {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    auto* line = new AcDbLine({0, 0, 0}, {5, 0, 0});
    line->setLayer("PIPES");
    line->setLinetype("DASHED");
    auto* text = new AcDbText({1, 1, 0}, "Ду 25", style, 2.5);
    auto* nested = new AcDbBlockReference({2, 0, 0}, inner);
    auto* value = new AcDbAttribute();
    value->setTag("NO");
    value->setTextString("3");
    value->setTextStyle(style);
    // The attribute hangs on the reference and not in the block's own list, so the block below has
    // four entities, not five.
    ASSERT_EQ(nested->appendAttribute(value), Acad::eOk);
    auto* hatch = new OzkRawEntity(OzkRawEntity::classFor("HATCH", "AcDbHatch"), "HATCH");
    // The hatch comes last, so leaving it out does not shift the others: the copies keep positions
    // 0 to 2.
    const AcDbObjectId outer = addBlock(from, "VALVE", {line, text, nested, hatch}, {1, 2, 0});
    const AcDbObjectId hatchId = entitiesOf(outer)[3]->objectId();

    AcDbIdMapping map;
    ASSERT_EQ(from.wblockCloneObjects({outer}, to.blockTableId(), map, AcDb::kDrcIgnore), Acad::eOk);
    EXPECT_EQ(map.origDb(), &from);
    EXPECT_EQ(map.destDb(), &to);

    const AcDbObjectId copy = recordOf(to, "BLOCK_RECORD", "VALVE");
    ASSERT_FALSE(copy.isNull());
    // The name lookup and the map must lead to the same record.
    EXPECT_EQ(valueOf(map, outer), copy);
    EXPECT_EQ(AcDbBlockTableRecord::cast(copy.stub()->object)->origin(), AcGePoint3d(1, 2, 0));
    const auto copied = entitiesOf(copy);
    ASSERT_EQ(copied.size(), 3u) << "the hatch, kept unmodelled, cannot be copied";
    // The hatch is still listed in the map, with a null value, so a caller can tell which entity
    // was left behind.
    EXPECT_TRUE(valueOf(map, hatchId).isNull());

    const auto* copiedLine = AcDbLine::cast(copied[0]);
    ASSERT_TRUE(copiedLine);
    EXPECT_EQ(copiedLine->endPoint(), AcGePoint3d(5, 0, 0));
    // The line names its linetype by text, so the name alone would match even if no record had
    // come along; the table lookup next proves that one did.
    EXPECT_EQ(copiedLine->linetype(), "DASHED");
    const auto* dashedThere = AcDbLinetypeTableRecord::cast(recordOf(to, "LTYPE", "DASHED").stub()->object);
    ASSERT_TRUE(dashedThere);
    EXPECT_EQ(dashedThere->numDashes(), 2);
    const auto* copiedLayer = AcDbLayerTableRecord::cast(recordOf(to, "LAYER", "PIPES").stub()->object);
    ASSERT_TRUE(copiedLayer);
    EXPECT_EQ(copiedLayer->color().colorIndex(), 5);
    EXPECT_TRUE(copiedLayer->isLocked()) << "a copy is unchanged";

    const AcDbObjectId isoThere = recordOf(to, "STYLE", "ISO");
    ASSERT_FALSE(isoThere.isNull());
    EXPECT_EQ(AcDbTextStyleTableRecord::cast(isoThere.stub()->object)->fileName(), "isocp.shx");
    // The dash holds an id, which would still point into the source drawing had it been copied as
    // it stood.
    EXPECT_EQ(dashedThere->dashes()[0].style, isoThere) << "the lettered dash names the copied style";
    EXPECT_EQ(AcDbText::cast(copied[1])->textStyle(), isoThere);

    const auto* copiedNested = AcDbBlockReference::cast(copied[2]);
    ASSERT_TRUE(copiedNested);
    const AcDbObjectId innerThere = recordOf(to, "BLOCK_RECORD", "N");
    ASSERT_FALSE(innerThere.isNull());
    EXPECT_EQ(copiedNested->blockTableRecord(), innerThere);
    ASSERT_EQ(copiedNested->subObjects().size(), 1u);
    const auto* copiedValue = AcDbAttribute::cast(copiedNested->subObjects().at(0));
    EXPECT_EQ(copiedValue->textString(), "3");
    EXPECT_EQ(copiedValue->textStyle(), isoThere);
    EXPECT_EQ(copiedValue->database(), &to);

    // A second copy finds every record there already and adds nothing.
    const std::size_t objects = to.numObjects();
    // A fresh map, so the answers cannot be left over from the first copy.
    AcDbIdMapping again;
    ASSERT_EQ(from.wblockCloneObjects({outer}, to.blockTableId(), again, AcDb::kDrcIgnore), Acad::eOk);
    EXPECT_EQ(to.numObjects(), objects);
    AcDbIdPair pair(outer, {}, false);
    ASSERT_TRUE(again.compute(pair));
    EXPECT_EQ(pair.value(), copy);
    // The pair leads to the record already there, so it is not marked cloned, yet it stays primary
    // because the block was asked for directly.
    EXPECT_FALSE(pair.isCloned());
    EXPECT_TRUE(pair.isPrimary());
    EXPECT_TRUE(to.openObjects().empty());
    EXPECT_TRUE(from.openObjects().empty());
}

// Two cases where following names or references blindly goes wrong: a block that contains a
// reference to itself, and an anonymous name already taken in the destination.
TEST(DatabaseClone, BlockThatShowsItselfIsCopiedOnceAndAnonymousBlocksGetFreshNames)
{
    AcDbDatabase from, to;
    // The reference needs the block's id, so the block is made with its line first and reopened to
    // take the reference to itself.
    const AcDbObjectId loop = addBlock(from, "LOOP", {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    {
        AcDbObjectPointer<AcDbBlockTableRecord> record(loop, AcDb::kForWrite);
        auto* itself = new AcDbBlockReference({3, 0, 0}, loop);
        ASSERT_EQ(record->appendAcDbEntity(itself), Acad::eOk);
        itself->close();
    }
    // An empty block takes *U1 in the destination. An ordinary name would be matched to the record
    // already there, but the anonymous copy must become *U2 and keep its one line.
    addBlock(to, "*U1", {});
    const AcDbObjectId anonymous = addBlock(from, "*U1", {new AcDbLine({0, 0, 0}, {0, 1, 0})});

    AcDbIdMapping map;
    ASSERT_EQ(from.wblockCloneObjects({loop, anonymous}, to.blockTableId(), map, AcDb::kDrcIgnore), Acad::eOk);
    const AcDbObjectId loopThere = recordOf(to, "BLOCK_RECORD", "LOOP");
    ASSERT_FALSE(loopThere.isNull());
    const auto copied = entitiesOf(loopThere);
    ASSERT_EQ(copied.size(), 2u);
    // The inner reference must show the copy itself, neither the source block nor a second copy.
    EXPECT_EQ(AcDbBlockReference::cast(copied[1])->blockTableRecord(), loopThere);

    // The copy has a new name, so it is found through the map and not by looking up *U1.
    const AcDbObjectId anonymousThere = valueOf(map, anonymous);
    ASSERT_FALSE(anonymousThere.isNull());
    EXPECT_EQ(AcDbBlockTableRecord::cast(anonymousThere.stub()->object)->name(), "*U2");
    EXPECT_EQ(entitiesOf(anonymousThere).size(), 1u);
    EXPECT_TRUE(to.openObjects().empty());
}

TEST(DatabaseClone, EntitiesIntoABlockOfTheOtherDrawingAndWhatIsRefused)
{
    AcDbDatabase from, to;
    auto* circle = new AcDbCircle({1, 1, 0}, AcGeVector3d::kZAxis, 2);
    // No record for this layer is added by the test, yet the destination must end up with one.
    circle->setLayer("NEW");
    const AcDbObjectId block = addBlock(from, "B", {circle});
    const AcDbObjectId circleId = entitiesOf(block)[0]->objectId();

    AcDbIdMapping map;
    ASSERT_EQ(from.wblockCloneObjects({circleId}, to.modelSpaceId(), map, AcDb::kDrcIgnore), Acad::eOk);
    const auto inModelSpace = entitiesOf(to.modelSpaceId());
    ASSERT_EQ(inModelSpace.size(), 1u);
    EXPECT_EQ(AcDbCircle::cast(inModelSpace[0])->radius(), 2.0);
    EXPECT_EQ(inModelSpace[0]->layer(), "NEW");
    EXPECT_FALSE(recordOf(to, "LAYER", "NEW").isNull());

    // One map serves the four refused calls, so its size of zero at the end shows that none of
    // them left a pair behind.
    AcDbIdMapping refused;
    // In turn: a destination in the same drawing, a replace mode, an entity sent to the block
    // table, and model space itself passed as a block to copy.
    EXPECT_EQ(from.wblockCloneObjects({block}, from.blockTableId(), refused, AcDb::kDrcIgnore), Acad::eWrongDatabase);
    EXPECT_EQ(from.wblockCloneObjects({block}, to.blockTableId(), refused, AcDb::kDrcReplace), Acad::eNotApplicable);
    EXPECT_EQ(from.wblockCloneObjects({circleId}, to.blockTableId(), refused, AcDb::kDrcIgnore), Acad::eInvalidInput);
    EXPECT_EQ(from.wblockCloneObjects({from.modelSpaceId()}, to.blockTableId(), refused, AcDb::kDrcIgnore),
              Acad::eInvalidInput);
    EXPECT_EQ(refused.size(), 0u);
    EXPECT_TRUE(to.openObjects().empty());
}

TEST(DatabaseClone, AnnotationsArePointedAtTheirCopiesAndWhatNamesObjectsByHandleStaysBehind)
{
    AcDbDatabase from, to;
    auto* iso = new AcDbTextStyleTableRecord();
    iso->setName("ISO");
    const AcDbObjectId style = addRecord(from, "STYLE", iso);
    // The lambda is called on the spot, so the record has its name before addRecord puts it in the
    // table.
    const AcDbObjectId dimensionStyle = addRecord(from, "DIMSTYLE", [] {
        AcDbSymbolTableRecord* record = AcDbSymbolTableRecord::createGeneric("DIMSTYLE");
        record->setName("ГОСТ");
        return record;
    }());
    // The destination has no *D blocks yet, so the copy of *D3 is numbered from the start and
    // becomes *D1.
    const AcDbObjectId drawn = addBlock(from, "*D3", {new AcDbLine({0, 0, 0}, {10, 0, 0})});
    auto* note = new AcDbMText();
    note->setContents("Ду 50");
    note->setTextStyle(style);
    auto* dimension = new AcDbRotatedDimension();
    dimension->setDimBlockId(drawn);
    dimension->setDimBlockName("*D3");
    dimension->setDimensionStyle(dimensionStyle);
    // Both hatches have the same triangle as their loop and differ only in the source handle, so
    // that handle alone decides which one is copied.
    auto hatch = [](bool associative) {
        auto* h = new AcDbHatch();
        OzkHatchLoop loop;
        loop.flags = OzkHatchLoop::kExternal | OzkHatchLoop::kPolylineLoop;
        loop.vertices = {{{0, 0}}, {{1, 0}}, {{1, 1}}};
        if (associative)
            loop.sources.push_back(AcDbHandle(0x2A));
        h->setLoops({loop});
        return h;
    };
    const AcDbObjectId block = addBlock(from, "GAUGE", {note, dimension, hatch(false), hatch(true)});

    AcDbIdMapping map;
    ASSERT_EQ(from.wblockCloneObjects({block}, to.blockTableId(), map, AcDb::kDrcIgnore), Acad::eOk);
    const auto copied = entitiesOf(recordOf(to, "BLOCK_RECORD", "GAUGE"));
    ASSERT_EQ(copied.size(), 3u) << "the associative hatch names its boundaries by handle";
    EXPECT_EQ(AcDbMText::cast(copied[0])->textStyle(), recordOf(to, "STYLE", "ISO"));
    const auto* copiedDimension = AcDbRotatedDimension::cast(copied[1]);
    ASSERT_TRUE(copiedDimension);
    // Checked before the stub is followed: an id left pointing at the source drawing would yield
    // the wrong block.
    ASSERT_EQ(copiedDimension->dimBlockId().database(), &to);
    EXPECT_EQ(AcDbBlockTableRecord::cast(copiedDimension->dimBlockId().stub()->object)->name(), "*D1");
    EXPECT_EQ(copiedDimension->dimensionStyle(), recordOf(to, "DIMSTYLE", "ГОСТ"));
    EXPECT_TRUE(AcDbHatch::cast(copied[2]));
    EXPECT_TRUE(to.openObjects().empty());
}

// The loop builds a chain in which each block shows the one before it, and inner ends as the
// outermost. With a bound of 2 it would make L0, L1 and L2, three blocks joined by two references,
// which is already too deep. The chain follows the constant, so the test holds if the bound
// changes.
TEST(DatabaseClone, BlocksNestedPastTheBoundAreRefused)
{
    AcDbDatabase from, to;
    AcDbObjectId inner = addBlock(from, "L0", {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    for (std::size_t level = 1; level <= kOzkMaxBlockNesting; ++level)
        inner = addBlock(from, "L" + std::to_string(level), {new AcDbBlockReference({0, 0, 0}, inner)});
    AcDbIdMapping map;
    EXPECT_EQ(from.wblockCloneObjects({inner}, to.blockTableId(), map, AcDb::kDrcIgnore), Acad::eNestingTooDeep);
    // The refusal must also close whatever the copy had opened in the destination.
    EXPECT_TRUE(to.openObjects().empty());
}

}  // namespace
