// Evaluating a path by its function, derivatives by differences.
#include "projection/path_curve.h"

#include <algorithm>
#include <cmath>

namespace ozkpro {

namespace {

constexpr int kNearestSamples = 256;
constexpr int kNearestRefinements = 60;

}  // namespace

AcGeVector3d PathCurve::firstDeriv(double param) const
{
    const double h = step();
    return (evalPoint(param + h) - evalPoint(param - h)) / (2.0 * h);
}

AcGeVector3d PathCurve::secondDeriv(double param) const
{
    const double h = step() * 100.0;
    const AcGePoint3d mid = evalPoint(param);
    return ((evalPoint(param + h) - mid) + (evalPoint(param - h) - mid)) / (h * h);
}

double PathCurve::paramOf(const AcGePoint3d& point, const AcGeTol&) const
{
    double best = m_start, bestDistance = 1e300;
    for (int k = 0; k <= kNearestSamples; ++k) {
        const double t = m_start + (m_end - m_start) * k / kNearestSamples;
        const double d = evalPoint(t).distanceTo(point);
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    // Golden-section search inside the neighbouring samples.
    const double h = (m_end - m_start) / kNearestSamples;
    double lo = std::max(m_start, best - h), hi = std::min(m_end, best + h);
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int k = 0; k < kNearestRefinements; ++k) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (evalPoint(a).distanceTo(point) < evalPoint(b).distanceTo(point))
            hi = b;
        else
            lo = a;
    }
    return 0.5 * (lo + hi);
}

AcGeCurve3d& PathCurve::transformBy(const AcGeMatrix3d& m)
{
    m_map = m * m_map;
    return *this;
}

PathCurve PathCurve::part(double start, double end) const
{
    PathCurve p(m_path, start, end);
    p.m_map = m_map;
    return p;
}

}  // namespace ozkpro
