// Tables of the four-cornered entities: SOLID (corners in object coordinates) and 3DFACE (world).
#include "db/entities/face.h"
#include "db/entities/solid2d.h"
#include "dxf/detail/entity_type.h"
#include "dxf/detail/ocs.h"

namespace ozk::dxf::detail {

namespace {

struct CornerFields {
    AcGePoint3d p0, p1, p2;
    std::optional<AcGePoint3d> p3;  // a triangle may leave the fourth corner out
    double thickness = 0.0;
    int invisibleEdges = 0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

const Table<CornerFields> kSolidTable{"SOLID", {{"AcDbTrace", {
    {.code = 10, .member = &CornerFields::p0},
    {.code = 11, .member = &CornerFields::p1},
    {.code = 12, .member = &CornerFields::p2},
    {.code = 13, .member = &CornerFields::p3},
    {.code = 39, .member = &CornerFields::thickness, .omitDefault = true},
    {.code = 210, .member = &CornerFields::normal, .omitDefault = true},
}}}};

const Table<CornerFields> kFaceTable{"3DFACE", {{"AcDbFace", {
    {.code = 10, .member = &CornerFields::p0},
    {.code = 11, .member = &CornerFields::p1},
    {.code = 12, .member = &CornerFields::p2},
    {.code = 13, .member = &CornerFields::p3},
    {.code = 70, .member = &CornerFields::invisibleEdges, .omitDefault = true},
}}}};

std::unique_ptr<AcDbEntity> buildSolid(const CornerFields& f, BuildInput&)
{
    const AcGeVector3d n = fileNormal(f.normal);
    const AcGePoint3d p3 = f.p3.value_or(f.p2);
    auto solid = std::make_unique<AcDbSolid>(ocsToWorld(n, f.p0), ocsToWorld(n, f.p1), ocsToWorld(n, f.p2), ocsToWorld(n, p3));
    solid->setNormal(n);
    solid->setThickness(f.thickness);
    return solid;
}

void extractSolid(const AcDbEntity& e, CornerFields& f, const SaveContext&)
{
    const auto& solid = static_cast<const AcDbSolid&>(e);
    f.normal = solid.normal();
    AcGePoint3d p[4];
    for (int i = 0; i < 4; ++i) {
        solid.getPointAt(i, p[i]);
        p[i] = worldToOcs(f.normal, p[i]);
    }
    f.p0 = p[0];
    f.p1 = p[1];
    f.p2 = p[2];
    f.p3 = p[3];
    f.thickness = solid.thickness();
}

std::unique_ptr<AcDbEntity> buildFace(const CornerFields& f, BuildInput&)
{
    auto face = std::make_unique<AcDbFace>(f.p0, f.p1, f.p2, f.p3.value_or(f.p2));
    face->setInvisibleEdgeFlags(f.invisibleEdges);
    return face;
}

void extractFace(const AcDbEntity& e, CornerFields& f, const SaveContext&)
{
    const auto& face = static_cast<const AcDbFace&>(e);
    AcGePoint3d p[4];
    for (int i = 0; i < 4; ++i)
        face.getVertexAt(i, p[i]);
    f.p0 = p[0];
    f.p1 = p[1];
    f.p2 = p[2];
    f.p3 = p[3];
    f.invisibleEdges = face.invisibleEdgeFlags();
}

}  // namespace

std::vector<const EntityType*> planarEntityTypes()
{
    static const TableEntityType<CornerFields> solid(kSolidTable, {AcDbSolid::desc()}, buildSolid, extractSolid);
    static const TableEntityType<CornerFields> face(kFaceTable, {AcDbFace::desc()}, buildFace, extractFace);
    return {&solid, &face};
}

}  // namespace ozk::dxf::detail
