// Tangency by the faces' normals at points along the edge.
#include "projection/smooth_edges.h"

#include <cmath>

#include "projection/surface_contours.h"

namespace ozkpro {

namespace {

// Points along the edge where the normals are compared, ends included.
constexpr int kSamples = 8;
// Faces meet tangentially where their normals differ by less than this angle: well above what the
// modeller's spline approximation of a fillet leaves, well below any crease a draftsman draws.
constexpr double kTangentAngle = 1e-3;

}  // namespace

bool isSeam(const ShapeEdge& edge)
{
    return edge.faces[0] >= 0 && edge.faces[0] == edge.faces[1];
}

bool isSmoothEdge(const SolidShape& shape, const ShapeEdge& edge)
{
    if (!edge.curve || edge.faces[0] < 0 || edge.faces[1] < 0)
        return false;
    const ShapeFace& a = shape.faces[static_cast<std::size_t>(edge.faces[0])];
    const ShapeFace& b = shape.faces[static_cast<std::size_t>(edge.faces[1])];
    if (!a.surface || !b.surface)
        return false;
    const double limit = std::cos(kTangentAngle);
    const AcGeCurve3d& c = *edge.curve;
    for (int k = 0; k <= kSamples; ++k) {
        const AcGePoint3d p = c.evalPoint(c.startParam() + (c.endParam() - c.startParam()) * k / kSamples);
        const AcGeVector3d na = normalAt(*a.surface, p) * (a.outwardAlong ? 1.0 : -1.0);
        const AcGeVector3d nb = normalAt(*b.surface, p) * (b.outwardAlong ? 1.0 : -1.0);
        if (!(na.dotProduct(nb) >= limit))
            return false;
    }
    return true;
}

}  // namespace ozkpro
