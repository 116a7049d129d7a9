// Layer "0" and ByBlock properties of block pieces, resolved against the reference that places them.
#include "conversion/inherited_properties.h"

#include "db/symbol_table.h"

namespace ozkpro {

namespace {

constexpr std::uint16_t kByBlockColor = 0;

bool isByBlock(const std::string& linetype)
{
    return ozkFoldSymbolName(linetype) == "BYBLOCK";
}

}  // namespace

void showAsInReference(AcDbEntity& piece, const AcDbEntity& reference)
{
    if (piece.layer() == "0")
        piece.setLayer(reference.layer());
    if (piece.color().isByBlock())
        piece.setColor(reference.color());
    if (isByBlock(piece.linetype()))
        piece.setLinetype(reference.linetype());
    if (piece.lineWeight() == AcDb::kLnWtByBlock)
        piece.setLineWeight(reference.lineWeight());
}

}  // namespace ozkpro
