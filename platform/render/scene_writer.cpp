// The scene's output stage: primitives with their boxes, tagged with their entity.
#include "render/scene_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "db/text_style_table.h"

namespace ozk::render {

Point2 Conic::at(double t) const
{
    return center + u * std::cos(t) + v * std::sin(t);
}

const TextFace& SceneWriter::faceOf(AcDbObjectId style)
{
    auto [it, added] = m_faces.try_emplace(style.stub());
    if (added && !style.isNull()) {
        AcDbTextStyleTableRecord* record = nullptr;
        if (acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
            int charset = 0, family = 0;
            record->font(it->second.typeface, it->second.bold, it->second.italic, charset, family);
            it->second.fontFile = record->fileName();
            record->close();
        }
    }
    return it->second;
}

void SceneWriter::beginEntity(AcDbObjectId id)
{
    m_scene.entities.push_back(id);
    m_entityStart = m_scene.primitives.size();
}

void SceneWriter::endEntity()
{
    if (m_scene.primitives.size() == m_entityStart)
        m_scene.entities.pop_back();
}

Primitive& SceneWriter::add(PrimitiveKind kind, Rgb color, std::size_t first, std::size_t count)
{
    Primitive p;
    p.kind = kind;
    p.color = color;
    p.style = m_style;
    p.entity = static_cast<std::uint32_t>(m_scene.entities.size() - 1);
    p.first = static_cast<std::uint32_t>(first);
    p.count = static_cast<std::uint32_t>(count);
    m_scene.primitives.push_back(p);
    return m_scene.primitives.back();
}

template <class Points> std::pair<std::size_t, Box2> SceneWriter::appendPoints(const Points& points)
{
    const std::size_t first = m_scene.points.size();
    Box2 box;
    for (const auto& p : points) {
        m_scene.points.push_back(plan(p));
        box.add(m_scene.points.back());
    }
    m_scene.extents.add(box);
    return {first, box};
}

void SceneWriter::polyline(std::span<const AcGePoint3d> points, bool closed, Rgb color)
{
    if (points.empty())
        return;
    auto [first, box] = appendPoints(points);
    add(closed ? PrimitiveKind::kClosedPolyline : PrimitiveKind::kPolyline, color, first, points.size()).box = box;
}

void SceneWriter::polyline(std::span<const Point2> points, bool closed, Rgb color)
{
    if (points.empty())
        return;
    auto [first, box] = appendPoints(points);
    add(closed ? PrimitiveKind::kClosedPolyline : PrimitiveKind::kPolyline, color, first, points.size()).box = box;
}

void SceneWriter::filledPolygon(std::span<const AcGePoint3d> points, Rgb color)
{
    if (points.empty())
        return;
    auto [first, box] = appendPoints(points);
    add(PrimitiveKind::kFilledPolygon, color, first, points.size()).box = box;
}

void SceneWriter::conic(const AcGePoint3d& center, const AcGeVector3d& u, const AcGeVector3d& v, double t0, double t1,
                        Rgb color)
{
    Conic c{plan(center), plan(u), plan(v), t0, t1};
    // The plan view of an ellipse is an ellipse whose box is centre +- (|u.x| hypot |v.x|, ...); an
    // arc's box is that of its sampled points, which is tight enough for culling and picking.
    Box2 box;
    if (t1 - t0 >= 2.0 * std::numbers::pi - 1e-12) {
        const double ex = std::hypot(c.u.x, c.v.x), ey = std::hypot(c.u.y, c.v.y);
        box = {c.center.x - ex, c.center.y - ey, c.center.x + ex, c.center.y + ey};
    } else {
        constexpr int kSamples = 32;
        for (int i = 0; i <= kSamples; ++i)
            box.add(c.at(t0 + (t1 - t0) * i / kSamples));
        // Between samples the arc bulges out by at most r (1 - cos(step / 2)).
        const double r = std::max(length(c.u), length(c.v));
        box = box.expanded(r * (1.0 - std::cos((t1 - t0) / kSamples / 2.0)));
    }
    const std::size_t index = m_scene.conics.size();
    m_scene.conics.push_back(c);
    add(PrimitiveKind::kConic, color, index, 1).box = box;
    m_scene.extents.add(box);
}

void SceneWriter::text(TextItem item, const Box2& given, Rgb color)
{
    // The box reaches below the baseline by the descenders' depth, so a view of the extents keeps them.
    constexpr double kDescent = 0.3;
    Box2 box = given;
    if (!box.isEmpty()) {
        const Point2 down = item.yAxis * (-kDescent * item.height);
        box.add(Point2{box.minX + down.x, box.minY + down.y});
        box.add(Point2{box.maxX + down.x, box.maxY + down.y});
    }
    const std::size_t index = m_scene.texts.size();
    m_scene.texts.push_back(std::move(item));
    add(PrimitiveKind::kText, color, index, 1).box = box;
    m_scene.extents.add(box);
}

void SceneWriter::point(const AcGePoint3d& p, Rgb color)
{
    const std::size_t first = m_scene.points.size();
    m_scene.points.push_back(plan(p));
    Box2 box;
    box.add(plan(p));
    add(PrimitiveKind::kPoint, color, first, 1).box = box;
    m_scene.extents.add(box);
}

void SceneWriter::hatch(std::span<const std::vector<Point2>> loops, bool solid, std::span<const PatternLine> pattern,
                        Rgb color, std::size_t maxSegments)
{
    HatchItem h;
    h.firstRing = static_cast<std::uint32_t>(m_scene.ringSizes.size());
    h.firstPoint = static_cast<std::uint32_t>(m_scene.points.size());
    Box2 box;
    for (const std::vector<Point2>& loop : loops) {
        if (loop.size() < 3)
            continue;
        m_scene.ringSizes.push_back(static_cast<std::uint32_t>(loop.size()));
        for (const Point2& p : loop) {
            m_scene.points.push_back(p);
            box.add(p);
        }
    }
    h.ringCount = static_cast<std::uint32_t>(m_scene.ringSizes.size()) - h.firstRing;
    if (h.ringCount == 0 || box.isEmpty())
        return;
    h.solid = solid || pattern.empty();
    if (!h.solid) {
        PatternSegments lines = patternSegments(loops, pattern, maxSegments);
        h.spacing = lines.spacing;
        h.firstEnd = static_cast<std::uint32_t>(m_scene.points.size());
        h.endCount = static_cast<std::uint32_t>(lines.ends.size());
        m_scene.points.insert(m_scene.points.end(), lines.ends.begin(), lines.ends.end());
        h.solid = !lines.complete;
    }
    const std::size_t index = m_scene.hatches.size();
    m_scene.hatches.push_back(h);
    add(PrimitiveKind::kHatch, color, index, 1).box = box;
    m_scene.extents.add(box);
}

void SceneWriter::filledUnion(std::span<const std::vector<Point2>> rings, Rgb color)
{
    // Every ring counter-clockwise, so that filling by winding gives their union.
    std::vector<std::vector<Point2>> turned(rings.begin(), rings.end());
    for (std::vector<Point2>& ring : turned) {
        double area = 0.0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point2 a = ring[i], b = ring[(i + 1) % ring.size()];
            area += a.x * b.y - b.x * a.y;
        }
        if (area < 0.0)
            std::reverse(ring.begin(), ring.end());
    }
    const std::size_t before = m_scene.hatches.size();
    hatch(turned, true, {}, color);
    if (m_scene.hatches.size() > before)
        m_scene.hatches.back().unite = true;
}

void SceneWriter::infiniteLine(const AcGePoint3d& base, const AcGeVector3d& direction, bool bothWays, Rgb color)
{
    const Point2 d = plan(direction);
    const double len = length(d);
    if (!(len > 0.0) || !std::isfinite(len))
        return;  // seen end on, a line without end is a point at most
    const std::size_t first = m_scene.points.size();
    m_scene.points.push_back(plan(base));
    m_scene.points.push_back(d * (1.0 / len));
    constexpr double kEverywhere = std::numeric_limits<double>::infinity();
    add(bothWays ? PrimitiveKind::kXline : PrimitiveKind::kRay, color, first, 2).box =
        Box2{-kEverywhere, -kEverywhere, kEverywhere, kEverywhere};
}

}  // namespace ozk::render
