// The scene renderer: culling, level of detail, batching by colour, highlights and the dragged overlay.
#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ozk::render {
namespace {

// Chords of a curve on screen stray from it by at most this many pixels.
constexpr double kChordErrorPx = 0.25;
constexpr int kMaxConicSegments = 4096;
// Below this size on screen a primitive is a dot, and a text below this height is too.
constexpr double kDotSizePx = 1.0;
constexpr double kDotWidthPx = 1.5;
// Pattern lines closer than this on screen are drawn as the fill they would look like.
constexpr double kMinHatchSpacingPx = 2.0;
constexpr double kMinTextHeightPx = 1.5;

Box2 transformedBox(const Box2& b, const Affine2& m)
{
    Box2 out;
    out.add(m.apply({b.minX, b.minY}));
    out.add(m.apply({b.maxX, b.minY}));
    out.add(m.apply({b.minX, b.maxY}));
    out.add(m.apply({b.maxX, b.maxY}));
    return out;
}

// How much the map stretches lengths at most (the larger singular value, bounded from above).
double stretchOf(const Affine2& m)
{
    return std::max(std::hypot(m.a, m.d), std::hypot(m.b, m.e));
}

// Patterns denser than this on screen are drawn as continuous lines, as a host does.
constexpr double kMinPatternPx = 3.0;
// Lines are at most this wide on screen, however close the zoom.
constexpr double kMaxLineWidthPx = 256.0;

// The primitive's dash pattern; null for a continuous line.
const LinePattern* patternOf(const Scene& scene, const Primitive& p)
{
    return p.style.pattern != 0 && p.style.pattern < scene.patterns.size() ? &scene.patterns[p.style.pattern] : nullptr;
}

}  // namespace

double lineweightPixelsPerMillimetre(const Scene& scene, const View2d& view)
{
    return scene.unitsPerMillimetre * view.pixelsPerUnit();
}

void dashPath(std::span<const Point2> path, bool closed, std::span<const double> elements, double patternLength,
              const Box2& box, std::vector<ScreenSegment>& dashes, std::vector<Point2>& dots)
{
    if (elements.empty() || !(patternLength > 0.0))
        return;
    double phase = 0.0;  // distance along the path at the start of this segment
    const std::size_t n = path.size();
    const std::size_t count = closed && n > 2 ? n : n - 1;
    for (std::size_t i = 0; n > 1 && i < count; ++i) {
        const Point2 a = path[i], b = path[(i + 1) % n];
        const double len = length(b - a);
        if (!(len > 0.0))
            continue;
        // The part of the segment inside the box, as distances from a.
        Point2 ca = a, cb = b;
        if (clipSegmentToBox(ca, cb, box)) {
            const Point2 dir = (b - a) * (1.0 / len);
            const double from = length(ca - a), to = length(cb - a);
            // Where in the pattern the visible part starts.
            double at = std::fmod(phase + from, patternLength);
            std::size_t e = 0;
            while (at >= std::abs(elements[e]) && !(at == 0.0 && elements[e] == 0.0)) {
                at -= std::abs(elements[e]);
                e = (e + 1) % elements.size();
            }
            double s = from;
            // A pattern of dots alone would not move on: every turn moves at least its length.
            for (std::size_t guard = 0; s < to && guard < 4 * elements.size() + 1'000'000; ++guard) {
                const double el = elements[e];
                const double left = std::abs(el) - at;
                const double end = std::min(to, s + left);
                if (el > 0.0)
                    dashes.push_back({a + dir * s, a + dir * end});
                else if (el == 0.0 && at == 0.0)
                    dots.push_back(a + dir * s);
                s = end;
                at = 0.0;
                e = (e + 1) % elements.size();
            }
        }
        phase += len;
    }
}

int SceneRenderer::conicSegments(double radiusPx, double sweep)
{
    sweep = std::abs(sweep);
    if (!(radiusPx > kChordErrorPx))
        return std::max(2, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 2.0))));
    const double step = 2.0 * std::acos(1.0 - kChordErrorPx / radiusPx);
    const int n = static_cast<int>(std::ceil(sweep / step));
    return std::clamp(n, 2, kMaxConicSegments);
}

