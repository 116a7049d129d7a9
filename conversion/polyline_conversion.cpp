// Walking polyline segments: by vertex index for lightweight polylines, by vertex iterator for 2D and 3D ones.
#include "conversion/polyline_conversion.h"

#include <memory>
#include <vector>

#include "conversion/bulge_arc.h"
#include "conversion/output_entities.h"
#include "conversion/sampled_curves.h"
#include "db/object_pointer.h"
#include "projection/project_point.h"

namespace ozkpro {

namespace {

AcDbObjectId addProjectedSegmentLine(AcDbDatabase& target, const AcDbEntity& source, const AcGePoint3d& from,
                                     const AcGePoint3d& to, AxonometryType type)
{
    return addProjectedLine(target, &source, projectByType(from, type), projectByType(to, type));
}

AcDbObjectId convertLightweightSegment(AcDbDatabase& target, const AcDbPolyline& polyline, unsigned int i,
                                       unsigned int j, AxonometryType type)
{
    AcGePoint3d p = AcGePoint3d::kOrigin, q = AcGePoint3d::kOrigin;
    polyline.getPointAt(i, p);
    polyline.getPointAt(j, q);
    switch (polyline.segType(i)) {
    case AcDb::SegType::kLine:
        return addProjectedSegmentLine(target, polyline, p, q, type);
    case AcDb::SegType::kArc: {
        AcGeCircArc3d arc;
        polyline.getArcSegAt(i, arc);
        return sampleArcByParameter(target, polyline, arc, p, q, type);
    }
    case AcDb::SegType::kCoincident:
    case AcDb::SegType::kPoint:
    case AcDb::SegType::kEmpty:
        return AcDbObjectId::kNull;
    }
    return AcDbObjectId::kNull;
}

// Segment i joins vertex i to the next one, the last to the first when the polyline is closed. A
// closed polyline whose last vertex repeats its first is already closed by its vertices: its closing
// segment would be of zero length and is not drawn.
void drawVertexChain(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& source,
                     const std::vector<PolylineVertex>& vertices, bool closed, const AcGeVector3d& normal,
                     AxonometryType type)
{
    const std::size_t n = vertices.size();
    if (n < 2)
        return;
    const bool closedByVertices = vertices.back().position.isEqualTo(vertices.front().position);
    const std::size_t segmentCount = closed && !closedByVertices ? n : n - 1;
    for (std::size_t i = 0; i < segmentCount; ++i) {
        const PolylineVertex& from = vertices[i];
        const PolylineVertex& to = vertices[(i + 1) % n];
        const std::optional<AcGeCircArc3d> arc =
            isStraightBulge(from.bulge) ? std::nullopt : bulgeArc(from.position, to.position, from.bulge, normal);
        appendIfCreated(ids, arc ? sampleArcByParameter(target, source, *arc, from.position, to.position, type)
                                 : addProjectedSegmentLine(target, source, from.position, to.position, type));
    }
}

}  // namespace

std::vector<PolylineVertex> drawnVertices(const AcDb3dPolyline& polyline)
{
    std::vector<PolylineVertex> vertices;
    std::unique_ptr<AcDbObjectIterator> it(polyline.vertexIterator());
    for (; !it->done(); it->step(false, true)) {
        AcDb3dPolylineVertex* opened = nullptr;
        if (polyline.openVertex(opened, it->objectId(), AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbObjectPointer<AcDb3dPolylineVertex> vertex;
        vertex.acquire(opened);
        if (vertex->vertexType() != AcDb::k3dControlVertex)
            vertices.push_back({vertex->position(), 0.0});
    }
    return vertices;
}

std::vector<PolylineVertex> drawnVertices(const AcDb2dPolyline& polyline)
{
    std::vector<PolylineVertex> vertices;
    std::unique_ptr<AcDbObjectIterator> it(polyline.vertexIterator());
    for (; !it->done(); it->step(false, true)) {
        AcDb2dVertex* opened = nullptr;
        if (polyline.openVertex(opened, it->objectId(), AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbObjectPointer<AcDb2dVertex> vertex;
        vertex.acquire(opened);
        if (vertex->vertexType() != AcDb::k2dSplineCtlVertex)
            vertices.push_back({polyline.vertexPosition(*vertex), vertex->bulge()});
    }
    return vertices;
}

void convertLightweightPolyline(AcDbDatabase& target, CreatedIdList& ids, const AcDbPolyline& polyline,
                                AxonometryType type)
{
    for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
        const bool last = i == polyline.numVerts() - 1;
        if (last && !polyline.isClosed())
            break;
        const unsigned int j = last ? 0 : i + 1;
        appendIfCreated(ids, convertLightweightSegment(target, polyline, i, j, type));
    }
}

void convert3dPolyline(AcDbDatabase& target, CreatedIdList& ids, const AcDb3dPolyline& polyline,
                       AxonometryType type)
{
    drawVertexChain(target, ids, polyline, drawnVertices(polyline), polyline.isClosed(), AcGeVector3d::kZAxis,
                    type);
}

void convert2dPolyline(AcDbDatabase& target, CreatedIdList& ids, const AcDb2dPolyline& polyline,
                       AxonometryType type)
{
    drawVertexChain(target, ids, polyline, drawnVertices(polyline), polyline.isClosed(), polyline.normal(), type);
}

}  // namespace ozkpro
