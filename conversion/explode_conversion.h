// Composite entities (block references, multiple inserts, polygon meshes) converted through their pieces.
#pragma once

#include "db/database.h"
#include "db/entity.h"
#include "projection/axonometry_type.h"
#include "runs/created_id_list.h"

namespace ozkpro {

// Explodes entity and converts every piece by its kind, appending the ids of what it creates to ids;
// pieces it does not draw itself go back to convertEntity. Returns the number of pieces left out (the
// bodies among the pieces, which have no picture of their own); 0 when nothing was left out.
int convertByExplode(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& entity, AxonometryType type);

}  // namespace ozkpro
