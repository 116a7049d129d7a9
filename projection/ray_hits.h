// Where the ray from a point toward the viewer meets a face: the test of every hidden line.
#pragma once

#include <memory>
#include <vector>

#include "ge/surface.h"
#include "projection/face_domain.h"

namespace ozkpro {

// The distances t > minDistance at which point + t * toViewer lies on the surface (toViewer a unit
// vector), whether or not on the face.
std::vector<double> rayHits(const AcGeSurface& surface, const AcGePoint3d& point, const AcGeVector3d& toViewer,
                            double minDistance);

// Whether the face covers the point: some point of the face lies on the ray toward the viewer beyond
// minDistance.
bool faceCovers(const AcGeSurface& surface, const FaceDomain& domain, const AcGePoint3d& point,
                const AcGeVector3d& toViewer, double minDistance);

}  // namespace ozkpro
