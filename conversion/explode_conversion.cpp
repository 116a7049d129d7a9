// Converting the pieces of an exploded entity: faces, straight edges and curves here, the rest by class.
#include "conversion/explode_conversion.h"

#include <memory>
#include <vector>

#include "conversion/entity_dispatcher.h"
#include "conversion/output_entities.h"
#include "db/entities.h"
#include "projection/face_conversion.h"
#include "projection/project_point.h"
#include "projection/sampled_curves.h"

namespace ozkpro {

namespace {

// The pieces belong to no database and to this call, which deletes them once all are converted.
std::vector<std::unique_ptr<AcDbEntity>> explodeIntoPieces(const AcDbEntity& entity)
{
    AcDbVoidPtrArray pieces;
    entity.explode(pieces);
    std::vector<std::unique_ptr<AcDbEntity>> owned;
    owned.reserve(pieces.size());
    for (AcDbEntity* piece : pieces)
        owned.emplace_back(piece);
    return owned;
}

// Returns how many pieces were left out on account of this one (0 or 1).
int convertPiece(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& piece, AxonometryType type)
{
    if (const auto* face = AcDbFace::cast(&piece)) {
        convertFace(target, ids, *face, type);
        return 0;
    }
    if (AcDbBody::cast(&piece))
        return 1;  // a curved face of a solid: nothing of it can be drawn here
    if (const auto* line = AcDbLine::cast(&piece)) {
        appendIfCreated(ids, addProjectedLine(target, line, projectByType(line->startPoint(), type),
                                              projectByType(line->endPoint(), type)));
        return 0;
    }
    if (const auto* circle = AcDbCircle::cast(&piece)) {
        appendIfCreated(ids, sampleCurveWithTangent(target, *circle, circle->center(), circle->normal(), type));
        return 0;
    }
    if (const auto* ellipse = AcDbEllipse::cast(&piece)) {
        appendIfCreated(ids, sampleCurveWithTangent(target, *ellipse, ellipse->center(), ellipse->normal(), type));
        return 0;
    }
    if (const auto* arc = AcDbArc::cast(&piece)) {
        appendIfCreated(ids, sampleCurveByLength(target, *arc, std::nullopt, type));
        return 0;
    }
    // Nested references, texts, polylines, solids and every other kind: by the dispatcher, whose result
    // stays with the piece; what a nested reference leaves out is not counted against this entity.
    convertEntity(target, ids, piece, type);
    return 0;
}

}  // namespace

int convertByExplode(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& entity, AxonometryType type)
{
    const std::vector<std::unique_ptr<AcDbEntity>> pieces = explodeIntoPieces(entity);
    int leftOut = 0;
    for (const auto& piece : pieces)
        leftOut += convertPiece(target, ids, *piece, type);
    return leftOut;
}

}  // namespace ozkpro
