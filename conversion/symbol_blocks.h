// Blocks drawn as symbols: which blocks are symbols, and their definitions in the picture's drawing.
#pragma once

#include <string>
#include <vector>

#include "db/database.h"
#include "db/object_id.h"

namespace ozkpro {

// Whether the block is a two-dimensional symbol: every entity of it, and of the blocks it shows, lies
// in its XY plane, and none is a 3D solid or body. A block that is missing, that shows itself, that
// nests blocks deeper than the host enters them, or whose entities are in another drawing (an
// external reference), is none.
bool isSymbolBlock(AcDbObjectId block);

// The block's definition as the target holds it.
struct SymbolBlock {
    AcDbObjectId id;  // null when the definition could not be brought into the target
    // Host class names of the entities the copy could not take (kinds the host keeps only as read),
    // one per entity.
    std::vector<std::string> leftOut;
};

// The block in the target: itself when the target is its own drawing, else its copy, made on first
// use (with the blocks it shows, as they are) and kept for the next references into the same target.
// The layers its entities name are first recreated as every output's layer is.
SymbolBlock symbolBlockIn(AcDbDatabase& target, AcDbObjectId block);

}  // namespace ozkpro
