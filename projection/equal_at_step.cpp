// Comparison by truncation to whole steps, without the overflow of a narrow integer.
#include "projection/equal_at_step.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace ozkpro {

namespace {

// Doubles in [-2^63, 2^63) convert to int64_t exactly by truncation; beyond that the conversion is
// undefined, but every double there is already a whole number, so std::trunc is the same truncation.
constexpr double kInt64Bound = 9223372036854775808.0;  // 2^63

bool fitsInt64(double v)
{
    return v >= -kInt64Bound && v < kInt64Bound;
}

}  // namespace

bool equalAtStep(double a, double b, double step)
{
    const double r = 1.0 / step;
    const double sa = a * r;
    const double sb = b * r;
    if (fitsInt64(sa) && fitsInt64(sb))
        return static_cast<std::int64_t>(sa) == static_cast<std::int64_t>(sb);
    return std::trunc(sa) == std::trunc(sb);
}

}  // namespace ozkpro
