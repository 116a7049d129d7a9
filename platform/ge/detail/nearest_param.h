// Nearest-point parameters of curves without a closed form: sampling, then safeguarded Newton.
#pragma once

#include <vector>

#include "ge/curve3d.h"

namespace ozk::ge {

// Samples every piece [breaks[i], breaks[i+1]] at samplesPerPiece steps, then refines the best
// sampled minima by Newton on (C(t) - point) . C'(t) = 0 inside their neighbouring samples.
// Returns the parameter in [breaks.front(), breaks.back()] of the nearest point found.
double nearestParam(const AcGeCurve3d& curve, const AcGePoint3d& point, const std::vector<double>& breaks,
                    int samplesPerPiece);

}  // namespace ozk::ge
