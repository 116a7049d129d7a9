// Unit vectors by exact length, for directions whose size says nothing about their validity.
#pragma once

#include "ge/vector3d.h"

namespace ozk::ge {

// AcGeVector3d::normal() calls anything shorter than the vector tolerance zero, which is right for
// differences of points but wrong for the cross product of two small radii or a tiny but exact
// normal: those keep their direction here. Only the exact zero vector becomes fallback.
inline AcGeVector3d unitOr(const AcGeVector3d& v, const AcGeVector3d& fallback)
{
    const double len = v.length();
    return len > 0.0 ? v / len : fallback;
}

}  // namespace ozk::ge
