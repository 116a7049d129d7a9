// Walking a selection or a model space, skipping hidden layers, and reporting what was not converted.
#include "runs/entity_loops.h"

#include <memory>

#include "conversion/entity_dispatcher.h"
#include "db/block_table.h"
#include "db/layer_table.h"
#include "dialog/dialog_progress.h"
#include "ed/editor.h"
#include "ed/selection.h"
#include "projection/projection_settings.h"
#include "runs/unprocessed_counts.h"
#include "ui/window.h"

namespace ozkpro {

namespace {

// Converts an entity open for read unless its layer hides it; true when it was left out in part.
bool convertVisibleEntity(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& entity, AxonometryType type)
{
    if (isLayerOffOrFrozen(&entity))
        return false;
    return convertEntity(target, ids, entity, type) == 0;
}

void reportRun(int failures)
{
    if (!unprocessedCounts.empty())
        printUnprocessedCounts();
    if (failures > 0)
        reportUnconverted(failures);
}

AcDbBlockTableRecord* openModelSpaceForRead(const AcDbDatabase& source)
{
    AcDbBlockTable* blockTable = nullptr;
    if (source.getSymbolTable(blockTable, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbBlockTableRecord* modelSpace = nullptr;
    blockTable->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForRead);
    blockTable->close();
    return modelSpace;
}

int countEntities(AcDbBlockTableRecordIterator& it)
{
    int count = 0;
    for (it.start(true, true); !it.done(); it.step(true, true))
        ++count;
    return count;
}

void sendDialogProgress(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (axonometryDialogProgress)
        axonometryDialogProgress->SendMessage(message, wParam, lParam);
}

}  // namespace

void convertSelection(AcDbDatabase& target, CreatedIdList& ids, const ads_name& selection, std::int32_t count,
                      AxonometryType type)
{
    int failures = 0;
    acedSetStatusBarProgressMeter(kProgressLabel, 0, count);
    for (std::int32_t i = 0; i < count; ++i) {
        acedSetStatusBarProgressMeterPos(i);
        ads_name name;
        if (acedSSName(selection, i, name) != RTNORM)
            continue;
        AcDbObjectId id;
        if (acdbGetObjectId(id, name) != RTNORM)
            continue;
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (convertVisibleEntity(target, ids, *entity, type))
            ++failures;
        entity->close();
    }
    reportRun(failures);
    acedPostCommandPrompt();
    acedRestoreStatusBar();
}

void convertModelSpace(AcDbDatabase& source, AcDbDatabase& target, AxonometryType type)
{
    AcDbBlockTableRecord* modelSpace = openModelSpaceForRead(source);
    if (!modelSpace) {
        acutPrintf("\nНе найдено ни одного элемента!\n");
        acedPostCommandPrompt();
        return;
    }
    AcDbBlockTableRecordIterator* rawIterator = nullptr;
    modelSpace->newIterator(rawIterator, true, true);
    const std::unique_ptr<AcDbBlockTableRecordIterator> it(rawIterator);
    const int count = it ? countEntities(*it) : 0;
    if (count == 0) {
        acutPrintf("\nНе найдено ни одного элемента!\n");
        modelSpace->close();
        acedPostCommandPrompt();
        return;
    }

    CreatedIdList ids;
    int failures = 0;
    sendDialogProgress(PBM_SETRANGE32, 1, count);
    acedSetStatusBarProgressMeter(kProgressLabel, 1, count);
    int position = 1;
    for (it->start(true, true); !it->done(); it->step(true, true), ++position) {
        AcDbEntity* entity = nullptr;
        const bool opened = it->getEntity(entity, AcDb::kForRead, false) == Acad::eOk;
        sendDialogProgress(PBM_SETPOS, static_cast<WPARAM>(position), 0);
        acedSetStatusBarProgressMeterPos(position);
        if (!opened)
            continue;
        if (convertVisibleEntity(target, ids, *entity, type))
            ++failures;
        entity->close();
    }
    modelSpace->close();
    sendDialogProgress(PBM_SETPOS, 1, 0);
    acedRestoreStatusBar();
    reportRun(failures);
    acedPostCommandPrompt();
}

bool isLayerOffOrFrozen(const AcDbEntity* entity)
{
    if (!entity || !projectionSettings.sourceDatabase)
        return false;
    AcDbLayerTable* layers = nullptr;
    if (projectionSettings.sourceDatabase->getSymbolTable(layers, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbLayerTableRecord* layer = nullptr;
    const bool opened = layers->getAt(entity->layer(), layer, AcDb::kForRead) == Acad::eOk;
    const bool hidden = opened && (layer->isOff() || layer->isFrozen());
    if (opened)
        layer->close();
    layers->close();
    return hidden;
}

void reportUnconverted(int count)
{
    switch (count % 10) {
    case 1:
        acutPrintf("\nне обработан или обработан не полностью %i элемент\n", count);
        return;
    case 2:
    case 3:
    case 4:
        acutPrintf("\nне обработано или обработано не полностью %i элемента\n", count);
        return;
    default:
        acutPrintf("\nне обработаны или обработаны не полностью %i элементов\n", count);
        return;
    }
}

}  // namespace ozkpro
