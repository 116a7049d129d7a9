// Subdivision meshes: their base level, its faces and edges.
#include "db/entities/sub_d_mesh.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "db/entities/face.h"

// Keeps a mesh as flat vertex, face and edge lists and derives its shape from them on demand. The
// explosion, and the edge listing when no edges are stored, read the packed face list through one
// checked decoder, so they index only existing vertices. Transforming moves just the vertices,
// since faces and edges refer to them by index. The smoothing level is stored but plays no part in
// the geometry computed here.
OZK_RX_DEFINE(AcDbSubDMesh, AcDbEntity)

std::vector<std::vector<int>> AcDbSubDMesh::faces() const
{
    std::vector<std::vector<int>> out;
    const int vertices = static_cast<int>(m_vertices.size());
    for (std::size_t i = 0; i < m_faceList.size();) {
        const int n = m_faceList[i++];
        // Once the count is read, i is at most the list size, so the subtraction cannot wrap. A
        // negative or overrunning count ends the reading, as the next face's start is then
        // unknown: {3,0,1,2,4,0,1} gives one face, because 4 exceeds the 2 entries left.
        if (n < 0 || static_cast<std::size_t>(n) > m_faceList.size() - i)
            break;
        std::vector<int> face(m_faceList.begin() + static_cast<std::ptrdiff_t>(i),
                              m_faceList.begin() + static_cast<std::ptrdiff_t>(i) + n);
        i += static_cast<std::size_t>(n);
        // A bad index drops only its own face, for i has already moved past it.
        if (n >= 2 && std::all_of(face.begin(), face.end(), [&](int v) { return v >= 0 && v < vertices; }))
            out.push_back(std::move(face));
    }
    return out;
}

Acad::ErrorStatus AcDbSubDMesh::setEdges(std::vector<std::pair<int, int>> edges, std::vector<double> creases)
{
    return change([&] {
        m_edges = std::move(edges);
        m_creases = std::move(creases);
    });
}

std::vector<std::pair<int, int>> AcDbSubDMesh::baseEdges() const
{
    const auto vertices = static_cast<int>(m_vertices.size());
    const auto valid = [&](int a, int b) { return a >= 0 && b >= 0 && a < vertices && b < vertices && a != b; };
    std::vector<std::pair<int, int>> out;
    std::unordered_set<std::uint64_t> seen;
    const auto add = [&](int a, int b) {
        if (!valid(a, b))
            return;
        const auto lo = static_cast<std::uint64_t>(std::min(a, b)), hi = static_cast<std::uint64_t>(std::max(a, b));
        // The key ignores direction: 5-2 and 2-5 both give 2 << 32 | 5, and the first one met is
        // kept as it was written.
        if (seen.insert(lo << 32 | hi).second)
            out.emplace_back(a, b);
    };
    // Listed edges win even when none of them is valid; the faces are not consulted then.
    if (!m_edges.empty()) {
        for (const auto& [a, b] : m_edges)
            add(a, b);
        return out;
    }
    for (const std::vector<int>& face : faces())
        for (std::size_t i = 0; i < face.size(); ++i)
            add(face[i], face[(i + 1) % face.size()]);
    return out;
}

Acad::ErrorStatus AcDbSubDMesh::setSubdivision(int version, bool blendCrease, int level)
{
    return change([&] {
        m_version = version;
        m_blendCrease = blendCrease;
        m_level = level;
    });
}

Acad::ErrorStatus AcDbSubDMesh::getGeomExtents(AcDbExtents& extents) const
{
    if (m_vertices.empty())
        return Acad::eDegenerateGeometry;
    AcDbExtents box;
    for (const AcGePoint3d& p : m_vertices)
        box.addPoint(p);
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSubDMesh::transformBy(const AcGeMatrix3d& m)
{
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    for (AcGePoint3d& p : m_vertices)
        p = m.apply(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSubDMesh::explode(AcDbVoidPtrArray& entitySet) const
{
    const std::vector<std::vector<int>> all = faces();
    if (all.empty())
        return Acad::eNotApplicable;
    for (const std::vector<int>& face : all) {
        const auto at = [&](std::size_t i) { return m_vertices[static_cast<std::size_t>(face[i])]; };
        std::unique_ptr<AcDbFace> piece;
        // A triangle repeats its last vertex as the fourth corner; a two-vertex face gives corners
        // 0, 1, 1, 1.
        if (face.size() <= 4) {
            piece = std::make_unique<AcDbFace>(at(0), at(1), at(std::min<std::size_t>(2, face.size() - 1)),
                                               at(face.size() - 1));
            piece->copyPropertiesFrom(*this);
            entitySet.push_back(piece.release());
            continue;
        }
        // Triangle k joins vertices 0, k + 1, k + 2: only its outer edges are the face's.
        for (std::size_t k = 0; k + 2 < face.size(); ++k) {
            // Five vertices give 0-1-2, 0-2-3 and 0-3-4: edge 0-1 shows only in the first triangle
            // and 4-0 only in the last.
            const bool first = k == 0, last = k + 3 == face.size();
            piece = std::make_unique<AcDbFace>(at(0), at(k + 1), at(k + 2), at(k + 2), first, true, false, last);
            piece->copyPropertiesFrom(*this);
            entitySet.push_back(piece.release());
        }
    }
    return Acad::eOk;
}
