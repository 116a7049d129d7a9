// A sphere: point(u, v) = center + radius * (cos v * (cos u * refAxis + sin u * (north x refAxis)) +
// sin v * north), u the longitude, v the latitude from -pi/2 to pi/2. The normal du x dv points
// outward; it vanishes at the poles.
#pragma once

#include "ge/surface.h"

class AcGeSphere : public AcGeSurface {
public:
    AcGeSphere() = default;
    // north is made unit, refAxis unit and perpendicular to it (the arbitrary X axis of north when
    // it has no part across it).
    AcGeSphere(const AcGePoint3d& center, double radius, const AcGeVector3d& north = AcGeVector3d::kZAxis,
               const AcGeVector3d& refAxis = AcGeVector3d());

    AcGePoint3d center() const { return m_center; }
    double radius() const { return m_radius; }
    AcGeVector3d northAxis() const { return m_north; }
    AcGeVector3d refAxis() const { return m_ref; }

    AcGePoint3d evalPoint(const AcGePoint2d& param) const override;
    AcGePoint3d evalPoint(const AcGePoint2d& param, AcGeVector3d& du, AcGeVector3d& dv) const override;
    AcGePoint2d paramOf(const AcGePoint3d& point) const override;
    double uPeriod() const override;
    AcGeSurface& transformBy(const AcGeMatrix3d& m) override;
    std::unique_ptr<AcGeSurface> copy() const override { return std::make_unique<AcGeSphere>(*this); }

private:
    AcGePoint3d m_center;
    double m_radius = 1.0;
    AcGeVector3d m_north{0, 0, 1}, m_ref{1, 0, 0};
};
