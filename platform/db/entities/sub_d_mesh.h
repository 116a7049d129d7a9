// A subdivision mesh: vertices and the faces between them at its base level, with the creases and
// the smoothing level it is shown at.
#pragma once

#include <utility>
#include <vector>

#include "db/data_groups.h"
#include "db/entity.h"

class AcDbSubDMesh : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbSubDMesh)
    AcDbSubDMesh() = default;

    // World coordinates.
    const std::vector<AcGePoint3d>& vertices() const { return m_vertices; }
    Acad::ErrorStatus setVertices(std::vector<AcGePoint3d> v) { return change([&] { m_vertices = std::move(v); }); }
    // The face list as drawings keep it: each face is its vertex count, then its vertex indices.
    const std::vector<int>& faceList() const { return m_faceList; }
    Acad::ErrorStatus setFaceList(std::vector<int> f) { return change([&] { m_faceList = std::move(f); }); }
    // The faces read out of the face list; a face that runs past the list or names a vertex that does
    // not exist is left out.
    std::vector<std::vector<int>> faces() const;
    // Its edges as pairs of vertex indices, as the drawing lists them (with their creases).
    const std::vector<std::pair<int, int>>& edgeList() const { return m_edges; }
    const std::vector<double>& creases() const { return m_creases; }
    Acad::ErrorStatus setEdges(std::vector<std::pair<int, int>> edges, std::vector<double> creases);
    // Every edge of the base level once: the edges the drawing lists, else those of the faces.
    std::vector<std::pair<int, int>> baseEdges() const;

    int version() const { return m_version; }
    bool blendCrease() const { return m_blendCrease; }
    int subdivisionLevel() const { return m_level; }
    Acad::ErrorStatus setSubdivision(int version, bool blendCrease, int level);
    // What the drawing gives after the creases (colours and materials of faces and edges), in its order.
    const OzkDataGroups& overrides() const { return m_overrides; }
    Acad::ErrorStatus setOverrides(OzkDataGroups g) { return change([&] { m_overrides = std::move(g); }); }

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Any affine map, a projection included.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    // Its base-level faces as 3D faces: triangles and quadrilaterals as they are, larger faces as fans
    // of triangles whose inner edges are invisible.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    AcDbObject* clone() const override { return new AcDbSubDMesh(*this); }

private:
    std::vector<AcGePoint3d> m_vertices;
    std::vector<int> m_faceList;
    std::vector<std::pair<int, int>> m_edges;
    std::vector<double> m_creases;
    int m_version = 2;
    bool m_blendCrease = false;
    int m_level = 0;
    OzkDataGroups m_overrides;
};
