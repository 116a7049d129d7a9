// A 3D polygon mesh: an M x N grid of vertices, optionally closed in M and N, optionally smoothed.
#pragma once

#include "db/entities/sub_objects.h"

class AcDbPolygonMeshVertex;

class AcDbPolygonMesh : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbPolygonMesh)
    AcDbPolygonMesh() = default;

    AcDb::PolyMeshType polyMeshType() const { return m_type; }
    Acad::ErrorStatus setPolyMeshType(AcDb::PolyMeshType t) { return change([&] { m_type = t; }); }
    int mSize() const { return m_m; }
    int nSize() const { return m_n; }
    Acad::ErrorStatus setMSize(int m) { return change([&] { m_m = m; }); }
    Acad::ErrorStatus setNSize(int n) { return change([&] { m_n = n; }); }
    int mSurfaceDensity() const { return m_mDensity; }
    int nSurfaceDensity() const { return m_nDensity; }
    Acad::ErrorStatus setSurfaceDensities(int m, int n) { return change([&] { m_mDensity = m; m_nDensity = n; }); }
    bool isMClosed() const { return m_flags & 1; }
    bool isNClosed() const { return m_flags & 32; }
    int polylineFlags() const { return m_flags; }
    Acad::ErrorStatus setPolylineFlags(int f) { return change([&] { m_flags = f; }); }

    Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDbPolygonMeshVertex* vertex);
    Acad::ErrorStatus appendVertex(AcDbPolygonMeshVertex* vertex) { AcDbObjectId id; return appendVertex(id, vertex); }
    AcDbObjectIterator* vertexIterator() const { return m_vertices.newIterator(); }
    Acad::ErrorStatus openVertex(AcDbPolygonMeshVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) const;
    OzkSubObjectList& subObjects() { return m_vertices; }
    const OzkSubObjectList& subObjects() const { return m_vertices; }

    // The grid the mesh is drawn with, against its vertices: its rows and columns (M x N, or the
    // surface densities of a smoothed mesh that has its surface vertices) and the vertices of its
    // kind that the mesh holds. The mesh can be drawn when rows and columns are at least 1 and it
    // holds at least rows x columns of them; vertices beyond are not drawn.
    struct OzkDrawnGrid {
        int rows = 0, columns = 0;
        std::size_t vertices = 0;
        std::size_t needed() const { return rows < 1 || columns < 1 ? 0 : std::size_t(rows) * std::size_t(columns); }
        bool drawable() const { return needed() > 0 && vertices >= needed(); }
    };
    OzkDrawnGrid ozkDrawnGrid() const;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    AcDbEntity* transformedCopy(const AcGeMatrix3d& m) const override;
    // One 3D face per quad of the drawn grid, with the mesh's properties: the mSurfaceDensity x
    // nSurfaceDensity grid of surface vertices (vertex flag 8) when the mesh is smoothed and has
    // them, else the M x N grid of the other vertices; files interleave the two kinds, so they are
    // told apart by flag, not by place. Quad (m, n)-(m, n+1)-(m+1, n+1)-(m+1, n) of the row-major
    // grid, wrapping where closed. eDegenerateGeometry when the vertices do not fill the grid.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;
    AcDbObject* clone() const override { return new AcDbPolygonMesh(*this); }
    OzkSubObjectList* subObjectList() override { return &m_vertices; }
    const OzkSubObjectList* subObjectList() const override { return &m_vertices; }

private:
    OzkSubObjectList m_vertices;
    AcDb::PolyMeshType m_type = AcDb::kSimpleMesh;
    int m_m = 0, m_n = 0, m_mDensity = 0, m_nDensity = 0, m_flags = 16;
};

class AcDbPolygonMeshVertex : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbPolygonMeshVertex)
    AcDbPolygonMeshVertex() = default;
    explicit AcDbPolygonMeshVertex(const AcGePoint3d& position) : m_position(position) {}
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p) { return change([&] { m_position = p; }); }
    AcDb::Vertex3dMeshType vertexType() const;
    int vertexFlags() const { return m_flags; }
    Acad::ErrorStatus setVertexFlags(int f) { return change([&] { m_flags = f; }); }
    AcDbObject* clone() const override { return new AcDbPolygonMeshVertex(*this); }

private:
    AcGePoint3d m_position;
    int m_flags = 64;
};
