// Block references as symbols: the block itself, unsheared, at the projected insertion point.
#pragma once

#include "conversion/created_id_list.h"
#include "db/database.h"
#include "db/entities/block_reference.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// A multiple insert gives at most this many symbols, one per cell, as many as the host's explode
// hands out pieces; a larger grid is not drawn.
inline constexpr std::size_t kMaxSymbolCells = kOzkMaxExplodePieces;

// Converts a block reference. When blocks are drawn as symbols and the reference's block is a symbol
// (it holds no 3D content), the picture is a reference to the block in the target: at the projected
// insertion point, with the source's scale factors, turned along the picture of the reference's X
// axis, with the source's attributes placed as texts are; a multiple insert gives one such reference
// per cell, the attributes going with the first. Otherwise, or when the block cannot be brought into
// the target, the reference is taken apart (convertByExplode). Returns the number of pieces left out:
// for a symbol, its attributes whose planes are seen edge-on, and one for a grid of no cells or of
// more than kMaxSymbolCells.
int convertReference(AcDbDatabase& target, CreatedIdList& ids, const AcDbBlockReference& reference,
                     AxonometryType type);

}  // namespace ozkpro
