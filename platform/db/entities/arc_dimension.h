// An arc length dimension: the length of an arc between two extension lines, about its centre.
#pragma once

#include "db/entities/dimension.h"

class AcDbArcDimension : public AcDbDimension {
public:
    OZK_RX_DECLARE(AcDbArcDimension)
    AcDbArcDimension() = default;
    AcGePoint3d xLine1Point() const { return definingPoint(0).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d xLine2Point() const { return definingPoint(1).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d centerPoint() const { return definingPoint(2).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d arcPoint() const { return definitionPoint(); }
    AcGePoint3d leader1Point() const { return definingPoint(3).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d leader2Point() const { return definingPoint(4).value_or(AcGePoint3d::kOrigin); }
    AcDbObject* clone() const override;
};
