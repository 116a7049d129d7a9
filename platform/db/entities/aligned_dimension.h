// A linear dimension parallel to the line between its two extension line origins.
#pragma once

#include "db/entities/dimension.h"

class AcDbAlignedDimension : public AcDbDimension {
public:
    OZK_RX_DECLARE(AcDbAlignedDimension)
    AcDbAlignedDimension() = default;
    AcGePoint3d xLine1Point() const { return definingPoint(0).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d xLine2Point() const { return definingPoint(1).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d dimLinePoint() const { return definitionPoint(); }
    double oblique() const { return obliqueAngle(); }
    AcDbObject* clone() const override;
};
