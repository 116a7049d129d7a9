// Single-line text placed at its projected anchor points, upright as in the source or in the picture of
// its own plane.
#pragma once

#include <string>

#include "db/database.h"
#include "conversion/text_plane.h"
#include "db/entities/text.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// A new text with text as its string at the projections of source's position and alignment point,
// with source's alignment modes, in a copy of source's text style (none with kinds basic: see
// pictureTextStyle). Upright, it keeps source's height, width factor and
// rotation; with the texts in their planes it is the picture of source in its plane (rotation, height,
// width factor, oblique angle and mirror flags), unless that plane is seen edge-on. Returns its id or
// the null id.
AcDbObjectId convertText(AcDbDatabase& target, const AcDbText& source, std::string text, AxonometryType type);

// Places picture, a text of any kind outside any database, as convertText places its new text: at the
// projected anchor points of source, upright or in the picture of source's plane. Its string, style and
// properties are the caller's.
void placeText(AcDbText& picture, const AcDbText& source, AxonometryType type);

// The text's frame in its own plane: its direction from its rotation about its normal.
TextFrame textFrame(const AcDbText& text);

// Whether the texts lie in their planes and source's plane is seen edge-on, so that it stands upright
// and counts as converted in part.
bool liesEdgeOn(const AcDbText& source, AxonometryType type);

}  // namespace ozkpro
