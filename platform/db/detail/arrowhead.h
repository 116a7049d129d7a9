// The closed filled arrowhead leaders are drawn with when their style names no block of its own.
#pragma once

#include <memory>

#include "db/entities/solid2d.h"

namespace ozk::db {

// A triangle with its tip at tip, its base size away towards along (from the tip back along the
// line), a third of size wide, in the plane of normal; null when along or size gives no triangle.
std::unique_ptr<AcDbSolid> closedFilledArrow(const AcGePoint3d& tip, const AcGeVector3d& along, double size,
                                             const AcGeVector3d& normal);

}  // namespace ozk::db
