// The circular arc that a polyline vertex's bulge describes between two vertices.
#pragma once

#include <optional>

#include "ge/circ_arc3d.h"

namespace ozkpro {

// A bulge is tan(included angle / 4), positive counter-clockwise about the polyline's normal. Below this
// the segment is drawn straight: the centre would lie more than 10^10 chords away and lose the precision
// of the vertices it is computed from.
inline constexpr double kStraightBulge = 1e-10;

bool isStraightBulge(double bulge);

// The arc from start to end for the bulge, about the polyline's unit normal (all in world coordinates),
// running from parameter 0 at start to its included angle at end. None when the two vertices coincide.
std::optional<AcGeCircArc3d> bulgeArc(const AcGePoint3d& start, const AcGePoint3d& end, double bulge,
                                      const AcGeVector3d& normal);

}  // namespace ozkpro
