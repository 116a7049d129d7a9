// Edges where two faces of a solid meet tangentially along their whole length (the boundaries of
// fillets), and seams, where a face meets itself.
#pragma once

#include "projection/solid_shape.h"

namespace ozkpro {

// The same face lies on both sides: a seam of a closed surface, no edge of the solid's shape.
bool isSeam(const ShapeEdge& edge);

// The two faces' outward normals agree along the edge, at its ends and between them.
bool isSmoothEdge(const SolidShape& shape, const ShapeEdge& edge);

}  // namespace ozkpro
