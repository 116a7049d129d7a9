// What a hatch is made of beside its plane: the loops of its boundary, the lines of its pattern and
// its gradient, in the hatch's object coordinates (2D, in the plane at its elevation).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "db/db_types.h"
#include "db/object_id.h"
#include "ge/point2d.h"

struct OzkHatchLineEdge {
    AcGePoint2d start, end;
    bool operator==(const OzkHatchLineEdge&) const = default;
};

// The arc from startAngle to endAngle (radians, from the plane's X axis), counter-clockwise when ccw
// is set, else clockwise: the edge runs the way the loop does.
struct OzkHatchArcEdge {
    AcGePoint2d center;
    double radius = 0.0;
    double startAngle = 0.0, endAngle = 0.0;
    bool ccw = true;
    bool operator==(const OzkHatchArcEdge&) const = default;
};

// The ellipse center + cos t majorAxis + sin t minorAxis, its minor axis the major turned a quarter
// counter-clockwise times ratio, from startParam to endParam: increasing t when ccw is set, else
// decreasing.
struct OzkHatchEllipseEdge {
    AcGePoint2d center;
    AcGeVector2d majorAxis{1.0, 0.0};
    double ratio = 1.0;
    double startParam = 0.0, endParam = 0.0;
    bool ccw = true;
    bool operator==(const OzkHatchEllipseEdge&) const = default;
};

// A spline edge: its control data, and the fit data a program made it from (empty when none).
struct OzkHatchSplineEdge {
    int degree = 3;
    bool rational = false, periodic = false;
    std::vector<double> knots;
    std::vector<AcGePoint2d> controlPoints;
    std::vector<double> weights;  // one per control point when rational
    std::vector<AcGePoint2d> fitPoints;
    std::optional<AcGeVector2d> startTangent, endTangent;
    bool operator==(const OzkHatchSplineEdge&) const = default;
};

using OzkHatchEdge = std::variant<OzkHatchLineEdge, OzkHatchArcEdge, OzkHatchEllipseEdge, OzkHatchSplineEdge>;

struct OzkHatchVertex {
    AcGePoint2d point;
    double bulge = 0.0;  // the tangent of a quarter of the arc's sweep to the next vertex; 0 straight
    bool operator==(const OzkHatchVertex&) const = default;
};

// One loop of the boundary: a polyline (vertices with bulges) when its flags have kPolylineLoop, else
// a chain of edges.
struct OzkHatchLoop {
    // Flag bits as drawings keep them.
    enum Flags { kExternal = 1, kPolylineLoop = 2, kDerived = 4, kTextbox = 8, kOutermost = 16 };
    int flags = kExternal;
    std::vector<OzkHatchVertex> vertices;
    bool closed = true;
    bool hasBulges = false;  // whether the file writes a bulge for every vertex
    std::vector<OzkHatchEdge> edges;
    // The entities the loop was made from, for an associative hatch.
    std::vector<AcDbHandle> sources;

    bool isPolyline() const { return (flags & kPolylineLoop) != 0; }
    bool operator==(const OzkHatchLoop&) const = default;
};

// One family of parallel pattern lines: through base, along angle (radians), repeated every offset
// (a vector of the plane), dashed by the lengths of dashes (positive drawn, negative gaps, zero dots;
// none: continuous), each line's dashes starting where it passes base plus a whole number of offsets.
struct OzkHatchPatternLine {
    double angle = 0.0;
    AcGePoint2d base;
    AcGeVector2d offset;
    std::vector<double> dashes;
    bool operator==(const OzkHatchPatternLine&) const = default;
};

// A gradient fill: its kind ("LINEAR", "CYLINDER", ...), direction (radians in the plane), whether it
// is shifted off the middle, and one colour with a tint or two colours. A drawing may describe one for
// a solid fill too (enabled false).
struct OzkHatchGradient {
    bool enabled = true;
    std::string name = "LINEAR";
    double angle = 0.0;
    double shift = 0.0;
    bool oneColor = false;
    double tint = 0.0;
    std::vector<AcCmColor> colors;
    bool operator==(const OzkHatchGradient&) const = default;
};
