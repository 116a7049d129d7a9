// A circular arc (or full circle) in 3D; the parameter is the angle in radians from the reference vector,
// counter-clockwise about the normal.
#pragma once

#include "ge/curve3d.h"

class AcGeCircArc3d : public AcGeCurve3d {
public:
    AcGeCircArc3d() = default;
    // Full circle starting on the arbitrary-axis X direction of the normal.
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    // normal is made unit (a zero normal is taken as Z) and refVec unit and perpendicular to it (one
    // along the normal is replaced by the arbitrary X axis). An endAngle below startAngle is taken
    // whole turns later, so the arc always runs counter-clockwise from start to end.
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec, double radius,
                  double startAngle, double endAngle);
    // The arc from start through mid to end, with start at angle 0. Throws std::invalid_argument when
    // the points are collinear or two coincide: no circle passes through them.
    static AcGeCircArc3d throughPoints(const AcGePoint3d& start, const AcGePoint3d& mid, const AcGePoint3d& end);

    AcGePoint3d center() const { return m_center; }
    AcGeVector3d normal() const { return m_normal; }
    AcGeVector3d refVec() const { return m_refVec; }
    double radius() const { return m_radius; }
    double startAng() const { return m_startAngle; }
    double endAng() const { return m_endAngle; }

    double startParam() const override { return m_startAngle; }
    double endParam() const override { return m_endAngle; }
    AcGePoint3d evalPoint(double param) const override;
    AcGeVector3d firstDeriv(double param) const override;
    AcGeVector3d secondDeriv(double param) const override;
    // The angle of the point's projection into the plane, in [startAng, startAng + 2 pi), where points
    // of the arc (its end points within tol) get a parameter in [startAng, endAng].
    double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
    // Exact for rotations, mirrors (which reverse the normal), translations and uniform scaling. A
    // circle under any other matrix is an ellipse, which this class cannot hold: callers check
    // m.isUniScaledOrtho() first and build an AcGeEllipArc3d otherwise. Given such a matrix anyway,
    // the arc keeps its angles, takes the images of centre and reference direction, and scales its
    // radius by m.scale(), which is only an approximation of the true image.
    AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;
    double length(double fromParam, double toParam, double relTol = ozk::tol::kArcLengthRelative) const override;
    double paramAtLength(double fromParam, double dist, double relTol = ozk::tol::kArcLengthRelative) const override;

private:
    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AcGeVector3d m_refVec = AcGeVector3d::kXAxis;
    double m_radius = 1.0;
    double m_startAngle = 0.0;
    double m_endAngle = 6.283185307179586;
};
