// Real roots of polynomials of low degree inside an interval: what a ray meets on a torus.
#pragma once

#include <vector>

namespace ozkpro {

// The real roots in [lo, hi] of sum c[i] * t^i (c[0] first), in increasing order: each found between
// the roots of the derivative, where the polynomial is monotonic, by bisection to the last bit.
std::vector<double> polynomialRoots(const std::vector<double>& c, double lo, double hi);

}  // namespace ozkpro
