// Symbols: a reference to the block in the picture's drawing for each reference (or grid cell) of the
// source, placed by its projected insertion point and the picture of its X axis.
#include "conversion/symbol_conversion.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "conversion/explode_conversion.h"
#include "conversion/output_entities.h"
#include "conversion/reference_attributes.h"
#include "conversion/symbol_blocks.h"
#include "conversion/text_conversion.h"
#include "conversion/unprocessed_counts.h"
#include "projection/module_options.h"
#include "projection/project_point.h"

namespace ozkpro {

namespace {

constexpr int kNothingLeftOut = 0;
constexpr int kOnePieceLeftOut = 1;

// A direction whose picture is this short against the picture of the one across it is seen end-on.
constexpr double kEndOn = 1e-9;

// The grid of a multiple insert (one cell for a plain reference): the offset of cell (c, r) from the
// first lies in the reference's rotated plane, unscaled.
struct Cells {
    std::size_t columns = 1, rows = 1;
    AcGeVector3d columnStep, rowStep;

    explicit Cells(const AcDbBlockReference& reference)
    {
        const auto* grid = AcDbMInsertBlock::cast(&reference);
        if (!grid)
            return;
        columns = static_cast<std::size_t>(std::max(grid->columns(), 0));
        rows = static_cast<std::size_t>(std::max(grid->rows(), 0));
        const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(reference.normal()) *
                                   AcGeMatrix3d::rotation(reference.rotation(), AcGeVector3d::kZAxis);
        columnStep = plane.apply(AcGeVector3d(grid->columnSpacing(), 0.0, 0.0));
        rowStep = plane.apply(AcGeVector3d(0.0, grid->rowSpacing(), 0.0));
    }
    std::size_t count() const { return columns * rows; }
    AcGeVector3d offset(std::size_t c, std::size_t r) const
    {
        return columnStep * static_cast<double>(c) + rowStep * static_cast<double>(r);
    }
};

double angleOf(const AcGeVector3d& v)
{
    const double angle = std::atan2(v.y, v.x);
    return angle < 0.0 ? angle + 2.0 * std::numbers::pi : angle;
}

// The direction of the picture of the reference's X axis; when that axis is seen end-on, the picture
// of its Y axis turned back a quarter.
double symbolRotation(const AcDbBlockReference& reference, AxonometryType type)
{
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(reference.normal()) *
                               AcGeMatrix3d::rotation(reference.rotation(), AcGeVector3d::kZAxis);
    const AcGeVector3d x = projectDirection(plane.apply(AcGeVector3d::kXAxis), type);
    const AcGeVector3d y = projectDirection(plane.apply(AcGeVector3d::kYAxis), type);
    const double longer = std::max(x.length(), y.length());
    if (longer == 0.0)
        return 0.0;
    if (x.length() > kEndOn * longer)
        return angleOf(x);
    const double turned = angleOf(y) - std::numbers::pi / 2.0;
    return turned < 0.0 ? turned + 2.0 * std::numbers::pi : turned;
}

// The source's attributes on the symbol, each placed as a text is and with its own properties.
int attachAttributes(AcDbDatabase& target, AcDbBlockReference& symbol, const AcDbBlockReference& reference,
                     AxonometryType type)
{
    int leftOut = kNothingLeftOut;
    forEachAttribute(reference, [&](const AcDbAttribute& attribute) {
        auto picture = std::make_unique<AcDbAttribute>();
        picture->setTag(attribute.tag());
        picture->setAttributeFlags(attribute.attributeFlags());
        picture->setFieldLength(attribute.fieldLength());
        picture->setLockPositionInBlock(attribute.lockPositionInBlock());
        picture->setTextString(attribute.textString());
        placeText(*picture, attribute, type);
        transferProperties(target, attribute, *picture);
        if (symbol.appendAttribute(picture.get()) == Acad::eOk)
            picture.release();
        if (liesEdgeOn(attribute, type))
            ++leftOut;
    });
    return leftOut;
}

int placeSymbols(AcDbDatabase& target, CreatedIdList& ids, const AcDbBlockReference& reference,
                 AcDbObjectId block, AxonometryType type)
{
    const Cells cells(reference);
    // A grid of no cells shows nothing, as its explode gives nothing; one past the bound is not drawn.
    if (cells.count() == 0 || cells.count() > kMaxSymbolCells)
        return kOnePieceLeftOut;
    const double rotation = symbolRotation(reference, type);
    int leftOut = kNothingLeftOut;
    for (std::size_t r = 0; r < cells.rows; ++r)
        for (std::size_t c = 0; c < cells.columns; ++c) {
            const AcGePoint3d at = projectByType(reference.position() + cells.offset(c, r), type);
            auto symbol = std::make_unique<AcDbBlockReference>(AcGePoint3d(at.x, at.y, 0.0), block);
            symbol->setScaleFactors(reference.scaleFactors());
            symbol->setRotation(rotation);
            // The reference's own properties first, so that its attributes keep theirs.
            transferProperties(target, reference, *symbol);
            if (r == 0 && c == 0)
                leftOut += attachAttributes(target, *symbol, reference, type);
            appendIfCreated(ids, appendOutputEntity(target, nullptr, std::move(symbol)));
        }
    return leftOut;
}

}  // namespace

int convertReference(AcDbDatabase& target, CreatedIdList& ids, const AcDbBlockReference& reference,
                     AxonometryType type)
{
    if (blockForm() != BlockForm::kSymbol || !isSymbolBlock(reference.blockTableRecord()))
        return convertByExplode(target, ids, reference, type);
    const SymbolBlock block = symbolBlockIn(target, reference.blockTableRecord());
    if (block.id.isNull())
        return convertByExplode(target, ids, reference, type);
    for (const std::string& className : block.leftOut)
        recordUnprocessed(className);
    return placeSymbols(target, ids, reference, block.id, type);
}

}  // namespace ozkpro
