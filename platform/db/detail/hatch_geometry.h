// The geometry of a hatch's boundary and pattern in its plane: affine maps of loops, edges and pattern
// lines, their world curves and their box.
#pragma once

#include <memory>
#include <vector>

#include "db/entities/hatch_boundary.h"
#include "db/extents.h"
#include "ge/curve3d.h"
#include "ge/matrix3d.h"

namespace ozk::db {

// An affine map of the plane: p -> origin + p.x xImage + p.y yImage.
struct PlaneMap {
    AcGePoint2d origin;
    AcGeVector2d xImage{1.0, 0.0}, yImage{0.0, 1.0};

    AcGePoint2d apply(const AcGePoint2d& p) const { return origin + xImage * p.x + yImage * p.y; }
    AcGeVector2d apply(const AcGeVector2d& v) const { return xImage * v.x + yImage * v.y; }
    double det() const { return xImage.crossProduct(yImage); }
    // Whether circles stay circles: the axes' images perpendicular and equally long.
    bool isSimilarity() const;
};

// The arc edge a bulge makes from p to q.
OzkHatchArcEdge bulgeArc(const AcGePoint2d& p, const AcGePoint2d& q, double bulge);
// The edges a polyline loop runs through, its closing segment included when it is closed.
std::vector<OzkHatchEdge> polylineEdges(const OzkHatchLoop& loop);

OzkHatchEdge mapEdge(const OzkHatchEdge& edge, const PlaneMap& map);
// A polyline loop with arcs becomes a loop of edges where the map is no similarity.
OzkHatchLoop mapLoop(const OzkHatchLoop& loop, const PlaneMap& map);
OzkHatchPatternLine mapPatternLine(const OzkHatchPatternLine& line, const PlaneMap& map);

// The sweep (in (0, 2 pi], 0 for an arc of no length) of an arc from start to end in its direction.
double sweepOf(double start, double end, bool ccw);

// The loop's curves in world coordinates, in the loop's order and direction; spline edges that
// describe no curve are left out.
void appendLoopCurves(const OzkHatchLoop& loop, const AcGeMatrix3d& toWorld,
                      std::vector<std::unique_ptr<AcGeCurve3d>>& curves);
void addLoopExtents(AcDbExtents& box, const OzkHatchLoop& loop, const AcGeMatrix3d& toWorld);

}  // namespace ozk::db
