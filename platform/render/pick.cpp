// Picking by distance to what the scene draws.
#include "render/pick.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ozk::render {
namespace {

bool insidePolygon(Point2 p, const Point2* ring, std::size_t n)
{
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point2 a = ring[i], b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double distanceToPath(Point2 p, const Point2* points, std::size_t n, bool closed)
{
    if (n == 1)
        return length(p - points[0]);
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < n; ++i)
        best = std::min(best, distanceToSegment(p, points[i], points[i + 1]));
    if (closed && n > 2)
        best = std::min(best, distanceToSegment(p, points[n - 1], points[0]));
    return best;
}

double distanceToConic(Point2 p, const Conic& c, double aperture)
{
    // Chords within a tenth of the aperture of the curve are close enough to measure by.
    const double r = std::max(length(c.u), length(c.v));
    const double tol = std::max(aperture * 0.1, r * 1e-9);
    const double step = r > tol ? 2.0 * std::acos(std::max(-1.0, 1.0 - tol / r)) : c.t1 - c.t0;
    const int n = std::clamp(static_cast<int>(std::ceil((c.t1 - c.t0) / step)), 8, 1 << 16);
    double best = std::numeric_limits<double>::infinity();
    Point2 prev = c.at(c.t0);
    for (int i = 1; i <= n; ++i) {
        const Point2 next = c.at(c.t0 + (c.t1 - c.t0) * i / n);
        best = std::min(best, distanceToSegment(p, prev, next));
        prev = next;
    }
    return best;
}

// Zero inside (an odd number of its rings around the point), else the distance to its rings.
double distanceToHatch(Point2 p, const Scene& scene, const HatchItem& h)
{
    bool inside = false;
    double best = std::numeric_limits<double>::infinity();
    std::size_t at = h.firstPoint;
    for (std::uint32_t r = 0; r < h.ringCount; ++r) {
        const std::uint32_t size = scene.ringSizes[h.firstRing + r];
        const bool in = insidePolygon(p, &scene.points[at], size);
        inside = h.unite ? inside || in : inside != in;
        best = std::min(best, distanceToPath(p, &scene.points[at], size, true));
        at += size;
    }
    return inside ? 0.0 : best;
}

}  // namespace

double distanceToSegment(Point2 p, Point2 a, Point2 b)
{
    const Point2 ab = b - a;
    const double len2 = dot(ab, ab);
    if (len2 == 0.0)  // a point: exactly zero only when the two ends coincide
        return length(p - a);
    const double t = std::clamp(dot(p - a, ab) / len2, 0.0, 1.0);
    return length(p - (a + ab * t));
}

std::optional<std::uint32_t> pickEntity(const Scene& scene, Point2 at, double aperture)
{
    std::optional<std::uint32_t> found;
    double best = std::numeric_limits<double>::infinity();
    for (const Primitive& prim : scene.primitives) {
        if (!prim.box.expanded(aperture).contains(at))
            continue;
        double d = std::numeric_limits<double>::infinity();
        switch (prim.kind) {
        case PrimitiveKind::kPolyline:
        case PrimitiveKind::kClosedPolyline:
            d = distanceToPath(at, &scene.points[prim.first], prim.count, prim.kind == PrimitiveKind::kClosedPolyline);
            break;
        case PrimitiveKind::kFilledPolygon:
            d = prim.count > 2 && insidePolygon(at, &scene.points[prim.first], prim.count)
                    ? 0.0
                    : distanceToPath(at, &scene.points[prim.first], prim.count, true);
            break;
        case PrimitiveKind::kConic:
            d = distanceToConic(at, scene.conics[prim.first], aperture);
            break;
        case PrimitiveKind::kText:
            d = std::hypot(std::max({prim.box.minX - at.x, 0.0, at.x - prim.box.maxX}),
                           std::max({prim.box.minY - at.y, 0.0, at.y - prim.box.maxY}));
            break;
        case PrimitiveKind::kPoint:
            d = length(at - scene.points[prim.first]);
            break;
        case PrimitiveKind::kHatch:
            d = distanceToHatch(at, scene, scene.hatches[prim.first]);
            break;
        case PrimitiveKind::kRay:
        case PrimitiveKind::kXline: {
            const Point2 base = scene.points[prim.first], dir = scene.points[prim.first + 1];
            double t = dot(at - base, dir);
            if (prim.kind == PrimitiveKind::kRay)
                t = std::max(t, 0.0);
            d = length(at - (base + dir * t));
            break;
        }
        }
        if (d <= aperture && d <= best) {
            best = d;
            found = prim.entity;
        }
    }
    return found;
}

}  // namespace ozk::render
