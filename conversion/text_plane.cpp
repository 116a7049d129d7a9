// The image of a text's frame under the projection, expressed as a picture text's shape values.
#include "conversion/text_plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "projection/project_point.h"

namespace ozkpro {

namespace {

// The picture of the plane has no area when the parallelogram of a and b is this thin against the
// square of the longer of the two: a plane that contains the direction of view, which the rounding of
// the axis angles' cosines and sines leaves a few units of the last place off zero.
constexpr double kEdgeOnArea = 1e-9;

double angleOf(const AcGeVector3d& v)
{
    const double angle = std::atan2(v.y, v.x);
    return angle < 0.0 ? angle + 2.0 * std::numbers::pi : angle;
}

}  // namespace

std::optional<PictureTextShape> textInPicturePlane(const TextFrame& frame, AxonometryType type)
{
    const AcGeVector3d a = projectDirection(frame.direction, type);
    const AcGeVector3d b = projectDirection(frame.up, type);
    const double lengthA = a.length();
    const double longer = std::max(lengthA, b.length());
    if (lengthA == 0.0)
        return std::nullopt;
    const AcGeVector3d along = a / lengthA;
    const AcGeVector3d across(-along.y, along.x, 0.0);
    const double upAcross = b.dotProduct(across);  // signed: negative when the picture is mirrored
    const double upAlong = b.dotProduct(along);
    const double thickness = std::abs(upAcross);
    if (lengthA * thickness <= kEdgeOnArea * longer * longer)
        return std::nullopt;

    // A glyph point (u, v) of the source lies at height * (s_x (widthFactor u + tan(oblique) v) X +
    // s_y v Y), s_x and s_y the signs of its mirror flags; its picture, written along a and across it,
    // gives the four values. The slant of a mirrored source's strokes reads against its flags.
    const double flagSign = frame.backward == frame.upsideDown ? 1.0 : -1.0;
    PictureTextShape shape;
    shape.rotation = angleOf(along);
    shape.height = frame.height * thickness;
    shape.widthFactor = frame.widthFactor * lengthA / thickness;
    shape.oblique = std::atan((std::tan(frame.oblique) * lengthA + flagSign * upAlong) / thickness);
    shape.backward = frame.backward;
    shape.upsideDown = frame.upsideDown != (upAcross < 0.0);
    const double upSign = frame.upsideDown ? -1.0 : 1.0;
    shape.anchorShift = along * (-upSign * frame.anchorRise * frame.height * upAlong);
    return shape;
}

}  // namespace ozkpro
