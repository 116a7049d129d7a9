// The surfaces of faces: planes, cones (cylinders among them), spheres, tori, and the kinds that are
// only recognised (spline and other procedural surfaces), in world coordinates.
#pragma once

#include <string>
#include <variant>

#include <optional>

#include "ge/matrix3d.h"
#include "ge/nurb_surface.h"

namespace ozk::brep {

struct PlaneSurface {
    AcGePoint3d root;
    AcGeVector3d normal;
};

// A cone over a base ellipse: cross-sections parallel to the base grow by sine / cosine per unit of
// axis length (shrink when the two differ in sign). A cylinder has sine 0, and its cross-sections are
// the base ellipse itself, circular or not. A cosine below zero only turns the surface normal inward
// (a hole), which leaves the shape alone.
struct ConeSurface {
    AcGePoint3d center;
    AcGeVector3d axis;       // unit
    AcGeVector3d majorAxis;  // its length is the major radius of the base ellipse
    double ratio = 1.0;      // minor over major radius
    double sine = 0.0;
    double cosine = 1.0;

    bool isCylinder() const;
    // The point where the cross-sections shrink to nothing; only for a cone that is not a cylinder.
    AcGePoint3d apex() const;
    // Where a point lies along the axis, measured from the base centre.
    double axialPosition(const AcGePoint3d& p) const { return (p - center).dotProduct(axis); }
    AcGePoint3d axisPoint(double position) const { return center + axis * position; }
};

struct SphereSurface {
    AcGePoint3d center;
    double radius = 0.0;
    bool inward = false;  // the surface normal points to the centre (files write a negative radius)
};

struct TorusSurface {
    AcGePoint3d center;
    AcGeVector3d normal;
    double majorRadius = 0.0;
    double minorRadius = 0.0;
    bool inward = false;  // the surface normal points into the tube (files write a negative minor radius)
};

// A spline surface. Files store with it the spline that approximates it within a tolerance, and
// that spline is the surface's shape. Without one (kinds defined only by other geometry) it cannot
// be evaluated, and spline stays empty.
struct SplineSurface {
    std::string subtype;
    std::optional<AcGeNurbSurface> spline;
    bool reversed = false;  // the surface normal points against the spline's du x dv
};

// A surface kind whose shape is not modelled (the rarer procedural kinds): its faces explode and keep
// their edges, but give no grip points.
struct RecognisedSurface {
    std::string type;
};

using Surface = std::variant<PlaneSurface, ConeSurface, SphereSurface, TorusSurface, SplineSurface, RecognisedSurface>;

bool isPlanar(const Surface& s);

// Moves the surface by an affine map that keeps shapes: a rotation, mirror and uniform scale, with
// any translation.
void transformSurface(Surface& s, const AcGeMatrix3d& m);

}  // namespace ozk::brep
