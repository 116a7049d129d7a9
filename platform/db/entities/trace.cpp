// Traces.
#include "db/entities/trace.h"

OZK_RX_DEFINE(AcDbTrace, OzkPlanarQuad)

// Defined here, so the class has its run-time data in this library alone.
AcDbObject* AcDbTrace::clone() const
{
    return new AcDbTrace(*this);
}
