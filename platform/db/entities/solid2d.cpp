// 2D solids.
#include "db/entities/solid2d.h"

OZK_RX_DEFINE(AcDbSolid, OzkPlanarQuad)
