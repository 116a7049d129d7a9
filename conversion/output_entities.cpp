// Appending output entities to the target's model space with the properties they take from their source.
#include "conversion/output_entities.h"

#include <string>

#include "conversion/picture_budget.h"
#include "conversion/target_layers.h"
#include "db/entities/line.h"
#include "db/object_pointer.h"
#include "projection/projection_settings.h"

namespace ozkpro {

void transferProperties(AcDbDatabase& target, const AcDbEntity& source, AcDbEntity& entity)
{
    entity.setColorIndex(source.colorIndex());
    const std::string layerName = source.layer();
    if (!projectionSettings.inPlaceRun)
        ensureTargetLayer(target, &source);
    entity.setLayer(layerName);
    entity.setLineWeight(source.lineWeight());
    entity.setLinetypeScale(source.linetypeScale());
}

AcDbObjectPointer<AcDbBlockTableRecord> openModelSpace(const AcDbDatabase& db, AcDb::OpenMode mode)
{
    AcDbObjectPointer<AcDbBlockTableRecord> modelSpace;
    AcDbBlockTable* openedTable = nullptr;
    if (db.getSymbolTable(openedTable, AcDb::kForRead) != Acad::eOk)
        return modelSpace;
    AcDbObjectPointer<AcDbBlockTable> blockTable;
    blockTable.acquire(openedTable);
    AcDbBlockTableRecord* opened = nullptr;
    if (blockTable->getAt(ACDB_MODEL_SPACE, opened, mode) == Acad::eOk)
        modelSpace.acquire(opened);
    return modelSpace;
}

AcDbObjectId appendOutputEntity(AcDbDatabase& target, const AcDbEntity* source, std::unique_ptr<AcDbEntity> entity)
{
    chargeOutputEntity(*entity);
    AcDbObjectPointer<AcDbBlockTableRecord> modelSpace = openModelSpace(target, AcDb::kForWrite);
    if (!modelSpace)
        return AcDbObjectId::kNull;
    if (source)
        transferProperties(target, *source, *entity);
    AcDbObjectId id = AcDbObjectId::kNull;
    const bool appended = modelSpace->appendAcDbEntity(id, entity.get()) == Acad::eOk;
    modelSpace.close();
    if (!appended)
        return AcDbObjectId::kNull;  // the database did not take the entity: the unique_ptr deletes it
    entity.release()->close();       // now owned by the database, known only by its id
    return id;
}

AcDbObjectId addProjectedLine(AcDbDatabase& target, const AcDbEntity* source, const AcGePoint3d& start,
                              const AcGePoint3d& end)
{
    return appendOutputEntity(target, source, std::make_unique<AcDbLine>(start, end));
}

void eraseOutputEntities(CreatedIdList& ids, std::size_t from)
{
    for (std::size_t i = from; i < ids.size(); ++i) {
        AcDbObjectPointer<AcDbEntity> entity(ids[i], AcDb::kForWrite);
        if (entity)
            entity->erase();
    }
    if (from < ids.size())
        ids.resize(from);
}

}  // namespace ozkpro
