// The angle of a point about an elliptic section, shared by cylinders and cones.
#pragma once

#include <cmath>
#include <numbers>

#include "ge/vector3d.h"

namespace ozk::ge {

// The angle t in [0, 2 pi) at which cos t * major + sin t * minor points the way offset does (its
// part across the axis); any angle for an offset on the axis.
inline double sectionAngle(const AcGeVector3d& offset, const AcGeVector3d& major, const AcGeVector3d& minor)
{
    double t = std::atan2(offset.dotProduct(minor) / minor.lengthSqrd(), offset.dotProduct(major) / major.lengthSqrd());
    if (t < 0.0)
        t += 2.0 * std::numbers::pi;
    return t;
}

}  // namespace ozk::ge
