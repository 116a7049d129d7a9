// Counting a picture before it is drawn: each kind as the dispatcher converts it, each block once.
#include "conversion/picture_estimate.h"

#include <algorithm>
#include <memory>

#include "conversion/explode_conversion.h"
#include "conversion/polyline_conversion.h"
#include "conversion/symbol_blocks.h"
#include "conversion/symbol_conversion.h"
#include "db/block_table.h"
#include "db/entities.h"
#include "db/object_pointer.h"
#include "projection/module_options.h"

namespace ozkpro {

namespace {

// The outline of a face, of a 2D solid, and of each quad of a mesh.
constexpr std::uint64_t kFaceLines = 4;
// A solid or region until its data are read: the twelve edges of a box, four of them curved.
constexpr std::uint64_t kModelerLines = 8;
constexpr std::uint64_t kModelerCurves = 4;

std::uint64_t countOf(AcDbObjectIterator* raw)
{
    const std::unique_ptr<AcDbObjectIterator> it(raw);
    std::uint64_t n = 0;
    for (; !it->done(); it->step(false, true))
        ++n;
    return n;
}

}  // namespace

PictureSize PictureEstimate::of(const AcDbEntity& entity)
{
    if (AcDbLine::cast(&entity) || AcDbText::cast(&entity))
        return {1, 0};
    if (const auto* polyline = AcDbPolyline::cast(&entity))
        return ofLightweightPolyline(*polyline);
    if (const auto* polyline = AcDb2dPolyline::cast(&entity))
        return ofPolyline2d(*polyline);
    if (const auto* polyline = AcDb3dPolyline::cast(&entity))
        return {drawnVertices(*polyline).size(), 0};
    if (const auto* reference = AcDbBlockReference::cast(&entity))
        return ofReference(*reference);
    if (AcDbCircle::cast(&entity) || AcDbEllipse::cast(&entity) || AcDbArc::cast(&entity))
        return curve();
    if (AcDb3dSolid::cast(&entity) || AcDbRegion::cast(&entity))
        return PictureSize{kModelerLines, 0, kModelerLines + kModelerCurves} += curve().times(kModelerCurves);
    if (AcDbSolid::cast(&entity) || AcDbFace::cast(&entity))
        return {kFaceLines, 0};
    if (const auto* mesh = AcDbPolygonMesh::cast(&entity)) {
        // A header may promise a grid its vertices do not fill: the vertices bound what is drawn.
        const std::uint64_t grid = PictureSize{static_cast<std::uint64_t>(std::max(mesh->mSize(), 0)), 0}
                                       .times(static_cast<std::uint64_t>(std::max(mesh->nSize(), 0)))
                                       .entities;
        const std::uint64_t faces = std::min(grid, countOf(mesh->vertexIterator()));
        return {faces * kFaceLines, 0, faces};
    }
    // Kinds drawn otherwise, or counted as not processed: at most an entity of their own.
    return {1, 0};
}

PictureSize PictureEstimate::ofLightweightPolyline(const AcDbPolyline& polyline) const
{
    PictureSize size;
    for (unsigned int i = 0; i < polyline.numVerts(); ++i)
        size += polyline.segType(i) == AcDb::SegType::kArc ? curve() : PictureSize{1, 0};
    return size;
}

PictureSize PictureEstimate::ofPolyline2d(const AcDb2dPolyline& polyline) const
{
    PictureSize size;
    for (const PolylineVertex& vertex : drawnVertices(polyline))
        size += vertex.bulge != 0.0 ? curve() : PictureSize{1, 0};
    return size;
}

// The block's picture for every copy a reference places, and a text for each attribute. A block drawn
// as a symbol gives one reference per copy instead, and its definition once, copied into the target.
PictureSize PictureEstimate::ofReference(const AcDbBlockReference& reference)
{
    std::uint64_t copies = 1;
    if (const auto* grid = AcDbMInsertBlock::cast(&reference))
        copies = grid->columns() < 1 || grid->rows() < 1
                     ? 0
                     : PictureSize{static_cast<std::uint64_t>(grid->columns()), 0}
                           .times(static_cast<std::uint64_t>(grid->rows()))
                           .entities;
    const AcDbObjectId block = reference.blockTableRecord();
    PictureSize size{countOf(reference.attributeIterator()), 0};
    if (!drawnAsSymbol(block))
        return size += ofBlock(block).times(copies);
    if (m_copiedSymbols.insert(block).second)
        size += ofBlock(block);
    return size += PictureSize{copies > kMaxSymbolCells ? 0 : copies, 0};
}

bool PictureEstimate::drawnAsSymbol(AcDbObjectId block)
{
    if (blockForm() != BlockForm::kSymbol)
        return false;
    const auto known = m_symbolBlocks.find(block);
    return known != m_symbolBlocks.end() ? known->second : m_symbolBlocks.emplace(block, isSymbolBlock(block)).first->second;
}

PictureSize PictureEstimate::ofBlock(AcDbObjectId block)
{
    if (const auto known = m_blocks.find(block); known != m_blocks.end())
        return known->second;
    if (std::find(m_path.begin(), m_path.end(), block) != m_path.end() || m_path.size() >= kMaxBlockNesting)
        return {};
    AcDbBlockTableRecord* opened = nullptr;
    if (acdbOpenObject(opened, block, AcDb::kForRead) != Acad::eOk)
        return {};
    AcDbObjectPointer<AcDbBlockTableRecord> record;
    record.acquire(opened);
    AcDbBlockTableRecordIterator* rawIterator = nullptr;
    if (record->newIterator(rawIterator, true, true) != Acad::eOk)
        return {};
    const std::unique_ptr<AcDbBlockTableRecordIterator> it(rawIterator);
    m_path.push_back(block);
    PictureSize size;
    for (; !it->done(); it->step(true, true)) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead, false) != Acad::eOk)
            continue;
        AcDbObjectPointer<AcDbEntity> held;
        held.acquire(entity);
        size += PictureSize{0, 0, 1} += of(*held);  // a piece of the reference's explode
    }
    m_path.pop_back();
    m_blocks.emplace(block, size);
    return size;
}

}  // namespace ozkpro
