// Cones.
#include "ge/cone.h"

#include <cmath>
#include <numbers>

#include "ge/detail/elliptic_section.h"
#include "ge/detail/unit_vector.h"

AcGeCone::AcGeCone(const AcGePoint3d& base, const AcGeVector3d& axis, const AcGeVector3d& majorAxis, double ratio,
                   double sine, double cosine)
    : m_base(base), m_axis(ozk::ge::unitOr(axis, AcGeVector3d::kZAxis)), m_major(majorAxis), m_ratio(ratio),
      m_scalePerLength(sine / cosine / majorAxis.length())
{
}

AcGePoint3d AcGeCone::evalPoint(const AcGePoint2d& p) const
{
    const double s = sectionScale(p.y);
    return m_base + (m_major * std::cos(p.x) + minorAxis() * std::sin(p.x)) * s + m_axis * p.y;
}

AcGePoint3d AcGeCone::evalPoint(const AcGePoint2d& p, AcGeVector3d& du, AcGeVector3d& dv) const
{
    const double s = sectionScale(p.y);
    const AcGeVector3d minor = minorAxis();
    const AcGeVector3d radial = m_major * std::cos(p.x) + minor * std::sin(p.x);
    du = (minor * std::cos(p.x) - m_major * std::sin(p.x)) * s;
    dv = radial * m_scalePerLength + m_axis;
    return m_base + radial * s + m_axis * p.y;
}

AcGePoint2d AcGeCone::paramOf(const AcGePoint3d& point) const
{
    const AcGeVector3d d = point - m_base;
    return {ozk::ge::sectionAngle(d, m_major, minorAxis()), d.dotProduct(m_axis)};
}

double AcGeCone::uPeriod() const
{
    return 2.0 * std::numbers::pi;
}

AcGeSurface& AcGeCone::transformBy(const AcGeMatrix3d& m)
{
    // Lengths along the axis grow with the scale, so the growth per unit length shrinks by it.
    m_base = m.apply(m_base);
    m_major = m.apply(m_major);
    m_axis = ozk::ge::unitOr(m.apply(m_axis), m_axis);
    m_scalePerLength /= m.scale();
    return *this;
}
