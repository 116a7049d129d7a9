// A block drawn by an entity other than a block reference (a dimension draws its block where it
// stands): its box and its placed entities, within the bounds of a block reference's.
#pragma once

#include "db/entity.h"

namespace ozk::db {

// eInvalidInput for a missing or erased block; eDegenerateGeometry when nothing in it has extents;
// eNestingTooDeep and eTooManyPieces past the bounds.
Acad::ErrorStatus placedBlockExtents(AcDbObjectId block, const AcGeMatrix3d& placement, AcDbExtents& extents);
// The block's entities under the placement, appended only when all of them could be placed.
Acad::ErrorStatus explodePlacedBlock(AcDbObjectId block, const AcGeMatrix3d& placement, AcDbVoidPtrArray& entitySet);

}  // namespace ozk::db
