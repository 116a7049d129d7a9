// The run-time classes of the dimension kinds; their copies are made here, so each class has its
// run-time data in this library alone (a module that makes one may be unloaded before it is deleted).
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

AcDbObject* AcDbRotatedDimension::clone() const
{
    return new AcDbRotatedDimension(*this);
}

AcDbObject* AcDbAlignedDimension::clone() const
{
    return new AcDbAlignedDimension(*this);
}

AcDbObject* AcDbRadialDimension::clone() const
{
    return new AcDbRadialDimension(*this);
}

AcDbObject* AcDbDiametricDimension::clone() const
{
    return new AcDbDiametricDimension(*this);
}

AcDbObject* AcDb2LineAngularDimension::clone() const
{
    return new AcDb2LineAngularDimension(*this);
}

AcDbObject* AcDb3PointAngularDimension::clone() const
{
    return new AcDb3PointAngularDimension(*this);
}

AcDbObject* AcDbOrdinateDimension::clone() const
{
    return new AcDbOrdinateDimension(*this);
}

AcDbObject* AcDbArcDimension::clone() const
{
    return new AcDbArcDimension(*this);
}

AcDbObject* AcDbRadialDimensionLarge::clone() const
{
    return new AcDbRadialDimensionLarge(*this);
}
