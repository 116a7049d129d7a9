// A jogged radius dimension, for a centre off the sheet: a chord point, the centre it is drawn from instead, and the jog.
#pragma once

#include "db/entities/dimension.h"

class AcDbRadialDimensionLarge : public AcDbDimension {
public:
    OZK_RX_DECLARE(AcDbRadialDimensionLarge)
    AcDbRadialDimensionLarge() = default;
    AcGePoint3d center() const { return definitionPoint(); }
    AcGePoint3d chordPoint() const { return definingPoint(0).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d overrideCenter() const { return definingPoint(1).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d jogPoint() const { return definingPoint(2).value_or(AcGePoint3d::kOrigin); }
    AcDbObject* clone() const override;
};
