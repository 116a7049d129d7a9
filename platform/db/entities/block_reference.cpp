// Block references: placement of a block, its extents, and explode into placed copies of its entities.
#include "db/entities/block_reference.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "db/block_table.h"
#include "db/detail/db_tolerance.h"
#include "db/detail/grips.h"
#include "db/detail/placed_block.h"
#include "db/detail/sub_entities.h"
#include "db/detail/plane.h"
#include "db/entities/dimension.h"
#include "db/entities/raw_entity.h"

OZK_RX_DEFINE(AcDbBlockReference, AcDbEntity)
OZK_RX_DEFINE(AcDbMInsertBlock, AcDbBlockReference)

namespace {

// The referenced block, read without opening it (explode and extents only look); null when the
// block is missing or erased.
const AcDbBlockTableRecord* blockOf(AcDbObjectId id)
{
    if (id.isNull() || !id.stub()->object || id.isErased())
        return nullptr;
    return AcDbBlockTableRecord::cast(id.stub()->object);
}

std::vector<const AcDbEntity*> liveEntities(const AcDbBlockTableRecord& block)
{
    std::vector<const AcDbEntity*> entities;
    for (const AcDbObjectId& id : block.entityIds())
        if (const auto* e = id.stub() ? AcDbEntity::cast(id.stub()->object) : nullptr; e && !e->isErased())
            entities.push_back(e);
    return entities;
}

// The rows and columns of a multiple insert (one of each for a plain reference), and the offset of
// copy (c, r) from the first: the grid lies in the reference's rotated plane, unscaled.
struct Grid {
    int columns = 1, rows = 1;
    AcGeVector3d columnStep, rowStep;

    explicit Grid(const AcDbBlockReference& ref)
    {
        const auto* grid = AcDbMInsertBlock::cast(&ref);
        if (!grid)
            return;
        const AcGeMatrix3d plane =
            AcGeMatrix3d::planeToWorld(ref.normal()) * AcGeMatrix3d::rotation(ref.rotation(), AcGeVector3d::kZAxis);
        columns = grid->columns();
        rows = grid->rows();
        columnStep = plane.apply(AcGeVector3d(grid->columnSpacing(), 0.0, 0.0));
        rowStep = plane.apply(AcGeVector3d(0.0, grid->rowSpacing(), 0.0));
    }
    std::size_t copies() const { return columns < 1 || rows < 1 ? 0 : std::size_t(columns) * std::size_t(rows); }
    AcGeVector3d offset(int c, int r) const { return columnStep * double(c) + rowStep * double(r); }
};

// Calls f with block coordinates to world for every copy the reference places, one at a time, until
// f returns false; false then.
template <class F> bool forEachPlacement(const AcDbBlockReference& ref, const AcGeMatrix3d& toWorld, F&& f)
{
    const Grid grid(ref);
    const AcGeMatrix3d base = toWorld * ref.blockTransform();
    if (grid.copies() == 0)
        return true;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c)
            if (!f(AcGeMatrix3d::translation(toWorld.apply(grid.offset(c, r))) * base))
                return false;
    return true;
}

// The reference parameters of a linear map P2W(n) * Rz(rotation) * S(scale), when it is one: the Z
// column gives the normal, the X and Y columns must be perpendicular in the plane. The signs of
// the X and Z scales are taken from the old ones, so a mirrored reference stays mirrored the same way.
struct Placement {
    AcGeVector3d normal, scale;
    double rotation = 0.0;
};

bool decompose(const AcGeMatrix3d& m, const AcGeVector3d& oldScale, Placement& out)
{
    const AcGeVector3d c1 = m.apply(AcGeVector3d::kXAxis);
    const AcGeVector3d c2 = m.apply(AcGeVector3d::kYAxis);
    const AcGeVector3d c3 = m.apply(AcGeVector3d::kZAxis);
    const double l1 = c1.length(), l2 = c2.length(), l3 = c3.length();
    if (l1 == 0.0 || l2 == 0.0 || l3 == 0.0)
        return false;
    const double xSign = oldScale.x < 0.0 ? -1.0 : 1.0;
    const double zSign = oldScale.z < 0.0 ? -1.0 : 1.0;
    const AcGeVector3d n = c3 / l3 * zSign;
    const double tol = ozk::db::tol::kOnCurveRelative;
    if (std::abs(c1.dotProduct(n)) > tol * l1 || std::abs(c2.dotProduct(n)) > tol * l2 ||
        std::abs(c1.dotProduct(c2)) > tol * l1 * l2)
        return false;
    const AcGeVector3d x = ozk::db::planeXAxis(n), y = ozk::db::planeYAxis(n);
    const double rotation = std::atan2(c1.dotProduct(y) * xSign, c1.dotProduct(x) * xSign);
    const AcGeVector3d rotatedY = x * -std::sin(rotation) + y * std::cos(rotation);
    out.normal = n;
    out.rotation = ozk::db::normalizeAngle(rotation);
    out.scale = AcGeVector3d(l1 * xSign, c2.dotProduct(rotatedY), l3 * zSign);
    return true;
}

