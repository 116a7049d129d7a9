// Object coordinates and angles: the file keeps planar entities in their own coordinate system and
// angles in degrees; memory keeps world coordinates and radians. Convert here and nowhere else.
#pragma once

#include "ge/matrix3d.h"

namespace ozk::dxf::detail {

AcGePoint3d ocsToWorld(const AcGeVector3d& normal, const AcGePoint3d& p);
AcGePoint3d worldToOcs(const AcGeVector3d& normal, const AcGePoint3d& p);
// A zero or near-zero normal read from a file means the world Z axis.
AcGeVector3d fileNormal(const AcGeVector3d& n);

double degreesToRadians(double degrees);
// The degrees to write for an angle in radians: the shortest decimal that reads back as the same
// radians, so an angle read as 30 is written as 30 again.
double radiansToDegrees(double radians);

}  // namespace ozk::dxf::detail
