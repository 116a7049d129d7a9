// Undo and redo of a database's steps: what a step added, changed, erased and renamed comes back as
// it was, ids stay valid, and the drawing counts as unchanged when undo takes it back to its saved state.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "db/block_table.h"
#include "db/database.h"
#include "db/entities.h"
#include "db/layer_table.h"
#include "db/linetype_table.h"
#include "db/text_style_table.h"
#include "db_test_support.h"

namespace {

using ozk::db::test::addToModelSpace;

std::vector<AcDbObjectId> liveInModelSpace(const AcDbDatabase& db)
{
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> live;
    for (const AcDbObjectId& id : ms->entityIds())
        if (!id.isErased())
            live.push_back(id);
    ms->close();
    return live;
}

AcGePoint3d endOf(AcDbObjectId id)
{
    AcDbLine* line = nullptr;
    EXPECT_EQ(acdbOpenObject(line, id, AcDb::kForRead, true), Acad::eOk);
    const AcGePoint3d end = line ? line->endPoint() : AcGePoint3d();
    if (line)
        line->close();
    return end;
}

bool layerNamed(const AcDbDatabase& db, const std::string& name, AcDbObjectId* id = nullptr)
{
    AcDbLayerTable* layers = nullptr;
    db.getLayerTable(layers, AcDb::kForRead);
    AcDbObjectId found;
    const bool has = layers->getAt(name, found) == Acad::eOk;
    layers->close();
    if (id)
        *id = found;
    return has;
}

struct Recording : testing::Test {
    AcDbDatabase db;
    AcDbObjectId kept, walls;
    void SetUp() override
    {
        kept = addToModelSpace(db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
        walls = db.ensureLayer("Walls");
        db.setUndoRecording(true);
        db.setModifiedSinceRead(false);  // as read from its file
    }
};

TEST_F(Recording, AStepOfAddingChangingErasingAndRenamingIsTakenBackAndBroughtAgain)
{
    // One step: two lines (one on a layer the drawing gets with it), a change to the first line, a
    // layer renamed and switched off, and an erasure.
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, walls, AcDb::kForWrite), Acad::eOk);
    layer->setName("Renamed");
    layer->setIsOff(true);
    layer->close();
    const AcDbObjectId added = addToModelSpace(db, new AcDbLine({0, 0, 0}, {5, 5, 0}));
    AcDbLine* line = nullptr;
    const AcDbObjectId second = addToModelSpace(db, [] {
        auto* l = new AcDbLine({0, 0, 0}, {2, 2, 0});
        l->setLayer("Picture");
        return l;
    }());
    ASSERT_EQ(acdbOpenObject(line, kept, AcDb::kForWrite), Acad::eOk);
    line->setEndPoint({9, 9, 0});
    line->setColorIndex(1);
    line->close();
    ASSERT_TRUE(layerNamed(db, "Picture"));
    ASSERT_EQ(acdbOpenObject(line, added, AcDb::kForWrite), Acad::eOk);
    line->erase();
    line->close();
    EXPECT_TRUE(db.isModifiedSinceRead());
    db.endUndoStep("STEP");
    ASSERT_EQ(db.undoSteps(), 1u);

