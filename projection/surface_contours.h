// The contour lines of a solid's curved faces: where each face's surface turns away from the viewer,
// clipped to the face's own bounds.
#pragma once

#include <memory>
#include <vector>

#include "ge/vector3d.h"
#include "projection/solid_shape.h"

namespace ozkpro {

struct ContourPiece {
    std::shared_ptr<const AcGeCurve3d> curve;
    int face = -1;
};

// Where a contour line ends on an edge of its face: the edge's own picture changes there from seen to
// hidden, and without a crossing in the picture that shows it.
struct ContourEnd {
    int edge = -1;
    double param = 0.0;
};

struct FaceContours {
    std::vector<ContourPiece> pieces;
    std::vector<ContourEnd> ends;
    bool found = true;  // false when the outline could not be found on this face
};

// The contour lines of one face for the view toward toViewer (a unit vector): the generators of
// cylinders and cones where the surface turns away (none where the viewer looks into a cone or along
// a cylinder's axis), the outline circle of a sphere, the outer and inner outlines of a torus, and the
// outline of a spline surface found numerically. Planes have none.
FaceContours faceContours(const SolidShape& shape, int face, const AcGeVector3d& toViewer);

// The surface whose parameters place a face's points for the contours and for visibility: the face's
// own, but for a sphere one whose poles lie on the line of view, where no outline passes.
std::shared_ptr<const AcGeSurface> viewSurface(const AcGeSurface& surface, const AcGeVector3d& toViewer);

// The normal of the surface at a point on it, unit, in the sense of du x dv.
AcGeVector3d normalAt(const AcGeSurface& surface, const AcGePoint3d& point);

}  // namespace ozkpro
