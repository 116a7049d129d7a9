// A radius dimension: from the centre to a point on the curve.
#pragma once

#include "db/entities/dimension.h"

class AcDbRadialDimension : public AcDbDimension {
public:
    OZK_RX_DECLARE(AcDbRadialDimension)
    AcDbRadialDimension() = default;
    AcGePoint3d center() const { return definitionPoint(); }
    AcGePoint3d chordPoint() const { return definingPoint(2).value_or(AcGePoint3d::kOrigin); }
    AcDbObject* clone() const override;
};
