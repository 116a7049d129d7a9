// The pictures of the kinds beyond the basic set. Splines map by their control points, hatches by
// their boundary and pattern (exactly: an affine map takes a family of equally spaced parallel lines
// to another), points, rays and meshes point by point; dimensions, tables, leaders, multileaders and
// multilines come out as the pieces they are drawn with.
#include "conversion/kind_conversions.h"

#include <memory>
#include <set>
#include <utility>

#include "conversion/curve_pictures.h"
#include "conversion/explode_conversion.h"
#include "conversion/mtext_conversion.h"
#include "conversion/output_entities.h"
#include "db/entities.h"
#include "projection/project_point.h"

namespace ozkpro {

namespace {

constexpr int kDealtWith = 1;
constexpr int kPartlyConverted = 0;

int byExplodeResult(int leftOut)
{
    return leftOut != 0 ? kPartlyConverted : kDealtWith;
}

void addLine(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& source, const AcGePoint3d& a,
             const AcGePoint3d& b, AxonometryType type)
{
    appendIfCreated(ids, addProjectedLine(target, &source, projectByType(a, type), projectByType(b, type)));
}

void convertSpline(AcDbDatabase& target, CreatedIdList& ids, const AcDbSpline& spline, AxonometryType type)
{
    const AcGeNurbCurve3d& curve = spline.nurbs();
    addCurvePicture(target, ids, PictureStyle{&spline}, curve, curve.startParam(), curve.endParam(), type);
}

// The picture keeps the boundary and loses the link to the entities it was made from. A hatch seen
// edge-on is the picture of its boundary.
void convertHatch(AcDbDatabase& target, CreatedIdList& ids, const AcDbHatch& hatch, AxonometryType type)
{
    std::unique_ptr<AcDbEntity> copy(hatch.transformedCopy(projectionMatrix(type)));
    auto* picture = AcDbHatch::cast(copy.get());
    if (!picture) {
        for (int i = 0; i < hatch.numLoops(); ++i) {
            std::vector<std::unique_ptr<AcGeCurve3d>> curves;
            hatch.getLoopCurves(i, curves);
            for (const auto& c : curves)
                addCurvePicture(target, ids, PictureStyle{&hatch}, *c, c->startParam(), c->endParam(), type);
        }
        return;
    }
    // Seen from behind, it is turned to face the picture's viewer: the same points, the normal +Z.
    if (picture->normal().z < 0.0)
        picture->transformBy(AcGeMatrix3d::scaling(1.0, 1.0, -1.0));
    std::vector<OzkHatchLoop> loops = picture->loops();
    for (OzkHatchLoop& loop : loops)
        loop.sources.clear();
    picture->setLoops(std::move(loops));
    picture->setAssociative(false);
    copy.release();
    appendIfCreated(ids, appendOutputEntity(target, &hatch, std::unique_ptr<AcDbEntity>(picture)));
}

void convertPoint(AcDbDatabase& target, CreatedIdList& ids, const AcDbPoint& point, AxonometryType type)
{
    appendIfCreated(ids, appendOutputEntity(target, &point, std::make_unique<AcDbPoint>(projectByType(point.position(), type))));
}

// A trace is drawn as a 2D solid is: its outline, corner order 0-1-3-2.
void convertTrace(AcDbDatabase& target, CreatedIdList& ids, const AcDbTrace& trace, AxonometryType type)
{
    AcGePoint3d c[4];
    for (int i = 0; i < 4; ++i)
        trace.getPointAt(i, c[i]);
    const int outline[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (const auto& edge : outline)
        addLine(target, ids, trace, c[edge[0]], c[edge[1]], type);
}

// A ray or construction line seen along its direction is a point of the picture: nothing is drawn.
void convertInfiniteLine(AcDbDatabase& target, CreatedIdList& ids, const OzkInfiniteLine& line, AxonometryType type)
{
    const AcGePoint3d base = projectByType(line.basePoint(), type);
    const AcGeVector3d direction = projectDirection(line.unitDir(), type);
    if (direction.isZeroLength())
        return;
    std::unique_ptr<AcDbEntity> picture;
    if (AcDbXline::cast(&line))
        picture = std::make_unique<AcDbXline>(base, direction);
    else
        picture = std::make_unique<AcDbRay>(base, direction);
    appendIfCreated(ids, appendOutputEntity(target, &line, std::move(picture)));
}

void convertSubDMesh(AcDbDatabase& target, CreatedIdList& ids, const AcDbSubDMesh& mesh, AxonometryType type)
{
    for (const auto& [a, b] : mesh.baseEdges())
        addLine(target, ids, mesh, mesh.vertices()[static_cast<std::size_t>(a)],
                mesh.vertices()[static_cast<std::size_t>(b)], type);
}

// The visible edges of the faces, an edge two faces share once, with the face record's properties.
void convertPolyFaceMesh(AcDbDatabase& target, CreatedIdList& ids, const AcDbPolyFaceMesh& mesh, AxonometryType type)
{
    std::vector<AcGePoint3d> vertices;
    std::vector<const AcDbFaceRecord*> faces;
    const OzkSubObjectList& list = mesh.subObjects();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const AcDbEntity* e = list.at(i);
        if (!e || e->isErased())
            continue;
        if (const auto* v = AcDbPolyFaceMeshVertex::cast(e))
            vertices.push_back(v->position());
        else if (const auto* f = AcDbFaceRecord::cast(e))
            faces.push_back(f);
    }
    std::set<std::pair<int, int>> drawn;
    const auto valid = [&](int index) { return index != 0 && std::abs(index) <= static_cast<int>(vertices.size()); };
    for (const AcDbFaceRecord* face : faces) {
        std::vector<int> corners;
        for (int k = 0; k < 4; ++k)
            if (valid(face->vertexIndex(k)))
                corners.push_back(face->vertexIndex(k));
        for (std::size_t k = 0; k < corners.size() && corners.size() >= 2; ++k) {
            const int from = corners[k], to = corners[(k + 1) % corners.size()];
            // A negative index hides the edge that starts at its corner; a two-corner record is one edge.
            if (from < 0 || (corners.size() == 2 && k == 1))
                continue;
            const int a = std::abs(from), b = std::abs(to);
            if (a == b || !drawn.insert({std::min(a, b), std::max(a, b)}).second)
                continue;
            addLine(target, ids, *face, vertices[static_cast<std::size_t>(a - 1)], vertices[static_cast<std::size_t>(b - 1)],
                    type);
        }
    }
}

// What its block shows; without a block, the lines between its definition points, in part.
int convertDimension(AcDbDatabase& target, CreatedIdList& ids, const AcDbDimension& dimension, AxonometryType type)
{
    const std::size_t before = ids.size();
    const int leftOut = convertByExplode(target, ids, dimension, type);
    if (ids.size() > before)
        return byExplodeResult(leftOut);
    const std::vector<AcGePoint3d> points = dimension.definitionPoints();
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        addLine(target, ids, dimension, points[i], points[i + 1], type);
    return kPartlyConverted;
}

}  // namespace

AcGeMatrix3d projectionMatrix(AxonometryType type)
{
    AcGeMatrix3d m;
    const AcGeVector3d columns[3] = {projectDirection(AcGeVector3d::kXAxis, type),
                                     projectDirection(AcGeVector3d::kYAxis, type),
                                     projectDirection(AcGeVector3d::kZAxis, type)};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m(r, c) = columns[c][r];
    const AcGePoint3d origin = projectByType(AcGePoint3d::kOrigin, type);
    for (int r = 0; r < 3; ++r)
        m(r, 3) = origin[r];
    return m;
}

std::optional<int> convertOtherKind(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& entity,
                                    AxonometryType type)
{
    if (const auto* spline = AcDbSpline::cast(&entity)) {
        convertSpline(target, ids, *spline, type);
    } else if (const auto* mtext = AcDbMText::cast(&entity)) {
        if (!convertMTextByOption(target, ids, *mtext, type))
            return kPartlyConverted;
    } else if (const auto* dimension = AcDbDimension::cast(&entity)) {
        return convertDimension(target, ids, *dimension, type);
    } else if (AcDbLeader::cast(&entity) || AcDbMLeader::cast(&entity) || AcDbMline::cast(&entity) ||
               AcDbTable::cast(&entity)) {
        return byExplodeResult(convertByExplode(target, ids, entity, type));
    } else if (const auto* hatch = AcDbHatch::cast(&entity)) {
        convertHatch(target, ids, *hatch, type);
    } else if (const auto* point = AcDbPoint::cast(&entity)) {
        convertPoint(target, ids, *point, type);
    } else if (const auto* faces = AcDbPolyFaceMesh::cast(&entity)) {
        convertPolyFaceMesh(target, ids, *faces, type);
    } else if (const auto* trace = AcDbTrace::cast(&entity)) {
        convertTrace(target, ids, *trace, type);
    } else if (const auto* mesh = AcDbSubDMesh::cast(&entity)) {
        convertSubDMesh(target, ids, *mesh, type);
    } else if (const auto* line = OzkInfiniteLine::cast(&entity)) {
        convertInfiniteLine(target, ids, *line, type);
    } else {
        return std::nullopt;
    }
    return kDealtWith;
}

}  // namespace ozkpro
