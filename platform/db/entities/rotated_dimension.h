// A linear dimension along a given angle: the distance between two extension line origins, measured along its dimension line.
#pragma once

#include "db/entities/dimension.h"

class AcDbRotatedDimension : public AcDbDimension {
public:
    OZK_RX_DECLARE(AcDbRotatedDimension)
    AcDbRotatedDimension() = default;
    AcGePoint3d xLine1Point() const { return definingPoint(0).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d xLine2Point() const { return definingPoint(1).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d dimLinePoint() const { return definitionPoint(); }
    double rotation() const { return lineAngle(); }
    double oblique() const { return obliqueAngle(); }
    AcDbObject* clone() const override;
};
