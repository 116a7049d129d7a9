// Roots by recursion on the derivative: between two of its roots the polynomial is monotonic.
#include "projection/polynomial_roots.h"

#include <cmath>

namespace ozkpro {

namespace {

constexpr int kBisections = 200;

double evaluate(const std::vector<double>& c, double t)
{
    double v = 0.0;
    for (auto it = c.rbegin(); it != c.rend(); ++it)
        v = v * t + *it;
    return v;
}

}  // namespace

std::vector<double> polynomialRoots(const std::vector<double>& c, double lo, double hi)
{
    std::vector<double> coefficients = c;
    while (coefficients.size() > 1 && coefficients.back() == 0.0)
        coefficients.pop_back();
    if (coefficients.size() <= 1)
        return {};
    std::vector<double> derivative;
    for (std::size_t i = 1; i < coefficients.size(); ++i)
        derivative.push_back(coefficients[i] * static_cast<double>(i));
    std::vector<double> breaks{lo};
    for (double r : polynomialRoots(derivative, lo, hi))
        if (r > breaks.back())
            breaks.push_back(r);
    if (hi > breaks.back())
        breaks.push_back(hi);
    std::vector<double> roots;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        double a = breaks[i], b = breaks[i + 1];
        double fa = evaluate(coefficients, a), fb = evaluate(coefficients, b);
        if (fa == 0.0) {
            if (roots.empty() || roots.back() != a)
                roots.push_back(a);
            continue;
        }
        if ((fa < 0.0) == (fb < 0.0))
            continue;
        for (int k = 0; k < kBisections && b - a > 0.0; ++k) {
            const double m = 0.5 * (a + b);
            if (m <= a || m >= b)
                break;
            const double fm = evaluate(coefficients, m);
            if ((fm < 0.0) == (fa < 0.0)) {
                a = m;
                fa = fm;
            } else {
                b = m;
            }
        }
        roots.push_back(0.5 * (a + b));
    }
    return roots;
}

}  // namespace ozkpro
