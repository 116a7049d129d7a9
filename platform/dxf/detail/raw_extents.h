// Extents of the entity kinds the database keeps as read (points, multiline text, hatches, traces,
// leaders, images, ...), found by the reader from the record's groups: such an entity cannot be moved,
// so what its text says stays true.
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
// their own (rays, construction lines), those whose box lies elsewhere (a dimension's is its block's,
// see dimensionBlockName), and records whose groups give none.
std::optional<AcDbExtents> keptRecordExtents(const Record& rec, const std::string& fileName);

// At most this many lines of a multiline text are shown.
constexpr std::size_t kMaxShownLines = 10000;

// The lines a kept record shows, laid out as the host's view draws them: for a multiline text its
// paragraphs without their formatting, wrapped between words at its reference width (41), spaced by
// 5/3 of the height times the spacing factor (44), and aligned as its attachment (71) says. Nothing
// for other kinds, or when the record's groups give no height or no insertion point.
std::vector<OzkShownTextLine> keptRecordText(const Record& rec, const LoadContext& ctx, const std::string& fileName);

// The block that draws a kept entity, and where: a dimension's block (group 2) draws it where it
// stands, in world coordinates; a table's block is placed at its insertion point (10), along its
// direction (11), in its plane (210).
struct DrawingBlock {
    std::string name;
    AcGeMatrix3d placement;
};
std::optional<DrawingBlock> drawingBlockOf(const Record& rec, const LoadContext& ctx);

}  // namespace ozk::dxf::detail
