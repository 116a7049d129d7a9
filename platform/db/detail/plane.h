// Planes under transformations: normals, in-plane angles and orientation, for entities kept in their own plane.
#pragma once

#include "ge/matrix3d.h"

namespace ozk::db {

// The unit normal of the image under m of the plane with unit normal n, on the side that m maps n to.
// Under a mirror the sense of rotation about that normal reverses (see reversesOrientation).
AcGeVector3d transformedNormal(const AcGeMatrix3d& m, const AcGeVector3d& n);
// Whether m turns counter-clockwise into clockwise (its linear part has a negative determinant).
bool reversesOrientation(const AcGeMatrix3d& m);
// The X and Y axes of the object coordinate system of a normal (arbitrary axis algorithm).
AcGeVector3d planeXAxis(const AcGeVector3d& normal);
AcGeVector3d planeYAxis(const AcGeVector3d& normal);
// The angle of a vector in the plane of a normal, from the plane's X axis, in (-pi, pi].
double angleInPlane(const AcGeVector3d& v, const AcGeVector3d& normal);
// Angles reduced into [0, 2 pi).
double normalizeAngle(double angle);

}  // namespace ozk::db
