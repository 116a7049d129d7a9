// A polyface mesh: coordinate vertices followed by face records that index them (1-based,
// negative for an invisible edge).
#pragma once

#include <array>

#include "db/entities/sub_objects.h"

class AcDbPolyFaceMesh : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbPolyFaceMesh)
    AcDbPolyFaceMesh() = default;
    int numVertices() const;
    int numFaces() const;
    int polylineFlags() const { return m_flags; }
    void setPolylineFlags(int f) { assertWriteEnabled(); m_flags = f; }
    AcDbObjectIterator* vertexIterator() const { return m_vertices.newIterator(); }
    OzkSubObjectList& subObjects() { return m_vertices; }
    const OzkSubObjectList& subObjects() const { return m_vertices; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    AcDbEntity* transformedCopy(const AcGeMatrix3d& m) const override;
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;  // 3D faces
    AcDbObject* clone() const override { return new AcDbPolyFaceMesh(*this); }

private:
    OzkSubObjectList m_vertices;
    int m_flags = 64;
};

class AcDbPolyFaceMeshVertex : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbPolyFaceMeshVertex)
    AcDbPolyFaceMeshVertex() = default;
    explicit AcDbPolyFaceMeshVertex(const AcGePoint3d& position) : m_position(position) {}
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p) { assertWriteEnabled(); m_position = p; return Acad::eOk; }
    AcDbObject* clone() const override { return new AcDbPolyFaceMeshVertex(*this); }

private:
    AcGePoint3d m_position;
};

class AcDbFaceRecord : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbFaceRecord)
    AcDbFaceRecord() = default;
    AcDbFaceRecord(int i0, int i1, int i2, int i3) : m_indices{i0, i1, i2, i3} {}
    // Signed 1-based vertex index of corner 0..3 (0: no corner; negative: the edge from it is invisible).
    int vertexIndex(int corner) const { return m_indices[static_cast<std::size_t>(corner)]; }
    void setVertexIndex(int corner, int index) { assertWriteEnabled(); m_indices[static_cast<std::size_t>(corner)] = index; }
    AcDbObject* clone() const override { return new AcDbFaceRecord(*this); }

private:
    std::array<int, 4> m_indices{0, 0, 0, 0};
};
