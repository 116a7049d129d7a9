// 2D solids.
#include "db/entities/solid2d.h"

OZK_RX_DEFINE(AcDbSolid, OzkPlanarQuad)

// Defined here, so the class has its run-time data in this library alone.
AcDbObject* AcDbSolid::clone() const
{
    return new AcDbSolid(*this);
}
