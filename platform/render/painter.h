// The drawing surface the scene renderer draws on, in screen pixels: one backend per kind of output
// (a window, an image file, a vector file).
#pragma once

#include <span>

#include "render/color.h"
#include "render/geometry2d.h"
#include "render/scene.h"

namespace ozk::render {

struct ScreenSegment {
    Point2 a, b;
};

enum class Stroke {
    kNormal,     // the entity as drawn
    kHighlight,  // picked: dashed
    kPreview,    // following the cursor (a drag, a rubber band)
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual void fillBackground(Rgb color) = 0;
    // Many unconnected segments of one colour and width (in pixels): the bulk of a drawing.
    virtual void drawSegments(Rgb color, Stroke stroke, double widthPx, std::span<const ScreenSegment> segments) = 0;
    virtual void drawPolyline(Rgb color, Stroke stroke, double widthPx, std::span<const Point2> points, bool closed) = 0;
    virtual void fillPolygon(Rgb color, std::span<const Point2> points) = 0;
    // Rings of points one after another (ringSizes of them each), filled alternately (inside is where
    // a ray from the point crosses the rings an odd number of times), or their union (by winding:
    // rings turning the same way).
    virtual void fillRings(Rgb color, std::span<const Point2> points, std::span<const std::uint32_t> ringSizes,
                           bool unite = false) = 0;
    // Dots so many pixels across: points, and entities smaller than a pixel.
    virtual void drawPoints(Rgb color, double widthPx, std::span<const Point2> points) = 0;
    // The text laid out in world units (its height, width factor, alignment) and mapped to the screen
    // by worldToScreen; the backend measures it with its font.
    virtual void drawText(Rgb color, Stroke stroke, const TextItem& text, const Affine2& worldToScreen) = 0;
};

}  // namespace ozk::render
