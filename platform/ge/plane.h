// An unbounded plane: point(u, v) = origin + u * uAxis + v * vAxis.
#pragma once

#include "ge/surface.h"

class AcGePlane : public AcGeSurface {
public:
    AcGePlane() = default;
    // A plane through origin with the given normal; its u axis is the arbitrary X axis of the normal.
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

    AcGePoint3d pointOnPlane() const { return m_origin; }
    AcGeVector3d normal() const;
    using AcGeSurface::normal;
    AcGeVector3d uAxis() const { return m_u; }
    AcGeVector3d vAxis() const { return m_v; }

    AcGePoint3d evalPoint(const AcGePoint2d& param) const override;
    AcGePoint3d evalPoint(const AcGePoint2d& param, AcGeVector3d& du, AcGeVector3d& dv) const override;
    AcGePoint2d paramOf(const AcGePoint3d& point) const override;
    AcGeSurface& transformBy(const AcGeMatrix3d& m) override;
    std::unique_ptr<AcGeSurface> copy() const override { return std::make_unique<AcGePlane>(*this); }

private:
    AcGePoint3d m_origin;
    AcGeVector3d m_u{1, 0, 0}, m_v{0, 1, 0};
};
