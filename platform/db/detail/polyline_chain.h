// The drawn path of a polyline as a chain of straight and circular segments, evaluated by the
// polyline parameter: segment i spans [i, i + 1], linear in length along lines and in angle along arcs.
#pragma once

#include <optional>
#include <vector>

#include "core/error_status.h"
#include "db/extents.h"
#include "ge/circ_arc3d.h"

namespace ozk::db {

// The arc from p0 to p1 (world points in the plane of normal) with the given bulge, tan(included
// angle / 4): counter-clockwise about the normal for a positive bulge. The result runs from p0 at
// its start parameter to p1 at its end parameter, about -normal for a negative bulge.
AcGeCircArc3d arcFromBulge(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, const AcGeVector3d& normal);

class PolylineChain {
public:
    struct Segment {
        AcGePoint3d start, end;
        std::optional<AcGeCircArc3d> arc;  // absent for straight (and zero-length) segments
    };

    // One segment per pair of consecutive points, and from the last back to the first when closed;
    // a non-zero bulge makes an arc unless the two points coincide. A single point gives a chain
    // without segments, parameters [0, 0].
    PolylineChain(const std::vector<AcGePoint3d>& points, const std::vector<double>& bulges,
                  const AcGeVector3d& normal, bool closed);

    bool empty() const { return !m_first.has_value(); }
    const std::vector<Segment>& segments() const { return m_segments; }
    double endParam() const { return static_cast<double>(m_segments.size()); }
    double length() const;

    // The evaluations of AcDbCurve, with its refusals: eDegenerateGeometry for an empty chain,
    // eInvalidInput off the chain.
    Acad::ErrorStatus pointAtParam(double param, AcGePoint3d& point) const;
    Acad::ErrorStatus paramAtPoint(const AcGePoint3d& point, double& param) const;
    Acad::ErrorStatus distAtParam(double param, double& dist) const;
    Acad::ErrorStatus paramAtDist(double dist, double& param) const;
    Acad::ErrorStatus firstDeriv(double param, AcGeVector3d& deriv) const;
    Acad::ErrorStatus secondDeriv(double param, AcGeVector3d& deriv) const;
    // Exact: end points of lines, end points and axis extremes of arcs.
    void addExtents(AcDbExtents& extents) const;

private:
    bool paramInRange(double param) const;
    // The segment a parameter falls in and the local parameter 0..1 along it.
    std::size_t segmentAt(double param, double& local) const;

    std::optional<AcGePoint3d> m_first;
    std::vector<Segment> m_segments;
    double m_size = 1.0;  // the scale of the coordinates, for tolerances
};

}  // namespace ozk::db
