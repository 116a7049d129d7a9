// Construction lines.
#include "db/entities/xline.h"

OZK_RX_DEFINE(AcDbXline, OzkInfiniteLine)

// Defined here, so the class has its run-time data in this library alone.
AcDbObject* AcDbXline::clone() const
{
    return new AcDbXline(*this);
}
