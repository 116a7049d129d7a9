// Multiline text placed by the rule of single-line texts: at the projected insertion point, upright.
#pragma once

#include "db/database.h"
#include "db/entities/mtext.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// A new multiline text at the projection of source's location, with source's contents, height,
// reference width, attachment, flow and line spacing, its lines along the direction source's have in
// its own plane, now in the picture plane, in a copy of source's text style (see pictureTextStyle).
// Returns its id or the null id.
AcDbObjectId convertMText(AcDbDatabase& target, const AcDbMText& source, AxonometryType type);

}  // namespace ozkpro
