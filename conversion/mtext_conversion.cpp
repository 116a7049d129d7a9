// Multiline text: the insertion point is projected; the text keeps its size and direction.
#include "conversion/mtext_conversion.h"

#include <memory>

#include "conversion/output_entities.h"
#include "conversion/target_text_styles.h"
#include "projection/project_point.h"

namespace ozkpro {

AcDbObjectId convertMText(AcDbDatabase& target, const AcDbMText& source, AxonometryType type)
{
    const AcGePoint3d at = projectByType(source.location(), type);
    auto picture = std::make_unique<AcDbMText>();
    picture->setLocation({at.x, at.y, 0.0});
    picture->setRotation(source.rotation());
    picture->setContents(source.contents());
    picture->setTextHeight(source.textHeight());
    picture->setWidth(source.width());
    picture->setAttachment(source.attachment());
    picture->setFlowDirection(source.flowDirection());
    picture->setLineSpacingStyle(source.lineSpacingStyle());
    picture->setLineSpacingFactor(source.lineSpacingFactor());
    picture->setTextStyle(pictureTextStyle(target, source.textStyle()));
    return appendOutputEntity(target, &source, std::move(picture));
}

}  // namespace ozkpro
