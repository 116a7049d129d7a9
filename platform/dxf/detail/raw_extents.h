// Extents of the entity kinds the database keeps as read (images, shapes, lights, ..., and records of
// modelled kinds that the reader refused), found by the reader from the record's groups: such an
// entity cannot be moved, so what its text says stays true.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/entities/raw_entity.h"
#include "db/extents.h"
#include "dxf/detail/contexts.h"
#include "dxf/detail/records.h"

namespace ozk::dxf::detail {

// The world box of a kept record of one of those kinds; nothing for kinds without a finite box of
// their own, those whose box lies elsewhere (in an underlay's file), and records whose groups give none.
std::optional<AcDbExtents> keptRecordExtents(const Record& rec, const std::string& fileName);

}  // namespace ozk::dxf::detail
