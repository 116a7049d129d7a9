// A text laid into the picture of its own plane: the shape values that make the picture text the exact
// image of the source text under the projection.
#pragma once

#include <optional>

#include "ge/vector3d.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// A text's frame in its own plane: where its glyphs run and stand, and how they are shaped there.
struct TextFrame {
    AcGeVector3d direction;  // unit, along the baseline (the text's own X)
    AcGeVector3d up;         // unit, across the baseline in the text's plane (the text's own Y)
    double height = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;  // radians, slanting the glyphs' upright strokes towards the direction
    bool backward = false;    // mirrored in its own X
    bool upsideDown = false;  // mirrored in its own Y
    // How far the point that places the text lies above its baseline, in heights (1 for a text aligned
    // by its top). Alignment moves a text straight across its baseline, never along its slant.
    double anchorRise = 0.0;
};

// The same text's shape in the picture plane, where a text's rotation alone gives its direction.
struct PictureTextShape {
    double rotation = 0.0;  // radians, in [0, 2 pi)
    double height = 0.0;    // always positive: a mirror is told by the flags
    double widthFactor = 1.0;
    double oblique = 0.0;
    bool backward = false;
    bool upsideDown = false;
    // Added to the picture of the placing point: the picture leans the straight move of the alignment,
    // and the picture text moves straight again, so the difference along its baseline is made up here.
    AcGeVector3d anchorShift;
};

// With a and b the pictures of the frame's direction and up: the rotation is that of a; the height
// is the source height times the part of b across a; the width factor is the source's times |a|
// divided by that part; the oblique angle is the slant, from the perpendicular of a, of the picture
// of the source's slanted upright stroke (for an upright source, the slant of b itself). When the
// picture reverses the sense of the plane (a mirrored plane, the mirror setting), the text turns
// upside down. Every point of the text then lands where the projection maps it. Empty when the
// plane is seen edge-on (its picture has no area): no text can show it.
std::optional<PictureTextShape> textInPicturePlane(const TextFrame& frame, AxonometryType type);

}  // namespace ozkpro
