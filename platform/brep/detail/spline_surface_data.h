// The spline stored with a spline surface: its subtype block "{ name ... full nubs|nurbs degreeU
// degreeV closureU closureV singularU singularV knotCountU knotCountV knots... points... }", the
// control points running along u first, as ACIS writes them.
#pragma once

#include <vector>

#include "brep/detail/record_cursor.h"
#include "brep/surfaces.h"

namespace ozk::brep {

// Subtype blocks are numbered in the order they are written, and a later "{ ref n }" shares block n.
struct SplineSurfaceTable {
    std::vector<SplineSurface> defined;
};

// Reads a spline-surface record's fields after the common head. A block whose spline is absent or
// laid out in a way not known here gives a SplineSurface without spline; a block that does not close,
// or a reference to a block not yet written, is an AcisError.
SplineSurface readSplineSurface(RecordCursor& c, SplineSurfaceTable& table);

}  // namespace ozk::brep
