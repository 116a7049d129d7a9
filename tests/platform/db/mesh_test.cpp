// Polygon and polyface meshes exploded into 3D faces, including a smoothed mesh from a real drawing.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "db/entities.h"
#include "db_test_support.h"

namespace {

using ozk::db::test::expectNear;
using ozk::db::test::Pieces;

// An m x n grid with vertex (i, j) at (i, j, i * n + j).
std::unique_ptr<AcDbPolygonMesh> gridMesh(int m, int n, int flags)
{
    auto mesh = std::make_unique<AcDbPolygonMesh>();
    mesh->setMSize(m);
    mesh->setNSize(n);
    mesh->setPolylineFlags(16 | flags);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            mesh->appendVertex(new AcDbPolygonMeshVertex({double(i), double(j), double(i * n + j)}));
    return mesh;
}

TEST(PolygonMesh, OneFacePerQuadWrappingWhereClosed)
{
    struct Case {
        int flags;
        std::size_t faces;
    };
    for (const Case& c : {Case{0, 6}, Case{1, 9}, Case{32, 8}, Case{33, 12}}) {
        const auto mesh = gridMesh(3, 4, c.flags);
        Pieces pieces;
        ASSERT_EQ(mesh->explode(pieces.list), Acad::eOk);
        EXPECT_EQ(pieces.list.size(), c.faces) << "flags " << c.flags;
        AcGePoint3d p[4];
        for (int k = 0; k < 4; ++k)
            pieces.at<AcDbFace>(0)->getVertexAt(k, p[k]);
        // (0,0) - (0,1) - (1,1) - (1,0)
        expectNear(p[1], {0, 1, 1});
        expectNear(p[2], {1, 1, 5});
        expectNear(p[3], {1, 0, 4});
    }
    // The last quad of a mesh closed in both directions joins the last row and column to the first.
    const auto closed = gridMesh(3, 4, 33);
    Pieces pieces;
    ASSERT_EQ(closed->explode(pieces.list), Acad::eOk);
    AcGePoint3d p;
    pieces.at<AcDbFace>(11)->getVertexAt(2, p);
    expectNear(p, {0, 0, 0});
}

// The POLYLINE meshes of a DXF file, with their vertices: enough of the format for this fixture.
std::vector<std::unique_ptr<AcDbPolygonMesh>> readMeshes(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::pair<int, std::string>> tags;
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const std::size_t text = value.find_first_not_of(' ');
        tags.emplace_back(std::stoi(code), text == std::string::npos ? std::string() : value.substr(text));
    }
    std::vector<std::unique_ptr<AcDbPolygonMesh>> meshes;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i] != std::pair<int, std::string>{0, "POLYLINE"})
            continue;
        auto mesh = std::make_unique<AcDbPolygonMesh>();
        int flags = 0, m = 0, n = 0, md = 0, nd = 0, type = 0;
        for (++i; tags[i].first != 0; ++i) {
            const int v = tags[i].first >= 70 && tags[i].first <= 75 ? std::stoi(tags[i].second) : 0;
            switch (tags[i].first) {
            case 70: flags = v; break;
            case 71: m = v; break;
            case 72: n = v; break;
            case 73: md = v; break;
            case 74: nd = v; break;
            case 75: type = v; break;
            default: break;
            }
        }
        while (tags[i].second == "VERTEX") {
            AcGePoint3d p;
            int vflags = 0;
            for (++i; tags[i].first != 0; ++i) {
                if (tags[i].first == 10) p.x = std::stod(tags[i].second);
                if (tags[i].first == 20) p.y = std::stod(tags[i].second);
                if (tags[i].first == 30) p.z = std::stod(tags[i].second);
                if (tags[i].first == 70) vflags = std::stoi(tags[i].second);
            }
            auto* vertex = new AcDbPolygonMeshVertex(p);
            vertex->setVertexFlags(vflags);
            mesh->appendVertex(vertex);
        }
        if (!(flags & 16))
            continue;
        mesh->setPolylineFlags(flags);
        mesh->setMSize(m);
        mesh->setNSize(n);
        mesh->setSurfaceDensities(md, nd);
        mesh->setPolyMeshType(static_cast<AcDb::PolyMeshType>(type));
        meshes.push_back(std::move(mesh));
    }
    return meshes;
}

