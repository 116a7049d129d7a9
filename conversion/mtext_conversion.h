// Multiline text placed by the rule of single-line texts: at the projected insertion point, upright.
#pragma once

#include "conversion/created_id_list.h"
#include "db/database.h"
#include "db/entities/mtext.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// A new multiline text at the projection of source's location, with source's contents, height,
// reference width, attachment, flow and line spacing, its lines along the direction source's have in
// its own plane, now in the picture plane, in a copy of source's text style (see pictureTextStyle).
// Returns its id or the null id.
AcDbObjectId convertMText(AcDbDatabase& target, const AcDbMText& source, AxonometryType type);

// Converts source by the texts option. Upright, it is one multiline text as convertMText makes it. In
// the texts' planes, each line it shows becomes a single-line text laid in the picture of its plane,
// every point where the projection maps it (the formatting inside the text is not carried over); a
// plane seen edge-on leaves it upright. Appends what it makes to ids; false when it was left upright
// for want of a picture of its plane, which counts as converted in part.
bool convertMTextByOption(AcDbDatabase& target, CreatedIdList& ids, const AcDbMText& source, AxonometryType type);

}  // namespace ozkpro