// The blocks on the way down from the reference being worked on: a block met again references
// itself and is not entered a second time.
using BlockPath = std::vector<const AcDbBlockTableRecord*>;

bool onPath(const BlockPath& path, const AcDbBlockTableRecord* block)
{
    return std::find(path.begin(), path.end(), block) != path.end();
}

// What one explode or extents has done so far, against the host's bounds; once past one, it is
// refused, and the work stops.
struct Work {
    explicit Work(std::size_t maxPieces) : limit(maxPieces) {}
    std::size_t limit;
    std::size_t pieces = 0;
    Acad::ErrorStatus refused = Acad::eOk;

    // One more entity placed (or looked at); false once past the bound.
    bool take()
    {
        if (refused == Acad::eOk && ++pieces > limit)
            refused = Acad::eTooManyPieces;
        return refused == Acad::eOk;
    }
    // Whether a block nested in those on the path may be entered.
    bool enter(const BlockPath& path)
    {
        if (refused == Acad::eOk && path.size() >= kOzkMaxBlockNesting)
            refused = Acad::eNestingTooDeep;
        return refused == Acad::eOk;
    }
};

void deleteAll(AcDbVoidPtrArray& entities)
{
    for (AcDbEntity* e : entities)
        delete e;
    entities.clear();
}

void addPlacedExtents(const AcDbBlockTableRecord& block, const AcGeMatrix3d& toWorld, BlockPath& path, Work& work,
                      AcDbExtents& box);
void addEntityExtents(const AcDbEntity& e, const AcGeMatrix3d& toWorld, BlockPath& path, Work& work, AcDbExtents& box);

// The box of a reference placed by toWorld: its block's entities and its attributes. The copies of a
// multiple insert differ by translations only, so their boxes are the first copy's box moved to the
// corners of the grid; the copies themselves are not visited.
void addReferenceExtents(const AcDbBlockReference& ref, const AcGeMatrix3d& toWorld, BlockPath& path, Work& work,
                         AcDbExtents& box)
{
    const AcDbBlockTableRecord* block = blockOf(ref.blockTableRecord());
    const Grid grid(ref);
    if (block && grid.copies() > 0 && !onPath(path, block) && work.enter(path)) {
        AcDbExtents first;
        addPlacedExtents(*block, toWorld * ref.blockTransform(), path, work, first);
        if (!first.isEmpty())
            for (int r : {0, grid.rows - 1})
                for (int c : {0, grid.columns - 1}) {
                    const AcGeVector3d offset = toWorld.apply(grid.offset(c, r));
                    box.addPoint(first.minPoint() + offset);
                    box.addPoint(first.maxPoint() + offset);
                }
    }
    for (std::size_t i = 0; i < ref.subObjects().size(); ++i)
        if (const AcDbEntity* attribute = ref.subObjects().at(i); !attribute->isErased())
            addEntityExtents(*attribute, toWorld, path, work, box);
}

// The box of one entity of a block placed by toWorld.
void addEntityExtents(const AcDbEntity& e, const AcGeMatrix3d& toWorld, BlockPath& path, Work& work, AcDbExtents& box)
{
    if (!work.take())
        return;
    if (const auto* nested = AcDbBlockReference::cast(&e)) {
        addReferenceExtents(*nested, toWorld, path, work, box);
        return;
    }
    // A dimension is boxed by its block as it draws it, on the same path: a block that a dimension
    // inside it draws is not entered again.
    if (const auto* dimension = AcDbDimension::cast(&e)) {
        if (const AcDbBlockTableRecord* block = blockOf(dimension->dimBlockId())) {
            if (!onPath(path, block) && work.enter(path))
                addPlacedExtents(*block, toWorld * dimension->blockTransform(), path, work, box);
            return;
        }
    }
    AcDbExtents piece;
    if (const std::unique_ptr<AcDbEntity> copy(e.transformedCopy(toWorld)); copy) {
        if (copy->getGeomExtents(piece) == Acad::eOk)
            box.addExt(piece);
        return;
    }
    // Arc segments of polylines cannot stay arcs under non-uniform scale; their pieces can.
    AcDbVoidPtrArray parts;
    if (e.explode(parts) == Acad::eOk) {
        for (AcDbEntity* part : parts)
            addEntityExtents(*part, toWorld, path, work, box);
    } else if (e.getGeomExtents(piece) == Acad::eOk) {
        // An entity that cannot move (a kind kept as read) still has its box: placed, the box of its
        // placed corners holds it.
        piece.transformBy(toWorld);
        box.addExt(piece);
    }
    deleteAll(parts);
}

