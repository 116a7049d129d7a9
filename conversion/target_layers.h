// Recreating a source entity's layer in the target drawing, with the source layer's properties.
#pragma once

#include <string>

#include "db/database.h"
#include "db/entity.h"

namespace ozkpro {

// Makes sure the target has a layer of source's layer name, copied from the settings' source database
// (or with the fallback values when that layer cannot be read there). Nothing without a source entity
// or a source database.
void ensureTargetLayer(AcDbDatabase& target, const AcDbEntity* source);

// Adds a layer with these properties unless the database already has one of that name: an existing
// layer is never changed. A created layer is always unlocked.
void createLayer(AcDbDatabase& db, const std::string& name, std::uint16_t colorIndex, bool frozen, bool off,
                 bool plottable, AcDb::LineWeight lineWeight, bool frozenInNewViewports);

}  // namespace ozkpro
