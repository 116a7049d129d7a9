// Nearest point on a curve by sampling and bracketed Newton iteration.
#include "ge/detail/nearest_param.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ozk::ge {

namespace {

constexpr int kMaxNewtonSteps = 60;
// Local minima of the samples that get refined: the best one can sit in a neighbouring lobe when
// the curve passes close to itself.
constexpr size_t kCandidates = 3;

double distanceSqrd(const AcGeCurve3d& curve, const AcGePoint3d& point, double t)
{
    return (curve.evalPoint(t) - point).lengthSqrd();
}

// Newton on g(t) = (C(t) - P) . C'(t) with the bracket [lo, hi] shrunk by the sign of g, so a step
// that leaves it (or a negative g', near a maximum) becomes a bisection.
double refine(const AcGeCurve3d& curve, const AcGePoint3d& point, double t, double lo, double hi)
{
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const AcGeVector3d d = curve.evalPoint(t) - point;
        const AcGeVector3d d1 = curve.firstDeriv(t);
        const AcGeVector3d d2 = curve.secondDeriv(t);
        const double g = d.dotProduct(d1);
        if (g == 0.0)
            break;
        if (g > 0.0)
            hi = t;
        else
            lo = t;
        const double h = d.dotProduct(d2) + d1.lengthSqrd();
        double next = h > 0.0 ? t - g / h : lo - 1.0;
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        const bool settled = std::abs(next - t) <= 4.0 * std::numeric_limits<double>::epsilon() *
                                                        std::max(1.0, std::abs(t));
        t = next;
        if (settled || hi - lo <= std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(t)))
            break;
    }
    return t;
}

}  // namespace

double nearestParam(const AcGeCurve3d& curve, const AcGePoint3d& point, const std::vector<double>& breaks,
                    int samplesPerPiece)
{
    std::vector<double> params;
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        const double a = breaks[i], b = breaks[i + 1];
        if (!(b > a))
            continue;
        for (int k = 0; k < samplesPerPiece; ++k)
            params.push_back(a + (b - a) * k / samplesPerPiece);
    }
    params.push_back(breaks.back());
    std::vector<double> dist(params.size());
    for (size_t i = 0; i < params.size(); ++i)
        dist[i] = distanceSqrd(curve, point, params[i]);

    std::vector<size_t> minima;
    for (size_t i = 0; i < params.size(); ++i) {
        const bool belowLeft = i == 0 || dist[i] <= dist[i - 1];
        const bool belowRight = i + 1 == params.size() || dist[i] <= dist[i + 1];
        if (belowLeft && belowRight)
            minima.push_back(i);
    }
    const size_t keep = std::min(kCandidates, minima.size());
    std::partial_sort(minima.begin(), minima.begin() + static_cast<std::ptrdiff_t>(keep), minima.end(),
                      [&](size_t a, size_t b) { return dist[a] < dist[b]; });

    double best = params[minima.front()];
    double bestDist = dist[minima.front()];
    for (size_t c = 0; c < keep; ++c) {
        const size_t i = minima[c];
        const double lo = params[i == 0 ? 0 : i - 1];
        const double hi = params[i + 1 == params.size() ? i : i + 1];
        const double t = refine(curve, point, params[i], lo, hi);
        const double d = distanceSqrd(curve, point, t);
        if (d < bestDist) {
            bestDist = d;
            best = t;
        }
    }
    return best;
}

}  // namespace ozk::ge
