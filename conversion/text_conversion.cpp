// Text conversion: only the anchor points are projected; the text is not slanted or turned to the axes.
#include "conversion/text_conversion.h"

#include "conversion/output_entities.h"
#include "projection/project_point.h"

namespace ozkpro {

namespace {

AcGePoint3d inPicturePlane(const AcGePoint3d& projected)
{
    return {projected.x, projected.y, 0.0};
}

}  // namespace

AcDbObjectId convertText(AcDbDatabase& target, const AcDbText& source, std::string text, AxonometryType type)
{
    const AcGePoint3d position = inPicturePlane(projectByType(source.position(), type));
    const AcGePoint3d alignment = inPicturePlane(projectByType(source.alignmentPoint(), type));

    auto picture = std::make_unique<AcDbText>(position, text, AcDbObjectId::kNull, source.height(), 0.0);
    picture->setHorizontalMode(source.horizontalMode());
    picture->setVerticalMode(source.verticalMode());
    picture->setPosition(position);
    picture->setAlignmentPoint(alignment);
    picture->setWidthFactor(source.widthFactor());
    picture->setRotation(source.rotation());
    return appendOutputEntity(target, &source, std::move(picture));
}

}  // namespace ozkpro
