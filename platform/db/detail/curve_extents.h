// Bounding boxes of curves: exact for elliptical (and circular) arcs, numerical for free-form curves.
#pragma once

#include "db/extents.h"
#include "ge/curve3d.h"

namespace ozk::db {

// The arc c + u cos t + v sin t for t in [start, end]: its end points and every coordinate extreme
// inside, at t = atan2(v_k, u_k) and that plus pi.
void addEllipticalArcExtents(AcDbExtents& extents, const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v,
                             double start, double end);
// A curve that is smooth between consecutive breaks: samples each piece and polishes every sign
// change of a derivative coordinate into the extreme it brackets.
void addCurveExtents(AcDbExtents& extents, const AcGeCurve3d& curve, const AcGeDoubleArray& breaks);

}  // namespace ozk::db
