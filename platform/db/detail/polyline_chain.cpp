// Polyline chains: evaluation along straight and circular segments.
#include "db/detail/polyline_chain.h"

#include <algorithm>
#include <cmath>

#include "db/detail/curve_extents.h"
#include "db/detail/db_tolerance.h"

namespace ozk::db {

namespace {

double segmentLength(const PolylineChain::Segment& s)
{
    return s.arc ? s.arc->radius() * (s.arc->endAng() - s.arc->startAng()) : s.start.distanceTo(s.end);
}

AcGePoint3d segmentPoint(const PolylineChain::Segment& s, double local)
{
    if (s.arc)
        return s.arc->evalPoint(s.arc->startAng() + local * (s.arc->endAng() - s.arc->startAng()));
    return s.start + (s.end - s.start) * local;
}

// The local parameter of the segment point nearest to p.
double segmentParamOf(const PolylineChain::Segment& s, const AcGePoint3d& p)
{
    if (s.arc) {
        const double span = s.arc->endAng() - s.arc->startAng();
        const double t = s.arc->paramOf(p);
        return span > 0.0 ? std::clamp((t - s.arc->startAng()) / span, 0.0, 1.0) : 0.0;
    }
    const AcGeVector3d d = s.end - s.start;
    const double len2 = d.lengthSqrd();
    return len2 > 0.0 ? std::clamp((p - s.start).dotProduct(d) / len2, 0.0, 1.0) : 0.0;
}

}  // namespace

AcGeCircArc3d arcFromBulge(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, const AcGeVector3d& normal)
{
    const AcGeVector3d n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
    const AcGeVector3d chord = p1 - p0;
    const double half = 0.5 * chord.length();
    // The centre lies on the chord's perpendicular bisector, to the left of the chord (about n) for
    // a counter-clockwise arc shorter than a half circle.
    const AcGeVector3d left = n.crossProduct(chord).normal();
    const AcGePoint3d center = p0 + chord * 0.5 + left * (half * (1.0 - bulge * bulge) / (2.0 * bulge));
    const double radius = half * (1.0 + bulge * bulge) / (2.0 * std::abs(bulge));
    const double included = 4.0 * std::atan(std::abs(bulge));
    return AcGeCircArc3d(center, bulge > 0.0 ? n : -n, p0 - center, radius, 0.0, included);
}

PolylineChain::PolylineChain(const std::vector<AcGePoint3d>& points, const std::vector<double>& bulges,
                             const AcGeVector3d& normal, bool closed)
{
    if (points.empty())
        return;
    m_first = points.front();
    for (const AcGePoint3d& p : points)
        m_size = std::max(m_size, p.asVector().length());
    const std::size_t n = points.size();
    const std::size_t count = n == 1 ? 0 : (closed ? n : n - 1);
    for (std::size_t i = 0; i < count; ++i) {
        Segment s{points[i], points[(i + 1) % n], std::nullopt};
        const double bulge = i < bulges.size() ? bulges[i] : 0.0;
        if (bulge != 0.0 && !s.start.isEqualTo(s.end))  // exact: files write 0 for a straight segment
            s.arc = arcFromBulge(s.start, s.end, bulge, normal);
        m_segments.push_back(s);
    }
}

double PolylineChain::length() const
{
    double total = 0.0;
    for (const Segment& s : m_segments)
        total += segmentLength(s);
    return total;
}

bool PolylineChain::paramInRange(double param) const
{
    const double tol = tol::kOnCurveRelative * std::max(1.0, endParam());
    return param >= -tol && param <= endParam() + tol;
}

std::size_t PolylineChain::segmentAt(double param, double& local) const
{
    const double p = std::clamp(param, 0.0, endParam());
    const auto i = std::min(static_cast<std::size_t>(std::floor(p)), m_segments.size() - 1);
    local = std::clamp(p - static_cast<double>(i), 0.0, 1.0);
    return i;
}

Acad::ErrorStatus PolylineChain::pointAtParam(double param, AcGePoint3d& point) const
{
    if (empty())
        return Acad::eDegenerateGeometry;
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    if (m_segments.empty()) {
        point = *m_first;
        return Acad::eOk;
    }
    double local;
    const std::size_t i = segmentAt(param, local);
    point = segmentPoint(m_segments[i], local);
    return Acad::eOk;
}

Acad::ErrorStatus PolylineChain::paramAtPoint(const AcGePoint3d& point, double& param) const
{
    if (empty())
        return Acad::eDegenerateGeometry;
    const double tol = tol::kOnCurveRelative * std::max(m_size, point.asVector().length());
    if (m_segments.empty()) {
        if (point.distanceTo(*m_first) > tol)
            return Acad::eInvalidInput;
        param = 0.0;
        return Acad::eOk;
    }
    // The first segment that passes through the point decides, so a vertex gets its own parameter.
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const double local = segmentParamOf(m_segments[i], point);
        if (segmentPoint(m_segments[i], local).distanceTo(point) <= tol) {
            param = static_cast<double>(i) + local;
            return Acad::eOk;
        }
    }
    return Acad::eInvalidInput;
}

