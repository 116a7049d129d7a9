// Splines through fit points: chord-length parameters, end tangents, natural ends, repeats, scale.
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "ge/nurb_curve3d.h"
#include "ge_expect.h"

namespace {

constexpr double kPi = std::numbers::pi;

AcGeDoubleArray chordParams(const AcGePoint3dArray& points)
{
    AcGeDoubleArray u{0.0};
    for (size_t i = 1; i < points.size(); ++i)
        u.push_back(u.back() + points[i].distanceTo(points[i - 1]));
    return u;
}

// The textbook cubic spline on second-derivative moments M_i, one coordinate at a time, solved
// densely: an independent construction of the same interpolant.
class MomentSpline {
public:
    MomentSpline(const AcGeDoubleArray& u, const std::vector<double>& y, std::optional<double> d0,
                 std::optional<double> dn)
        : m_u(u), m_y(y)
    {
        if (u.size() < 2)
            throw std::invalid_argument("a spline needs two nodes");
        const size_t n = u.size() - 1;
        std::vector<std::vector<double>> a(n + 1);
        for (auto& row : a)
            row.assign(u.size() + 1, 0.0);
        auto h = [&](size_t i) { return u[i + 1] - u[i]; };
        auto slope = [&](size_t i) { return (y[i + 1] - y[i]) / h(i); };
        if (d0) {
            a[0][0] = 2 * h(0);
            a[0][1] = h(0);
            a[0][n + 1] = 6 * (slope(0) - *d0);
        } else {
            a[0][0] = 1;
        }
        for (size_t i = 1; i < n; ++i) {
            a[i][i - 1] = h(i - 1);
            a[i][i] = 2 * (h(i - 1) + h(i));
            a[i][i + 1] = h(i);
            a[i][n + 1] = 6 * (slope(i) - slope(i - 1));
        }
        if (dn) {
            a[n][n - 1] = h(n - 1);
            a[n][n] = 2 * h(n - 1);
            a[n][n + 1] = 6 * (*dn - slope(n - 1));
        } else {
            a[n][n] = 1;
        }
        for (size_t c = 0; c <= n; ++c) {
            size_t p = c;
            for (size_t r = c + 1; r <= n; ++r)
                if (std::abs(a[r][c]) > std::abs(a[p][c]))
                    p = r;
            std::swap(a[p], a[c]);
            for (size_t r = 0; r <= n; ++r)
                if (r != c) {
                    const double f = a[r][c] / a[c][c];
                    for (size_t k = c; k <= n + 1; ++k)
                        a[r][k] -= f * a[c][k];
                }
        }
        for (size_t i = 0; i <= n; ++i)
            m_m.push_back(a[i][n + 1] / a[i][i]);
    }

