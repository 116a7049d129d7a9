// DUMP of annotations and the other kinds drawings keep in groups of their own order (multiline texts,
// dimensions, hatches, leaders, points, traces, rays, multilines, meshes, tables).
#pragma once

#include <nlohmann/json.hpp>

#include "db/entity.h"

// Adds the kind's keys and its extents (null when it has none); false for an entity of none of these
// kinds.
bool ozkDumpAnnotation(const AcDbEntity& entity, nlohmann::json& e);
