// Curves drawn as splines through projected points taken along them in three dimensions (or, with the
// curves option exact, circles, ellipses and their arcs as their exact pictures: see exact_curves.h).
#pragma once

#include <optional>

#include "conversion/projected_spline.h"
#include "db/database.h"
#include "db/entities/curve.h"
#include "ge/curve3d.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// Samples curve at segmentCount equal arc-length steps from its start to its end point and fits a spline
// through the projections; tangents are the spline's end tangents, none for free ends. Returns the id of
// the spline (curve is its property source) or the null id.
AcDbObjectId sampleCurveByLength(AcDbDatabase& target, const AcDbCurve& curve,
                                 const std::optional<SplineEndTangents>& tangents, AxonometryType type);

// A circle or ellipse with its centre and unit normal: sampled by length, with end tangents that follow
// the curve at its start and end points.
AcDbObjectId sampleCurveWithTangent(AcDbDatabase& target, const AcDbCurve& curve, const AcGePoint3d& center,
                                    const AcGeVector3d& normal, AxonometryType type);

// An arc segment of a polyline from its vertex start to its vertex end (source coordinates), sampled at
// segmentCount equal parameter steps of curve; source gives the properties. Free spline ends.
AcDbObjectId sampleArcByParameter(AcDbDatabase& target, const AcDbEntity& source, const AcGeCurve3d& curve,
                                  const AcGePoint3d& start, const AcGePoint3d& end, AxonometryType type);

}  // namespace ozkpro
