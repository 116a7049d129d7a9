// Mapping an angle-like parameter of a periodic curve into the interval of an arc of it.
#pragma once

namespace ozk::ge {

// t taken modulo 2 pi into [start, start + 2 pi); a value within snapGap short of start + 2 pi becomes
// start, and one within snapGap past end becomes end, so the end points of the arc always get
// parameters inside [start, end] (on a full circle the start point gives start).
double mapIntoArc(double t, double start, double end, double snapGap);

}  // namespace ozk::ge
