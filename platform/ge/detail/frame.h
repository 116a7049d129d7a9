// A right-handed frame about an axis, shared by spheres and tori.
#pragma once

#include <cmath>
#include <numbers>

#include "ge/detail/unit_vector.h"
#include "ge/matrix3d.h"

namespace ozk::ge {

// ref made unit and perpendicular to the unit axis; the arbitrary X axis when it has no part across.
inline AcGeVector3d perpendicularRef(const AcGeVector3d& axis, const AcGeVector3d& ref)
{
    return unitOr(ref - axis * ref.dotProduct(axis), arbitraryXAxis(axis));
}

// An offset from a point of the unit axis, seen in the frame: its angle about the axis from ref in
// [0, 2 pi), its height along the axis and its distance from it.
struct AxialOffset {
    double angle, along, across;
};

inline AxialOffset axialOffset(const AcGeVector3d& d, const AcGeVector3d& axis, const AcGeVector3d& ref)
{
    double angle = std::atan2(d.dotProduct(axis.crossProduct(ref)), d.dotProduct(ref));
    if (angle < 0.0)
        angle += 2.0 * std::numbers::pi;
    const double along = d.dotProduct(axis);
    return {angle, along, (d - axis * along).length()};
}

// The frame moved by m: the axis mapped (kept as it was where m maps it to nothing), ref mapped and
// made perpendicular to it again.
inline void transformFrame(const AcGeMatrix3d& m, AcGeVector3d& axis, AcGeVector3d& ref)
{
    axis = unitOr(m.apply(axis), axis);
    ref = perpendicularRef(axis, m.apply(ref));
}

}  // namespace ozk::ge
