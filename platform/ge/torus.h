// A torus: point(u, v) = center + (major + minor * cos v) * (cos u * refAxis + sin u * (axis x
// refAxis)) + minor * sin v * axis: u about the axis, v about the tube. The normal du x dv points
// out of the tube.
#pragma once

#include "ge/surface.h"

class AcGeTorus : public AcGeSurface {
public:
    AcGeTorus() = default;
    // axis is made unit, refAxis unit and perpendicular to it (the arbitrary X axis of the axis when
    // it has no part across it).
    AcGeTorus(const AcGePoint3d& center, const AcGeVector3d& axis, double majorRadius, double minorRadius,
              const AcGeVector3d& refAxis = AcGeVector3d());

    AcGePoint3d center() const { return m_center; }
    AcGeVector3d axisOfSymmetry() const { return m_axis; }
    AcGeVector3d refAxis() const { return m_ref; }
    double majorRadius() const { return m_major; }
    double minorRadius() const { return m_minor; }

    AcGePoint3d evalPoint(const AcGePoint2d& param) const override;
    AcGePoint3d evalPoint(const AcGePoint2d& param, AcGeVector3d& du, AcGeVector3d& dv) const override;
    AcGePoint2d paramOf(const AcGePoint3d& point) const override;
    double uPeriod() const override;
    double vPeriod() const override;
    AcGeSurface& transformBy(const AcGeMatrix3d& m) override;
    std::unique_ptr<AcGeSurface> copy() const override { return std::make_unique<AcGeTorus>(*this); }

private:
    AcGePoint3d m_center;
    AcGeVector3d m_axis{0, 0, 1}, m_ref{1, 0, 0};
    double m_major = 2.0, m_minor = 1.0;
};
