// Converting the pieces of an exploded entity: faces, straight edges and curves here, the rest by class;
// for a 3D solid, collecting what its contour lines need and drawing them.
#include "conversion/explode_conversion.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "conversion/entity_dispatcher.h"
#include "conversion/face_conversion.h"
#include "conversion/inherited_properties.h"
#include "conversion/output_entities.h"
#include "conversion/picture_budget.h"
#include "conversion/reference_attributes.h"
#include "conversion/sampled_curves.h"
#include "conversion/solid_conversion.h"
#include "conversion/text_conversion.h"
#include "conversion/undo_on_failure.h"
#include "db/entities.h"
#include "db/object_pointer.h"
#include "projection/project_point.h"

namespace ozkpro {

namespace {

// How many pieces one piece leaves out.
constexpr int kNothingLeftOut = 0;
constexpr int kOnePieceLeftOut = 1;

// The blocks whose references are being taken apart, outermost first, and how many nested
// references below the outermost one were not entered.
struct BlockNesting {
    std::vector<AcDbObjectId> path;
    int refused = 0;
};

BlockNesting blockNesting;

// A reference's visit of its block for as long as its pieces are converted. A block already on the
// path contains itself (its second visit would never end), and nesting deeper than the limit is not
// entered either; either way the reference is not drawn, and the outermost reference, which the loop
// reports, counts as converted in part.
class BlockVisit {
public:
    explicit BlockVisit(AcDbObjectId block) : m_outermost(blockNesting.path.empty())
    {
        if (m_outermost)
            blockNesting.refused = 0;
        const auto& path = blockNesting.path;
        m_entered = std::find(path.begin(), path.end(), block) == path.end() && path.size() < kMaxBlockNesting;
        if (m_entered)
            blockNesting.path.push_back(block);
        else
            ++blockNesting.refused;
    }
    ~BlockVisit()
    {
        if (m_entered)
            blockNesting.path.pop_back();
        if (m_outermost)
            blockNesting.refused = 0;
    }
    BlockVisit(const BlockVisit&) = delete;
    BlockVisit& operator=(const BlockVisit&) = delete;

