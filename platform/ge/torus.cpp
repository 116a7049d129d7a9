// Tori.
#include "ge/torus.h"

#include <cmath>
#include <numbers>

#include "ge/detail/frame.h"

AcGeTorus::AcGeTorus(const AcGePoint3d& center, const AcGeVector3d& axis, double majorRadius, double minorRadius,
                     const AcGeVector3d& refAxis)
    : m_center(center), m_axis(ozk::ge::unitOr(axis, AcGeVector3d::kZAxis)),
      m_ref(ozk::ge::perpendicularRef(m_axis, refAxis)), m_major(majorRadius), m_minor(minorRadius)
{
}

AcGePoint3d AcGeTorus::evalPoint(const AcGePoint2d& p) const
{
    const AcGeVector3d radial = m_ref * std::cos(p.x) + m_axis.crossProduct(m_ref) * std::sin(p.x);
    return m_center + radial * (m_major + m_minor * std::cos(p.y)) + m_axis * (m_minor * std::sin(p.y));
}

AcGePoint3d AcGeTorus::evalPoint(const AcGePoint2d& p, AcGeVector3d& du, AcGeVector3d& dv) const
{
    const AcGeVector3d east = m_axis.crossProduct(m_ref);
    const AcGeVector3d radial = m_ref * std::cos(p.x) + east * std::sin(p.x);
    const double r = m_major + m_minor * std::cos(p.y);
    du = (east * std::cos(p.x) - m_ref * std::sin(p.x)) * r;
    dv = (m_axis * std::cos(p.y) - radial * std::sin(p.y)) * m_minor;
    return m_center + radial * r + m_axis * (m_minor * std::sin(p.y));
}

AcGePoint2d AcGeTorus::paramOf(const AcGePoint3d& point) const
{
    const ozk::ge::AxialOffset o = ozk::ge::axialOffset(point - m_center, m_axis, m_ref);
    double v = std::atan2(o.along, o.across - m_major);
    if (v < 0.0)
        v += 2.0 * std::numbers::pi;
    return {o.angle, v};
}

double AcGeTorus::uPeriod() const
{
    return 2.0 * std::numbers::pi;
}

double AcGeTorus::vPeriod() const
{
    return 2.0 * std::numbers::pi;
}

AcGeSurface& AcGeTorus::transformBy(const AcGeMatrix3d& m)
{
    const double scale = m.scale();
    m_center = m.apply(m_center);
    m_major *= scale;
    m_minor *= scale;
    ozk::ge::transformFrame(m, m_axis, m_ref);
    return *this;
}
