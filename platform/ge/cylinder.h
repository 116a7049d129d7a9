// A cylinder over an ellipse (a circle when the ratio is 1), unbounded along its axis:
// point(u, v) = base + cos u * majorAxis + sin u * minorAxis + v * axis, with the minor axis
// ratio * (axis x majorAxis). u is the angle about the axis, v the position along it; the normal
// du x dv points away from the axis.
#pragma once

#include "ge/surface.h"

class AcGeCylinder : public AcGeSurface {
public:
    AcGeCylinder() = default;
    // axis is made unit; majorAxis is expected perpendicular to it.
    AcGeCylinder(const AcGePoint3d& base, const AcGeVector3d& axis, const AcGeVector3d& majorAxis, double ratio = 1.0);

    AcGePoint3d baseCenter() const { return m_base; }
    AcGeVector3d axisOfSymmetry() const { return m_axis; }
    AcGeVector3d majorAxis() const { return m_major; }
    AcGeVector3d minorAxis() const { return m_axis.crossProduct(m_major) * m_ratio; }
    double radiusRatio() const { return m_ratio; }
    bool isCircular() const;

    AcGePoint3d evalPoint(const AcGePoint2d& param) const override;
    AcGePoint3d evalPoint(const AcGePoint2d& param, AcGeVector3d& du, AcGeVector3d& dv) const override;
    AcGePoint2d paramOf(const AcGePoint3d& point) const override;
    double uPeriod() const override;
    AcGeSurface& transformBy(const AcGeMatrix3d& m) override;
    std::unique_ptr<AcGeSurface> copy() const override { return std::make_unique<AcGeCylinder>(*this); }

private:
    AcGePoint3d m_base;
    AcGeVector3d m_axis{0, 0, 1}, m_major{1, 0, 0};
    double m_ratio = 1.0;
};
