// The one way an output entity enters the target drawing: model space, with its source's four properties.
#pragma once

#include <memory>

#include "db/database.h"
#include "db/entity.h"
#include "ge/point3d.h"

namespace ozkpro {

// Appends entity to the target's model space after giving it the colour index, layer, lineweight and
// linetype scale of source (none when source is null), and closes it. In a run into a new drawing the
// source's layer is first recreated in the target. Returns the new id, or the null id when nothing was
// appended (the entity is then deleted).
AcDbObjectId appendOutputEntity(AcDbDatabase& target, const AcDbEntity* source, std::unique_ptr<AcDbEntity> entity);

// A line between two picture-plane points, appended with source's properties.
AcDbObjectId addProjectedLine(AcDbDatabase& target, const AcDbEntity* source, const AcGePoint3d& start,
                              const AcGePoint3d& end);

}  // namespace ozkpro
