// Rays.
#include "db/entities/ray.h"

OZK_RX_DEFINE(AcDbRay, OzkInfiniteLine)

// Defined here, so the class has its run-time data in this library alone.
AcDbObject* AcDbRay::clone() const
{
    return new AcDbRay(*this);
}
