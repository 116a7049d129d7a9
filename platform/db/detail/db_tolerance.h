// Tolerances of the database's curve evaluations and extents, each with its reason.
#pragma once

namespace ozk::db::tol {

// Evaluations by parameter, distance or point accept this much beyond the curve, relative to the
// curve's size (for parameters: to the size of the parameter interval). Points written with 16
// significant digits come back within it; no drawing is drawn that finely.
inline constexpr double kOnCurveRelative = 1e-9;

// Samples per knot span (or per smooth piece) when bounding a free-form curve: a cubic span's
// coordinate has at most two extremes, which this many samples separate unless they nearly touch,
// and then the samples themselves bound the curve to far below drawing precision.
inline constexpr int kExtentsSamplesPerPiece = 16;

// Bisection steps that polish one extreme of a coordinate: halving the sample interval this often
// takes the parameter to the limit of double precision.
inline constexpr int kExtremeBisectionSteps = 60;

}  // namespace ozk::db::tol

namespace ozk::db::tol {

// A map of a plane keeps circles circles (is a similarity) when the images of two perpendicular unit
// vectors are perpendicular and equally long to this fraction of their length: well below what a
// drawing shows, well above the rounding of a rotation's sines and cosines.
inline constexpr double kSimilarityRelative = 1e-12;

}  // namespace ozk::db::tol
