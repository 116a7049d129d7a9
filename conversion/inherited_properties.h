// The properties a piece of a block shows on screen: a piece on layer "0" is drawn on its reference's
// layer, and colour, linetype and lineweight ByBlock are its reference's. A reference inside another
// block shows its own properties so resolved first, so the rule holds level by level.
#pragma once

#include "db/entity.h"

namespace ozkpro {

// Gives piece (a piece of an explode, outside any database) the properties it shows inside
// reference (a block reference, or a dimension, table or multileader that draws a block), which
// already carries what it shows itself. A piece on any other layer keeps its own layer.
void showAsInReference(AcDbEntity& piece, const AcDbEntity& reference);

}  // namespace ozkpro