    std::string label;
    ASSERT_EQ(db.undoStep(label), Acad::eOk);
    EXPECT_EQ(label, "STEP");
    EXPECT_EQ(liveInModelSpace(db), std::vector<AcDbObjectId>{kept});
    EXPECT_EQ(endOf(kept), AcGePoint3d(1, 0, 0));
    EXPECT_TRUE(second.isErased());
    EXPECT_FALSE(layerNamed(db, "Renamed"));
    EXPECT_FALSE(layerNamed(db, "Picture"));
    AcDbObjectId found;
    ASSERT_TRUE(layerNamed(db, "Walls", &found));
    EXPECT_EQ(found, walls);
    ASSERT_EQ(acdbOpenObject(layer, walls, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(layer->isOff());
    layer->close();
    EXPECT_FALSE(db.isModifiedSinceRead()) << "back at the state it was read in";
    // The ids are the ones they were: a line opened by its id is the restored one.
    AcDbLine* restored = nullptr;
    ASSERT_EQ(acdbOpenObject(restored, kept, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(restored->colorIndex(), 256);
    EXPECT_EQ(restored->objectId(), kept);
    restored->close();

    ASSERT_EQ(db.redoStep(label), Acad::eOk);
    EXPECT_EQ(liveInModelSpace(db), (std::vector<AcDbObjectId>{kept, second}));
    EXPECT_TRUE(added.isErased()) << "erased in the step, it stays erased after redo";
    EXPECT_EQ(endOf(kept), AcGePoint3d(9, 9, 0));
    AcDbObjectId renamed;
    ASSERT_TRUE(layerNamed(db, "Renamed", &renamed));
    EXPECT_EQ(renamed, walls);
    EXPECT_FALSE(layerNamed(db, "Walls"));
    EXPECT_TRUE(layerNamed(db, "Picture"));
    EXPECT_TRUE(db.isModifiedSinceRead());
    EXPECT_EQ(db.redoStep(label), Acad::eNotApplicable);
}

TEST_F(Recording, StepsGoBackOneByOneAndNewWorkDropsWhatWasUndone)
{
    AcDbLine* line = nullptr;
    for (double x : {2.0, 3.0, 4.0}) {
        ASSERT_EQ(acdbOpenObject(line, kept, AcDb::kForWrite), Acad::eOk);
        line->setEndPoint({x, 0, 0});
        line->close();
        db.endUndoStep("MOVE");
    }
    db.endUndoStep("EMPTY");  // a step without changes is not one
    ASSERT_EQ(db.undoSteps(), 3u);
    std::string label;
    ASSERT_EQ(db.undoStep(label), Acad::eOk);
    ASSERT_EQ(db.undoStep(label), Acad::eOk);
    EXPECT_EQ(endOf(kept), AcGePoint3d(2, 0, 0));
    db.setModifiedSinceRead(false);  // saved here
    ASSERT_EQ(db.redoStep(label), Acad::eOk);
    EXPECT_TRUE(db.isModifiedSinceRead());
    ASSERT_EQ(db.undoStep(label), Acad::eOk);
    EXPECT_FALSE(db.isModifiedSinceRead()) << "undone back to the saved state";

    ASSERT_EQ(acdbOpenObject(line, kept, AcDb::kForWrite), Acad::eOk);
    line->setEndPoint({7, 0, 0});
    line->close();
    db.endUndoStep("OTHER");
    EXPECT_EQ(db.redoSteps(), 0u);
    EXPECT_EQ(db.redoStep(label), Acad::eNotApplicable);
    ASSERT_EQ(db.undoStep(label), Acad::eOk);
    EXPECT_EQ(label, "OTHER");
    EXPECT_EQ(endOf(kept), AcGePoint3d(2, 0, 0));
    ASSERT_EQ(db.undoStep(label), Acad::eOk);
    EXPECT_EQ(endOf(kept), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(db.undoStep(label), Acad::eNotApplicable);
}

TEST_F(Recording, UndoWaitsUntilTheStepsObjectsAreClosed)
{
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, kept, AcDb::kForWrite), Acad::eOk);
    line->setEndPoint({3, 0, 0});
    line->close();
    db.endUndoStep("MOVE");
    ASSERT_EQ(acdbOpenObject(line, kept, AcDb::kForRead), Acad::eOk);
    std::string label;
    EXPECT_EQ(db.undoStep(label), Acad::eWasOpenForWrite);
    EXPECT_EQ(line->endPoint(), AcGePoint3d(3, 0, 0));
    line->close();
    EXPECT_EQ(db.undoStep(label), Acad::eOk);
    EXPECT_EQ(endOf(kept), AcGePoint3d(1, 0, 0));
}

// Vertices change with their polyline, whether through it or opened by their own ids; their ids
// stay the ones they had.
TEST_F(Recording, VerticesComeBackWithTheirPolylineUnderTheSameIds)
{
    auto* pl = new AcDb2dPolyline();
    AcDbObjectId plId = addToModelSpace(db, pl);
    AcDb2dPolyline* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, plId, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId first, second;
    opened->appendVertex(first, new AcDb2dVertex({0, 0, 0}));
    opened->appendVertex(second, new AcDb2dVertex({1, 0, 0}));
    opened->close();
    db.endUndoStep("PLINE");

    ASSERT_EQ(acdbOpenObject(opened, plId, AcDb::kForWrite), Acad::eOk);
    opened->transformBy(AcGeMatrix3d::translation({10, 0, 0}));
    opened->close();
    AcDb2dVertex* vertex = nullptr;
    ASSERT_EQ(acdbOpenObject(vertex, second, AcDb::kForWrite), Acad::eOk);
    vertex->setPosition({20, 5, 0});
    vertex->close();
    db.endUndoStep("EDIT");

    std::string label;
    ASSERT_EQ(db.undoStep(label), Acad::eOk);
    for (const auto& [id, x] : {std::pair{first, 0.0}, std::pair{second, 1.0}}) {
        ASSERT_EQ(acdbOpenObject(vertex, id, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(vertex->position(), AcGePoint3d(x, 0, 0));
        EXPECT_EQ(vertex->ownerId(), plId);
        vertex->close();
    }
    ASSERT_EQ(db.redoStep(label), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(vertex, second, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(vertex->position(), AcGePoint3d(20, 5, 0));
    vertex->close();
    // Taking the polyline itself back erases its vertices with it.
    ASSERT_EQ(db.undoStep(label), Acad::eOk);
    ASSERT_EQ(db.undoStep(label), Acad::eOk);
    EXPECT_TRUE(plId.isErased());
    EXPECT_TRUE(first.isErased());
    EXPECT_TRUE(second.isErased());
}

// A linetype or text style added in a step used to find no copy of its table to keep, and the step
// ended the history: neither it nor anything before it could be undone.
TEST_F(Recording, ARecordAddedToAnyTableIsTakenBackAsAreTheStepsBeforeIt)
{
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, kept, AcDb::kForWrite), Acad::eOk);
    line->setEndPoint({3, 0, 0});
    line->close();
    db.endUndoStep("MOVE");

    const std::pair<const char*, AcDbSymbolTableRecord*> added[] = {
        {"LTYPE", new AcDbLinetypeTableRecord},
        {"STYLE", new AcDbTextStyleTableRecord},
        {"LAYER", new AcDbLayerTableRecord},
        {"APPID", AcDbSymbolTableRecord::createGeneric("APPID")},
    };
    for (const auto& [table, record] : added) {
        AcDbSymbolTable* opened = nullptr;
        ASSERT_EQ(acdbOpenObject(opened, db.tableId(table), AcDb::kForWrite), Acad::eOk) << table;
        record->setName("NEW");
        ASSERT_EQ(opened->add(record), Acad::eOk) << table;
        record->close();
        opened->close();
    }
    db.endUndoStep("ADD");
    ASSERT_EQ(db.undoSteps(), 2u);

    std::string label;
    ASSERT_EQ(db.undoStep(label), Acad::eOk);
    EXPECT_EQ(label, "ADD");
    for (const auto& [table, record] : added) {
        AcDbSymbolTable* opened = nullptr;
        ASSERT_EQ(acdbOpenObject(opened, db.tableId(table), AcDb::kForRead), Acad::eOk) << table;
        EXPECT_FALSE(opened->has("NEW")) << table;
        opened->close();
    }
    ASSERT_EQ(db.undoStep(label), Acad::eOk);
    EXPECT_EQ(label, "MOVE");
    EXPECT_EQ(endOf(kept), AcGePoint3d(1, 0, 0));
}

TEST(UndoOff, ADatabaseThatDoesNotRecordHasNothingToUndoAndStaysChanged)
{
    AcDbDatabase db;
    db.setModifiedSinceRead(false);
    const AcDbObjectId id = addToModelSpace(db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    db.endUndoStep("LINE");
    std::string label;
    EXPECT_EQ(db.undoStep(label), Acad::eNotApplicable);
    EXPECT_FALSE(id.isErased());
    EXPECT_TRUE(db.isModifiedSinceRead());
}

}  // namespace
