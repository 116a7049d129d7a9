// 3D solids and bodies drawn from their own boundary: every edge once, the contour lines of every
// curved face, and, unless hidden parts are shown, their visibility against every solid of the run.
#pragma once

#include "conversion/created_id_list.h"
#include "db/database.h"
#include "db/entity.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// Draws the solid or body, appending what it creates to ids (or, when hidden parts are dashed or left
// out, hands its lines to the run's picture of solids, drawn by drawSolidPictures). Returns 1 when it
// was drawn whole, 0 when something of it could not be drawn; either way one line says what.
int convertSolidBoundary(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& solid, AxonometryType type);

}  // namespace ozkpro
