// Polygon meshes: an M x N grid of vertices, wrapped where closed, drawn through its smoothed
// surface grid when the file carries one.
#include "db/entities/polygon_mesh.h"

#include "db/detail/grips.h"
#include "db/detail/sub_entities.h"
#include "db/entities/face.h"

OZK_RX_DEFINE(AcDbPolygonMesh, AcDbEntity)
OZK_RX_DEFINE(AcDbPolygonMeshVertex, AcDbEntity)

namespace {

struct Grid {
    std::vector<AcGePoint3d> points;  // row-major: index m * columns + n
    int rows = 0, columns = 0;
};

bool isSmoothed(AcDb::PolyMeshType type)
{
    switch (type) {
    case AcDb::kSimpleMesh:
        return false;
    case AcDb::kQuadSurfaceMesh:
    case AcDb::kCubicSurfaceMesh:
    case AcDb::kBezierSurfaceMesh:
        return true;
    }
    return false;
}

// The vertices of the mesh by kind: the M x N control vertices and the surface vertices of a smoothed
// mesh, which files do not keep apart in order (one writer puts the first control vertex before the
// surface vertices), so they are told apart by their flags.
struct VertexKinds {
    std::vector<AcGePoint3d> control, surface;
};

VertexKinds vertexKinds(const AcDbPolygonMesh& mesh)
{
    VertexKinds kinds;
    for (const AcDbPolygonMeshVertex* v : ozk::db::liveSubEntities<AcDbPolygonMeshVertex>(mesh.subObjects()))
        (v->vertexType() == AcDb::k3dMeshFitVertex ? kinds.surface : kinds.control).push_back(v->position());
    return kinds;
}

// The surface grid of a smoothed mesh that has it, else the M x N grid.
bool drawsSurface(const AcDbPolygonMesh& mesh, std::size_t surfaceVertices)
{
    const auto cells = static_cast<std::size_t>(mesh.mSurfaceDensity()) * static_cast<std::size_t>(mesh.nSurfaceDensity());
    return isSmoothed(mesh.polyMeshType()) && mesh.mSurfaceDensity() >= 2 && mesh.nSurfaceDensity() >= 2 &&
           surfaceVertices >= cells;
}

AcDbPolygonMesh::OzkDrawnGrid shapeOf(const AcDbPolygonMesh& mesh, const VertexKinds& kinds)
{
    if (drawsSurface(mesh, kinds.surface.size()))
        return {mesh.mSurfaceDensity(), mesh.nSurfaceDensity(), kinds.surface.size()};
    return {mesh.mSize(), mesh.nSize(), kinds.control.size()};
}

// The grid the mesh is drawn with; null rows when the vertices do not fill it.
Grid drawnGrid(const AcDbPolygonMesh& mesh)
{
    VertexKinds kinds = vertexKinds(mesh);
    const AcDbPolygonMesh::OzkDrawnGrid shape = shapeOf(mesh, kinds);
    if (!shape.drawable())
        return {};
    std::vector<AcGePoint3d>& points = drawsSurface(mesh, kinds.surface.size()) ? kinds.surface : kinds.control;
    points.resize(shape.needed());
    return {std::move(points), shape.rows, shape.columns};
}

}  // namespace

AcDbPolygonMesh::OzkDrawnGrid AcDbPolygonMesh::ozkDrawnGrid() const
{
    return shapeOf(*this, vertexKinds(*this));
}

Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbObjectId& id, AcDbPolygonMeshVertex* vertex)
{
    return ozk::db::appendSubEntity(*this, m_vertices, vertex, id);
}

Acad::ErrorStatus AcDbPolygonMesh::openVertex(AcDbPolygonMeshVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                                              bool openErased) const
{
    return ozk::db::openSubEntityAs(m_vertices, vertex, id, mode, openErased);
}

Acad::ErrorStatus AcDbPolygonMesh::getGeomExtents(AcDbExtents& extents) const
{
    // The drawn grid; a smoothed surface lies inside the hull of its control vertices anyway.
    const Grid grid = drawnGrid(*this);
    AcDbExtents box;
    if (grid.rows > 0) {
        for (const AcGePoint3d& p : grid.points)
            box.addPoint(p);
    } else {
        for (const AcDbPolygonMeshVertex* v : ozk::db::liveSubEntities<AcDbPolygonMeshVertex>(m_vertices))
            box.addPoint(v->position());
    }
    if (box.isEmpty())
        return Acad::eDegenerateGeometry;
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::transformBy(const AcGeMatrix3d& m)
{
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    ozk::db::transformVertexPositions<AcDbPolygonMeshVertex>(m_vertices, m);
    return Acad::eOk;
}

AcDbEntity* AcDbPolygonMesh::transformedCopy(const AcGeMatrix3d& m) const
{
    return AcDbEntity::transformedCopy(m);
}

Acad::ErrorStatus AcDbPolygonMesh::explode(AcDbVoidPtrArray& entitySet) const
{
    const Grid grid = drawnGrid(*this);
    if (grid.rows == 0)
        return Acad::eDegenerateGeometry;
    // Quad (m, n)-(m, n+1)-(m+1, n+1)-(m+1, n); a closed direction adds the quads that wrap to row
    // or column 0.
    const int quadRows = isMClosed() ? grid.rows : grid.rows - 1;
    const int quadColumns = isNClosed() ? grid.columns : grid.columns - 1;
    const auto at = [&grid](int m, int n) {
        return grid.points[static_cast<std::size_t>((m % grid.rows) * grid.columns + (n % grid.columns))];
    };
    for (int m = 0; m < quadRows; ++m)
        for (int n = 0; n < quadColumns; ++n) {
            auto* face = new AcDbFace(at(m, n), at(m, n + 1), at(m + 1, n + 1), at(m + 1, n));
            face->copyPropertiesFrom(*this);
            entitySet.push_back(face);
        }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                                 AcDbIntArray& geomIds) const
{
    for (const AcDbPolygonMeshVertex* v : ozk::db::liveSubEntities<AcDbPolygonMeshVertex>(m_vertices))
        if (v->vertexType() != AcDb::k3dMeshFitVertex)
            ozk::db::addGrip(points, osnapModes, geomIds, v->position(), AcDb::kOsModeNode);
    return Acad::eOk;
}

AcDb::Vertex3dMeshType AcDbPolygonMeshVertex::vertexType() const
{
    if (m_flags & 16)
        return AcDb::k3dMeshControlVertex;
    if (m_flags & 8)
        return AcDb::k3dMeshFitVertex;
    return AcDb::k3dMeshSimpleVertex;
}
