// Loops as polygons in the parameter plane, and the side of the nearest boundary crossing.
#include "projection/face_domain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "ge/circ_arc3d.h"
#include "ge/ellip_arc3d.h"
#include "ge/line_seg3d.h"
#include "ge/nurb_curve3d.h"

namespace ozkpro {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Samples of a boundary curve: per whole turn of a circle or ellipse, per knot span of a spline,
// and for any other curve.
constexpr int kSamplesPerTurn = 64;
constexpr int kSamplesPerSpan = 12;
constexpr int kSamplesOtherwise = 48;
constexpr int kMinSamples = 4;

int sampleCount(const AcGeCurve3d& curve)
{
    if (dynamic_cast<const AcGeLineSeg3d*>(&curve))
        return 1;
    const double span = curve.endParam() - curve.startParam();
    if (dynamic_cast<const AcGeCircArc3d*>(&curve) || dynamic_cast<const AcGeEllipArc3d*>(&curve))
        return std::max(kMinSamples, static_cast<int>(std::ceil(kSamplesPerTurn * span / kTwoPi)));
    if (const auto* spline = dynamic_cast<const AcGeNurbCurve3d*>(&curve))
        return std::max(kMinSamples, kSamplesPerSpan * (spline->numControlPoints() - spline->degree()));
    return kSamplesOtherwise;
}

// The value of x shifted by whole periods to lie nearest to reference.
double unwrapNear(double x, double reference, double period)
{
    return period > 0.0 ? x + period * std::round((reference - x) / period) : x;
}

double cross(const AcGeVector2d& a, const AcGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
}

}  // namespace

FaceDomain::FaceDomain(const SolidShape& shape, const ShapeFace& face, const AcGeSurface& surface)
    : m_surface(surface), m_uPeriod(surface.uPeriod()), m_vPeriod(surface.vPeriod()), m_flip(!face.outwardAlong),
      m_vMin(std::numeric_limits<double>::infinity()), m_vMax(-std::numeric_limits<double>::infinity())
{
    double area = 0.0;
    for (const auto& loop : face.loops) {
        const std::size_t first = m_segments.size();
        addLoop(shape, loop);
        // The signed area of a loop that closes in the plane (one that winds around a periodic
        // surface does not): positive for a loop around the face, negative for a hole.
        AcGeVector2d drift;
        double loopArea = 0.0;
        for (std::size_t i = first; i < m_segments.size(); ++i) {
            const Segment& s = m_segments[i];
            drift = {drift.x + s.b.x - s.a.x, drift.y + s.b.y - s.a.y};
            loopArea += cross({s.a.x, s.a.y}, {s.b.x, s.b.y});
        }
        const auto closes = [](double d, double period) { return period == 0.0 || std::abs(d) < 0.5 * period; };
        if (closes(drift.x, m_uPeriod) && closes(drift.y, m_vPeriod))
            area += loopArea;
    }
    // Without a crossing, a point is inside a face that is all surface but its holes.
    if (m_flip)
        area = -area;
    m_insideWithoutCrossing = area <= 0.0;
    if (m_segments.empty()) {
        m_vMin = -std::numeric_limits<double>::infinity();
        m_vMax = std::numeric_limits<double>::infinity();
    }
}

void FaceDomain::addLoop(const SolidShape& shape, const std::vector<EdgeUse>& loop)
{
    // One polygon for the whole loop, each point unwrapped next to the one before it, so that a loop
    // that winds around a periodic surface drifts by a whole period and any other one closes.
    bool started = false;
    AcGePoint2d previous;
    const auto add = [&](const AcGePoint3d& point) {
        AcGePoint2d p = m_surface.paramOf(point);
        if (started) {
            p.x = unwrapNear(p.x, previous.x, m_uPeriod);
            p.y = unwrapNear(p.y, previous.y, m_vPeriod);
            m_segments.push_back({previous, p});
        }
        m_vMin = std::min(m_vMin, p.y);
        m_vMax = std::max(m_vMax, p.y);
        previous = p;
        started = true;
    };
    for (const EdgeUse& use : loop) {
        const AcGeCurve3d* curve = shape.edges[static_cast<std::size_t>(use.edge)].curve.get();
        if (!curve)
            continue;
        const int n = sampleCount(*curve);
        const double t0 = use.along ? curve->startParam() : curve->endParam();
        const double t1 = use.along ? curve->endParam() : curve->startParam();
        for (int k = 0; k <= n; ++k)
            add(curve->evalPoint(t0 + (t1 - t0) * k / n));
    }
}

int FaceDomain::sideAlong(const AcGePoint2d& param, bool alongV) const
{
    // Along v the line is u = param.x: a segment crosses it where its u passes that value (shifted by
    // whole periods), and the crossing lies at some distance in v. Along u the roles swap.
    const double fixedPeriod = alongV ? m_uPeriod : m_vPeriod;
    const double runPeriod = alongV ? m_vPeriod : m_uPeriod;
    const double at = alongV ? param.x : param.y;
    const double from = alongV ? param.y : param.x;
    double best = std::numeric_limits<double>::infinity();
    int side = 0;
    for (const Segment& s : m_segments) {
        const double fa = alongV ? s.a.x : s.a.y, fb = alongV ? s.b.x : s.b.y;
        const double ra = alongV ? s.a.y : s.a.x, rb = alongV ? s.b.y : s.b.x;
        const double lo = std::min(fa, fb), hi = std::max(fa, fb);
        if (!(hi > lo))
            continue;
        double value = at;
        if (fixedPeriod > 0.0)
            value += fixedPeriod * std::ceil((lo - at) / fixedPeriod);
        if (value < lo || value >= hi)
            continue;
        const double crossing = ra + (rb - ra) * (value - fa) / (fb - fa);
        double offset = from - crossing;  // from the crossing to the point
        if (runPeriod > 0.0)
            offset -= runPeriod * std::round(offset / runPeriod);
        if (std::abs(offset) >= best)
            continue;
        best = std::abs(offset);
        const AcGeVector2d direction(s.b.x - s.a.x, s.b.y - s.a.y);
        const AcGeVector2d toPoint = alongV ? AcGeVector2d(0.0, offset) : AcGeVector2d(offset, 0.0);
        const double c = cross(direction, toPoint);
        side = c > 0.0 ? 1 : (c < 0.0 ? -1 : side);
    }
    return side;
}

bool FaceDomain::contains(const AcGePoint2d& param) const
{
    if (m_segments.empty())
        return m_insideWithoutCrossing;
    // The face lies on the left of its loops, seen against its outward normal.
    int side = sideAlong(param, true);
    if (side == 0)
        side = sideAlong(param, false);
    if (side == 0)
        return m_insideWithoutCrossing;
    return m_flip ? side < 0 : side > 0;
}

}  // namespace ozkpro
