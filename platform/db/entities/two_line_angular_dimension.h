// An angular dimension between two lines, each given by two points, with a point on its arc.
#pragma once

#include "db/entities/dimension.h"

class AcDb2LineAngularDimension : public AcDbDimension {
public:
    OZK_RX_DECLARE(AcDb2LineAngularDimension)
    AcDb2LineAngularDimension() = default;
    AcGePoint3d xLine1Start() const { return definingPoint(0).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d xLine1End() const { return definingPoint(1).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d xLine2Start() const { return definingPoint(2).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d xLine2End() const { return definitionPoint(); }
    AcGePoint3d arcPoint() const { return definingPoint(3).value_or(AcGePoint3d::kOrigin); }
    AcDbObject* clone() const override;
};
