// What every surface shares.
#include "ge/surface.h"

#include "ge/detail/unit_vector.h"

// The derived class supplies du and dv through the virtual evalPoint; the point is dropped.
AcGeVector3d AcGeSurface::normal(const AcGePoint2d& param) const
{
    AcGeVector3d du, dv;
    evalPoint(param, du, dv);
    return ozk::ge::unitOr(du.crossProduct(dv), AcGeVector3d());
}
