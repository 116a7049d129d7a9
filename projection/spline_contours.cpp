// Marching squares over the parameter rectangle on the contour condition n . d = 0, each crossing
// found by bisection, the chains refined until their chords lie on the true outline.
#include "projection/spline_contours.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace ozkpro {

namespace {

constexpr int kSamplesPerSpan = 8;
constexpr int kMinSamples = 16;
constexpr int kMaxSamples = 128;
constexpr int kBisections = 60;
constexpr int kNewtonSteps = 20;
constexpr int kMaxRefinements = 16;
// The chords of the outline in the parameter plane stay within this fraction of the solid's size of
// the true outline; the outline is promised to a millionth.
constexpr double kChordRelative = 1e-7;

class Condition {
public:
    Condition(const AcGeNurbSurface& s, const AcGeVector3d& d) : m_s(s), m_d(d) {}
    double operator()(const AcGePoint2d& p) const
    {
        AcGeVector3d du, dv;
        m_s.evalPoint(p, du, dv);
        const AcGeVector3d n = du.crossProduct(dv);
        const double len = n.length();
        return len > 0.0 ? n.dotProduct(m_d) / len : 1.0;  // a degenerate point turns no way
    }

private:
    const AcGeNurbSurface& m_s;
    AcGeVector3d m_d;
};

AcGePoint2d lerp(const AcGePoint2d& a, const AcGePoint2d& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

AcGePoint2d bisect(const Condition& g, AcGePoint2d a, AcGePoint2d b, double ga)
{
    for (int i = 0; i < kBisections; ++i) {
        const AcGePoint2d m = lerp(a, b, 0.5);
        const double gm = g(m);
        if ((gm < 0.0) == (ga < 0.0)) {
            a = m;
            ga = gm;
        } else {
            b = m;
        }
    }
    return lerp(a, b, 0.5);
}

// Newton's method along the gradient of the condition, within the rectangle.
bool projectOnto(const Condition& g, const AcGeNurbSurface& s, AcGePoint2d& p)
{
    const double hu = 1e-7 * (s.uEnd() - s.uStart()), hv = 1e-7 * (s.vEnd() - s.vStart());
    for (int step = 0; step < kNewtonSteps; ++step) {
        const double value = g(p);
        if (std::abs(value) < 1e-13)
            return true;
        const double gu = (g({p.x + hu, p.y}) - g({p.x - hu, p.y})) / (2 * hu);
        const double gv = (g({p.x, p.y + hv}) - g({p.x, p.y - hv})) / (2 * hv);
        const double n2 = gu * gu + gv * gv;
        if (!(n2 > 0.0))
            return false;
        p = {std::clamp(p.x - value * gu / n2, s.uStart(), s.uEnd()), std::clamp(p.y - value * gv / n2, s.vStart(), s.vEnd())};
    }
    return std::abs(g(p)) < 1e-9;
}

void refine(const Condition& g, const AcGeNurbSurface& s, double tolerance, const AcGePoint2d& a, const AcGePoint2d& b,
            int depth, std::vector<AcGePoint2d>& out, bool& found)
{
    AcGePoint2d mid = lerp(a, b, 0.5);
    const AcGePoint3d chord = s.evalPoint(mid);
    if (!projectOnto(g, s, mid)) {
        found = found && depth > 0;  // the outline leaves the chord and cannot be followed
        out.push_back(b);
        return;
    }
    if (s.evalPoint(mid).distanceTo(chord) <= tolerance || depth >= kMaxRefinements) {
        found = found && depth < kMaxRefinements;
        out.push_back(b);
        return;
    }
    refine(g, s, tolerance, a, mid, depth + 1, out, found);
    refine(g, s, tolerance, mid, b, depth + 1, out, found);
}

}  // namespace

std::vector<SplineContour> splineContours(const AcGeNurbSurface& surface, const AcGeVector3d& toViewer, double size,
                                          bool& found)
{
    found = true;
    const Condition g(surface, toViewer);
    const int nu = std::clamp(kSamplesPerSpan * (surface.numControlPointsInU() - surface.degreeInU()), kMinSamples, kMaxSamples);
    const int nv = std::clamp(kSamplesPerSpan * (surface.numControlPointsInV() - surface.degreeInV()), kMinSamples, kMaxSamples);
    const auto node = [&](int i, int j) {
        return AcGePoint2d(surface.uStart() + (surface.uEnd() - surface.uStart()) * i / nu,
                           surface.vStart() + (surface.vEnd() - surface.vStart()) * j / nv);
    };
    std::vector<double> values(static_cast<std::size_t>((nu + 1) * (nv + 1)));
    const auto value = [&](int i, int j) -> double& { return values[static_cast<std::size_t>(j * (nu + 1) + i)]; };
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            double v = g(node(i, j));
            value(i, j) = v == 0.0 ? 1e-300 : v;
        }
    // Crossing points on the grid's edges, numbered; an edge is (i, j, along u or v).
    std::map<std::tuple<int, int, int>, int> edgePoint;
    std::vector<AcGePoint2d> points;
    const auto crossingOn = [&](int i, int j, int dir) {
        const auto key = std::make_tuple(i, j, dir);
        if (const auto it = edgePoint.find(key); it != edgePoint.end())
            return it->second;
        const int i2 = dir == 0 ? i + 1 : i, j2 = dir == 0 ? j : j + 1;
        points.push_back(bisect(g, node(i, j), node(i2, j2), value(i, j)));
        return edgePoint[key] = static_cast<int>(points.size()) - 1;
    };
    const auto changes = [&](int i, int j, int dir) {
        const int i2 = dir == 0 ? i + 1 : i, j2 = dir == 0 ? j : j + 1;
        return (value(i, j) < 0.0) != (value(i2, j2) < 0.0);
    };
    std::vector<std::vector<int>> links;
    const auto link = [&](int a, int b) {
        links.resize(points.size());
        links[static_cast<std::size_t>(a)].push_back(b);
        links[static_cast<std::size_t>(b)].push_back(a);
    };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // The cell's four edges in order bottom, right, top, left.
            const std::tuple<int, int, int> sides[4] = {{i, j, 0}, {i + 1, j, 1}, {i, j + 1, 0}, {i, j, 1}};
            std::vector<int> at;
            for (const auto& [a, b, dir] : sides)
                if (changes(a, b, dir))
                    at.push_back(crossingOn(a, b, dir));
            if (at.size() == 2) {
                link(at[0], at[1]);
            } else if (at.size() == 4) {
                // A saddle: the centre's sign tells which corners the outline separates.
                const AcGePoint2d centre = lerp(node(i, j), node(i + 1, j + 1), 0.5);
                if ((g(centre) < 0.0) == (value(i, j) < 0.0)) {
                    link(at[0], at[1]);
                    link(at[2], at[3]);
                } else {
                    link(at[0], at[3]);
                    link(at[1], at[2]);
                }
            }
        }
    links.resize(points.size());
    // Chains through the links: open ones start at a point with one link (on the rectangle's rim).
    std::vector<bool> used(points.size(), false);
    std::vector<std::vector<int>> chains;
    const auto walk = [&](int start) {
        std::vector<int> chain{start};
        used[static_cast<std::size_t>(start)] = true;
        for (int at = start;;) {
            int next = -1;
            for (int n : links[static_cast<std::size_t>(at)])
                if (!used[static_cast<std::size_t>(n)]) {
                    next = n;
                    break;
                }
            if (next < 0)
                break;
            used[static_cast<std::size_t>(next)] = true;
            chain.push_back(next);
            at = next;
        }
        return chain;
    };
    for (std::size_t p = 0; p < points.size(); ++p)
        if (!used[p] && links[p].size() == 1)
            chains.push_back(walk(static_cast<int>(p)));
    std::vector<bool> closedChain(chains.size(), false);
    for (std::size_t p = 0; p < points.size(); ++p)
        if (!used[p] && !links[p].empty()) {
            chains.push_back(walk(static_cast<int>(p)));
            closedChain.push_back(true);
        }
    std::vector<SplineContour> contours;
    const auto shared = std::make_shared<const AcGeNurbSurface>(surface);
    const double tolerance = kChordRelative * size;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        const auto& chain = chains[c];
        if (chain.size() < 2)
            continue;
        auto uv = std::make_shared<std::vector<AcGePoint2d>>();
        uv->push_back(points[static_cast<std::size_t>(chain.front())]);
        const std::size_t n = chain.size() + (closedChain[c] ? 1 : 0);
        for (std::size_t k = 1; k < n; ++k)
            refine(g, surface, tolerance, uv->back(), points[static_cast<std::size_t>(chain[k % chain.size()])], 0, *uv,
                   found);
        const bool closed = closedChain[c];
        const double segments = static_cast<double>(uv->size() - 1);
        SplineContour contour;
        contour.start = 0.0;
        contour.end = segments;
        contour.closed = closed;
        contour.path = [uv, shared, segments, closed](double s) {
            if (closed)
                s -= segments * std::floor(s / segments);
            s = std::clamp(s, 0.0, segments);
            const std::size_t k = std::min(static_cast<std::size_t>(s), uv->size() - 2);
            return shared->evalPoint(lerp((*uv)[k], (*uv)[k + 1], s - static_cast<double>(k)));
        };
        contours.push_back(std::move(contour));
    }
    return contours;
}

}  // namespace ozkpro
