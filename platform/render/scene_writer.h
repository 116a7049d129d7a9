// Appends the primitives of one model-space entity to a scene: the builder's output stage.
#pragma once

#include <span>
#include <string>
#include <unordered_map>

#include "ge/point3d.h"
#include "render/hatch_pattern.h"
#include "render/scene.h"

namespace ozk::render {

inline Point2 plan(const AcGePoint3d& p) { return {p.x, p.y}; }
inline Point2 plan(const AcGeVector3d& v) { return {v.x, v.y}; }
inline Point2 plan(const Point2& p) { return p; }

// The face a text style draws with, as its record names it.
struct TextFace {
    std::string typeface, fontFile;
    bool bold = false, italic = false;
};

class SceneWriter {
public:
    explicit SceneWriter(Scene& scene) : m_scene(scene) {}

    // Starts the primitives of a model-space entity; those that follow belong to it.
    void beginEntity(AcDbObjectId id);
    // Ends it; an entity that drew nothing is not kept.
    void endEntity();
    // Primitives of the current entity so far: the builder bounds what one entity may add.
    std::size_t primitivesOfEntity() const { return m_scene.primitives.size() - m_entityStart; }
    // The stroke of the primitives that follow.
    void setStyle(const StrokeStyle& style) { m_style = style; }
    const StrokeStyle& style() const { return m_style; }
    bool dashed() const { return m_style.pattern != 0; }
    // The face of a text style (read once per style); none for a null or missing style.
    const TextFace& faceOf(AcDbObjectId style);

    // World points are drawn in plan: their z is dropped.
    void polyline(std::span<const AcGePoint3d> points, bool closed, Rgb color);
    void polyline(std::span<const Point2> points, bool closed, Rgb color);
    void filledPolygon(std::span<const AcGePoint3d> points, Rgb color);
    void conic(const AcGePoint3d& center, const AcGeVector3d& u, const AcGeVector3d& v, double t0, double t1, Rgb color);
    void text(TextItem item, const Box2& box, Rgb color);
    void point(const AcGePoint3d& p, Rgb color);
    // A hatch of loops in plan (closed rings of world points), filled when solid, else drawn by its
    // pattern's lines inside them. A pattern of more than maxSegments segments, or one whose lines
    // cannot be told apart, is filled instead.
    static constexpr std::size_t kMaxHatchSegments = 2'000'000;
    void hatch(std::span<const std::vector<Point2>> loops, bool solid, std::span<const PatternLine> pattern, Rgb color,
               std::size_t maxSegments = kMaxHatchSegments);
    // The union of rings in plan, filled (the bands of a wide polyline).
    void filledUnion(std::span<const std::vector<Point2>> rings, Rgb color);
    // A ray (from the point on) or a construction line (both ways): shown wherever the view looks,
    // and no part of the extents.
    void infiniteLine(const AcGePoint3d& base, const AcGeVector3d& direction, bool bothWays, Rgb color);

private:
    template <class Points> std::pair<std::size_t, Box2> appendPoints(const Points& points);
    Primitive& add(PrimitiveKind kind, Rgb color, std::size_t first, std::size_t count);

    Scene& m_scene;
    std::size_t m_entityStart = 0;
    StrokeStyle m_style;
    std::unordered_map<const AcDbStub*, TextFace> m_faces;
};

}  // namespace ozk::render
