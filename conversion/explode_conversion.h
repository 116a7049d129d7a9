// Composite entities (block references, multiple inserts, regions, polygon meshes) converted through
// their pieces.
#pragma once

#include <cstddef>

#include "conversion/created_id_list.h"
#include "db/database.h"
#include "db/entity.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// Block references are entered down to this many nested levels, as deep as the host measures the
// extents of a reference; a deeper one is not drawn.
inline constexpr std::size_t kMaxBlockNesting = 64;

// Explodes entity and converts every piece by its kind, appending the ids of what it creates to ids;
// pieces it does not draw itself go back to convertEntity. A block reference also draws the values of
// its visible attributes, while the attribute definitions of its block that are not constant are not
// drawn. A 3D solid's regions are exploded in turn into their edges, each straight edge drawn once,
// and a solid of one cylindrical or conical face gets its contour lines. Returns the number of pieces
// left out: the bodies among the pieces outside a solid, which have no picture of their own, the
// pieces whose conversion failed, for a solid or region whose explode fails or gives nothing (data
// that cannot be read) one, and for a block reference one more when a reference inside it was not
// entered (a block that contains itself, or nesting deeper than kMaxBlockNesting); 0 when nothing was
// left out.
int convertByExplode(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& entity, AxonometryType type);

}  // namespace ozkpro
