// The plan view's zoom, pan and fit.
#include "render/view2d.h"

#include <algorithm>

namespace ozk::render {
namespace {

// Beyond these a pixel is no longer a distinct world coordinate, or the whole world is one pixel.
constexpr double kMinScale = 1e-12;
constexpr double kMaxScale = 1e12;

}  // namespace

void View2d::resize(int widthPx, int heightPx)
{
    m_width = std::max(1, widthPx);
    m_height = std::max(1, heightPx);
}

void View2d::setPixelsPerUnit(double scale)
{
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    m_scale = std::clamp(scale, kMinScale, kMaxScale);
}

Affine2 View2d::worldToScreen() const
{
    return {m_scale, 0.0, m_width * 0.5 - m_center.x * m_scale, 0.0, -m_scale, m_height * 0.5 + m_center.y * m_scale};
}

Box2 View2d::visibleWorld() const
{
    Box2 b;
    b.add(toWorld({0.0, 0.0}));
    b.add(toWorld({static_cast<double>(m_width), static_cast<double>(m_height)}));
    return b;
}

void View2d::zoomAt(Point2 screen, double factor)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    const Point2 anchor = toWorld(screen);
    setPixelsPerUnit(m_scale * factor);
    // Put the anchor back under the screen point.
    const Point2 now = toWorld(screen);
    m_center = m_center + (anchor - now);
}

void View2d::panPixels(double dx, double dy)
{
    m_center = m_center + Point2{-dx / m_scale, dy / m_scale};
}

void View2d::fit(const Box2& box, double margin, double marginPx)
{
    if (box.isEmpty() || !std::isfinite(box.width()) || !std::isfinite(box.height()))
        return;
    m_center = box.center();
    // Beside the margin, a few pixels on each side keep what the box's estimates leave out (the
    // descenders of texts, the width of lines) in view.
    const double usableW = std::max(1.0, m_width * (1.0 - 2.0 * margin) - 2.0 * marginPx);
    const double usableH = std::max(1.0, m_height * (1.0 - 2.0 * margin) - 2.0 * marginPx);
    if (box.width() <= 0.0 && box.height() <= 0.0)
        return;
    const double sx = box.width() > 0.0 ? usableW / box.width() : kMaxScale;
    const double sy = box.height() > 0.0 ? usableH / box.height() : kMaxScale;
    setPixelsPerUnit(std::min(sx, sy));
}

}  // namespace ozk::render
