// Single-line text placed at its projected anchor points, otherwise as in the source.
#pragma once

#include <string>

#include "db/database.h"
#include "db/entities/text.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// A new text with text as its string at the projections of source's position and alignment point,
// with source's height, alignment modes, width factor and rotation and no text style. Returns its id
// or the null id.
AcDbObjectId convertText(AcDbDatabase& target, const AcDbText& source, std::string text, AxonometryType type);

}  // namespace ozkpro
