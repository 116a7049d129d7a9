// Arc length and its inversion, the same way for every curve kind.
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "ge/circ_arc3d.h"
#include "ge/ellip_arc3d.h"
#include "ge/line_seg3d.h"
#include "ge/nurb_curve3d.h"
#include "ge_expect.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct Kind {
    const char* name;
    std::function<std::unique_ptr<AcGeCurve3d>()> make;
};

const Kind kKinds[] = {
    {"line", [] { return std::make_unique<AcGeLineSeg3d>(AcGePoint3d(1, 2, 3), AcGePoint3d(4, -2, 15)); }},
    {"arc", [] { return std::make_unique<AcGeCircArc3d>(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 1, 1),
                                                         AcGeVector3d(1, 0, 0), 2.5, 0.3, 4.0); }},
    {"ellipse", [] { return std::make_unique<AcGeEllipArc3d>(AcGePoint3d(0, 0, 0), AcGeVector3d(10, 0, 0),
                                                              AcGeVector3d(0, 0.5, 0), 0.2, 5.9); }},
    {"spline", [] {
         return std::make_unique<AcGeNurbCurve3d>(AcGeNurbCurve3d::interpolate(
             {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 1}, {4.1, -3, 0}, {8, -3, 2}}, AcGeVector3d(1, 0, 0)));
     }},
    {"rational spline", [] {
         // A quarter circle of radius 3 as a rational quadratic, then a straight piece.
         const double w = std::sqrt(0.5);
         return std::make_unique<AcGeNurbCurve3d>(
             2, AcGeDoubleArray{0, 0, 0, 1, 1, 2, 2, 2},
             AcGePoint3dArray{{3, 0, 0}, {3, 3, 0}, {0, 3, 0}, {-1.5, 3, 0}, {-3, 3, 0}},
             AcGeDoubleArray{1, w, 1, 1, 1});
     }},
};

// Independent reference: composite Simpson on the speed with many panels, per knot span for
// splines (the speed may jump at a knot, which would cost Simpson's rule its order).
double simpsonLength(const AcGeCurve3d& c, double a, double b, int panels)
{
    AcGeDoubleArray breaks{a};
    if (const auto* spline = dynamic_cast<const AcGeNurbCurve3d*>(&c))
        for (double k : spline->knots())
            if (k > breaks.back() && k < b)
                breaks.push_back(k);
    breaks.push_back(b);
    double total = 0.0;
    for (size_t piece = 0; piece + 1 < breaks.size(); ++piece) {
        const double lo = breaks[piece], hi = breaks[piece + 1];
        const double h = (hi - lo) / panels;
        // Sample just inside the ends so each side of a knot uses its own polynomial piece.
        const double inset = 1e-13 * (hi - lo);
        double sum = c.firstDeriv(lo + inset).length() + c.firstDeriv(hi - inset).length();
        for (int i = 1; i < panels; ++i)
            sum += (i % 2 ? 4.0 : 2.0) * c.firstDeriv(lo + i * h).length();
        total += sum * h / 3.0;
    }
    return total;
}

TEST(GeCurveLength, AgreesWithAnIndependentQuadrature)
{
    for (const Kind& kind : kKinds) {
        const auto c = kind.make();
        const double a = c->startParam(), b = c->endParam();
        const double total = c->length(a, b);
        EXPECT_NEAR(total, simpsonLength(*c, a, b, 20000), 1e-8 * total) << kind.name;
        EXPECT_NEAR(std::abs(integrateSpeed(*c, b, a, 1e-10)), total, 1e-9 * total) << kind.name;
        EXPECT_LT(integrateSpeed(*c, b, a, 1e-10), 0.0) << kind.name;
    }
    const AcGeNurbCurve3d quarter(2, {0, 0, 0, 1, 1, 1}, {{3, 0, 0}, {3, 3, 0}, {0, 3, 0}}, {1, std::sqrt(0.5), 1});
    EXPECT_NEAR(quarter.length(0, 1) / (1.5 * kPi), 1.0, 1e-10);
}

TEST(GeCurveLength, ParamAtLengthRoundTrips)
{
    for (const Kind& kind : kKinds) {
        const auto c = kind.make();
        const double a = c->startParam(), b = c->endParam();
        const double total = c->length(a, b);
        for (double from : {a, a + 0.3 * (b - a), b}) {
            for (double fraction : {-0.9, -0.25, -1e-6, 1e-6, 0.1, 0.5, 0.999}) {
                const double dist = fraction * total;
                const double forward = dist > 0 ? c->length(from, b) : c->length(a, from);
                if (std::abs(dist) >= forward)
                    continue;
                const double t = c->paramAtLength(from, dist);
                EXPECT_EQ(t >= from, dist > 0) << kind.name;
                EXPECT_NEAR(c->length(from, t), std::abs(dist), 1e-11 * total) << kind.name << " from " << from;
            }
        }
        EXPECT_EQ(c->paramAtLength(a, 0.0), a) << kind.name;
        EXPECT_EQ(c->paramAtLength(a, 2 * total), b) << kind.name;
        EXPECT_EQ(c->paramAtLength(b, -2 * total), a) << kind.name;
    }
}

TEST(GeCurveLength, ParamAtLengthCrossesAZeroSpeedPoint)
{
    // This symmetric Bezier has a cusp at its middle, where the speed is zero: Newton steps there
    // must fall back to bisection.
    const AcGeNurbCurve3d cusp(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}});
    EXPECT_TRUE(near(cusp.firstDeriv(0.5), AcGeVector3d(), 1e-15));
    const double total = cusp.length(0, 1);
    for (double fraction : {0.25, 0.5, 0.75}) {
        const double t = cusp.paramAtLength(0.0, fraction * total);
        // The speed has a kink at the cusp, so lengths across it are only as good as the
        // integration's 1e-10, not the inversion's 1e-12.
        EXPECT_NEAR(cusp.length(0, t), fraction * total, 1e-10 * total);
    }
    EXPECT_NEAR(cusp.paramAtLength(0.0, 0.5 * total), 0.5, 1e-9);
}

}  // namespace
