// A solid as the conversion sees it: its faces with their surfaces and bounds, and its edges with their
// curves and the faces they lie between, read once through the host's B-rep interface.
#pragma once

#include <memory>
#include <vector>

#include "ge/curve3d.h"
#include "ge/surface.h"

namespace ozkpro {

// One use of an edge by a loop.
struct EdgeUse {
    int edge = -1;         // index in SolidShape::edges
    bool along = true;     // the loop runs the edge's curve from its start to its end
};

struct ShapeFace {
    std::shared_ptr<const AcGeSurface> surface;  // null for a surface that cannot be evaluated
    bool outwardAlong = true;                   // the outward normal runs along du x dv
    std::vector<std::vector<EdgeUse>> loops;
};

struct ShapeEdge {
    std::shared_ptr<const AcGeCurve3d> curve;  // null for an edge without a curve (a cone's apex)
    bool evaluable = true;                     // false for a curve of a kind that cannot be evaluated
    int faces[2] = {-1, -1};                   // the faces whose loops use it (the same twice for a seam)
};

struct SolidShape {
    std::vector<ShapeFace> faces;
    std::vector<ShapeEdge> edges;
    // The diagonal of the box of the shape's edges and surfaces: every tolerance is a fraction of it.
    double size = 0.0;
};

}  // namespace ozkpro