    double operator()(double x) const
    {
        size_t i = 0;
        while (i + 2 < m_u.size() && x > m_u[i + 1])
            ++i;
        const double h = m_u[i + 1] - m_u[i];
        const double a = m_u[i + 1] - x, b = x - m_u[i];
        return m_m[i] * a * a * a / (6 * h) + m_m[i + 1] * b * b * b / (6 * h) + (m_y[i] / h - m_m[i] * h / 6) * a +
               (m_y[i + 1] / h - m_m[i + 1] * h / 6) * b;
    }

private:
    AcGeDoubleArray m_u;
    std::vector<double> m_y, m_m;
};

AcGePoint3d referencePoint(const AcGePoint3dArray& points, std::optional<AcGeVector3d> d0,
                           std::optional<AcGeVector3d> dn, double x)
{
    const AcGeDoubleArray u = chordParams(points);
    AcGePoint3d result;
    for (int k = 0; k < 3; ++k) {
        std::vector<double> y(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            y[i] = points[i][k];
        const MomentSpline s(u, y, d0 ? std::optional((*d0)[k]) : std::nullopt,
                             dn ? std::optional((*dn)[k]) : std::nullopt);
        result[k] = s(x);
    }
    return result;
}

const AcGePoint3dArray kWiggle{{0, 0, 0}, {1, 2, 0}, {3, 2.5, 1}, {4, 0, 1}, {4.2, -3, 0}, {8, -3, 2}, {9, 1, 0}};

TEST(GeFitInterpolation, PassesThroughEveryFitPointAtItsChordLengthParameter)
{
    const std::optional<AcGeVector3d> tangents[] = {std::nullopt, AcGeVector3d(0, 3, 0), AcGeVector3d(-1, 1, 1)};
    for (const auto& start : tangents)
        for (const auto& end : tangents) {
            const AcGeNurbCurve3d c = AcGeNurbCurve3d::interpolate(kWiggle, start, end);
            const AcGeDoubleArray u = chordParams(kWiggle);
            EXPECT_EQ(c.degree(), 3);
            EXPECT_EQ(c.numControlPoints(), static_cast<int>(kWiggle.size()) + 2);
            EXPECT_EQ(c.startParam(), 0.0);
            EXPECT_NEAR(c.endParam(), u.back(), 1e-12);
            for (size_t i = 0; i < kWiggle.size(); ++i)
                EXPECT_TRUE(near(c.evalPoint(u[i]), kWiggle[i], 1e-9)) << "fit point " << i;
            // The interior knots are the interior chord-length parameters, each once.
            for (size_t i = 1; i + 1 < u.size(); ++i)
                EXPECT_NEAR(c.knots()[i + 3], u[i], 1e-12);
        }
}

TEST(GeFitInterpolation, MatchesTheMomentFormOfTheCubicSpline)
{
    const double total = chordParams(kWiggle).back();
    struct Case {
        std::optional<AcGeVector3d> start, end;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {AcGeVector3d(0, 3, 0), std::nullopt},
        {std::nullopt, AcGeVector3d(1, 0, -1)},
        {AcGeVector3d(2, 1, 0), AcGeVector3d(0, 1, 0)},
    };
    for (const Case& c : cases) {
        const AcGeNurbCurve3d curve = AcGeNurbCurve3d::interpolate(kWiggle, c.start, c.end);
        const auto scaled = [&](const std::optional<AcGeVector3d>& t) -> std::optional<AcGeVector3d> {
            if (!t)
                return std::nullopt;
            return t->normal();
        };
        for (double f = 0; f <= 1.0; f += 1.0 / 64)
            EXPECT_TRUE(near(curve.evalPoint(f * total), referencePoint(kWiggle, scaled(c.start), scaled(c.end), f * total),
                             1e-9))
                << "at " << f;
    }
}

// A tangent scaled to the total chord length against the normalised parameter is a unit derivative
// against the chord-length parameter in drawing units; scaling it again made circles overshoot.
TEST(GeFitInterpolation, GivenTangentsCountByDirectionAndAreScaledToTheChordLength)
{
    const AcGeVector3d start(0, 0.001, 0), end(3, 0, -4);
    const AcGeNurbCurve3d c = AcGeNurbCurve3d::interpolate(kWiggle, start, end);
    const double total = chordParams(kWiggle).back();
    EXPECT_TRUE(near(c.firstDeriv(c.startParam()) * total, start.normal() * total, 1e-9 * total));
    EXPECT_TRUE(near(c.firstDeriv(c.endParam()) * total, end.normal() * total, 1e-9 * total));
}

TEST(GeFitInterpolation, MissingOrZeroTangentGivesANaturalEnd)
{
    const double total = chordParams(kWiggle).back();
    const std::optional<AcGeVector3d> natural[] = {std::nullopt, AcGeVector3d(), AcGeVector3d(1e-12, 0, 0)};
    for (const auto& t : natural) {
        const AcGeNurbCurve3d c = AcGeNurbCurve3d::interpolate(kWiggle, t, t);
        // Second derivatives elsewhere are of the order of 1 / total; "zero" is relative to that.
        EXPECT_TRUE(near(c.secondDeriv(c.startParam()), AcGeVector3d(), 1e-12 * total));
        EXPECT_TRUE(near(c.secondDeriv(c.endParam()), AcGeVector3d(), 1e-12 * total));
        EXPECT_GT(c.secondDeriv(0.5 * total).length(), 1e-3);
    }
}

TEST(GeFitInterpolation, ClosedPointListWithEqualEndTangentsJoinsSmoothly)
{
    AcGePoint3dArray ring;
    for (int i = 0; i < 8; ++i)
        ring.push_back({3 * std::cos(i * kPi / 4), 2 * std::sin(i * kPi / 4), 0.1 * i});
    ring.push_back(ring.front());  // first equals last: not a repeat, the two are not neighbours
    const AcGeVector3d tangent(0, 1, 0.05);
    const AcGeNurbCurve3d c = AcGeNurbCurve3d::interpolate(ring, tangent, tangent);
    EXPECT_EQ(c.numControlPoints(), static_cast<int>(ring.size()) + 2);
    EXPECT_TRUE(c.isClosed());
    EXPECT_TRUE(near(c.firstDeriv(c.startParam()), c.firstDeriv(c.endParam()), 1e-9 * c.endParam()));
    EXPECT_TRUE(near(c.firstDeriv(c.startParam()), tangent.normal(), 1e-9));
}

TEST(GeFitInterpolation, ConsecutiveRepeatsAreKeptOnce)
{
    const AcGePoint3dArray once{{0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {4, 2, 1}};
    const AcGePoint3dArray repeated{{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}, {4, 2, 1},
                                    {4, 2, 1}};
    const AcGeNurbCurve3d a = AcGeNurbCurve3d::interpolate(once, AcGeVector3d(1, 0, 0));
    const AcGeNurbCurve3d b = AcGeNurbCurve3d::interpolate(repeated, AcGeVector3d(1, 0, 0));
    EXPECT_EQ(a.knots(), b.knots());
    ASSERT_EQ(a.numControlPoints(), b.numControlPoints());
    for (int i = 0; i < a.numControlPoints(); ++i)
        EXPECT_TRUE(near(a.controlPoints()[static_cast<size_t>(i)], b.controlPoints()[static_cast<size_t>(i)], 1e-15));
}

TEST(GeFitInterpolation, TwoPointsGiveAStraightCubicUnlessTangentsBendIt)
{
    const AcGePoint3d p(1, 2, 3), q(4, 6, 3);
    const AcGeNurbCurve3d line = AcGeNurbCurve3d::interpolate({p, q});
    EXPECT_EQ(line.endParam(), 5.0);
    for (double u : {0.0, 1.0, 2.5, 4.0, 5.0})
        EXPECT_TRUE(near(line.evalPoint(u), p + (q - p) * (u / 5.0), 1e-14)) << u;

    const AcGeNurbCurve3d bent = AcGeNurbCurve3d::interpolate({p, q}, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0));
    EXPECT_TRUE(near(bent.evalPoint(0), p, 1e-14));
    EXPECT_TRUE(near(bent.evalPoint(5), q, 1e-14));
    EXPECT_TRUE(near(bent.firstDeriv(0), AcGeVector3d(1, 0, 0), 1e-13));
    EXPECT_TRUE(near(bent.firstDeriv(5), AcGeVector3d(0, 1, 0), 1e-13));
}

TEST(GeFitInterpolation, OnePointGivesADegenerateCurveAtIt)
{
    const AcGePoint3d p(7, -1, 2);
    for (const AcGePoint3dArray& points : {AcGePoint3dArray{p}, AcGePoint3dArray{p, p, p}}) {
        const AcGeNurbCurve3d c = AcGeNurbCurve3d::interpolate(points, AcGeVector3d(1, 0, 0));
        EXPECT_EQ(c.startParam(), 0.0);
        EXPECT_EQ(c.endParam(), 1.0);
        for (double u : {0.0, 0.5, 1.0})
            EXPECT_EQ(c.evalPoint(u), p);
        EXPECT_EQ(c.length(0, 1), 0.0);
    }
    EXPECT_THROW(AcGeNurbCurve3d::interpolate({}), std::invalid_argument);
    EXPECT_THROW(AcGeNurbCurve3d::interpolate({{0, 0, 0}, {NAN, 0, 0}, {1, 1, 1}}), std::invalid_argument);
}

TEST(GeFitInterpolation, FarFromTheOriginTheCurveIsTheSameShapeMoved)
{
    const AcGeVector3d offset(1e7, -2e7, 3e6);
    AcGePoint3dArray moved;
    for (const AcGePoint3d& p : kWiggle)
        moved.push_back(p + offset);
    const AcGeNurbCurve3d here = AcGeNurbCurve3d::interpolate(kWiggle, AcGeVector3d(0, 1, 0), std::nullopt);
    const AcGeNurbCurve3d there = AcGeNurbCurve3d::interpolate(moved, AcGeVector3d(0, 1, 0), std::nullopt);
    // Coordinates of 2e7 resolve to about 4e-9: a few units in the last place are all that may differ.
    const double tol = 2e-8;
    const AcGeDoubleArray u = chordParams(moved);
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_TRUE(near(there.evalPoint(u[i]), moved[i], tol)) << i;
    for (int i = 0; i < here.numControlPoints(); ++i)
        EXPECT_TRUE(near(there.controlPoints()[static_cast<size_t>(i)],
                         here.controlPoints()[static_cast<size_t>(i)] + offset, tol));
    EXPECT_TRUE(near(there.firstDeriv(0), here.firstDeriv(0), 1e-6));
}

TEST(GeFitInterpolation, ManyUnevenlySpacedPoints)
{
    // A helix sampled with spacing that varies by a factor of 1000.
    AcGePoint3dArray points;
    double t = 0;
    for (int i = 0; i < 3000; ++i) {
        points.push_back({std::cos(t), std::sin(t), 0.1 * t});
        t += 1e-3 * (1 + 999 * (i % 7 == 0));
    }
    const AcGeNurbCurve3d c = AcGeNurbCurve3d::interpolate(points, AcGeVector3d(0, 1, 0.1), AcGeVector3d(0, 1, 0.1));
    const AcGeDoubleArray u = chordParams(points);
    for (size_t i = 0; i < points.size(); ++i)
        ASSERT_TRUE(near(c.evalPoint(u[i]), points[i], 1e-9)) << i;
}

}  // namespace
