// A construction line: through its base point, infinite both ways along its direction.
#pragma once

#include "db/entities/infinite_line.h"

class AcDbXline : public OzkInfiniteLine {
public:
    OZK_RX_DECLARE(AcDbXline)
    AcDbXline() = default;
    AcDbXline(const AcGePoint3d& base, const AcGeVector3d& direction) : OzkInfiniteLine(base, direction) {}
    AcDbObject* clone() const override;
};
