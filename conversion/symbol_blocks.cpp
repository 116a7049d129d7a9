// Symbol blocks: the test for content off the block's plane, and the copy of a definition into the
// picture's drawing, made once per drawing.
#include "conversion/symbol_blocks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "conversion/explode_conversion.h"
#include "conversion/target_layers.h"
#include "db/block_table.h"
#include "db/entities.h"
#include "db/id_mapping.h"
#include "db/object_pointer.h"

namespace ozkpro {

namespace {

// Content lies in the block's plane when it strays from it by no more than this part of the block's
// own size: the rounding of coordinates placed through rotations and nested blocks.
constexpr double kFlatness = 1e-9;

// Calls f with every entity of a block open for read, in order; false when the block cannot be opened.
template <class F> bool forEachEntity(AcDbObjectId block, F&& f)
{
    AcDbObjectPointer<AcDbBlockTableRecord> record(block, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk)
        return false;
    AcDbBlockTableRecordIterator* opened = nullptr;
    if (record->newIterator(opened) != Acad::eOk)
        return false;
    const std::unique_ptr<AcDbBlockTableRecordIterator> it(opened);
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbObjectPointer<AcDbEntity> held;
        held.acquire(entity);
        if (!f(*held))
            return false;
    }
    return true;
}

// The block's base point; empty for a block that cannot be opened, or whose entities are in another
// drawing (an external reference): that is no symbol of this one.
std::optional<AcGePoint3d> basePointOf(AcDbObjectId block)
{
    AcDbObjectPointer<AcDbBlockTableRecord> record(block, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk || record->isFromExternalReference())
        return std::nullopt;
    return record->origin();
}

// Walks a block and the blocks it shows: no solid anywhere, and the box of its entities (the nested
// references placed) in its own XY plane.
class PlaneTest {
public:
    bool holds(AcDbObjectId block)
    {
        if (std::find(m_path.begin(), m_path.end(), block) != m_path.end() || m_path.size() >= kMaxBlockNesting)
            return false;
        const std::optional<AcGePoint3d> basePoint = basePointOf(block);
        if (!basePoint)
            return false;
        m_path.push_back(block);
        AcDbExtents box;
        const bool solidFree = forEachEntity(block, [&](const AcDbEntity& entity) {
            if (AcDb3dSolid::cast(&entity) || AcDbBody::cast(&entity))
                return false;
            if (const auto* nested = AcDbBlockReference::cast(&entity); nested && !holds(nested->blockTableRecord()))
                return false;
            if (AcDbExtents piece; entity.getGeomExtents(piece) == Acad::eOk && !piece.isEmpty())
                box.addExt(piece);
            return true;
        });
        m_path.pop_back();
        return solidFree && isFlat(box, *basePoint);
    }

private:
    static bool isFlat(const AcDbExtents& box, const AcGePoint3d& origin)
    {
        if (box.isEmpty())
            return true;
        const AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
        const double offPlane = std::max(std::abs(lo.z - origin.z), std::abs(hi.z - origin.z));
        const double size = std::max({hi.x - lo.x, hi.y - lo.y, std::abs(lo.x - origin.x), std::abs(hi.x - origin.x),
                                      std::abs(lo.y - origin.y), std::abs(hi.y - origin.y)});
        return offPlane <= kFlatness * size;
    }

    std::vector<AcDbObjectId> m_path;
};

// The layers of a block's entities and of the blocks it shows, recreated in the target as an output
// entity's layer is, so that the copy finds them there.
void recreateLayers(AcDbDatabase& target, AcDbObjectId block, std::unordered_set<AcDbObjectId>& seen)
{
    if (!seen.insert(block).second)
        return;
    forEachEntity(block, [&](const AcDbEntity& entity) {
        ensureTargetLayer(target, &entity);
        if (const auto* nested = AcDbBlockReference::cast(&entity))
            recreateLayers(target, nested->blockTableRecord(), seen);
        return true;
    });
}

// The copies made into one target drawing, by the source block's id. A new target (another run's
// drawing) starts the list again.
struct SymbolCopies {
    std::uint64_t targetSerial = 0;
    std::unordered_map<AcDbObjectId, SymbolBlock> blocks;
};

SymbolCopies symbolCopies;

bool stillThere(AcDbObjectId id)
{
    return id.isValid() && !id.isErased();
}

SymbolBlock copyInto(AcDbDatabase& target, AcDbObjectId block)
{
    std::unordered_set<AcDbObjectId> seen;
    recreateLayers(target, block, seen);
    AcDbIdMapping map;
    SymbolBlock copy;
    if (block.database()->wblockCloneObjects({block}, target.blockTableId(), map, AcDb::kDrcIgnore) != Acad::eOk)
        return copy;
    for (const AcDbIdPair& pair : map.pairs()) {
        if (pair.key() == block)
            copy.id = pair.value();
        else if (pair.value().isNull() && stillThere(pair.key()))
            copy.leftOut.emplace_back(pair.key().stub()->object->isA()->name());
    }
    return copy;
}

}  // namespace

bool isSymbolBlock(AcDbObjectId block)
{
    return stillThere(block) && PlaneTest().holds(block);
}

SymbolBlock symbolBlockIn(AcDbDatabase& target, AcDbObjectId block)
{
    if (block.database() == &target)
        return {block, {}};
    if (symbolCopies.targetSerial != target.serial())
        symbolCopies = SymbolCopies{target.serial(), {}};
    if (const auto known = symbolCopies.blocks.find(block); known != symbolCopies.blocks.end() && stillThere(known->second.id))
        return known->second;
    SymbolBlock copy = copyInto(target, block);
    if (!copy.id.isNull())
        symbolCopies.blocks[block] = copy;
    return copy;
}

}  // namespace ozkpro
