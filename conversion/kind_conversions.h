// The kinds of entity beyond the basic set, drawn with the option kinds all: each comes out as the
// affine image of what the source shows.
#pragma once

#include <optional>

#include "conversion/created_id_list.h"
#include "db/database.h"
#include "db/entity.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// Converts a spline, multiline text, dimension, leader, multileader, hatch, point, polyface mesh,
// trace, table, multiline, subdivision mesh, ray or construction line, and returns what
// convertEntity returns for it (0 when it came out only in part: a dimension without its block, a
// piece left out); nothing for an entity of another kind, which the caller counts.
std::optional<int> convertOtherKind(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& entity,
                                    AxonometryType type);

// The projection of a kind as a matrix of space onto the picture plane (Z = 0): singular, since
// every point of a line of sight maps to one point.
AcGeMatrix3d projectionMatrix(AxonometryType type);

}  // namespace ozkpro
