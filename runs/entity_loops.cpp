// Walking a selection or a model space, skipping hidden layers, and reporting what was not converted.
#include "runs/entity_loops.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "conversion/entity_dispatcher.h"
#include "conversion/output_entities.h"
#include "conversion/picture_budget.h"
#include "conversion/solid_pictures.h"
#include "conversion/undo_on_failure.h"
#include "conversion/unprocessed_counts.h"
#include "db/block_table.h"
#include "db/layer_table.h"
#include "db/object_pointer.h"
#include "ed/editor.h"
#include "ed/selection.h"
#include "projection/projection_settings.h"
#include "runs/dialog_progress.h"
#include "runs/run_budget.h"
#include "runs/run_summary.h"
#include "runs/user_break.h"
#include "ui/controls.h"

namespace ozkpro {

namespace {

// Converts an entity open for read unless its layer hides it; true when it was left out in part.
// An entity whose conversion fails is taken back whole and counts as left out.
bool convertVisibleEntity(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& entity, AxonometryType type)
{
    if (isLayerOffOrFrozen(&entity))
        return false;
    pictureBudget.startEntity(entity);
    return undoOnFailure(ids, 0, [&] { return convertEntity(target, ids, entity, type); }) == 0;
}

// The live entities among those the run made (an entity taken back is erased).
std::int64_t liveEntities(const CreatedIdList& ids)
{
    return std::count_if(ids.begin(), ids.end(), [](const AcDbObjectId& id) { return !id.isErased(); });
}

void reportRun(const CreatedIdList& ids, int failures)
{
    lastRunSummary = RunSummary{true, liveEntities(ids), unprocessedCounts, failures, {}};
    if (!unprocessedCounts.empty())
        printUnprocessedCounts();
    if (failures > 0)
        reportUnconverted(failures);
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

// Why the run in the current exception could not go on, in the words of the run's message.
std::string abandonReason()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "не хватает памяти";
    } catch (const PictureTooLarge& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("ошибка системы (") + e.what() + ")";
    } catch (...) {
        return "неизвестная ошибка системы";
    }
}

// Whether the current exception is the user's request to stop.
bool stoppedByUser()
{
    try {
        throw;
    } catch (const RunInterrupted&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Gives the run up from inside the handler of what stopped it (the user, or a failure): everything
// it made is erased, the progress displays are restored, the tally is emptied, and one line says why.
void abandonRun(CreatedIdList& ids)
{
    const bool byUser = stoppedByUser();
    const std::string reason = byUser ? std::string("прервана пользователем") : abandonReason();
    discardSolidPictures();
    lastRunSummary = RunSummary{true, 0, {}, 0, reason};
    eraseOutputEntities(ids);
    sendDialogProgress(PBM_SETPOS, 1, 0);
    acedRestoreStatusBar();
    unprocessedCounts.clear();
    if (byUser)
        acutPrintf("\nАксонометрия прервана пользователем. Созданные элементы удалены\n");
    else
        acutPrintf("\nАксонометрия не построена: %s. Созданные элементы удалены\n", reason.c_str());
    acedPostCommandPrompt();
}

// Runs a loop over the entities; false when the run could not go on and was given up.
template <class Loop>
bool runToItsEnd(CreatedIdList& ids, Loop&& loop)
{
    try {
        loop();
        return true;
    } catch (...) {
        abandonRun(ids);
        return false;
    }
}

}  // namespace

void convertSelection(AcDbDatabase& target, CreatedIdList& ids, const ads_name& selection, std::int32_t count,
                      AxonometryType type)
{
    unprocessedCounts.clear();
    RunBudget budget;
    if (!budget.admitsSelection(selection, count))
        return;
    int failures = 0;
    sendDialogProgress(PBM_SETRANGE32, 1, count);
    acedSetStatusBarProgressMeter(kProgressLabel, 0, count);
    UserBreakCheck userBreak;
    const bool ended = runToItsEnd(ids, [&] {
        for (std::int32_t i = 0; i < count; ++i) {
            userBreak.beforeEntity();
            sendDialogProgress(PBM_SETPOS, static_cast<WPARAM>(i + 1), 0);
            acedSetStatusBarProgressMeterPos(i);
            ads_name name;
            AcDbObjectId id;
            if (acedSSName(selection, i, name) != RTNORM || acdbGetObjectId(id, name) != RTNORM)
                continue;
            const AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
            if (entity && convertVisibleEntity(target, ids, *entity, type))
                ++failures;
        }
        drawSolidPictures(target, ids, type);
    });
    if (!ended)
        return;
    sendDialogProgress(PBM_SETPOS, 1, 0);
    reportRun(ids, failures);
    acedPostCommandPrompt();
    acedRestoreStatusBar();
}

void convertModelSpace(AcDbDatabase& source, AcDbDatabase& target, AxonometryType type)
{
    unprocessedCounts.clear();
    AcDbObjectPointer<AcDbBlockTableRecord> modelSpace = openModelSpace(source, AcDb::kForRead);
    AcDbBlockTableRecordIterator* rawIterator = nullptr;
    if (modelSpace)
        modelSpace->newIterator(rawIterator, true, true);
    const std::unique_ptr<AcDbBlockTableRecordIterator> it(rawIterator);
    const int count = it ? countEntities(*it) : 0;
    if (count == 0) {
        lastRunSummary = RunSummary{true, 0, {}, 0, "не найдено ни одного элемента"};
        acutPrintf("\nНе найдено ни одного элемента!\n");
        modelSpace.close();
        acedPostCommandPrompt();
        return;
    }

    RunBudget budget;
    if (!budget.admitsModelSpace(*it))
        return;
    CreatedIdList ids;
    int failures = 0;
    sendDialogProgress(PBM_SETRANGE32, 1, count);
    acedSetStatusBarProgressMeter(kProgressLabel, 1, count);
    UserBreakCheck userBreak;
    const bool ended = runToItsEnd(ids, [&] {
        int position = 1;
        for (it->start(true, true); !it->done(); it->step(true, true), ++position) {
            userBreak.beforeEntity();
            AcDbEntity* opened = nullptr;
            AcDbObjectPointer<AcDbEntity> entity;
            if (it->getEntity(opened, AcDb::kForRead, false) == Acad::eOk)
                entity.acquire(opened);
            sendDialogProgress(PBM_SETPOS, static_cast<WPARAM>(position), 0);
            acedSetStatusBarProgressMeterPos(position);
            if (entity && convertVisibleEntity(target, ids, *entity, type))
                ++failures;
        }
        drawSolidPictures(target, ids, type);
    });
    if (!ended)
        return;
    modelSpace.close();
    sendDialogProgress(PBM_SETPOS, 1, 0);
    acedRestoreStatusBar();
    reportRun(ids, failures);
    acedPostCommandPrompt();
}

bool isLayerOffOrFrozen(const AcDbEntity* entity)
{
    if (!entity || !projectionSettings.sourceDatabase)
        return false;
    AcDbLayerTable* openedLayers = nullptr;
    if (projectionSettings.sourceDatabase->getSymbolTable(openedLayers, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbObjectPointer<AcDbLayerTable> layers;
    layers.acquire(openedLayers);
    AcDbLayerTableRecord* openedLayer = nullptr;
    if (layers->getAt(entity->layer(), openedLayer, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbObjectPointer<AcDbLayerTableRecord> layer;
    layer.acquire(openedLayer);
    return layer->isOff() || layer->isFrozen();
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
