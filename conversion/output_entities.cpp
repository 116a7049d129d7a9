// Appending output entities to the target's model space with the properties they take from their source.
#include "conversion/output_entities.h"

#include <string>

#include "conversion/target_layers.h"
#include "db/entities/line.h"
#include "projection/projection_settings.h"

namespace ozkpro {

namespace {

// Null when the target's block table or its model space cannot be opened: nothing can be appended then.
AcDbBlockTableRecord* openModelSpaceForWrite(AcDbDatabase& target)
{
    AcDbBlockTable* blockTable = nullptr;
    if (target.getSymbolTable(blockTable, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbBlockTableRecord* modelSpace = nullptr;
    blockTable->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForWrite);
    blockTable->close();
    return modelSpace;
}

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

}  // namespace

AcDbObjectId appendOutputEntity(AcDbDatabase& target, const AcDbEntity* source, std::unique_ptr<AcDbEntity> entity)
{
    AcDbBlockTableRecord* modelSpace = openModelSpaceForWrite(target);
    if (!modelSpace)
        return AcDbObjectId::kNull;
    if (source)
        transferProperties(target, *source, *entity);
    AcDbObjectId id = AcDbObjectId::kNull;
    const bool appended = modelSpace->appendAcDbEntity(id, entity.get()) == Acad::eOk;
    modelSpace->close();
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

}  // namespace ozkpro