SceneRenderer::Bucket& SceneRenderer::bucket(Rgb color, double width)
{
    // Widths are told apart in quarters of a pixel.
    const auto quarters = static_cast<std::uint64_t>(std::lround(width * 4.0));
    const std::uint64_t key = (quarters << 24) | color.packed();
    // Primitives of one entity, and often of many, share their bucket: the last one is kept at hand.
    if (key == m_lastKey && m_lastBucket < m_buckets.size())
        return m_buckets[m_lastBucket];
    auto [it, added] = m_bucketOf.try_emplace(key, m_buckets.size());
    if (added) {
        m_buckets.emplace_back();
        m_buckets.back().color = color;
        m_buckets.back().width = static_cast<double>(quarters) / 4.0;
    }
    m_lastKey = key;
    m_lastBucket = it->second;
    return m_buckets[it->second];
}

double SceneRenderer::widthOf(const Primitive& p) const
{
    if (!(m_pixelsPerMm > 0.0))
        return 1.0;
    return std::clamp(p.style.lineweight / 100.0 * m_pixelsPerMm, 1.0, kMaxLineWidthPx);
}

void SceneRenderer::addSegments(const Scene& scene, const Primitive& p, double scale, const std::vector<Point2>& path,
                                bool closed)
{
    Bucket& b = bucket(colorOf(p), widthOf(p));
    const LinePattern* pattern = patternOf(scene, p);
    if (pattern && !pattern->elements.empty() && pattern->length * scale >= kMinPatternPx) {
        m_dashElements.clear();
        for (double e : pattern->elements)
            m_dashElements.push_back(e * scale);
        dashPath(path, closed, m_dashElements, pattern->length * scale, m_screen, b.segments, b.dots);
        return;
    }
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        b.segments.push_back({path[i], path[i + 1]});
    if (closed && path.size() > 2)
        b.segments.push_back({path.back(), path.front()});
}

void SceneRenderer::flush(Painter& painter, Stroke stroke)
{
    for (Bucket& b : m_buckets) {
        if (!b.segments.empty())
            painter.drawSegments(b.color, stroke, b.width, b.segments);
        if (!b.dots.empty())
            painter.drawPoints(b.color, std::max(kDotWidthPx, b.width), b.dots);
        b.segments.clear();
        b.dots.clear();
    }
}

void SceneRenderer::tessellate(const Conic& c, const Affine2& toScreen, double radiusPx, std::vector<Point2>& out) const
{
    const int n = conicSegments(radiusPx, c.t1 - c.t0);
    out.clear();
    out.reserve(static_cast<std::size_t>(n) + 1);
    // Points on screen: the centre and axes mapped once, then cos/sin stepped by rotation.
    const Point2 center = toScreen.apply(c.center);
    const Point2 u = toScreen.applyLinear(c.u), v = toScreen.applyLinear(c.v);
    const double step = (c.t1 - c.t0) / n;
    const double cs = std::cos(step), sn = std::sin(step);
    double cosT = std::cos(c.t0), sinT = std::sin(c.t0);
    for (int i = 0; i <= n; ++i) {
        if (i % 64 == 0) {
            // Stepping by rotation drifts: start again from the exact angle now and then.
            cosT = std::cos(c.t0 + step * i);
            sinT = std::sin(c.t0 + step * i);
        }
        out.push_back(center + u * cosT + v * sinT);
        const double nextCos = cosT * cs - sinT * sn;
        sinT = sinT * cs + cosT * sn;
        cosT = nextCos;
    }
}

