// Tables of the heavy polylines: POLYLINE (2D, 3D, polygon mesh, polyface mesh), VERTEX and SEQEND.
#include "db/entities/polyface_mesh.h"
#include "db/entities/polygon_mesh.h"
#include "db/entities/polyline2d.h"
#include "db/entities/polyline3d.h"
#include "db/entities/sub_objects.h"
#include "dxf/detail/entity_type.h"
#include "dxf/detail/ocs.h"

namespace ozk::dxf::detail {

namespace {

// Polyline flags (group 70) that decide the kind.
constexpr int kCurveFit = 2, kSplineFit = 4, k3d = 8, kMesh = 16, kPolyface = 64;
// Vertex flags.
constexpr int kTangentGiven = 2, k3dVertex = 32, kMeshVertex = 64, kFaceVertex = 128;

enum class PolylineKind { kTwoD, kThreeD, kPolygonMesh, kPolyFace };

PolylineKind kindOfFlags(int flags)
{
    if (flags & kPolyface)
        return PolylineKind::kPolyFace;
    if (flags & kMesh)
        return PolylineKind::kPolygonMesh;
    if (flags & k3d)
        return PolylineKind::kThreeD;
    return PolylineKind::kTwoD;
}

// ---- POLYLINE
struct PolylineFields {
    int entitiesFollow = 1;
    AcGePoint3d origin;  // X and Y are always 0; Z is the elevation
    double thickness = 0.0;
    int flags = 0;
    double startWidth = 0.0, endWidth = 0.0;
    int mCount = 0, nCount = 0, mDensity = 0, nDensity = 0;
    int curveType = 0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

const char* polylineMarker(const PolylineFields& f)
{
    switch (kindOfFlags(f.flags)) {
    case PolylineKind::kTwoD: return "AcDb2dPolyline";
    case PolylineKind::kThreeD: return "AcDb3dPolyline";
    case PolylineKind::kPolygonMesh: return "AcDbPolygonMesh";
    case PolylineKind::kPolyFace: return "AcDbPolyFaceMesh";
    }
    return "AcDb2dPolyline";
}

bool hasMeshCounts(const PolylineFields& f)
{
    const PolylineKind k = kindOfFlags(f.flags);
    return k == PolylineKind::kPolygonMesh || k == PolylineKind::kPolyFace;
}

bool isMesh(const PolylineFields& f) { return kindOfFlags(f.flags) == PolylineKind::kPolygonMesh; }

const Table<PolylineFields> kPolylineTable{"POLYLINE", {{nullptr, {
    {.code = 66, .member = &PolylineFields::entitiesFollow},
    {.code = 10, .member = &PolylineFields::origin},
    {.code = 39, .member = &PolylineFields::thickness, .omitDefault = true},
    {.code = 70, .member = &PolylineFields::flags},
    {.code = 40, .member = &PolylineFields::startWidth, .omitDefault = true},
    {.code = 41, .member = &PolylineFields::endWidth, .omitDefault = true},
    {.code = 71, .member = &PolylineFields::mCount, .when = hasMeshCounts},
    {.code = 72, .member = &PolylineFields::nCount, .when = hasMeshCounts},
    {.code = 73, .member = &PolylineFields::mDensity, .omitDefault = true, .when = isMesh},
    {.code = 74, .member = &PolylineFields::nDensity, .omitDefault = true, .when = isMesh},
    {.code = 75, .member = &PolylineFields::curveType, .omitDefault = true},
    {.code = 210, .member = &PolylineFields::normal, .omitDefault = true},
}, polylineMarker}}};

AcDb::Poly2dType poly2dType(int flags, int curveType)
{
    if (flags & kSplineFit)
        return curveType == 5 ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly;
    return (flags & kCurveFit) ? AcDb::k2dFitCurvePoly : AcDb::k2dSimplePoly;
}

AcDb::Poly3dType poly3dType(int flags, int curveType)
{
    if (flags & kSplineFit)
        return curveType == 5 ? AcDb::k3dQuadSplinePoly : AcDb::k3dCubicSplinePoly;
    return AcDb::k3dSimplePoly;
}

AcDb::PolyMeshType meshType(int curveType)
{
    switch (curveType) {
    case 5: return AcDb::kQuadSurfaceMesh;
    case 6: return AcDb::kCubicSurfaceMesh;
    case 8: return AcDb::kBezierSurfaceMesh;
    default: return AcDb::kSimpleMesh;
    }
}

std::unique_ptr<AcDbEntity> buildPolyline(const PolylineFields& f, BuildInput&)
{
    switch (kindOfFlags(f.flags)) {
    case PolylineKind::kTwoD: {
        auto pl = std::make_unique<AcDb2dPolyline>();
        pl->setPolylineFlags(f.flags);
        pl->setClosed(f.flags & 1);
        pl->setCurveType(f.curveType);
        pl->setPolyType(poly2dType(f.flags, f.curveType));
        pl->setElevation(f.origin.z);
        pl->setNormal(fileNormal(f.normal));
        pl->setThickness(f.thickness);
        pl->setDefaultWidths(f.startWidth, f.endWidth);
        return pl;
    }
    case PolylineKind::kThreeD: {
        auto pl = std::make_unique<AcDb3dPolyline>();
        pl->setPolylineFlags(f.flags);
        pl->setClosed(f.flags & 1);
        pl->setCurveType(f.curveType);
        pl->setPolyType(poly3dType(f.flags, f.curveType));
        return pl;
    }
    case PolylineKind::kPolygonMesh: {
        auto mesh = std::make_unique<AcDbPolygonMesh>();
        mesh->setPolylineFlags(f.flags);
        mesh->setMSize(f.mCount);
        mesh->setNSize(f.nCount);
        mesh->setSurfaceDensities(f.mDensity, f.nDensity);
        mesh->setPolyMeshType(meshType(f.curveType));
        return mesh;
    }
    case PolylineKind::kPolyFace: {
        auto mesh = std::make_unique<AcDbPolyFaceMesh>();
        mesh->setPolylineFlags(f.flags);
        return mesh;
    }
    }
    return nullptr;
}

void extractPolyline(const AcDbEntity& e, PolylineFields& f, const SaveContext&)
{
    if (const auto* p2 = AcDb2dPolyline::cast(&e)) {
        f.flags = (p2->polylineFlags() & ~(k3d | kMesh | kPolyface | 1)) | (p2->isClosed() ? 1 : 0);
        f.origin = {0.0, 0.0, p2->elevation()};
        f.normal = p2->normal();
        f.thickness = p2->thickness();
        f.startWidth = p2->defaultStartWidth();
        f.endWidth = p2->defaultEndWidth();
        f.curveType = p2->curveType();
    } else if (const auto* p3 = AcDb3dPolyline::cast(&e)) {
        f.flags = ((p3->polylineFlags() & ~(kMesh | kPolyface | 1)) | k3d) | (p3->isClosed() ? 1 : 0);
        f.curveType = p3->curveType();
    } else if (const auto* mesh = AcDbPolygonMesh::cast(&e)) {
        f.flags = (mesh->polylineFlags() & ~(k3d | kPolyface)) | kMesh;
        f.mCount = mesh->mSize();
        f.nCount = mesh->nSize();
        f.mDensity = mesh->mSurfaceDensity();
        f.nDensity = mesh->nSurfaceDensity();
        f.curveType = static_cast<int>(mesh->polyMeshType());
    } else if (const auto* pface = AcDbPolyFaceMesh::cast(&e)) {
        f.flags = (pface->polylineFlags() & ~(k3d | kMesh)) | kPolyface;
        f.mCount = pface->numVertices();
        f.nCount = pface->numFaces();
    }
}

// ---- VERTEX: the kind follows the polyline it belongs to.
struct VertexFields {
    AcGePoint3d position;
    double startWidth = 0.0, endWidth = 0.0, bulge = 0.0;
    int flags = 0;
    double tangent = 0.0;  // degrees
    int index1 = 0, index2 = 0, index3 = 0, index4 = 0;
};

bool isFaceRecord(const VertexFields& f) { return (f.flags & kFaceVertex) && !(f.flags & kMeshVertex); }
bool is2dVertex(const VertexFields& f) { return !(f.flags & (k3dVertex | kMeshVertex | kFaceVertex)); }
bool hasTangent(const VertexFields& f) { return is2dVertex(f) && (f.flags & kTangentGiven); }

const char* vertexBaseMarker(const VertexFields& f) { return isFaceRecord(f) ? nullptr : "AcDbVertex"; }

const char* vertexMarker(const VertexFields& f)
{
    if (isFaceRecord(f))
        return "AcDbFaceRecord";
    if (f.flags & kFaceVertex)
        return "AcDbPolyFaceMeshVertex";
    if (f.flags & kMeshVertex)
        return "AcDbPolygonMeshVertex";
    if (f.flags & k3dVertex)
        return "AcDb3dPolylineVertex";
    return "AcDb2dVertex";
}

const Table<VertexFields> kVertexTable{"VERTEX", {
    {nullptr, {}, vertexBaseMarker},
    {nullptr, {
        {.code = 10, .member = &VertexFields::position},
        {.code = 40, .member = &VertexFields::startWidth, .omitDefault = true},
        {.code = 41, .member = &VertexFields::endWidth, .omitDefault = true},
        {.code = 42, .member = &VertexFields::bulge, .omitDefault = true},
        {.code = 70, .member = &VertexFields::flags},
        {.code = 50, .member = &VertexFields::tangent, .when = hasTangent},
        {.code = 71, .member = &VertexFields::index1, .omitDefault = true},
        {.code = 72, .member = &VertexFields::index2, .omitDefault = true},
        {.code = 73, .member = &VertexFields::index3, .omitDefault = true},
        {.code = 74, .member = &VertexFields::index4, .omitDefault = true},
    }, vertexMarker},
}};

std::unique_ptr<AcDbEntity> buildVertex(const VertexFields& f, BuildInput& in)
{
    if (AcDb2dPolyline::cast(in.parent)) {
        auto v = std::make_unique<AcDb2dVertex>(f.position, f.bulge, f.startWidth, f.endWidth);
        v->setVertexFlags(f.flags);
        v->setTangent(degreesToRadians(f.tangent));
        return v;
    }
    if (AcDb3dPolyline::cast(in.parent)) {
        auto v = std::make_unique<AcDb3dPolylineVertex>(f.position);
        v->setVertexFlags(f.flags);
        return v;
    }
    if (AcDbPolygonMesh::cast(in.parent)) {
        auto v = std::make_unique<AcDbPolygonMeshVertex>(f.position);
        v->setVertexFlags(f.flags);
        return v;
    }
    if (AcDbPolyFaceMesh::cast(in.parent)) {
        if (f.flags & kMeshVertex)
            return std::make_unique<AcDbPolyFaceMeshVertex>(f.position);
        return std::make_unique<AcDbFaceRecord>(f.index1, f.index2, f.index3, f.index4);
    }
    in.refusal = "vertex outside a polyline";
    return nullptr;
}

void extractVertex(const AcDbEntity& e, VertexFields& f, const SaveContext&)
{
    if (const auto* v2 = AcDb2dVertex::cast(&e)) {
        f.position = v2->position();
        f.bulge = v2->bulge();
        f.startWidth = v2->startWidth();
        f.endWidth = v2->endWidth();
        f.flags = v2->vertexFlags() & ~(k3dVertex | kMeshVertex | kFaceVertex);
        f.tangent = radiansToDegrees(v2->tangent());
    } else if (const auto* v3 = AcDb3dPolylineVertex::cast(&e)) {
        f.position = v3->position();
        f.flags = (v3->vertexFlags() & ~(kMeshVertex | kFaceVertex)) | k3dVertex;
    } else if (const auto* vm = AcDbPolygonMeshVertex::cast(&e)) {
        f.position = vm->position();
        f.flags = (vm->vertexFlags() & ~(k3dVertex | kFaceVertex)) | kMeshVertex;
    } else if (const auto* vf = AcDbPolyFaceMeshVertex::cast(&e)) {
        f.position = vf->position();
        f.flags = kFaceVertex | kMeshVertex;
    } else if (const auto* face = AcDbFaceRecord::cast(&e)) {
        f.flags = kFaceVertex;
        f.index1 = face->vertexIndex(0);
        f.index2 = face->vertexIndex(1);
        f.index3 = face->vertexIndex(2);
        f.index4 = face->vertexIndex(3);
    }
}

// ---- SEQEND: nothing but the common part.
struct SeqendFields {};

const Table<SeqendFields> kSeqendTable{"SEQEND", {}};

std::unique_ptr<AcDbEntity> buildSeqend(const SeqendFields&, BuildInput&) { return std::make_unique<AcDbSequenceEnd>(); }
void extractSeqend(const AcDbEntity&, SeqendFields&, const SaveContext&) {}

}  // namespace

std::vector<const EntityType*> polylineEntityTypes()
{
    static const TableEntityType<PolylineFields> polyline(
        kPolylineTable, {AcDb2dPolyline::desc(), AcDb3dPolyline::desc(), AcDbPolygonMesh::desc(), AcDbPolyFaceMesh::desc()},
        buildPolyline, extractPolyline);
    static const TableEntityType<VertexFields> vertex(
        kVertexTable,
        {AcDb2dVertex::desc(), AcDb3dPolylineVertex::desc(), AcDbPolygonMeshVertex::desc(), AcDbPolyFaceMeshVertex::desc(),
         AcDbFaceRecord::desc()},
        buildVertex, extractVertex);
    static const TableEntityType<SeqendFields> seqend(kSeqendTable, {AcDbSequenceEnd::desc()}, buildSeqend, extractSeqend);
    return {&polyline, &vertex, &seqend};
}

}  // namespace ozk::dxf::detail
