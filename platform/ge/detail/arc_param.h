// Mapping an angle-like parameter of a periodic curve into the interval of an arc of it.
#pragma once

namespace ozk::ge {

// t taken modulo 2 pi into [start, start + 2 pi), then snapped to start or end when within snapGap
// of either (the nearer wins, start on a tie), so points of the arc get parameters in [start, end]
// and its end points get start and end exactly; on a full circle the start point gives start.
double mapIntoArc(double t, double start, double end, double snapGap);

}  // namespace ozk::ge
