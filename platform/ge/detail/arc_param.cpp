// Angle parameters of arcs brought into the arc's own interval.
#include "ge/detail/arc_param.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ozk::ge {

double mapIntoArc(double t, double start, double end, double snapGap)
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    double mapped = start + std::fmod(t - start, kTurn);
    if (mapped < start)
        mapped += kTurn;
    if (mapped >= start + kTurn)  // fmod's result plus start can round up to a full turn
        mapped = start;
    // End points come back from evaluation with rounding on either side; snapping them makes
    // paramOf(startPoint()) == start and paramOf(endPoint()) == end exactly, and on a full circle
    // (where the two are one point) the start wins.
    const double fromStart = std::min(mapped - start, start + kTurn - mapped);
    const double fromEnd = std::abs(mapped - end);
    if (fromStart <= snapGap && fromStart <= fromEnd)
        return start;
    if (fromEnd <= snapGap)
        return end;
    return mapped;
}

}  // namespace ozk::ge
