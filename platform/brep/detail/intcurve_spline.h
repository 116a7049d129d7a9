// The spline stored with an interpolated curve (intcurve): its subtype block "{ name ... full nubs
// degree closure count knots... points... }", with knots and multiplicities as ACIS writes them.
#pragma once

#include <optional>
#include <vector>

#include "brep/curves.h"
#include "brep/detail/record_cursor.h"

namespace ozk::brep {

// Subtype blocks are numbered in the order they are written; a later "{ ref n }" shares block n.
struct IntcurveSplineTable {
    std::vector<IntCurve> defined;
};

// Reads an intcurve record's fields after the common head. A block whose spline is absent (kinds
// that keep only the surfaces the curve lies on) or laid out in a way not known here gives an
// IntCurve without spline; a block that does not close, or a reference to a block not yet
// written, is an AcisError.
IntCurve readIntCurve(RecordCursor& c, IntcurveSplineTable& table);

// Skips the rest of a subtype block whose opening brace has been read, nested blocks included.
void skipToBlockEnd(RecordCursor& c);

// The whole knot vector of ACIS knots and multiplicities: end knots that ACIS writes with
// multiplicity equal to the degree are repeated once more.
AcGeDoubleArray fullAcisKnots(int degree, const std::vector<double>& knots, const std::vector<int>& multiplicities);

// ACIS writes end knots with multiplicity equal to the degree; the full knot vector repeats them
// once more. Returns nullopt for data that make no curve.
std::optional<AcGeNurbCurve3d> splineFromAcisKnots(int degree, const std::vector<double>& knots,
                                                   const std::vector<int>& multiplicities,
                                                   const AcGePoint3dArray& points, const AcGeDoubleArray& weights);

}  // namespace ozk::brep
