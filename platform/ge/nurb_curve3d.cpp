// NURBS curves: validation, evaluation with derivatives, nearest points, transformation, arc length.
#include "ge/nurb_curve3d.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ge/detail/bspline_basis.h"
#include "ge/detail/nearest_param.h"
#include "ge/detail/small_buffer.h"

namespace {

constexpr int kSamplesPerSpan = 8;
// Scratch sizes that keep cubic and quintic evaluation (up to third derivatives) off the heap.
constexpr size_t kInlineBasis = 4 * 8;
constexpr size_t kInlineDerivs = 4;

double binomial(int n, int k)
{
    double result = 1.0;
    for (int i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

// Distinct knots inside [lo, hi], with lo and hi themselves: the pieces on which the curve is smooth.
AcGeDoubleArray knotBreaks(const AcGeDoubleArray& knots, double lo, double hi)
{
    AcGeDoubleArray breaks{lo};
    auto it = std::upper_bound(knots.begin(), knots.end(), lo);
    for (; it != knots.end() && *it < hi; ++it)
        if (*it > breaks.back())
            breaks.push_back(*it);
    if (hi > breaks.back())
        breaks.push_back(hi);
    return breaks;
}

}  // namespace

const char* AcGeNurbCurve3d::definitionError(int degree, const AcGeDoubleArray& knots, size_t numControlPoints,
                                             const AcGeDoubleArray& weights)
{
    if (degree < 1)
        return "degree below 1";
    if (degree > kMaxDegree)
        return "degree above 25, the highest a spline may have";
    if (numControlPoints > kMaxControlPoints)
        return "more than 1000000 control points, the most a spline may have";
    if (numControlPoints < static_cast<size_t>(degree) + 1)
        return "fewer than degree + 1 control points";
    if (knots.size() != numControlPoints + static_cast<size_t>(degree) + 1)
        return "knot count is not control points + degree + 1";
    for (size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1]))
            return "knots decrease (or are not numbers)";
    if (!(knots[numControlPoints] > knots[static_cast<size_t>(degree)]))
        return "empty parameter interval";
    if (!weights.empty()) {
        if (weights.size() != numControlPoints)
            return "weight count differs from control point count";
        for (double w : weights)
            if (!(w > 0.0))
                return "weight not positive";
    }
    return nullptr;
}

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, AcGeDoubleArray knots, AcGePoint3dArray controlPoints,
                                 AcGeDoubleArray weights)
{
    if (const char* error = definitionError(degree, knots, controlPoints.size(), weights))
        throw std::invalid_argument(std::string("AcGeNurbCurve3d: ") + error);
    m_degree = degree;
    m_knots = std::move(knots);
    m_controlPoints = std::move(controlPoints);
    m_weights = std::move(weights);
}

double AcGeNurbCurve3d::startParam() const
{
    return m_knots[static_cast<size_t>(m_degree)];
}

double AcGeNurbCurve3d::endParam() const
{
    return m_knots[m_controlPoints.size()];
}

// Sums run over control points relative to the span's first one: derivatives do not depend on the
// offset, and coordinates far from the origin then lose no digits to cancellation.
void AcGeNurbCurve3d::evalDerivsInto(double param, int n, AcGeVector3d* out) const
{
    const int p = m_degree;
    const double u = std::clamp(param, startParam(), endParam());
    const int span = ozk::ge::findKnotSpan(m_knots, p, numControlPoints(), u);
    const int top = std::min(n, p);
    const size_t w = static_cast<size_t>(p) + 1;
    ozk::ge::SmallBuffer<double, kInlineBasis> basis((static_cast<size_t>(top) + 1) * w);
    ozk::ge::basisFunctionDerivs(m_knots, p, span, u, top, basis.data());
    const size_t first = static_cast<size_t>(span - p);
    const AcGePoint3d origin = m_controlPoints[first];

    for (int k = 0; k <= n; ++k)
        out[k] = AcGeVector3d();
    if (!isRational()) {
        for (int k = 0; k <= top; ++k)
            for (size_t j = 0; j < w; ++j)
                out[k] += (m_controlPoints[first + j] - origin) * basis[static_cast<size_t>(k) * w + j];
    } else {
        // Derivatives of the weighted points A and of the weight W, then the quotient rule
        // C(k) = (A(k) - sum_{i=1..k} binom(k, i) W(i) C(k-i)) / W.
        ozk::ge::SmallBuffer<AcGeVector3d, kInlineDerivs> a(static_cast<size_t>(n) + 1);
        ozk::ge::SmallBuffer<double, kInlineDerivs> wd(static_cast<size_t>(n) + 1);
        for (int k = 0; k <= top; ++k)
            for (size_t j = 0; j < w; ++j) {
                const double nw = basis[static_cast<size_t>(k) * w + j] * m_weights[first + j];
                a[static_cast<size_t>(k)] += (m_controlPoints[first + j] - origin) * nw;
                wd[static_cast<size_t>(k)] += nw;
            }
        for (int k = 0; k <= n; ++k) {
            AcGeVector3d v = a[static_cast<size_t>(k)];
            for (int i = 1; i <= k; ++i)
                v -= out[k - i] * (binomial(k, i) * wd[static_cast<size_t>(i)]);
            out[k] = v / wd[0];
        }
    }
    out[0] += origin.asVector();
}

AcGeVector3dArray AcGeNurbCurve3d::evalDerivs(double param, int n) const
{
    AcGeVector3dArray result(static_cast<size_t>(std::max(n, 0)) + 1);
    evalDerivsInto(param, std::max(n, 0), result.data());
    return result;
}

