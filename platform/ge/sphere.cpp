// Spheres.
#include "ge/sphere.h"

#include <cmath>
#include <numbers>

#include "ge/detail/frame.h"

namespace ozk::ge {

double angleAbout(const AcGeVector3d& d, const AcGeVector3d& axis, const AcGeVector3d& ref)
{
    double t = std::atan2(d.dotProduct(axis.crossProduct(ref)), d.dotProduct(ref));
    if (t < 0.0)
        t += 2.0 * std::numbers::pi;
    return t;
}

}  // namespace ozk::ge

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
    du = (east * std::cos(p.x) - m_ref * std::sin(p.x)) * (m_radius * std::cos(p.y));
    dv = (m_north * std::cos(p.y) - radial * std::sin(p.y)) * m_radius;
    return m_center + (radial * std::cos(p.y) + m_north * std::sin(p.y)) * m_radius;
}

AcGePoint2d AcGeSphere::paramOf(const AcGePoint3d& point) const
{
    const AcGeVector3d d = point - m_center;
    const double up = d.dotProduct(m_north);
    const double across = (d - m_north * up).length();
    return {ozk::ge::angleAbout(d, m_north, m_ref), std::atan2(up, across)};
}

double AcGeSphere::uPeriod() const
{
    return 2.0 * std::numbers::pi;
}

AcGeSurface& AcGeSphere::transformBy(const AcGeMatrix3d& m)
{
    const double scale = m.scale();
    m_center = m.apply(m_center);
    m_radius *= scale;
    m_north = ozk::ge::unitOr(m.apply(m_north), m_north);
    m_ref = ozk::ge::perpendicularRef(m_north, m.apply(m_ref));
    return *this;
}