    bool entered() const { return m_entered; }
    // For the outermost reference: a reference somewhere inside it was not entered.
    bool refusedBelow() const { return m_outermost && blockNesting.refused > 0; }

private:
    bool m_outermost;
    bool m_entered = false;
};

// The pieces belong to no database and to this call, which deletes them once all are converted, or
// on its way out by an exception.
struct Pieces {
    std::vector<std::unique_ptr<AcDbEntity>> list;
    Acad::ErrorStatus status = Acad::eOk;
};

Pieces explodeIntoPieces(const AcDbEntity& entity)
{
    AcDbVoidPtrArray pieces;
    Pieces owned;
    owned.status = entity.explode(pieces);
    owned.list.reserve(pieces.size());
    for (AcDbEntity* piece : pieces)
        owned.list.emplace_back(piece);
    return owned;
}

// A definition that is not constant only holds the place of the value each reference keeps in an
// attribute of its own; its text is a default or a prompt, not what the drawing shows.
bool isValuePlaceholder(const AcDbEntity& piece)
{
    const auto* definition = AcDbAttributeDefinition::cast(&piece);
    return definition && !definition->isConstant();
}

// A 3D solid or body among the pieces (of a block reference): drawn from its boundary.
int convertSolidPiece(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& piece, AxonometryType type)
{
    return convertSolidBoundary(target, ids, piece, type) == 1 ? kNothingLeftOut : kOnePieceLeftOut;
}

// Returns how many pieces were left out on account of this one.
int convertPiece(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& piece, AxonometryType type)
{
    if (isValuePlaceholder(piece))
        return kNothingLeftOut;
    if (AcDb3dSolid::cast(&piece) || AcDbBody::cast(&piece))
        return convertSolidPiece(target, ids, piece, type);
    if (AcDbRegion::cast(&piece))
        return convertByExplode(target, ids, piece, type);
    if (const auto* face = AcDbFace::cast(&piece)) {
        convertFace(target, ids, *face, type);
        return kNothingLeftOut;
    }
    if (const auto* line = AcDbLine::cast(&piece)) {
        appendIfCreated(ids, addProjectedLine(target, &piece, projectByType(line->startPoint(), type),
                                              projectByType(line->endPoint(), type)));
        return kNothingLeftOut;
    }
    if (const auto* circle = AcDbCircle::cast(&piece)) {
        appendIfCreated(ids, sampleCurveWithTangent(target, *circle, circle->center(), circle->normal(), type));
        return kNothingLeftOut;
    }
    if (const auto* ellipse = AcDbEllipse::cast(&piece)) {
        appendIfCreated(ids, sampleCurveWithTangent(target, *ellipse, ellipse->center(), ellipse->normal(), type));
        return kNothingLeftOut;
    }
    if (const auto* arc = AcDbArc::cast(&piece)) {
        appendIfCreated(ids, sampleCurveByLength(target, *arc, std::nullopt, type));
        return kNothingLeftOut;
    }
    // Nested references, texts, polylines and every other kind: by the dispatcher. What a nested
    // reference leaves out is left out of this entity too.
    return convertEntity(target, ids, piece, type) == 0 ? kOnePieceLeftOut : kNothingLeftOut;
}

// The values of a reference's visible attributes, as texts where the reference placed them.
int convertAttributes(AcDbDatabase& target, CreatedIdList& ids, const AcDbBlockReference& reference,
                      AxonometryType type)
{
    int leftOut = 0;
    forEachAttribute(reference, [&](const AcDbAttribute& attribute) {
        if (attribute.isInvisible())
            return;
        leftOut += undoOnFailure(ids, kOnePieceLeftOut, [&] {
            AcDbAttribute shown(attribute);
            showAsInReference(shown, reference);
            appendIfCreated(ids, convertText(target, shown, attribute.textString(), type));
            return liesEdgeOn(attribute, type) ? kOnePieceLeftOut : kNothingLeftOut;
        });
    });
    return leftOut;
}

// An explode that fails or gives nothing draws nothing of the entity: a region whose ACIS
// data cannot be read, a grid past the host's bound, a mesh without its vertices, a reference to a
// block that is missing or empty. It is left out, and counted so.
int convertPieces(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& entity, AxonometryType type)
{
    const Pieces pieces = explodeIntoPieces(entity);
    int leftOut = 0;
    if (pieces.status != Acad::eOk || pieces.list.empty())
        leftOut = kOnePieceLeftOut;
    // The pieces of a block show what they show on screen, inside the reference or dimension.
    const bool drawsBlock = AcDbBlockReference::cast(&entity) || AcDbDimension::cast(&entity);
    for (const auto& piece : pieces.list) {
        if (drawsBlock)
            showAsInReference(*piece, entity);
        chargePiece();
        leftOut += undoOnFailure(ids, kOnePieceLeftOut, [&] { return convertPiece(target, ids, *piece, type); });
    }
    return leftOut;
}

int convertBlockReference(AcDbDatabase& target, CreatedIdList& ids, const AcDbBlockReference& reference,
                          AxonometryType type)
{
    const BlockVisit visit(reference.blockTableRecord());
    if (!visit.entered())
        return kOnePieceLeftOut;
    int leftOut = convertPieces(target, ids, reference, type);
    leftOut += convertAttributes(target, ids, reference, type);
    if (visit.refusedBelow())
        ++leftOut;
    return leftOut;
}

// A dimension draws its block as a reference draws its own: visited once on the path of blocks.
int convertDimensionBlock(AcDbDatabase& target, CreatedIdList& ids, const AcDbDimension& dimension,
                          AxonometryType type)
{
    const BlockVisit visit(dimension.dimBlockId());
    if (!visit.entered())
        return kOnePieceLeftOut;
    int leftOut = convertPieces(target, ids, dimension, type);
    if (visit.refusedBelow())
        ++leftOut;
    return leftOut;
}

}  // namespace

int convertByExplode(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& entity, AxonometryType type)
{
    if (const auto* reference = AcDbBlockReference::cast(&entity))
        return convertBlockReference(target, ids, *reference, type);
    if (const auto* dimension = AcDbDimension::cast(&entity))
        return convertDimensionBlock(target, ids, *dimension, type);
    return convertPieces(target, ids, entity, type);
}

}  // namespace ozkpro
