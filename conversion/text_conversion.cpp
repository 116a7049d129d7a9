// Text conversion: the anchor points are projected; the text stands upright there, or lies in the
// picture of its own plane.
#include "conversion/text_conversion.h"

#include <cmath>
#include <optional>

#include "conversion/output_entities.h"
#include "conversion/target_text_styles.h"
#include "conversion/text_plane.h"
#include "projection/module_options.h"
#include "projection/project_point.h"

namespace ozkpro {

namespace {

AcGePoint3d inPicturePlane(const AcGePoint3d& projected)
{
    return {projected.x, projected.y, 0.0};
}

// The picture of the text's own plane, when the texts lie in their planes and that plane is not seen
// edge-on.
std::optional<PictureTextShape> pictureShape(const AcDbText& source, AxonometryType type)
{
    if (textPlacement() != TextPlacement::kPlane)
        return std::nullopt;
    return textInPicturePlane(textFrame(source), type);
}

// Where the descenders of the host's fonts end, in heights below the baseline: what a text aligned by
// its bottom stands on.
constexpr double kDescentInHeights = 1.0 / 3.0;

// How far the point that places the text lies above its baseline, in heights.
double anchorRise(const AcDbText& text)
{
    if (text.horizontalMode() == AcDb::kTextMid)
        return 0.5;
    if (text.horizontalMode() == AcDb::kTextAlign || text.horizontalMode() == AcDb::kTextFit)
        return 0.0;
    switch (text.verticalMode()) {
    case AcDb::kTextBase: return 0.0;
    case AcDb::kTextBottom: return -kDescentInHeights;
    case AcDb::kTextVertMid: return 0.5;
    case AcDb::kTextTop: return 1.0;
    }
    return 0.0;
}

void layIntoPlane(AcDbText& picture, const PictureTextShape& shape)
{
    picture.setAlignmentPoint(picture.alignmentPoint() + shape.anchorShift);
    picture.setRotation(shape.rotation);
    picture.setHeight(shape.height);
    picture.setWidthFactor(shape.widthFactor);
    picture.setOblique(shape.oblique);
    picture.setMirroredInX(shape.backward);
    picture.setMirroredInY(shape.upsideDown);
}

}  // namespace

TextFrame textFrame(const AcDbText& text)
{
    const AcGeVector3d normal = text.normal().normal();
    const AcGeVector3d direction = AcGeMatrix3d::planeToWorld(normal).apply(
        AcGeVector3d(std::cos(text.rotation()), std::sin(text.rotation()), 0.0));
    TextFrame frame;
    frame.direction = direction;
    frame.up = normal.crossProduct(direction);
    frame.height = text.height();
    frame.widthFactor = text.widthFactor();
    frame.oblique = text.oblique();
    frame.backward = text.isMirroredInX();
    frame.upsideDown = text.isMirroredInY();
    frame.anchorRise = anchorRise(text);
    return frame;
}

bool liesEdgeOn(const AcDbText& source, AxonometryType type)
{
    return textPlacement() == TextPlacement::kPlane && !textInPicturePlane(textFrame(source), type);
}

void placeText(AcDbText& picture, const AcDbText& source, AxonometryType type)
{
    const AcGePoint3d position = inPicturePlane(projectByType(source.position(), type));
    const AcGePoint3d alignment = inPicturePlane(projectByType(source.alignmentPoint(), type));
    picture.setHeight(source.height());
    picture.setHorizontalMode(source.horizontalMode());
    picture.setVerticalMode(source.verticalMode());
    picture.setPosition(position);
    picture.setAlignmentPoint(alignment);
    picture.setWidthFactor(source.widthFactor());
    picture.setRotation(source.rotation());
    if (const std::optional<PictureTextShape> shape = pictureShape(source, type))
        layIntoPlane(picture, *shape);
}

AcDbObjectId convertText(AcDbDatabase& target, const AcDbText& source, std::string text, AxonometryType type)
{
    auto picture = std::make_unique<AcDbText>(AcGePoint3d::kOrigin, text, pictureTextStyle(target, source.textStyle()),
                                              source.height(), 0.0);
    placeText(*picture, source, type);
    return appendOutputEntity(target, &source, std::move(picture));
}

}  // namespace ozkpro
