// The lines and arcs that an exploded polyline leaves, one per drawn segment.
#pragma once

#include "db/detail/polyline_chain.h"
#include "db/entity.h"

namespace ozk::db {

// Appends a line per straight segment and an arc per arc segment, with the polyline's display
// properties, normal and thickness. Widths are dropped and zero-length segments give nothing, as
// the host's explode does.
void explodeChain(const PolylineChain& chain, const AcGeVector3d& normal, double thickness, const AcDbEntity& source,
                  AcDbVoidPtrArray& entitySet);

}  // namespace ozk::db
