// The host's primitive solids, as it makes them: centred on the origin, axes along Z.
#pragma once

#include "brep/solid_model.h"

namespace ozk::brep {

// A box of the given sizes along X, Y and Z.
SolidModel boxModel(double xLength, double yLength, double zLength);
// A frustum of the given height between a base ellipse of radii xRadius, yRadius at z = -height/2
// and a top of X radius topXRadius (the Y radius in proportion) at z = height/2: a cylinder when the
// radii are equal, a cone ending in its apex when topXRadius is 0.
SolidModel frustumModel(double height, double xRadius, double yRadius, double topXRadius);
SolidModel sphereModel(double radius);
// A prism over a regular polygon of n sides (at least 3) of circumradius radius, from z = 0 to
// z = height, its first vertex on the X axis.
SolidModel prismModel(int sides, double radius, double height);
SolidModel torusModel(double majorRadius, double minorRadius);

}  // namespace ozk::brep
