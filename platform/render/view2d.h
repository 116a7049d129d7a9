// The plan view: which part of the drawing a window of so many pixels shows, and the maps between
// world and screen coordinates (screen y grows downwards).
#pragma once

#include "render/geometry2d.h"

namespace ozk::render {

// Pixels a fitted view leaves free on each side besides its margin.
inline constexpr double kFitMarginPx = 6.0;

class View2d {
public:
    View2d() = default;
    View2d(int widthPx, int heightPx) { resize(widthPx, heightPx); }

    int width() const { return m_width; }
    int height() const { return m_height; }
    Point2 center() const { return m_center; }
    double pixelsPerUnit() const { return m_scale; }
    double unitsPerPixel() const { return 1.0 / m_scale; }

    void resize(int widthPx, int heightPx);
    void setCenter(Point2 worldCenter) { m_center = worldCenter; }
    // Clamped so that neither the world nor its pixels run out of double precision.
    void setPixelsPerUnit(double scale);

    Point2 toScreen(Point2 world) const
    {
        return {(world.x - m_center.x) * m_scale + m_width * 0.5, m_height * 0.5 - (world.y - m_center.y) * m_scale};
    }
    Point2 toWorld(Point2 screen) const
    {
        return {(screen.x - m_width * 0.5) / m_scale + m_center.x, (m_height * 0.5 - screen.y) / m_scale + m_center.y};
    }
    // The affine map world -> screen.
    Affine2 worldToScreen() const;
    // The world box the view shows.
    Box2 visibleWorld() const;

    // Zooms by factor (above 1 closer), keeping the world point under the screen point in place.
    void zoomAt(Point2 screen, double factor);
    // Moves the drawing by so many pixels.
    void panPixels(double dx, double dy);
    // Shows the whole box with a margin (a fraction of the view on each side, and so many pixels
    // more), whatever its finite size; a box without area is shown around its centre at the current
    // scale. False, the view left as it is, for an empty box or one that is not finite, and false
    // when the box is so wide that the smallest scale still leaves part of it out.
    bool fit(const Box2& box, double margin = 0.03, double marginPx = kFitMarginPx);

private:
    Point2 m_center{0.0, 0.0};
    double m_scale = 1.0;
    int m_width = 1, m_height = 1;
};

}  // namespace ozk::render
