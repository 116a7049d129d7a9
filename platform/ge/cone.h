// A cone over an ellipse (a circle when the ratio is 1), from its base section on to its apex and
// beyond the base without end: point(u, v) = base + s(v) * (cos u * majorAxis + sin u * minorAxis) +
// v * axis, s(v) = 1 + v * scalePerLength, with the minor axis ratio * (axis x majorAxis). Sections
// grow along the axis when scalePerLength is positive and shrink when it is negative; the apex is
// where s reaches 0, and the surface stops there. The normal du x dv points away from the axis.
#pragma once

#include "ge/surface.h"

class AcGeCone : public AcGeSurface {
public:
    AcGeCone() = default;
    // The half angle is given by its sine and cosine (sections grow by sine / cosine per unit of
    // axis, as the radius of the base ellipse's major axis); axis is made unit.
    AcGeCone(const AcGePoint3d& base, const AcGeVector3d& axis, const AcGeVector3d& majorAxis, double ratio,
             double sine, double cosine);

    AcGePoint3d baseCenter() const { return m_base; }
    AcGeVector3d axisOfSymmetry() const { return m_axis; }
    AcGeVector3d majorAxis() const { return m_major; }
    AcGeVector3d minorAxis() const { return m_axis.crossProduct(m_major) * m_ratio; }
    double radiusRatio() const { return m_ratio; }
    // d s / d v: how fast the sections grow per unit of axis, relative to the base section.
    double scalePerLength() const { return m_scalePerLength; }
    // The axial position v of the apex, and the apex itself.
    double apexPosition() const { return -1.0 / m_scalePerLength; }
    AcGePoint3d apex() const { return m_base + m_axis * apexPosition(); }
    // The scale of the section at axial position v: negative beyond the apex, off the surface.
    double sectionScale(double v) const { return 1.0 + v * m_scalePerLength; }

    AcGePoint3d evalPoint(const AcGePoint2d& param) const override;
    AcGePoint3d evalPoint(const AcGePoint2d& param, AcGeVector3d& du, AcGeVector3d& dv) const override;
    AcGePoint2d paramOf(const AcGePoint3d& point) const override;
    double uPeriod() const override;
    AcGeSurface& transformBy(const AcGeMatrix3d& m) override;
    std::unique_ptr<AcGeSurface> copy() const override { return std::make_unique<AcGeCone>(*this); }

private:
    AcGePoint3d m_base;
    AcGeVector3d m_axis{0, 0, 1}, m_major{1, 0, 0};
    double m_ratio = 1.0;
    double m_scalePerLength = -1.0;
};
