// Traces.
#include "db/entities/trace.h"

OZK_RX_DEFINE(AcDbTrace, OzkPlanarQuad)
