// Straight segments: everything in closed form.
#include "ge/line_seg3d.h"

#include <algorithm>

AcGePoint3d AcGeLineSeg3d::evalPoint(double param) const
{
    return m_start + direction() * param;
}

AcGeVector3d AcGeLineSeg3d::firstDeriv(double) const
{
    return direction();
}

AcGeVector3d AcGeLineSeg3d::secondDeriv(double) const
{
    return AcGeVector3d::kIdentity;
}

double AcGeLineSeg3d::paramOf(const AcGePoint3d& point, const AcGeTol&) const
{
    const AcGeVector3d d = direction();
    const double len2 = d.lengthSqrd();
    if (len2 == 0.0)  // exact: a degenerate segment has every parameter at the same point
        return 0.0;
    return std::clamp((point - m_start).dotProduct(d) / len2, 0.0, 1.0);
}

AcGeCurve3d& AcGeLineSeg3d::transformBy(const AcGeMatrix3d& m)
{
    m_start = m.apply(m_start);
    m_end = m.apply(m_end);
    return *this;
}

double AcGeLineSeg3d::length(double fromParam, double toParam, double) const
{
    return std::abs(toParam - fromParam) * direction().length();
}

double AcGeLineSeg3d::paramAtLength(double fromParam, double dist, double relTol) const
{
    (void)relTol;
    const double from = std::clamp(fromParam, 0.0, 1.0);
    const double speed = direction().length();
    if (speed <= 0.0)
        return from;
    return std::clamp(from + dist / speed, 0.0, 1.0);
}
