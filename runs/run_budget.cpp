// Counting a run's picture against its budget before it is drawn, and arming the check while it is.
#include "runs/run_budget.h"

#include "db/entities.h"
#include "db/object_pointer.h"
#include "ed/editor.h"
#include "ed/selection.h"
#include "projection/projection_settings.h"
#include "runs/entity_loops.h"
#include "runs/free_memory.h"
#include "runs/run_summary.h"

namespace ozkpro {

RunBudget::RunBudget() : m_estimate(projectionSettings.segmentCount)
{
    pictureBudget = PictureBudget{};
    pictureBudget.maxBytes = availableMemoryBytes() / 2;
    pictureBudget.armed = true;
}

RunBudget::~RunBudget()
{
    pictureBudget = PictureBudget{};
}

void RunBudget::add(const AcDbEntity& entity)
{
    if (isLayerOffOrFrozen(&entity))
        return;
    const PictureSize size = m_estimate.of(entity);
    if (size.count() > m_largest || m_largestHandle.isNull()) {
        m_largest = size.count();
        m_largestHandle = entity.objectId().handle();
        m_largestIsReference = AcDbBlockReference::cast(&entity) != nullptr;
    }
    m_total += size;
}

bool RunBudget::verdict() const
{
    if (pictureBudget.admits(m_total))
        return true;
    const std::string reason =
        tooLargeReason(pictureBudget.refusedCount(m_total), m_largestHandle, m_largestIsReference);
    lastRunSummary = RunSummary{true, 0, {}, 0, reason};
    acutPrintf("\nАксонометрия не построена: %s\n", reason.c_str());
    acedPostCommandPrompt();
    return false;
}

bool RunBudget::admitsSelection(const ads_name& selection, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        ads_name name;
        AcDbObjectId id;
        if (acedSSName(selection, i, name) != RTNORM || acdbGetObjectId(id, name) != RTNORM)
            continue;
        const AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity)
            add(*entity);
    }
    return verdict();
}

bool RunBudget::admitsModelSpace(AcDbBlockTableRecordIterator& it)
{
    for (it.start(true, true); !it.done(); it.step(true, true)) {
        AcDbEntity* opened = nullptr;
        if (it.getEntity(opened, AcDb::kForRead, false) != Acad::eOk)
            continue;
        AcDbObjectPointer<AcDbEntity> entity;
        entity.acquire(opened);
        add(*entity);
    }
    return verdict();
}

}  // namespace ozkpro
