// Spheres.
#include "ge/sphere.h"

#include <cmath>
#include <numbers>

#include "ge/detail/frame.h"

// m_ref is computed from the finished m_north, so m_north must stay declared before m_ref in the
// class.
AcGeSphere::AcGeSphere(const AcGePoint3d& center, double radius, const AcGeVector3d& north, const AcGeVector3d& refAxis)
    : m_center(center), m_radius(radius), m_north(ozk::ge::unitOr(north, AcGeVector3d::kZAxis)),
      m_ref(ozk::ge::perpendicularRef(m_north, refAxis))
{
}

AcGePoint3d AcGeSphere::evalPoint(const AcGePoint2d& p) const
{
    const AcGeVector3d east = m_north.crossProduct(m_ref);
    return m_center + ((m_ref * std::cos(p.x) + east * std::sin(p.x)) * std::cos(p.y) + m_north * std::sin(p.y)) * m_radius;
}

AcGePoint3d AcGeSphere::evalPoint(const AcGePoint2d& p, AcGeVector3d& du, AcGeVector3d& dv) const
{
    const AcGeVector3d east = m_north.crossProduct(m_ref);
    const AcGeVector3d radial = m_ref * std::cos(p.x) + east * std::sin(p.x);
    // The circle of latitude shrinks with cos v, so du vanishes at the poles, and the surface
    // normal with it.
    du = (east * std::cos(p.x) - m_ref * std::sin(p.x)) * (m_radius * std::cos(p.y));
    dv = (m_north * std::cos(p.y) - radial * std::sin(p.y)) * m_radius;
    return m_center + (radial * std::cos(p.y) + m_north * std::sin(p.y)) * m_radius;
}

// Only the direction from the centre counts, not the radius, so a point off the sphere gets the
// parameters of its radial projection. Equal parts along and across the north axis give latitude
// pi/4.
AcGePoint2d AcGeSphere::paramOf(const AcGePoint3d& point) const
{
    const ozk::ge::AxialOffset o = ozk::ge::axialOffset(point - m_center, m_north, m_ref);
    return {o.angle, std::atan2(o.along, o.across)};
}

double AcGeSphere::uPeriod() const
{
    return 2.0 * std::numbers::pi;
}

AcGeSurface& AcGeSphere::transformBy(const AcGeMatrix3d& m)
{
    // The radius takes the scale of the matrix, while the axes must stay unit and perpendicular
    // for evalPoint.
    const double scale = m.scale();
    m_center = m.apply(m_center);
    m_radius *= scale;
    ozk::ge::transformFrame(m, m_north, m_ref);
    return *this;
}
