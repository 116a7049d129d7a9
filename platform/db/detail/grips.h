// Filling the three parallel lists of getGripPoints.
#pragma once

#include "db/entity.h"

namespace ozk::db {

inline void addGrip(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds, const AcGePoint3d& p,
                    AcDb::OsnapMode mode)
{
    points.push_back(p);
    osnapModes.push_back(mode);
    geomIds.push_back(0);
}

}  // namespace ozk::db
