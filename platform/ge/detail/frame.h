// A right-handed frame about an axis, shared by spheres and tori.
#pragma once

#include "ge/detail/unit_vector.h"
#include "ge/matrix3d.h"

namespace ozk::ge {

// ref made unit and perpendicular to the unit axis; the arbitrary X axis when it has no part across.
inline AcGeVector3d perpendicularRef(const AcGeVector3d& axis, const AcGeVector3d& ref)
{
    return unitOr(ref - axis * ref.dotProduct(axis), arbitraryXAxis(axis));
}

// The angle of d about axis from ref, in [0, 2 pi).
double angleAbout(const AcGeVector3d& d, const AcGeVector3d& axis, const AcGeVector3d& ref);

}  // namespace ozk::ge
