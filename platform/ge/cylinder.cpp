// Cylinders.
#include "ge/cylinder.h"

#include <cmath>
#include <numbers>

#include "ge/detail/elliptic_section.h"
#include "ge/detail/unit_vector.h"

AcGeCylinder::AcGeCylinder(const AcGePoint3d& base, const AcGeVector3d& axis, const AcGeVector3d& majorAxis, double ratio)
    : m_base(base), m_axis(ozk::ge::unitOr(axis, AcGeVector3d::kZAxis)), m_major(majorAxis), m_ratio(ratio)
{
}

bool AcGeCylinder::isCircular() const
{
    return std::abs(m_ratio - 1.0) <= 1e-12;
}

AcGePoint3d AcGeCylinder::evalPoint(const AcGePoint2d& p) const
{
    return m_base + m_major * std::cos(p.x) + minorAxis() * std::sin(p.x) + m_axis * p.y;
}

AcGePoint3d AcGeCylinder::evalPoint(const AcGePoint2d& p, AcGeVector3d& du, AcGeVector3d& dv) const
{
    const AcGeVector3d minor = minorAxis();
    du = minor * std::cos(p.x) - m_major * std::sin(p.x);
    dv = m_axis;
    return m_base + m_major * std::cos(p.x) + minor * std::sin(p.x) + m_axis * p.y;
}

AcGePoint2d AcGeCylinder::paramOf(const AcGePoint3d& point) const
{
    const AcGeVector3d d = point - m_base;
    return {ozk::ge::sectionAngle(d, m_major, minorAxis()), d.dotProduct(m_axis)};
}

double AcGeCylinder::uPeriod() const
{
    return 2.0 * std::numbers::pi;
}

AcGeSurface& AcGeCylinder::transformBy(const AcGeMatrix3d& m)
{
    // The minor axis is rebuilt from the mapped axis: under a mirror u then runs the other way round,
    // the same surface with its normal still away from the axis.
    m_base = m.apply(m_base);
    m_major = m.apply(m_major);
    m_axis = ozk::ge::unitOr(m.apply(m_axis), m_axis);
    return *this;
}
