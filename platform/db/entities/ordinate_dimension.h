// An ordinate dimension: the X or Y distance of a feature from an origin, with a leader to its text.
#pragma once

#include "db/entities/dimension.h"

class AcDbOrdinateDimension : public AcDbDimension {
public:
    OZK_RX_DECLARE(AcDbOrdinateDimension)
    AcDbOrdinateDimension() = default;
    AcGePoint3d origin() const { return definitionPoint(); }
    AcGePoint3d featurePoint() const { return definingPoint(0).value_or(AcGePoint3d::kOrigin); }
    AcGePoint3d leaderEndPoint() const { return definingPoint(1).value_or(AcGePoint3d::kOrigin); }
    bool isUsingXAxis() const { return (flags() & kOrdinateXType) != 0; }
    AcDbObject* clone() const override;
};
