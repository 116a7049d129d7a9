// Angle parameters of arcs brought into the arc's own interval.
#include "ge/detail/arc_param.h"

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
    // The start point may come back a rounding short of a full turn; on a full circle it must still
    // give start, not end.
    if (start + kTurn - mapped <= snapGap)
        return start;
    if (mapped > end && mapped - end <= snapGap)
        return end;
    return mapped;
}

}  // namespace ozk::ge
