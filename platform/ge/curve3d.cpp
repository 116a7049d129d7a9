// What every curve shares: closedness by end points, arc length by integration, and its inversion.
#include "ge/curve3d.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace {

// Kronrod 15-point nodes on [-1, 1] (the non-negative half); odd entries are the 7-point Gauss nodes.
constexpr double kKronrodNodes[8] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851, 0.864864423359769072789712788640926,
    0.741531185599394439863864773280788, 0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.000000000000000000000000000000000};
constexpr double kKronrodWeights[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204, 0.104790010322250183839876322541518,
    0.140653259715525918745189590510238, 0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double kGaussWeights[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                     0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// Subdivision stops here even if the estimate still says no: the speed then has a singularity the
// rule cannot resolve, and the best estimate so far is returned.
constexpr int kMaxSubdivisionsPerPiece = 200;
constexpr int kMaxInversionSteps = 100;

struct Piece {
    double a, b, value, error;
    bool operator<(const Piece& other) const { return error < other.error; }
};

Piece kronrod15(const AcGeCurve3d& curve, double a, double b)
{
    const double half = 0.5 * (b - a);
    const double mid = 0.5 * (a + b);
    const double fc = curve.firstDeriv(mid).length();
    double kronrod = fc * kKronrodWeights[7];
    double gauss = fc * kGaussWeights[3];
    for (int i = 0; i < 7; ++i) {
        const double dx = half * kKronrodNodes[i];
        const double f = curve.firstDeriv(mid - dx).length() + curve.firstDeriv(mid + dx).length();
        kronrod += kKronrodWeights[i] * f;
        if (i % 2 == 1)
            gauss += kGaussWeights[i / 2] * f;
    }
    return {a, b, kronrod * half, std::abs((kronrod - gauss) * half)};
}

bool tooShortToSplit(const Piece& p)
{
    return p.b - p.a <= ozk::tol::kParamEpsilon * std::max(1.0, std::max(std::abs(p.a), std::abs(p.b)));
}

}  // namespace

double integrateSpeed(const AcGeCurve3d& curve, double a, double b, double relTol)
{
    if (b < a)
        return -integrateSpeed(curve, b, a, relTol);
    return integrateSpeed(curve, AcGeDoubleArray{a, b}, relTol);
}

// Global adaptive scheme: always split the piece with the largest error estimate, until the summed
// estimate is within relTol of the summed value.
double integrateSpeed(const AcGeCurve3d& curve, const AcGeDoubleArray& breaks, double relTol)
{
    std::priority_queue<Piece> open;
    std::vector<Piece> done;
    double value = 0.0;
    double error = 0.0;
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        if (!(breaks[i + 1] > breaks[i]))
            continue;
        const Piece p = kronrod15(curve, breaks[i], breaks[i + 1]);
        value += p.value;
        error += p.error;
        open.push(p);
    }
    long budget = static_cast<long>(open.size()) * kMaxSubdivisionsPerPiece;
    while (!open.empty() && error > relTol * std::abs(value) && budget-- > 0) {
        const Piece worst = open.top();
        open.pop();
        if (tooShortToSplit(worst)) {
            done.push_back(worst);
            error -= worst.error;
            continue;
        }
        const double mid = 0.5 * (worst.a + worst.b);
        const Piece left = kronrod15(curve, worst.a, mid);
        const Piece right = kronrod15(curve, mid, worst.b);
        value += left.value + right.value - worst.value;
        error += left.error + right.error - worst.error;
        open.push(left);
        open.push(right);
    }
    // Sum afresh: the running total has absorbed every replacement's rounding.
    double sum = 0.0;
    for (const Piece& p : done)
        sum += p.value;
    while (!open.empty()) {
        sum += open.top().value;
        open.pop();
    }
    return sum;
}

bool AcGeCurve3d::isClosed(const AcGeTol& tol) const
{
    return startPoint().isEqualTo(endPoint(), tol);
}

double AcGeCurve3d::length(double fromParam, double toParam, double relTol) const
{
    return std::abs(integrateSpeed(*this, fromParam, toParam, relTol));
}

// Newton on length(from, t) = |dist| with the speed as derivative, kept inside a bracket that
// bisection takes over whenever a step would leave it (zero speed, strong curvature of the speed).
double AcGeCurve3d::paramAtLength(double fromParam, double dist, double relTol) const
{
    const double from = std::clamp(fromParam, startParam(), endParam());
    if (dist == 0.0)
        return from;
    const double sign = dist > 0.0 ? 1.0 : -1.0;
    const double limit = dist > 0.0 ? endParam() : startParam();
    const double target = std::abs(dist);
    const double available = length(from, limit, relTol);
    if (target >= available)
        return limit;

    double lo = std::min(from, limit);
    double hi = std::max(from, limit);
    double t = from + (limit - from) * (target / available);
    double reached = length(from, t, relTol);
    for (int step = 0; step < kMaxInversionSteps; ++step) {
        const double missing = target - reached;
        if (std::abs(missing) <= ozk::tol::kArcLengthInversionRelative * target)
            break;
        if ((missing > 0.0) == (sign > 0.0))
            lo = t;
        else
            hi = t;
        if (hi - lo <= ozk::tol::kParamEpsilon * std::max(1.0, std::abs(t)))
            break;
        const double speed = firstDeriv(t).length();
        double next = speed > 0.0 ? t + sign * missing / speed : lo - 1.0;
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        const double moved = length(t, next, relTol);
        reached += (next - t) * sign > 0.0 ? moved : -moved;
        t = next;
    }
    return t;
}
