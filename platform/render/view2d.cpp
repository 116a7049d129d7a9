// The plan view's zoom, pan and fit.
#include "render/view2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ozk::render {
namespace {

// The smallest scale is the smallest normal number, below which a scale loses its digits: the widest
// finite drawing (twice the largest double) needs about 4e-306 in a picture of 1600 pixels.
constexpr double kMinScale = std::numeric_limits<double>::min();
// A pixel stays at least this many of the smallest steps of the coordinates it shows: zoomed further,
// neighbouring pixels would be one world coordinate.
constexpr double kPixelSteps = 4.0;
// Near the origin, where coordinates have the finest steps, the scale still stops here.
constexpr double kMaxScale = 1e300;

// The largest scale around a centre: one pixel is kPixelSteps steps of its coordinates.
double maxScaleAround(Point2 center)
{
    const double magnitude = std::max(std::abs(center.x), std::abs(center.y));
    const double step = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    return std::min(kMaxScale, 1.0 / (kPixelSteps * step));
}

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
    m_scale = std::clamp(scale, kMinScale, maxScaleAround(m_center));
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

bool View2d::fit(const Box2& box, double margin, double marginPx)
{
    if (box.isEmpty() || !std::isfinite(box.minX) || !std::isfinite(box.maxX) || !std::isfinite(box.minY) ||
        !std::isfinite(box.maxY))
        return false;
    // Halves first: a box from -1e308 to 1e308 is wider than the largest double, but its halves are not.
    const double halfW = box.maxX / 2.0 - box.minX / 2.0;
    const double halfH = box.maxY / 2.0 - box.minY / 2.0;
    m_center = {box.minX / 2.0 + box.maxX / 2.0, box.minY / 2.0 + box.maxY / 2.0};
    // Beside the margin, a few pixels on each side keep what the box's estimates leave out (the
    // descenders of texts, the width of lines) in view.
    const double usableW = std::max(1.0, m_width * (1.0 - 2.0 * margin) - 2.0 * marginPx);
    const double usableH = std::max(1.0, m_height * (1.0 - 2.0 * margin) - 2.0 * marginPx);
    if (halfW <= 0.0 && halfH <= 0.0)
        return true;
    const double sx = halfW > 0.0 ? usableW / 2.0 / halfW : kMaxScale;
    const double sy = halfH > 0.0 ? usableH / 2.0 / halfH : kMaxScale;
    const double wanted = std::min(sx, sy);
    setPixelsPerUnit(wanted);
    // Shown whole unless the smallest scale is still too large (a box this wide in a view of a few
    // pixels); a scale kept below the one asked for (a box a few coordinate steps wide) shows it too.
    return m_scale <= wanted;
}

}  // namespace ozk::render
