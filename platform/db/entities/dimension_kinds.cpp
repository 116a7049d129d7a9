// The run-time classes of the dimension kinds.
#include "db/entities/aligned_dimension.h"
#include "db/entities/arc_dimension.h"
#include "db/entities/diametric_dimension.h"
#include "db/entities/ordinate_dimension.h"
#include "db/entities/radial_dimension.h"
#include "db/entities/radial_dimension_large.h"
#include "db/entities/rotated_dimension.h"
#include "db/entities/three_point_angular_dimension.h"
#include "db/entities/two_line_angular_dimension.h"

OZK_RX_DEFINE(AcDbRotatedDimension, AcDbDimension)
OZK_RX_DEFINE(AcDbAlignedDimension, AcDbDimension)
OZK_RX_DEFINE(AcDbRadialDimension, AcDbDimension)
OZK_RX_DEFINE(AcDbDiametricDimension, AcDbDimension)
OZK_RX_DEFINE(AcDb2LineAngularDimension, AcDbDimension)
OZK_RX_DEFINE(AcDb3PointAngularDimension, AcDbDimension)
OZK_RX_DEFINE(AcDbOrdinateDimension, AcDbDimension)
OZK_RX_DEFINE(AcDbArcDimension, AcDbDimension)
OZK_RX_DEFINE(AcDbRadialDimensionLarge, AcDbDimension)
