// A diameter dimension: between two opposite points of the curve.
#pragma once

#include "db/entities/dimension.h"

class AcDbDiametricDimension : public AcDbDimension {
public:
    OZK_RX_DECLARE(AcDbDiametricDimension)
    AcDbDiametricDimension() = default;
    AcGePoint3d chordPoint() const { return definingPoint(2).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d farChordPoint() const { return definitionPoint(); }
    AcDbObject* clone() const override;
};
