// Draws a scene through a view onto a painter: culls what lies outside the view, draws what is
// smaller than a pixel as a dot, and batches lines by colour.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "render/painter.h"
#include "render/scene.h"
#include "render/view2d.h"

namespace ozk::render {

struct RenderState {
    // One flag per scene entity, or null for none.
    const std::vector<bool>* highlighted = nullptr;
    const std::vector<bool>* dragged = nullptr;
    // The dragged entities are drawn moved by this world transform.
    Affine2 dragTransform;
    enum class Part {
        kAll,        // everything, the dragged entities moved
        kBase,       // everything but the dragged entities (what stays while the cursor moves)
        kDragged,    // only the dragged entities, moved, without the background
    } part = Part::kAll;
    Rgb background = kBackground;
    Rgb ink = kWhite;  // colour 7: white on a dark background, black on a light one
    // Lines are drawn this many pixels wide per millimetre of their lineweight; 0 draws every line one
    // pixel wide. A line is never thinner than a pixel.
    double pixelsPerMillimetre = 0.0;
};

// Lineweights as the view shows them at its zoom: a millimetre of lineweight is a millimetre of
// the drawing (its units, $INSUNITS), seen at the view's scale.
double lineweightPixelsPerMillimetre(const Scene& scene, const View2d& view);

// Dashes of a pattern (in pixels) along a path on screen, the pattern starting at its start and
// running on over its points; only what falls inside box is made. Dots go to dots.
void dashPath(std::span<const Point2> path, bool closed, std::span<const double> elements, double length,
              const Box2& box, std::vector<ScreenSegment>& dashes, std::vector<Point2>& dots);

struct RenderStats {
    std::size_t drawn = 0;     // primitives drawn as themselves
    std::size_t dots = 0;      // primitives smaller than a pixel, drawn as dots
    std::size_t culled = 0;    // outside the view
};

class SceneRenderer {
public:
    RenderStats render(const Scene& scene, const View2d& view, Painter& painter, const RenderState& state = {});

    // Segments a conic gets at this size on screen: enough that no chord strays half a pixel.
    static int conicSegments(double radiusPx, double sweep);

private:
    struct Bucket {
        Rgb color;
        double width = 1.0;
        std::vector<ScreenSegment> segments;
        std::vector<Point2> dots;
    };
    struct Pending {
        const Primitive* primitive;
        bool moved;
    };

    void drawPrimitive(const Scene& scene, const Primitive& p, const Affine2& toScreen, double scale, Stroke stroke,
                       Painter& painter, RenderStats& stats);
    void drawHatch(const Scene& scene, const Primitive& p, const Affine2& toScreen, double scale, Stroke stroke,
                   Painter& painter);
    void addSegments(const Scene& scene, const Primitive& p, double scale, const std::vector<Point2>& path, bool closed);
    Bucket& bucket(Rgb color, double width = 1.0);
    Rgb colorOf(const Primitive& p) const { return p.style.ink ? m_ink : p.color; }
    double widthOf(const Primitive& p) const;
    void flush(Painter& painter, Stroke stroke);
    void tessellate(const Conic& c, const Affine2& toScreen, double radiusPx, std::vector<Point2>& out) const;

    std::unordered_map<std::uint64_t, std::size_t> m_bucketOf;
    std::uint64_t m_lastKey = ~std::uint64_t{0};
    std::size_t m_lastBucket = 0;
    Rgb m_ink;
    double m_pixelsPerMm = 0.0;
    Box2 m_screen;  // the view's pixels, with a margin
    std::vector<Bucket> m_buckets;
    std::vector<Point2> m_path;
    std::vector<double> m_dashElements;
    std::vector<Pending> m_texts, m_highlights;
};

}  // namespace ozk::render
