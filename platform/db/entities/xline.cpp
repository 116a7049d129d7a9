// Construction lines.
#include "db/entities/xline.h"

OZK_RX_DEFINE(AcDbXline, OzkInfiniteLine)
