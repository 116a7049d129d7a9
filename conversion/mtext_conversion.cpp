// Multiline text: upright, the insertion point is projected and the text keeps its size and
// direction; in its plane, each of its lines is a single-line text laid in the picture of that plane.
#include "conversion/mtext_conversion.h"

#include <memory>
#include <optional>
#include <vector>

#include "conversion/output_entities.h"
#include "conversion/target_text_styles.h"
#include "conversion/text_plane.h"
#include "db/entities/text.h"
#include "projection/module_options.h"
#include "projection/project_point.h"

namespace ozkpro {

namespace {

// A line as the text shows it: on its baseline, in the text's height, glyphs upright and unstretched.
TextFrame lineFrame(const OzkShownTextLine& line)
{
    TextFrame frame;
    frame.direction = line.direction;
    frame.up = line.up;
    frame.height = line.height;
    return frame;
}

void appendLineInPlane(AcDbDatabase& target, CreatedIdList& ids, const AcDbMText& source,
                       const OzkShownTextLine& line, const PictureTextShape& shape, AxonometryType type)
{
    // Only X and Y of the projected point are kept, because picture entities lie in the plane Z =
    // 0.
    const AcGePoint3d at = projectByType(line.position, type);
    auto picture = std::make_unique<AcDbText>(AcGePoint3d(at.x, at.y, 0.0), line.text,
                                              pictureTextStyle(target, source.textStyle()), shape.height,
                                              shape.rotation);
    picture->setHorizontalMode(line.horizontal);
    // The shift is added to the projected anchor, so position() must already hold it. Both points
    // are set because a left-aligned baseline text is placed by its position, while other
    // horizontal modes go by the alignment point.
    picture->setAlignmentPoint(picture->position() + shape.anchorShift);
    picture->setWidthFactor(shape.widthFactor);
    picture->setOblique(shape.oblique);
    picture->setMirroredInX(shape.backward);
    picture->setMirroredInY(shape.upsideDown);
    appendIfCreated(ids, appendOutputEntity(target, &source, std::move(picture)));
}

}  // namespace

bool convertMTextByOption(AcDbDatabase& target, CreatedIdList& ids, const AcDbMText& source, AxonometryType type)
{
    if (textPlacement() == TextPlacement::kUpright) {
        appendIfCreated(ids, convertMText(target, source, type));
        return true;
    }
    const std::vector<OzkShownTextLine> lines = source.shownLines();
    TextFrame frame;
    frame.direction = source.direction();
    // Normal cross direction, in this order, is the direction turned a quarter counterclockwise in
    // the text's plane: normal (0,0,1) and direction (1,0,0) give (0,1,0). Swapped operands would
    // give (0,-1,0), an upside-down frame.
    frame.up = source.normal().crossProduct(source.direction()).normal();
    frame.height = source.textHeight();
    // The plane is tested with the frame of the whole text before any line is appended, so an
    // edge-on plane gives one upright text and not a mix of both forms. The shape itself is
    // dropped here, since the loop below works one out for each line.
    if (!textInPicturePlane(frame, type)) {
        appendIfCreated(ids, convertMText(target, source, type));
        return false;
    }
    // Every line carries its own direction, up vector and height, so its shape is computed from
    // these and not from the frame of the whole text.
    for (const OzkShownTextLine& line : lines)
        if (const std::optional<PictureTextShape> shape = textInPicturePlane(lineFrame(line), type))
            appendLineInPlane(target, ids, source, line, *shape, type);
    return true;
}

AcDbObjectId convertMText(AcDbDatabase& target, const AcDbMText& source, AxonometryType type)
{
    const AcGePoint3d at = projectByType(source.location(), type);
    auto picture = std::make_unique<AcDbMText>();
    picture->setLocation({at.x, at.y, 0.0});
    // The angle is taken over as a number and is not projected: a text turned by 30 degrees in a
    // tilted plane is turned by 30 degrees in the picture.
    picture->setRotation(source.rotation());
    picture->setContents(source.contents());
    picture->setTextHeight(source.textHeight());
    // Width, height and contents go over unscaled together, so that the text wraps as it does in
    // the source; projecting one of them alone would move the line breaks.
    picture->setWidth(source.width());
    picture->setAttachment(source.attachment());
    picture->setFlowDirection(source.flowDirection());
    picture->setLineSpacingStyle(source.lineSpacingStyle());
    picture->setLineSpacingFactor(source.lineSpacingFactor());
    picture->setTextStyle(pictureTextStyle(target, source.textStyle()));
    return appendOutputEntity(target, &source, std::move(picture));
}

}  // namespace ozkpro