Acad::ErrorStatus PolylineChain::distAtParam(double param, double& dist) const
{
    if (empty())
        return Acad::eDegenerateGeometry;
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    dist = 0.0;
    if (m_segments.empty())
        return Acad::eOk;
    double local;
    const std::size_t seg = segmentAt(param, local);
    for (std::size_t i = 0; i < seg; ++i)
        dist += segmentLength(m_segments[i]);
    dist += local * segmentLength(m_segments[seg]);
    return Acad::eOk;
}

Acad::ErrorStatus PolylineChain::paramAtDist(double dist, double& param) const
{
    if (empty())
        return Acad::eDegenerateGeometry;
    const double total = length();
    const double tol = tol::kOnCurveRelative * std::max(1.0, total);
    if (!(dist >= -tol && dist <= total + tol))
        return Acad::eInvalidInput;
    double remaining = std::clamp(dist, 0.0, total);
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const double len = segmentLength(m_segments[i]);
        if (remaining <= len && len > 0.0) {
            param = static_cast<double>(i) + remaining / len;
            return Acad::eOk;
        }
        remaining -= len;
    }
    param = endParam();
    return Acad::eOk;
}

Acad::ErrorStatus PolylineChain::firstDeriv(double param, AcGeVector3d& deriv) const
{
    if (empty())
        return Acad::eDegenerateGeometry;
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    if (m_segments.empty()) {
        deriv = AcGeVector3d();
        return Acad::eOk;
    }
    double local;
    const Segment& s = m_segments[segmentAt(param, local)];
    if (s.arc) {
        const double span = s.arc->endAng() - s.arc->startAng();
        deriv = s.arc->firstDeriv(s.arc->startAng() + local * span) * span;
    } else {
        deriv = s.end - s.start;
    }
    return Acad::eOk;
}

Acad::ErrorStatus PolylineChain::secondDeriv(double param, AcGeVector3d& deriv) const
{
    if (empty())
        return Acad::eDegenerateGeometry;
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    deriv = AcGeVector3d();
    if (m_segments.empty())
        return Acad::eOk;
    double local;
    const Segment& s = m_segments[segmentAt(param, local)];
    if (s.arc) {
        const double span = s.arc->endAng() - s.arc->startAng();
        deriv = s.arc->secondDeriv(s.arc->startAng() + local * span) * (span * span);
    }
    return Acad::eOk;
}

void PolylineChain::addExtents(AcDbExtents& extents) const
{
    if (m_first)
        extents.addPoint(*m_first);
    for (const Segment& s : m_segments) {
        extents.addPoint(s.start);
        extents.addPoint(s.end);
        if (s.arc) {
            const AcGeVector3d x = s.arc->refVec() * s.arc->radius();
            const AcGeVector3d y = s.arc->normal().crossProduct(s.arc->refVec()) * s.arc->radius();
            addEllipticalArcExtents(extents, s.arc->center(), x, y, s.arc->startAng(), s.arc->endAng());
        }
    }
}

}  // namespace ozk::db
