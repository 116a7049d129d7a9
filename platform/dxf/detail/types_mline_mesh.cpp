// Tables of MLINE (vertices with their miters and element parameters) and MESH (vertices, faces,
// edges and creases of its base level); the vertex and face lists are runs of groups.
#include "db/entities/mline.h"
#include "db/entities/sub_d_mesh.h"
#include "dxf/detail/entity_type.h"
#include "dxf/detail/group_run.h"
#include "dxf/detail/ocs.h"

namespace ozk::dxf::detail {

namespace {

// ---- MLINE: world points.
struct MlineFields {
    std::string style = "STANDARD";
    AcDbHandle styleHandle;
    double scale = 1.0;
    int justification = 0, flags = 1, elements = 0;
    AcGePoint3d start;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    GroupRun vertices;
    std::size_t vertexCount = 0;
};

const Table<MlineFields> kMlineTable{"MLINE", {{"AcDbMline", {
    {.code = 2, .member = &MlineFields::style},
    {.code = 340, .member = &MlineFields::styleHandle},
    {.code = 40, .member = &MlineFields::scale},
    {.code = 70, .member = &MlineFields::justification},
    {.code = 71, .member = &MlineFields::flags},
    {.code = 72, .member = +[](const MlineFields& f) { return f.vertexCount; }},
    {.code = 73, .member = &MlineFields::elements},
    {.code = 10, .member = &MlineFields::start},
    {.code = 210, .member = &MlineFields::normal},
    {.code = 11, .member = &MlineFields::vertices},
}}}};

std::unique_ptr<AcDbEntity> buildMline(const MlineFields& f, BuildInput& in)
{
    std::vector<OzkMlineVertex> vertices;
    RunCursor c(f.vertices.groups);
    while (!c.done()) {
        OzkMlineVertex v;
        const auto position = c.point3d(11), direction = c.point3d(12), miter = c.point3d(13);
        if (!position || !direction || !miter) {
            in.refusal = "vertex " + std::to_string(vertices.size() + 1) + " lacks its point, direction or miter";
            return nullptr;
        }
        v.position = *position;
        v.direction = direction->asVector();
        v.miter = miter->asVector();
        for (int k = 0; k < f.elements && (c.at(74) || c.at(75)); ++k) {
            OzkMlineElementParams e;
            const std::int64_t params = c.integer(74).value_or(0);
            for (std::int64_t i = 0; i < params && c.at(41); ++i)
                e.params.push_back(*c.real(41));
            const std::int64_t fills = c.integer(75).value_or(0);
            for (std::int64_t i = 0; i < fills && c.at(42); ++i)
                e.fillParams.push_back(*c.real(42));
            v.elements.push_back(std::move(e));
        }
        vertices.push_back(std::move(v));
        if (!c.done() && !c.at(11)) {
            in.refusal = "vertex " + std::to_string(vertices.size()) + " is followed by group " + std::to_string(c.peek());
            return nullptr;
        }
    }
    auto mline = std::make_unique<AcDbMline>();
    mline->setStyleName(f.style);
    mline->setStyleHandle(f.styleHandle);
    mline->setScale(f.scale);
    mline->setJustification(f.justification >= 0 && f.justification <= 2
                                ? static_cast<AcDbMline::Justification>(f.justification)
                                : AcDbMline::kTop);
    mline->setFlags(f.flags);
    mline->setNumElements(f.elements);
    mline->setNormal(fileNormal(f.normal));
    mline->setVertices(std::move(vertices));
    return mline;
}

void extractMline(const AcDbEntity& e, MlineFields& f, const SaveContext&)
{
    const auto& mline = static_cast<const AcDbMline&>(e);
    f.style = mline.styleName();
    f.styleHandle = mline.styleHandle();
    f.scale = mline.scale();
    f.justification = mline.justification();
    f.flags = mline.flags();
    f.elements = mline.numElements();
    f.normal = mline.normal();
    f.vertexCount = mline.vertices().size();
    if (!mline.vertices().empty())
        f.start = mline.vertices().front().position;
    RunBuilder b;
    for (const OzkMlineVertex& v : mline.vertices()) {
        b.point3d(11, v.position);
        b.vector3d(12, v.direction);
        b.vector3d(13, v.miter);
        for (const OzkMlineElementParams& p : v.elements) {
            b.integer(74, static_cast<std::int64_t>(p.params.size()));
            for (double x : p.params)
                b.real(41, x);
            b.integer(75, static_cast<std::int64_t>(p.fillParams.size()));
            for (double x : p.fillParams)
                b.real(42, x);
        }
    }
    f.vertices = {std::move(b.groups)};
}

// ---- MESH: world vertices.
struct MeshFields {
    int version = 2, blendCrease = 0, level = 0;
    GroupRun data;
};

const Table<MeshFields> kMeshTable{"MESH", {{"AcDbSubDMesh", {
    {.code = 71, .member = &MeshFields::version},
    {.code = 72, .member = &MeshFields::blendCrease},
    {.code = 91, .member = &MeshFields::level},
    {.code = 92, .member = &MeshFields::data},
}}}};

std::unique_ptr<AcDbEntity> buildMesh(const MeshFields& f, BuildInput& in)
{
    RunCursor c(f.data.groups);
    std::vector<AcGePoint3d> vertices;
    std::vector<int> faces;
    std::vector<std::pair<int, int>> edges;
    std::vector<double> creases;
    const std::int64_t n = c.integer(92).value_or(0);
    for (std::int64_t i = 0; i < n; ++i) {
        const std::optional<AcGePoint3d> p = c.point3d(10);
        if (!p) {
            in.refusal = "the mesh has fewer vertices than it says";
            return nullptr;
        }
        vertices.push_back(*p);
    }
    if (const std::optional<std::int64_t> size = c.integer(93))
        for (std::int64_t i = 0; i < *size && c.at(90); ++i)
            faces.push_back(static_cast<int>(*c.integer(90)));
    if (const std::optional<std::int64_t> count = c.integer(94))
        for (std::int64_t i = 0; i < *count && c.at(90) && c.peek(1) == 90; ++i) {
            const int a = static_cast<int>(*c.integer(90)), b = static_cast<int>(*c.integer(90));
            edges.emplace_back(a, b);
        }
    if (const std::optional<std::int64_t> count = c.integer(95))
        for (std::int64_t i = 0; i < *count && c.at(140); ++i)
            creases.push_back(*c.real(140));
    auto mesh = std::make_unique<AcDbSubDMesh>();
    mesh->setSubdivision(f.version, f.blendCrease != 0, f.level);
    mesh->setVertices(std::move(vertices));
    mesh->setFaceList(std::move(faces));
    mesh->setEdges(std::move(edges), std::move(creases));
    mesh->setOverrides(c.rest());
    return mesh;
}

void extractMesh(const AcDbEntity& e, MeshFields& f, const SaveContext&)
{
    const auto& mesh = static_cast<const AcDbSubDMesh&>(e);
    f.version = mesh.version();
    f.blendCrease = mesh.blendCrease() ? 1 : 0;
    f.level = mesh.subdivisionLevel();
    RunBuilder b;
    b.integer(92, static_cast<std::int64_t>(mesh.vertices().size()));
    for (const AcGePoint3d& p : mesh.vertices())
        b.point3d(10, p);
    b.integer(93, static_cast<std::int64_t>(mesh.faceList().size()));
    for (int v : mesh.faceList())
        b.integer(90, v);
    b.integer(94, static_cast<std::int64_t>(mesh.edgeList().size()));
    for (const auto& [a, c] : mesh.edgeList()) {
        b.integer(90, a);
        b.integer(90, c);
    }
    b.integer(95, static_cast<std::int64_t>(mesh.creases().size()));
    for (double crease : mesh.creases())
        b.real(140, crease);
    b.groups.insert(b.groups.end(), mesh.overrides().begin(), mesh.overrides().end());
    f.data = {std::move(b.groups)};
}

}  // namespace

std::vector<const EntityType*> mlineMeshEntityTypes()
{
    static const TableEntityType<MlineFields> mline(kMlineTable, {AcDbMline::desc()}, buildMline, extractMline);
    static const TableEntityType<MeshFields> mesh(kMeshTable, {AcDbSubDMesh::desc()}, buildMesh, extractMesh);
    return {&mline, &mesh};
}

}  // namespace ozk::dxf::detail
