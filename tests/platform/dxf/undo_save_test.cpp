// A real drawing changed and then undone saves as it saved before the change, byte for byte: the
// states undo puts back keep the text the file was read from.
#include <gtest/gtest.h>

#include "db/block_table.h"
#include "db/entities.h"
#include "db/layer_table.h"
#include "dxf/dxf_io.h"

namespace {

TEST(UndoAndSave, AChangedAndUndoneDrawingSavesAsBefore)
{
    const auto db = ozk::dxf::readDxfFile(std::string(OZK_FIXTURES_DIR) + "/acad_r12_layers_sample.dxf");
    ASSERT_TRUE(db);
    const std::string before = ozk::dxf::writeDxfText(*db);
    db->setUndoRecording(true);

    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    std::vector<AcDbObjectId> ids = ms->entityIds();
    ASSERT_GT(ids.size(), 2u);
    auto* line = new AcDbLine({0, 0, 0}, {100, 100, 0});
    line->setLayer("Added");
    ms->appendAcDbEntity(line);
    line->close();
    ms->close();
    // Every entity of the source moved and recoloured, and every layer switched off.
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
        e->transformBy(AcGeMatrix3d::translation({5, 5, 0}));
        e->setColorIndex(3);
        e->close();
    }
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> layerIds = layers->recordIds();
    layers->close();
    for (const AcDbObjectId& id : layerIds) {
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(acdbOpenObject(layer, id, AcDb::kForWrite), Acad::eOk);
        layer->setIsOff(true);
        layer->close();
    }
    db->endUndoStep("CHANGE");
    const std::string changed = ozk::dxf::writeDxfText(*db);
    ASSERT_NE(changed, before);

    std::string label;
    ASSERT_EQ(db->undoStep(label), Acad::eOk);
    EXPECT_EQ(ozk::dxf::writeDxfText(*db), before);
    ASSERT_EQ(db->redoStep(label), Acad::eOk);
    EXPECT_EQ(ozk::dxf::writeDxfText(*db), changed);
}

}  // namespace
