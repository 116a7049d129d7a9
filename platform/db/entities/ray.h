// A ray: from its base point on to infinity along its direction.
#pragma once

#include "db/entities/infinite_line.h"

class AcDbRay : public OzkInfiniteLine {
public:
    OZK_RX_DECLARE(AcDbRay)
    AcDbRay() = default;
    AcDbRay(const AcGePoint3d& base, const AcGeVector3d& direction) : OzkInfiniteLine(base, direction) {}
    AcDbObject* clone() const override;
};
