// The direction of view each projection kind implies: the source direction that the formula maps to a
// single picture point, pointing toward the viewer.
#pragma once

#include <optional>

#include "ge/vector3d.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// A unit vector toward the viewer, or nothing for axis angles that map the source onto a line (no
// direction is lost then, and nothing hides anything). A mirrored picture is the mirror of the same
// view, so the mirror sign does not change it.
std::optional<AcGeVector3d> viewDirection(AxonometryType type);

}  // namespace ozkpro