void addPlacedExtents(const AcDbBlockTableRecord& block, const AcGeMatrix3d& toWorld, BlockPath& path, Work& work,
                      AcDbExtents& box)
{
    path.push_back(&block);
    for (const AcDbEntity* e : liveEntities(block))
        addEntityExtents(*e, toWorld, path, work, box);
    path.pop_back();
}

bool placeEntity(const AcDbEntity& e, const AcGeMatrix3d& toWorld, BlockPath& path, Work& work, AcDbVoidPtrArray& pieces);

bool placeBlock(const AcDbBlockTableRecord& block, const std::vector<const AcDbEntity*>& entities,
                const AcGeMatrix3d& toWorld, BlockPath& path, Work& work, AcDbVoidPtrArray& pieces)
{
    path.push_back(&block);
    bool placed = true;
    for (const AcDbEntity* e : entities)
        placed = placed && placeEntity(*e, toWorld, path, work, pieces);
    path.pop_back();
    return placed;
}

// Every placement of the reference's block. A block with nothing in it places nothing, however many
// copies a grid asks for: a grid of a million empty cells is no work at all, also when it is a piece
// of another grid.
bool placeReference(const AcDbBlockReference& ref, const AcDbBlockTableRecord& block, const AcGeMatrix3d& toWorld,
                    BlockPath& path, Work& work, AcDbVoidPtrArray& pieces)
{
    const std::vector<const AcDbEntity*> entities = liveEntities(block);
    if (entities.empty())
        return true;
    return forEachPlacement(
        ref, toWorld, [&](const AcGeMatrix3d& p) { return placeBlock(block, entities, p, path, work, pieces); });
}

// One entity of a block, placed. The pieces keep the entity's own properties: the host's explode
// does not resolve layer "0" or ByBlock colour, linetype and lineweight against the reference
// (the drawing shows them so only while they are inside it).
bool placeEntity(const AcDbEntity& e, const AcGeMatrix3d& toWorld, BlockPath& path, Work& work, AcDbVoidPtrArray& pieces)
{
    if (!work.take())
        return false;
    // Kinds the database does not model cannot be moved; they come as they are, for counting.
    if (dynamic_cast<const OzkRawEntity*>(&e)) {
        pieces.push_back(AcDbEntity::cast(e.clone()));
        return true;
    }
    if (AcDbEntity* copy = e.transformedCopy(toWorld)) {
        pieces.push_back(copy);
        return true;
    }
    if (const auto* nested = AcDbBlockReference::cast(&e)) {
        // The placement shears the nested block, which no reference can express: its entities come
        // placed instead (as far as the nesting is not circular).
        const AcDbBlockTableRecord* inner = blockOf(nested->blockTableRecord());
        if (!inner)
            return true;
        if (onPath(path, inner) || !work.enter(path))
            return false;
        return placeReference(*nested, *inner, toWorld, path, work, pieces);
    }
    // A polyline whose arcs cannot stay arcs under the placement comes as its lines and arcs, the
    // arcs then becoming elliptical arcs.
    AcDbVoidPtrArray parts;
    if (e.explode(parts) != Acad::eOk || parts.empty()) {
        deleteAll(parts);
        return false;
    }
    bool placed = true;
    for (AcDbEntity* part : parts)
        placed = placed && placeEntity(*part, toWorld, path, work, pieces);
    deleteAll(parts);
    return placed;
}

// An explode within the host's bounds, all or nothing: an entity that cannot be placed (a solid
// under non-uniform scale) fails it, as the host's does, and nothing is handed out.
template <class Place> Acad::ErrorStatus boundedExplode(AcDbVoidPtrArray& entitySet, Place&& place)
{
    AcDbVoidPtrArray pieces;
    BlockPath path;
    Work work(kOzkMaxExplodePieces);
    if (!place(path, work, pieces)) {
        deleteAll(pieces);
        return work.refused != Acad::eOk ? work.refused : Acad::eNotApplicable;
    }
    entitySet.insert(entitySet.end(), pieces.begin(), pieces.end());
    return Acad::eOk;
}

// An extents walk within the host's bounds: the box it makes, or why there is none.
template <class Fill> Acad::ErrorStatus boundedExtents(AcDbExtents& extents, Fill&& fill)
{
    AcDbExtents box;
    BlockPath path;
    Work work(kOzkMaxExtentsPieces);
    fill(path, work, box);
    if (work.refused != Acad::eOk)
        return work.refused;
    if (box.isEmpty())
        return Acad::eDegenerateGeometry;
    extents = box;
    return Acad::eOk;
}