AcGePoint3d AcGeNurbCurve3d::evalPoint(double param) const
{
    AcGeVector3d v[1];
    evalDerivsInto(param, 0, v);
    return AcGePoint3d::kOrigin + v[0];
}

AcGeVector3d AcGeNurbCurve3d::firstDeriv(double param) const
{
    AcGeVector3d v[2];
    evalDerivsInto(param, 1, v);
    return v[1];
}

AcGeVector3d AcGeNurbCurve3d::secondDeriv(double param) const
{
    AcGeVector3d v[3];
    evalDerivsInto(param, 2, v);
    return v[2];
}

double AcGeNurbCurve3d::paramOf(const AcGePoint3d& point, const AcGeTol&) const
{
    return ozk::ge::nearestParam(*this, point, knotBreaks(m_knots, startParam(), endParam()), kSamplesPerSpan);
}

AcGeCurve3d& AcGeNurbCurve3d::transformBy(const AcGeMatrix3d& m)
{
    for (AcGePoint3d& p : m_controlPoints)
        p = m.apply(p);
    return *this;
}

namespace {

// A control point in homogeneous form: the point times its weight, and the weight.
struct Homogeneous {
    AcGeVector3d p;
    double w;
};

// Boehm's insertion of knot t once into the curve of degree p with knots and points.
void insertKnot(AcGeDoubleArray& knots, std::vector<Homogeneous>& points, int p, double t)
{
    const std::size_t n = points.size();
    std::size_t k = static_cast<std::size_t>(p);
    while (k + 1 < n && knots[k + 1] <= t)
        ++k;
    std::vector<Homogeneous> next(n + 1);
    for (std::size_t i = 0; i <= k - static_cast<std::size_t>(p); ++i)
        next[i] = points[i];
    for (std::size_t i = k - static_cast<std::size_t>(p) + 1; i <= k; ++i) {
        const double span = knots[i + static_cast<std::size_t>(p)] - knots[i];
        const double a = span > 0.0 ? (t - knots[i]) / span : 0.0;
        next[i] = {points[i - 1].p * (1.0 - a) + points[i].p * a, points[i - 1].w * (1.0 - a) + points[i].w * a};
    }
    for (std::size_t i = k + 1; i <= n; ++i)
        next[i] = points[i - 1];
    knots.insert(knots.begin() + static_cast<std::ptrdiff_t>(k) + 1, t);
    points = std::move(next);
}

int multiplicity(const AcGeDoubleArray& knots, double t)
{
    return static_cast<int>(std::count(knots.begin(), knots.end(), t));
}

}  // namespace

AcGeNurbCurve3d& AcGeNurbCurve3d::hardTrimByParams(double newStart, double newEnd)
{
    const double a = std::clamp(newStart, startParam(), endParam()), b = std::clamp(newEnd, startParam(), endParam());
    if (!(a < b))
        return *this;
    // Relative to the first control point, so far coordinates lose no digits.
    const AcGePoint3d origin = m_controlPoints.front();
    std::vector<Homogeneous> points;
    points.reserve(m_controlPoints.size());
    for (std::size_t i = 0; i < m_controlPoints.size(); ++i) {
        const double w = m_weights.empty() ? 1.0 : m_weights[i];
        points.push_back({(m_controlPoints[i] - origin) * w, w});
    }
    AcGeDoubleArray knots = m_knots;
    const int p = m_degree;
    for (const double t : {a, b})
        while (multiplicity(knots, t) < p + 1)
            insertKnot(knots, points, p, t);
    // The part from the first knot a (as the p + 1 copies begin) to the last knot b.
    const auto first = std::lower_bound(knots.begin(), knots.end(), a) - knots.begin();
    const auto last = std::upper_bound(knots.begin(), knots.end(), b) - knots.begin();  // one past the last b
    AcGeDoubleArray newKnots(knots.begin() + first, knots.begin() + last);
    const std::size_t count = newKnots.size() - static_cast<std::size_t>(p) - 1;
    AcGePoint3dArray newPoints;
    AcGeDoubleArray newWeights;
    for (std::size_t i = 0; i < count; ++i) {
        const Homogeneous& h = points[static_cast<std::size_t>(first) + i];
        newPoints.push_back(origin + h.p / h.w);
        if (!m_weights.empty())
            newWeights.push_back(h.w);
    }
    m_knots = std::move(newKnots);
    m_controlPoints = std::move(newPoints);
    m_weights = std::move(newWeights);
    return *this;
}

AcGeNurbCurve3d& AcGeNurbCurve3d::reverseParam()
{
    // t becomes a + b - t over the interval [a, b]: the knots mirrored, the points and weights reversed.
    const double sum = m_knots.front() + m_knots.back();
    AcGeDoubleArray knots(m_knots.rbegin(), m_knots.rend());
    for (double& k : knots)
        k = sum - k;
    m_knots = std::move(knots);
    std::reverse(m_controlPoints.begin(), m_controlPoints.end());
    std::reverse(m_weights.begin(), m_weights.end());
    return *this;
}

double AcGeNurbCurve3d::length(double fromParam, double toParam, double relTol) const
{
    const double lo = std::clamp(std::min(fromParam, toParam), startParam(), endParam());
    const double hi = std::clamp(std::max(fromParam, toParam), startParam(), endParam());
    return integrateSpeed(*this, knotBreaks(m_knots, lo, hi), relTol);
}
