// Elliptical arcs: evaluation, nearest parameters, affine transformation and arc length.
#include "ge/ellip_arc3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ge/detail/arc_param.h"
#include "ge/detail/nearest_param.h"
#include "ge/detail/unit_vector.h"

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;
constexpr double kQuarter = 0.5 * std::numbers::pi;
constexpr int kSamplesPerQuarter = 8;

// Conjugate semi-diameters u, v describe c + u cos t + v sin t. The parameter t0 where the two
// become perpendicular solves tan(2 t0) = 2 u.v / (u.u - v.v); the branch of atan2 makes the new
// major (the value at t0) the longer axis. Parameters move by -t0 so every point stays where it was.
void makePerpendicular(AcGeVector3d& u, AcGeVector3d& v, double& start, double& end)
{
    const double t0 = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.lengthSqrd() - v.lengthSqrd());
    const double c = std::cos(t0), s = std::sin(t0);
    const AcGeVector3d major = u * c + v * s;
    const AcGeVector3d minor = v * c - u * s;
    u = major;
    v = minor;
    start -= t0;
    end -= t0;
}

double snapGap(const AcGeVector3d& major, const AcGeTol& tol)
{
    const double radius = major.length();
    if (radius <= 0.0)
        return kTurn;
    return std::max(tol.equalPoint() / radius, ozk::tol::kParamEpsilon);
}

}  // namespace

AcGeEllipArc3d::AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
                               const AcGeVector3d& minorAxis, double startParam, double endParam)
    : m_center(center), m_major(majorAxis), m_minor(minorAxis), m_start(startParam), m_end(endParam)
{
    if (m_end < m_start)
        m_end += kTurn * std::ceil((m_start - m_end) / kTurn);
    // An arc is at most the whole ellipse: a span of more turns (a file's end parameter of 1e16) would
    // only make every length and extent walk them.
    if (m_end - m_start > kTurn)
        m_end = m_start + kTurn;
    const double mixed = std::abs(m_major.dotProduct(m_minor));
    if (mixed > AcGeContext::gTol.equalVector() * m_major.length() * m_minor.length())
        makePerpendicular(m_major, m_minor, m_start, m_end);
}

AcGeVector3d AcGeEllipArc3d::normal() const
{
    return ozk::ge::unitOr(m_major.crossProduct(m_minor), AcGeVector3d());
}

AcGePoint3d AcGeEllipArc3d::evalPoint(double param) const
{
    return m_center + m_major * std::cos(param) + m_minor * std::sin(param);
}

AcGeVector3d AcGeEllipArc3d::firstDeriv(double param) const
{
    return m_minor * std::cos(param) - m_major * std::sin(param);
}

AcGeVector3d AcGeEllipArc3d::secondDeriv(double param) const
{
    return (m_major * std::cos(param) + m_minor * std::sin(param)) * -1.0;
}

double AcGeEllipArc3d::paramOf(const AcGePoint3d& point, const AcGeTol& tol) const
{
    const double a2 = m_major.lengthSqrd();
    const double b2 = m_minor.lengthSqrd();
    double t = 0.0;
    bool found = false;
    if (a2 > 0.0 && b2 > 0.0) {
        // For a point on the ellipse the eccentric angle is exact, and it is the usual case.
        const AcGeVector3d v = point - m_center;
        t = std::atan2(v.dotProduct(m_minor) / b2, v.dotProduct(m_major) / a2);
        found = evalPoint(t).isEqualTo(point, tol);
    }
    if (!found) {
        std::vector<double> breaks;
        for (int q = 0; q <= 4; ++q)
            breaks.push_back(q * kQuarter);
        t = ozk::ge::nearestParam(*this, point, breaks, kSamplesPerQuarter);
    }
    return ozk::ge::mapIntoArc(t, m_start, m_end, snapGap(m_major, tol));
}

bool AcGeEllipArc3d::isClosed(const AcGeTol& tol) const
{
    return m_end - m_start >= kTurn - snapGap(m_major, tol);
}

AcGeCurve3d& AcGeEllipArc3d::transformBy(const AcGeMatrix3d& m)
{
    m_center = m.apply(m_center);
    m_major = m.apply(m_major);
    m_minor = m.apply(m_minor);
    makePerpendicular(m_major, m_minor, m_start, m_end);
    const double turns = std::floor(m_start / kTurn);
    m_start -= turns * kTurn;
    m_end -= turns * kTurn;
    return *this;
}

double AcGeEllipArc3d::length(double fromParam, double toParam, double relTol) const
{
    const double lo = std::min(fromParam, toParam);
    const double hi = std::max(fromParam, toParam);
    AcGeDoubleArray breaks{lo};
    for (double k = std::floor(lo / kQuarter) + 1.0; k * kQuarter < hi; k += 1.0)
        breaks.push_back(k * kQuarter);
    breaks.push_back(hi);
    return integrateSpeed(*this, breaks, relTol);
}
