// An angular dimension by its vertex and a point on each leg, with a point on its arc.
#pragma once

#include "db/entities/dimension.h"

class AcDb3PointAngularDimension : public AcDbDimension {
public:
    OZK_RX_DECLARE(AcDb3PointAngularDimension)
    AcDb3PointAngularDimension() = default;
    AcGePoint3d xLine1Point() const { return definingPoint(0).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d xLine2Point() const { return definingPoint(1).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d centerPoint() const { return definingPoint(2).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d arcPoint() const { return definitionPoint(); }
    AcDbObject* clone() const override;
};
