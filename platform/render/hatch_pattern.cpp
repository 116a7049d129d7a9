// Pattern lines cut by a boundary: a sweep across each family's lines, with the loops' edges
// sorted by where they start along the family's normal, so that each line meets only the edges
// that reach it.
#include "render/hatch_pattern.h"

#include <algorithm>
#include <cmath>

namespace ozk::render {
namespace {

struct Edge {
    Point2 a, b;
    double lo, hi;  // the edge's extent along the family's normal
};

// The parts [t0, t1] of the line p + t u that its dashes cover, appended as segments.
void dashInterval(Point2 p, Point2 u, double t0, double t1, const std::vector<double>& dashes, double period,
                  std::vector<Point2>& out, std::size_t& budget)
{
    if (dashes.empty() || !(period > 0.0)) {
        if (budget == 0)
            return;
        --budget;
        out.push_back(p + u * t0);
        out.push_back(p + u * t1);
        return;
    }
    // The pattern starts at t = 0 on every line of the family.
    const double start = std::floor(t0 / period) * period;
    for (double s = start; s < t1 && budget > 0;) {
        for (double d : dashes) {
            const double len = std::abs(d);
            const double from = std::max(s, t0), to = std::min(s + len, t1);
            if (d >= 0.0 && from <= to && (d > 0.0 ? from < to : s >= t0)) {
                if (budget == 0)
                    return;
                --budget;
                out.push_back(p + u * from);
                out.push_back(p + u * (d > 0.0 ? to : from));
            }
            s += len;
            if (s >= t1)
                break;
        }
    }
}

}  // namespace

PatternSegments patternSegments(std::span<const std::vector<Point2>> loops, std::span<const PatternLine> families,
                                std::size_t maxSegments)
{
    PatternSegments result;
    std::size_t budget = maxSegments;
    std::vector<Edge> edges;
    std::vector<double> crossings;
    for (const PatternLine& family : families) {
        const Point2 u{std::cos(family.angle), std::sin(family.angle)};
        const Point2 n{-u.y, u.x};
        const double step = dot(family.offset, n);  // between two lines, across them
        if (!(std::abs(step) > 0.0) || !std::isfinite(step))
            continue;
        result.spacing = result.spacing > 0.0 ? std::min(result.spacing, std::abs(step)) : std::abs(step);
        double period = 0.0;
        for (double d : family.dashes)
            period += std::abs(d);
        edges.clear();
        double lo = INFINITY, hi = -INFINITY;
        for (const std::vector<Point2>& loop : loops)
            for (std::size_t i = 0; loop.size() > 2 && i < loop.size(); ++i) {
                const Point2 a = loop[i], b = loop[(i + 1) % loop.size()];
                const double na = dot(a, n), nb = dot(b, n);
                if (na == nb)
                    continue;  // along the lines: crossed by none
                edges.push_back({a, b, std::min(na, nb), std::max(na, nb)});
                lo = std::min(lo, std::min(na, nb));
                hi = std::max(hi, std::max(na, nb));
            }
        if (edges.empty())
            continue;
        std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) { return x.lo < y.lo; });
        // Line k of the family runs through base + k offset, at dot(base, n) + k step across; the
        // sweep takes them in the order of that distance.
        const double b = dot(family.base, n);
        const double k0 = step > 0.0 ? std::ceil((lo - b) / step) : std::ceil((hi - b) / step);
        const double k1 = step > 0.0 ? std::floor((hi - b) / step) : std::floor((lo - b) / step);
        if (!(k1 - k0 + 1.0 <= 4.0 * static_cast<double>(maxSegments) + 4.0)) {
            result.complete = false;  // lines too dense to be drawn one by one
            continue;
        }
        std::vector<const Edge*> active;
        std::size_t next = 0;
        for (double i = 0.0; i <= k1 - k0 && budget > 0; ++i) {
            const double k = step > 0.0 ? k0 + i : k1 - i;
            const double across = b + k * step;
            while (next < edges.size() && edges[next].lo <= across)
                active.push_back(&edges[next++]);
            std::erase_if(active, [across](const Edge* e) { return e->hi < across; });
            const Point2 origin = family.base + family.offset * k;
            crossings.clear();
            for (const Edge* e : active) {
                const double na = dot(e->a, n), nb = dot(e->b, n);
                // Half-open across, so that a line through a vertex counts it once.
                if (across < std::min(na, nb) || across >= std::max(na, nb))
                    continue;
                const Point2 at = e->a + (e->b - e->a) * ((across - na) / (nb - na));
                crossings.push_back(dot(at - origin, u));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t c = 0; c + 1 < crossings.size(); c += 2)
                dashInterval(origin, u, crossings[c], crossings[c + 1], family.dashes, period, result.ends, budget);
        }
        if (budget == 0)
            result.complete = false;
    }
    return result;
}

}  // namespace ozk::render
