// Circular arcs: evaluation, angles of points, three-point construction and rigid transformation.
#include "ge/circ_arc3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "ge/detail/arc_param.h"
#include "ge/detail/unit_vector.h"

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

AcGeVector3d unitNormalOrZ(const AcGeVector3d& normal)
{
    return ozk::ge::unitOr(normal, AcGeVector3d::kZAxis);
}

// The angle gap that is no larger than the point tolerance on the circle, and never below what the
// parameter itself can resolve.
double snapGap(double radius, const AcGeTol& tol)
{
    if (radius <= 0.0)
        return kTurn;
    return std::max(tol.equalPoint() / radius, ozk::tol::kParamEpsilon);
}

}  // namespace

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_center(center), m_normal(unitNormalOrZ(normal)), m_refVec(arbitraryXAxis(m_normal)), m_radius(radius),
      m_startAngle(0.0), m_endAngle(kTurn)
{
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
    : m_center(center), m_normal(unitNormalOrZ(normal)), m_radius(radius), m_startAngle(startAngle),
      m_endAngle(endAngle)
{
    // A reference (nearly) along the normal has no usable direction in the plane.
    const AcGeVector3d inPlane = refVec - m_normal * refVec.dotProduct(m_normal);
    m_refVec = inPlane.length() <= AcGeContext::gTol.equalVector() * refVec.length()
                   ? arbitraryXAxis(m_normal)
                   : ozk::ge::unitOr(inPlane, arbitraryXAxis(m_normal));
    if (m_endAngle < m_startAngle)
        m_endAngle += kTurn * std::ceil((m_startAngle - m_endAngle) / kTurn);
}

AcGeCircArc3d AcGeCircArc3d::throughPoints(const AcGePoint3d& start, const AcGePoint3d& mid, const AcGePoint3d& end)
{
    const AcGeVector3d b = mid - start;
    const AcGeVector3d c = end - start;
    const AcGeVector3d w = b.crossProduct(c);
    const double w2 = w.lengthSqrd();
    if (b.isZeroLength() || c.isZeroLength() || (mid - end).isZeroLength() ||
        std::sqrt(w2) <= AcGeContext::gTol.equalVector() * b.length() * c.length())
        throw std::invalid_argument("AcGeCircArc3d::throughPoints: the three points are collinear or coincide");
    const AcGePoint3d center = start + (w.crossProduct(b) * c.lengthSqrd() + c.crossProduct(w) * b.lengthSqrd()) /
                                           (2.0 * w2);
    // (mid - start) x (end - start) points along the normal about which start, mid, end run
    // counter-clockwise, so the arc from angle 0 (start) reaches mid before end.
    const AcGeVector3d normal = w / std::sqrt(w2);
    const AcGeVector3d ref = start - center;
    const double endAngle = ref.angleTo(end - center, normal);
    return AcGeCircArc3d(center, normal, ref, ref.length(), 0.0, endAngle);
}

AcGePoint3d AcGeCircArc3d::evalPoint(double param) const
{
    const AcGeVector3d perp = m_normal.crossProduct(m_refVec);
    return m_center + (m_refVec * std::cos(param) + perp * std::sin(param)) * m_radius;
}

AcGeVector3d AcGeCircArc3d::firstDeriv(double param) const
{
    const AcGeVector3d perp = m_normal.crossProduct(m_refVec);
    return (m_refVec * -std::sin(param) + perp * std::cos(param)) * m_radius;
}

AcGeVector3d AcGeCircArc3d::secondDeriv(double param) const
{
    const AcGeVector3d perp = m_normal.crossProduct(m_refVec);
    return (m_refVec * std::cos(param) + perp * std::sin(param)) * -m_radius;
}

double AcGeCircArc3d::paramOf(const AcGePoint3d& point, const AcGeTol& tol) const
{
    const AcGeVector3d v = point - m_center;
    const double x = v.dotProduct(m_refVec);
    const double y = v.dotProduct(m_normal.crossProduct(m_refVec));
    if (x == 0.0 && y == 0.0)  // exact: the centre has no angle; any answer is as near as another
        return m_startAngle;
    return ozk::ge::mapIntoArc(std::atan2(y, x), m_startAngle, m_endAngle, snapGap(m_radius, tol));
}

bool AcGeCircArc3d::isClosed(const AcGeTol& tol) const
{
    return m_endAngle - m_startAngle >= kTurn - snapGap(m_radius, tol);
}

// The images of the reference direction and of its perpendicular fix the new frame; taking the
// normal from their cross product (not from the transformed normal) makes a mirror reverse it, so
// the arc keeps its parameters and its direction of travel.
AcGeCurve3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& m)
{
    const AcGeVector3d ref = ozk::ge::unitOr(m.apply(m_refVec), AcGeVector3d());
    const AcGeVector3d perp = ozk::ge::unitOr(m.apply(m_normal.crossProduct(m_refVec)), AcGeVector3d());
    const AcGeVector3d normal = ozk::ge::unitOr(ref.crossProduct(perp), AcGeVector3d());
    m_center = m.apply(m_center);
    // A singular matrix that flattens the circle leaves it no plane; it keeps its old frame then.
    if (normal.lengthSqrd() > 0.0) {
        m_normal = normal;
        m_refVec = ref;
    }
    m_radius *= m.scale();
    return *this;
}

double AcGeCircArc3d::length(double fromParam, double toParam, double) const
{
    return m_radius * std::abs(toParam - fromParam);
}

// The arc's speed is its radius everywhere, so the inversion is exact.
double AcGeCircArc3d::paramAtLength(double fromParam, double dist, double relTol) const
{
    (void)relTol;
    const double from = std::clamp(fromParam, m_startAngle, m_endAngle);
    if (m_radius <= 0.0)
        return from;
    return std::clamp(from + dist / m_radius, m_startAngle, m_endAngle);
}
