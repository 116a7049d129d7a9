// How large the picture of source entities will be, told before anything is drawn: by the kind of
// each entity, as the dispatcher would convert it, and through block references and multiple-insert
// grids without taking them apart.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "conversion/picture_budget.h"
#include "db/entity.h"

class AcDb2dPolyline;
class AcDbBlockReference;
class AcDbPolyline;

namespace ozkpro {

// Estimates for one run: each block's picture is counted once and then reused for every reference
// to it, so the count takes time linear in the drawing's entities however deep or wide the blocks
// fan out. Blocks that contain themselves, and nesting deeper than the dispatcher enters, count
// nothing past that point, as nothing is drawn there.
class PictureEstimate {
public:
    explicit PictureEstimate(int segmentCount) : m_curvePoints(static_cast<std::uint64_t>(segmentCount) + 1) {}

    // The entities and points the picture of entity will hold at the run's segment count. Solids and
    // regions, whose edges are known only once their data are read, count as a few curved edges.
    PictureSize of(const AcDbEntity& entity);

private:
    PictureSize ofBlock(AcDbObjectId block);
    PictureSize ofReference(const AcDbBlockReference& reference);
    bool drawnAsSymbol(AcDbObjectId block);
    PictureSize ofLightweightPolyline(const AcDbPolyline& polyline) const;
    PictureSize ofPolyline2d(const AcDb2dPolyline& polyline) const;
    PictureSize curve() const { return {1, m_curvePoints}; }

    std::uint64_t m_curvePoints;
    std::map<AcDbObjectId, PictureSize> m_blocks;
    std::map<AcDbObjectId, bool> m_symbolBlocks;
    std::set<AcDbObjectId> m_copiedSymbols;
    std::vector<AcDbObjectId> m_path;
};

}  // namespace ozkpro
