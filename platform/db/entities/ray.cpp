// Rays.
#include "db/entities/ray.h"

OZK_RX_DEFINE(AcDbRay, OzkInfiniteLine)
