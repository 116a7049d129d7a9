// The closed filled arrowhead: length 1, width 1/3, scaled by the arrowhead size.
#include "db/detail/arrowhead.h"

#include <cmath>

namespace ozk::db {

// Builds the arrowhead as a solid whose last two corners coincide, rejecting input that spans no
// plane.
std::unique_ptr<AcDbSolid> closedFilledArrow(const AcGePoint3d& tip, const AcGeVector3d& along, double size,
                                             const AcGeVector3d& normal)
{
    if (!(size > 0.0) || !std::isfinite(size) || along.isZeroLength())
        return nullptr;
    const AcGeVector3d u = along.normal();
    AcGeVector3d side = normal.crossProduct(u);
    if (side.isZeroLength())
        return nullptr;
    // Half the width: size 3 gives 0.5 each side, so a base 1 wide.
    side = side.normal() * (size / 6.0);
    const AcGePoint3d base = tip + u * size;
    auto arrow = std::make_unique<AcDbSolid>(tip, base + side, base - side, base - side);
    // Recomputed because normal need not be perpendicular to along.
    arrow->setNormal(u.crossProduct(side).normal());
    return arrow;
}

}  // namespace ozk::db