// The drawing lists 24 control vertices (flag 80) and 20 x 10 surface vertices (flag 72), with the
// first control vertex written before all the surface vertices.
TEST(PolygonMesh, SmoothedMeshOfARealDrawingExplodesItsSurfaceGrid)
{
    auto meshes = readMeshes(std::string(OZK_FIXTURES_DIR) + "/acad_r2018_splinefit_mesh.dxf");
    ASSERT_EQ(meshes.size(), 1u);
    AcDbPolygonMesh& mesh = *meshes[0];
    EXPECT_EQ(mesh.polyMeshType(), AcDb::kQuadSurfaceMesh);
    EXPECT_EQ(mesh.subObjects().size(), 224u);
    Pieces pieces;
    ASSERT_EQ(mesh.explode(pieces.list), Acad::eOk);
    EXPECT_EQ(pieces.list.size(), 19u * 9u);
    AcGePoint3d p;
    pieces.at<AcDbFace>(0)->getVertexAt(1, p);
    expectNear(p, {300.0, -437.1604938271603, 7.901234567901232});  // the second surface vertex
    pieces.at<AcDbFace>(0)->getVertexAt(3, p);
    expectNear(p, {311.9667590027701, -450.0, 0.0});  // the first of the second surface row

    // Without its surface vertices the mesh is drawn through its 6 x 4 control grid.
    mesh.setSurfaceDensities(0, 0);
    Pieces coarse;
    ASSERT_EQ(mesh.explode(coarse.list), Acad::eOk);
    EXPECT_EQ(coarse.list.size(), 5u * 3u);
    coarse.at<AcDbFace>(0)->getVertexAt(1, p);
    expectNear(p, {300, -420, 20});
}

TEST(PolyFaceMesh, FacesFromRecordsWithInvisibleEdgesAndTriangles)
{
    AcDbPolyFaceMesh mesh;
    mesh.setLayer("M");
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0),
                                 AcGePoint3d(0, 1, 0), AcGePoint3d(2, 0, 0)})
        ASSERT_EQ(mesh.appendVertex(new AcDbPolyFaceMeshVertex(p)), Acad::eOk);
    ASSERT_EQ(mesh.appendFaceRecord(new AcDbFaceRecord(1, 2, 3, 4)), Acad::eOk);
    ASSERT_EQ(mesh.appendFaceRecord(new AcDbFaceRecord(2, 5, -3, 0)), Acad::eOk);  // edge 3 -> 2 hidden
    auto* bad = new AcDbFaceRecord(1, 2, 9, 0);
    ASSERT_EQ(mesh.appendFaceRecord(bad), Acad::eOk);
    EXPECT_EQ(mesh.numVertices(), 5);
    EXPECT_EQ(mesh.numFaces(), 3);

    Pieces pieces;
    EXPECT_EQ(mesh.explode(pieces.list), Acad::eInvalidInput) << "the record indexing vertex 9 is reported";
    ASSERT_EQ(pieces.list.size(), 2u);
    AcDbFace* triangle = pieces.at<AcDbFace>(1);
    ASSERT_TRUE(triangle);
    EXPECT_EQ(triangle->layer(), "M");
    AcGePoint3d p2, p3;
    triangle->getVertexAt(2, p2);
    triangle->getVertexAt(3, p3);
    EXPECT_EQ(p2, p3) << "a triangle repeats its third corner";
    bool visible = true;
    triangle->isEdgeVisibleAt(3, visible);
    EXPECT_FALSE(visible) << "the closing edge from the hidden corner";
    triangle->isEdgeVisibleAt(0, visible);
    EXPECT_TRUE(visible);
}

}  // namespace
