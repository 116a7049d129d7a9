// The dispatch table: the first class the entity is (or derives from) decides its conversion.
#include "conversion/entity_dispatcher.h"

#include "conversion/explode_conversion.h"
#include "conversion/face_conversion.h"
#include "conversion/kind_conversions.h"
#include "conversion/output_entities.h"
#include "conversion/polyline_conversion.h"
#include "conversion/sampled_curves.h"
#include "conversion/solid_conversion.h"
#include "conversion/symbol_conversion.h"
#include "conversion/text_conversion.h"
#include "conversion/unprocessed_counts.h"
#include "db/entities.h"
#include "projection/module_options.h"
#include "projection/project_point.h"

namespace ozkpro {

namespace {

constexpr int kDealtWith = 1;
constexpr int kPartlyConverted = 0;

void convertLine(AcDbDatabase& target, CreatedIdList& ids, const AcDbLine& line, AxonometryType type)
{
    appendIfCreated(ids, addProjectedLine(target, &line, projectByType(line.startPoint(), type),
                                          projectByType(line.endPoint(), type)));
}

// Only the outline, corner order 0-1-3-2: the second pair of corners is stored crosswise.
void convertSolid(AcDbDatabase& target, CreatedIdList& ids, const AcDbSolid& solid, AxonometryType type)
{
    AcGePoint3d c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = AcGePoint3d::kOrigin;
        solid.getPointAt(i, c[i]);
    }
    const int outline[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (const auto& edge : outline)
        appendIfCreated(ids, addProjectedLine(target, &solid, projectByType(c[edge[0]], type),
                                              projectByType(c[edge[1]], type)));
}

int byExplodeResult(int leftOut)
{
    return leftOut != 0 ? kPartlyConverted : kDealtWith;
}

}  // namespace

int convertEntity(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& entity, AxonometryType type)
{
    if (const auto* line = AcDbLine::cast(&entity)) {
        convertLine(target, ids, *line, type);
        return kDealtWith;
    }
    if (const auto* polyline = AcDbPolyline::cast(&entity)) {
        convertLightweightPolyline(target, ids, *polyline, type);
        return kDealtWith;
    }
    if (const auto* polyline = AcDb3dPolyline::cast(&entity)) {
        convert3dPolyline(target, ids, *polyline, type);
        return kDealtWith;
    }
    if (const auto* polyline = AcDb2dPolyline::cast(&entity)) {
        convert2dPolyline(target, ids, *polyline, type);
        return kDealtWith;
    }
    // A table is a block reference to the block that draws it, but no block reference of the user's.
    if (const auto* reference = AcDbBlockReference::cast(&entity); reference && !AcDbTable::cast(&entity))
        return byExplodeResult(convertReference(target, ids, *reference, type));
    if (const auto* circle = AcDbCircle::cast(&entity)) {
        appendIfCreated(ids, sampleCurveWithTangent(target, *circle, circle->center(), circle->normal(), type));
        return kDealtWith;
    }
    if (const auto* ellipse = AcDbEllipse::cast(&entity)) {
        appendIfCreated(ids, sampleCurveWithTangent(target, *ellipse, ellipse->center(), ellipse->normal(), type));
        return kDealtWith;
    }
    if (const auto* arc = AcDbArc::cast(&entity)) {
        appendIfCreated(ids, sampleCurveByLength(target, *arc, std::nullopt, type));
        return kDealtWith;
    }
    if (AcDb3dSolid::cast(&entity) || AcDbBody::cast(&entity))
        return convertSolidBoundary(target, ids, entity, type);
    if (AcDbRegion::cast(&entity))
        return byExplodeResult(convertByExplode(target, ids, entity, type));
    if (const auto* solid = AcDbSolid::cast(&entity)) {
        convertSolid(target, ids, *solid, type);
        return kDealtWith;
    }
    if (AcDbPolygonMesh::cast(&entity))
        return byExplodeResult(convertByExplode(target, ids, entity, type));
    if (const auto* face = AcDbFace::cast(&entity)) {
        convertFace(target, ids, *face, type);
        return kDealtWith;
    }
    if (const auto* text = AcDbText::cast(&entity)) {
        appendIfCreated(ids, convertText(target, *text, text->textString(), type));
        return liesEdgeOn(*text, type) ? kPartlyConverted : kDealtWith;
    }
    if (entityKinds() == EntityKinds::kAll)
        if (const std::optional<int> result = convertOtherKind(target, ids, entity, type))
            return *result;
    recordUnprocessed(entity.isA()->name());
    return kDealtWith;
}

}  // namespace ozkpro
