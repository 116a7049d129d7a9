// The outline of a spline surface, found numerically: the curves of its parameter rectangle where the
// surface turns away from the viewer, to within a millionth of the solid's size.
#pragma once

#include <vector>

#include "ge/nurb_surface.h"
#include "projection/path_curve.h"

namespace ozkpro {

struct SplineContour {
    PathCurve::Path path;  // periodic in [start, end) when closed
    double start = 0.0, end = 0.0;
    bool closed = false;
};

// found is cleared when some part of the outline could not be traced to the tolerance.
std::vector<SplineContour> splineContours(const AcGeNurbSurface& surface, const AcGeVector3d& toViewer, double size,
                                          bool& found);

}  // namespace ozkpro