// The block's entities under each placement of the reference.
Acad::ErrorStatus explodeReference(const AcDbBlockReference& ref, AcDbVoidPtrArray& entitySet)
{
    const AcDbBlockTableRecord* block = blockOf(ref.blockTableRecord());
    if (!block)
        return Acad::eInvalidInput;
    return boundedExplode(entitySet, [&](BlockPath& path, Work& work, AcDbVoidPtrArray& pieces) {
        return placeReference(ref, *block, AcGeMatrix3d::kIdentity, path, work, pieces);
    });
}

}  // namespace

namespace ozk::db {

Acad::ErrorStatus placedBlockExtents(AcDbObjectId id, const AcGeMatrix3d& placement, AcDbExtents& extents)
{
    const AcDbBlockTableRecord* block = blockOf(id);
    if (!block)
        return Acad::eInvalidInput;
    return boundedExtents(extents, [&](BlockPath& path, Work& work, AcDbExtents& box) {
        addPlacedExtents(*block, placement, path, work, box);
    });
}

Acad::ErrorStatus explodePlacedBlock(AcDbObjectId id, const AcGeMatrix3d& placement, AcDbVoidPtrArray& entitySet)
{
    const AcDbBlockTableRecord* block = blockOf(id);
    if (!block)
        return Acad::eInvalidInput;
    return boundedExplode(entitySet, [&](BlockPath& path, Work& work, AcDbVoidPtrArray& pieces) {
        return placeBlock(*block, liveEntities(*block), placement, path, work, pieces);
    });
}

}  // namespace ozk::db

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : m_block(blockTableRecord), m_position(position)
{
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const
{
    const AcDbBlockTableRecord* block = blockOf(m_block);
    const AcGePoint3d origin = block ? block->origin() : AcGePoint3d::kOrigin;
    return AcGeMatrix3d::translation(m_position.asVector()) * AcGeMatrix3d::planeToWorld(m_normal) *
           AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) *
           AcGeMatrix3d::scaling(m_scale.x, m_scale.y, m_scale.z) * AcGeMatrix3d::translation(-origin.asVector());
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute)
{
    id = AcDbObjectId();
    if (!attribute)
        return Acad::eNullObjectPointer;
    if (attribute->objectId().stub())
        return Acad::eAlreadyInDb;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    id = m_attributes.append(attribute, *this);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::openAttribute(AcDbAttribute*& attribute, AcDbObjectId id, AcDb::OpenMode mode,
                                                    bool openErased) const
{
    return ozk::db::openSubEntityAs(m_attributes, attribute, id, mode, openErased);
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const
{
    return boundedExtents(extents, [&](BlockPath& path, Work& work, AcDbExtents& box) {
        addReferenceExtents(*this, AcGeMatrix3d::kIdentity, path, work, box);
    });
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& m)
{
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    if (m.isSingular())
        return Acad::eNotApplicable;
    const AcGeMatrix3d composed = m * blockTransform();
    Placement placement;
    if (!decompose(composed, m_scale, placement))
        return Acad::eNotApplicable;
    const AcDbBlockTableRecord* block = blockOf(m_block);
    const AcGePoint3d origin = block ? block->origin() : AcGePoint3d::kOrigin;
    // A multiple insert's spacings follow the images of the grid directions; those are the X and Y
    // columns of the composed map divided by the old scales.
    if (auto* grid = AcDbMInsertBlock::cast(this)) {
        if (m_scale.x == 0.0 || m_scale.y == 0.0)
            return Acad::eNotApplicable;
        grid->setColumnSpacing(grid->columnSpacing() * placement.scale.x / m_scale.x);
        grid->setRowSpacing(grid->rowSpacing() * placement.scale.y / m_scale.y);
    }
    m_position = composed.apply(origin);
    m_normal = placement.normal;
    m_rotation = placement.rotation;
    m_scale = placement.scale;
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
        m_attributes.at(i)->transformBy(m);
    return Acad::eOk;
}

AcDbEntity* AcDbBlockReference::transformedCopy(const AcGeMatrix3d& m) const
{
    return AcDbEntity::transformedCopy(m);
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entitySet) const
{
    return explodeReference(*this, entitySet);
}

Acad::ErrorStatus AcDbBlockReference::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                                    AcDbIntArray& geomIds) const
{
    ozk::db::addGrip(points, osnapModes, geomIds, m_position, AcDb::kOsModeIns);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::explode(AcDbVoidPtrArray& entitySet) const
{
    const AcDbBlockTableRecord* block = blockOf(blockTableRecord());
    if (!block || columns() < 1 || rows() < 1)
        return Acad::eInvalidInput;
    // A grid too large is known from its size: nothing of it is made first.
    const std::size_t perCopy = liveEntities(*block).size();
    if (perCopy > 0 && Grid(*this).copies() > kOzkMaxExplodePieces / perCopy)
        return Acad::eTooManyPieces;
    return explodeReference(*this, entitySet);
}
