// Texts of the picture keep their styles: the picture gets a copy of a source text style (name,
// font, width factor, oblique angle), as it gets the source's layers.
#pragma once

#include "db/database.h"

namespace ozkpro {

// The style a picture text takes for a source text of the style: with kinds all, the target's style of
// the source style's name, copied from the source drawing the first time (the source's own style in
// an in-place run); the null id with kinds basic, or when the source text has no style or its
// record cannot be read.
AcDbObjectId pictureTextStyle(AcDbDatabase& target, AcDbObjectId sourceStyle);

}  // namespace ozkpro