void SceneRenderer::drawPrimitive(const Scene& scene, const Primitive& p, const Affine2& toScreen, double scale,
                                  Stroke stroke, Painter& painter, RenderStats& stats)
{
    ++stats.drawn;
    switch (p.kind) {
    case PrimitiveKind::kPolyline:
    case PrimitiveKind::kClosedPolyline: {
        const bool closed = p.kind == PrimitiveKind::kClosedPolyline;
        m_path.clear();
        for (std::uint32_t i = 0; i < p.count; ++i)
            m_path.push_back(toScreen.apply(scene.points[p.first + i]));
        if (stroke == Stroke::kNormal)
            addSegments(scene, p, scale, m_path, closed);
        else
            painter.drawPolyline(colorOf(p), stroke, widthOf(p), m_path, closed);
        return;
    }
    case PrimitiveKind::kFilledPolygon:
        m_path.clear();
        for (std::uint32_t i = 0; i < p.count; ++i)
            m_path.push_back(toScreen.apply(scene.points[p.first + i]));
        painter.fillPolygon(colorOf(p), m_path);
        if (stroke != Stroke::kNormal)
            painter.drawPolyline(colorOf(p), stroke, 1.0, m_path, true);
        return;
    case PrimitiveKind::kConic: {
        const Conic& c = scene.conics[p.first];
        const double radiusPx = std::max(length(c.u), length(c.v)) * scale;
        tessellate(c, toScreen, radiusPx, m_path);
        if (stroke == Stroke::kNormal)
            addSegments(scene, p, scale, m_path, false);
        else
            painter.drawPolyline(colorOf(p), stroke, widthOf(p), m_path, false);
        return;
    }
    case PrimitiveKind::kText: {
        const TextItem& t = scene.texts[p.first];
        const double heightPx = t.height * length(toScreen.applyLinear(t.yAxis));
        if (heightPx < kMinTextHeightPx) {
            --stats.drawn;  // a dot after all
            ++stats.dots;
            bucket(colorOf(p), widthOf(p)).dots.push_back(toScreen.apply(t.position));
            return;
        }
        painter.drawText(colorOf(p), stroke, t, toScreen);
        return;
    }
    case PrimitiveKind::kRay:
    case PrimitiveKind::kXline: {
        // The part the view shows, dashed from the base point as a line from there would be.
        const Point2 base = toScreen.apply(scene.points[p.first]);
        const Point2 dir = toScreen.applyLinear(scene.points[p.first + 1]);
        const double len = length(dir);
        if (!(len > 0.0))
            return;
        const Point2 unit = dir * (1.0 / len);
        double t0 = p.kind == PrimitiveKind::kRay ? 0.0 : -std::numeric_limits<double>::infinity();
        double t1 = std::numeric_limits<double>::infinity();
        if (!clipLineToBox(base, unit, t0, t1, m_screen))
            return;
        // The pattern keeps its phase from the base point: the clipped part starts at a whole pattern.
        if (const LinePattern* pattern = patternOf(scene, p); pattern && pattern->length * scale > 0.0) {
            const double period = pattern->length * scale;
            t0 = std::floor(t0 / period) * period;
        }
        m_path.assign({base + unit * t0, base + unit * t1});
        if (stroke == Stroke::kNormal)
            addSegments(scene, p, scale, m_path, false);
        else
            painter.drawPolyline(colorOf(p), stroke, widthOf(p), m_path, false);
        return;
    }
    case PrimitiveKind::kHatch:
        drawHatch(scene, p, toScreen, scale, stroke, painter);
        return;
    case PrimitiveKind::kPoint: {
        const Point2 at = toScreen.apply(scene.points[p.first]);
        if (stroke == Stroke::kNormal) {
            bucket(colorOf(p), widthOf(p)).dots.push_back(at);
        } else {
            const Point2 cross[2][2] = {{{at.x - 3, at.y - 3}, {at.x + 3, at.y + 3}}, {{at.x - 3, at.y + 3}, {at.x + 3, at.y - 3}}};
            painter.drawPolyline(colorOf(p), stroke, 1.0, cross[0], false);
            painter.drawPolyline(colorOf(p), stroke, 1.0, cross[1], false);
        }
        return;
    }
    }
}

