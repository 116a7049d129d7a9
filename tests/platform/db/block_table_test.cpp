// Appending entities to a block table record and walking them.
#include <gtest/gtest.h>

#include "db/database.h"
#include "db/entities.h"

namespace {

TEST(AppendEntity, Refusals)
{
    AcDbDatabase db;
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    auto line = std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(ms->appendAcDbEntity(line.get()), Acad::eNotOpenForWrite);
    ASSERT_EQ(ms->upgradeOpen(), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(ms->appendAcDbEntity(id, line.get()), Acad::eOk);
    EXPECT_EQ(line->ownerId(), db.modelSpaceId());
    line->close();
    EXPECT_EQ(ms->appendAcDbEntity(line.release()), Acad::eAlreadyInDb);
    EXPECT_EQ(ms->appendAcDbEntity(nullptr), Acad::eNullObjectPointer);
    ms->close();

    AcDbBlockTableRecord loose;
    AcDbLine other({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(loose.appendAcDbEntity(&other), Acad::eNotInDatabase);
}

TEST(AppendEntity, UnknownLayerIsCreatedWithDefaults)
{
    AcDbDatabase db;
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine({0, 0, 0}, {1, 0, 0});
    line->setLayer("Оси");
    ASSERT_EQ(ms->appendAcDbEntity(line), Acad::eOk);
    line->close();
    ms->close();

    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db.getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(table->getAt("ОСИ", layer, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->name(), "Оси");
    EXPECT_EQ(layer->color().colorIndex(), 7);
    EXPECT_FALSE(layer->isFrozen() || layer->isOff() || layer->isLocked());
    layer->close();
    table->close();
    EXPECT_TRUE(db.openObjects().empty());
}

TEST(BlockIterator, KeepsOrderAndSkipsErasedUnlessAsked)
{
    AcDbDatabase db;
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    std::vector<AcDbObjectId> ids;
    for (int i = 0; i < 4; ++i) {
        auto* line = new AcDbLine({0, 0, 0}, {double(i + 1), 0, 0});
        AcDbObjectId id;
        ASSERT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
        if (i == 0 || i == 2) {
            ASSERT_EQ(line->erase(), Acad::eOk);
        }
        line->close();
        ids.push_back(id);
    }
    ms->close();

    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const auto walk = [&](bool skip) {
        std::vector<AcDbObjectId> seen;
        AcDbBlockTableRecordIterator* it = nullptr;
        ms->newIterator(it, true, skip);
        for (; !it->done(); it->step(true, skip)) {
            AcDbEntity* e = nullptr;
            EXPECT_EQ(it->getEntity(e, AcDb::kForRead, true), Acad::eOk);
            seen.push_back(e->objectId());
            e->close();
        }
        delete it;
        return seen;
    };
    EXPECT_EQ(walk(true), (std::vector<AcDbObjectId>{ids[1], ids[3]}));
    EXPECT_EQ(walk(false), ids);
    EXPECT_EQ(ms->entityIds(), ids) << "erased entities stay listed";
    ms->close();
}

}  // namespace
