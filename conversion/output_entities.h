// The one way an output entity enters the target drawing: model space, with its source's four properties.
#pragma once

#include <memory>

#include "conversion/created_id_list.h"
#include "db/block_table.h"
#include "db/database.h"
#include "db/entity.h"
#include "db/object_pointer.h"
#include "ge/point3d.h"

namespace ozkpro {

// The model-space record of a drawing, opened through its block table (which is closed again); empty
// when either cannot be opened.
AcDbObjectPointer<AcDbBlockTableRecord> openModelSpace(const AcDbDatabase& db, AcDb::OpenMode mode);

// Gives entity (outside any database, or open for write) the colour index, layer, lineweight and
// linetype scale of source, its sub-objects included; in a run into a new drawing the source's layer
// is first recreated in the target.
void transferProperties(AcDbDatabase& target, const AcDbEntity& source, AcDbEntity& entity);

// Appends entity to the target's model space after giving it the colour index, layer, lineweight and
// linetype scale of source (none when source is null), and closes it. In a run into a new drawing the
// source's layer is first recreated in the target. Returns the new id, or the null id when nothing was
// appended (the entity is then deleted). While a run's budget is armed, the entity is charged to it
// first: past it, PictureTooLarge is thrown and nothing is appended.
AcDbObjectId appendOutputEntity(AcDbDatabase& target, const AcDbEntity* source, std::unique_ptr<AcDbEntity> entity);

// A line between two picture-plane points, appended with source's properties.
AcDbObjectId addProjectedLine(AcDbDatabase& target, const AcDbEntity* source, const AcGePoint3d& start,
                              const AcGePoint3d& end);

// Takes back what a conversion made: erases the entities of ids from position from on and drops
// them from the list. An entity that cannot be opened for write any more is only dropped.
void eraseOutputEntities(CreatedIdList& ids, std::size_t from = 0);

}  // namespace ozkpro