void SceneRenderer::drawHatch(const Scene& scene, const Primitive& p, const Affine2& toScreen, double scale,
                              Stroke stroke, Painter& painter)
{
    const HatchItem& h = scene.hatches[p.first];
    const std::span<const std::uint32_t> rings(scene.ringSizes.data() + h.firstRing, h.ringCount);
    // A pattern whose lines would run together on screen shows as the fill it looks like.
    if (h.solid || h.spacing * scale < kMinHatchSpacingPx || stroke != Stroke::kNormal) {
        std::size_t count = 0;
        for (std::uint32_t r : rings)
            count += r;
        m_path.clear();
        for (std::size_t i = 0; i < count; ++i)
            m_path.push_back(toScreen.apply(scene.points[h.firstPoint + i]));
        painter.fillRings(colorOf(p), m_path, rings, h.unite);
        if (stroke != Stroke::kNormal) {
            std::size_t at = 0;
            for (std::uint32_t r : rings) {
                painter.drawPolyline(colorOf(p), stroke, 1.0, std::span<const Point2>(m_path).subspan(at, r), true);
                at += r;
            }
        }
        return;
    }
    Bucket& b = bucket(colorOf(p), widthOf(p));
    for (std::uint32_t i = 0; i + 1 < h.endCount; i += 2) {
        const Point2 a = toScreen.apply(scene.points[h.firstEnd + i]);
        const Point2 e = toScreen.apply(scene.points[h.firstEnd + i + 1]);
        // Segments wholly beside the view are left out before they reach the painter.
        if ((a.x < m_screen.minX && e.x < m_screen.minX) || (a.x > m_screen.maxX && e.x > m_screen.maxX) ||
            (a.y < m_screen.minY && e.y < m_screen.minY) || (a.y > m_screen.maxY && e.y > m_screen.maxY))
            continue;
        if (a == e)
            b.dots.push_back(a);
        else
            b.segments.push_back({a, e});
    }
}

RenderStats SceneRenderer::render(const Scene& scene, const View2d& view, Painter& painter, const RenderState& state)
{
    RenderStats stats;
    const Affine2 still = view.worldToScreen();
    const Affine2 moved = still * state.dragTransform;
    const double scale = view.pixelsPerUnit();
    const double movedScale = scale * stretchOf(state.dragTransform);
    const Box2 visible = view.visibleWorld().expanded(2.0 * view.unitsPerPixel());
    using Part = RenderState::Part;
    const Stroke stroke = state.part == Part::kDragged ? Stroke::kPreview : Stroke::kNormal;
    m_ink = state.ink;
    m_pixelsPerMm = state.pixelsPerMillimetre;
    m_screen = Box2{0.0, 0.0, static_cast<double>(view.width()), static_cast<double>(view.height())}.expanded(
        std::max(2.0, kMaxLineWidthPx / 2.0));

    if (state.part != Part::kDragged)
        painter.fillBackground(state.background);
    m_texts.clear();
    m_highlights.clear();
    for (const Primitive& p : scene.primitives) {
        const bool isDragged = state.dragged && p.entity < state.dragged->size() && (*state.dragged)[p.entity];
        if ((state.part == Part::kBase && isDragged) || (state.part == Part::kDragged && !isDragged))
            continue;
        Box2 box = isDragged ? transformedBox(p.box, state.dragTransform) : p.box;
        // A text's box is an estimate made without the font, which may run longer.
        if (p.kind == PrimitiveKind::kText)
            box = box.expanded(std::max(box.width(), box.height()) * 0.5);
        if (!box.intersects(visible)) {
            ++stats.culled;
            continue;
        }
        if (state.highlighted && p.entity < state.highlighted->size() && (*state.highlighted)[p.entity]) {
            m_highlights.push_back({&p, isDragged});
            continue;
        }
        if (p.kind == PrimitiveKind::kText) {
            m_texts.push_back({&p, isDragged});
            continue;
        }
        if (std::max(box.width(), box.height()) * scale < kDotSizePx) {
            ++stats.dots;
            bucket(colorOf(p), widthOf(p)).dots.push_back(still.apply(box.center()));
            continue;
        }
        drawPrimitive(scene, p, isDragged ? moved : still, isDragged ? movedScale : scale, stroke, painter, stats);
    }
    flush(painter, stroke);
    for (const Pending& t : m_texts)
        drawPrimitive(scene, *t.primitive, t.moved ? moved : still, t.moved ? movedScale : scale, stroke, painter, stats);
    flush(painter, stroke);
    for (const Pending& h : m_highlights)
        drawPrimitive(scene, *h.primitive, h.moved ? moved : still, h.moved ? movedScale : scale, Stroke::kHighlight,
                      painter, stats);
    flush(painter, Stroke::kHighlight);
    return stats;
}

}  // namespace ozk::render
