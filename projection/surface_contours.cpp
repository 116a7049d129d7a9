// Contour curves of whole surfaces in closed form (or traced, for spline surfaces), then cut where
// they cross the face's boundary and kept where they lie on the face.
#include "projection/surface_contours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ge/circ_arc3d.h"
#include "ge/cone.h"
#include "ge/cylinder.h"
#include "ge/ellip_arc3d.h"
#include "ge/line_seg3d.h"
#include "ge/nurb_curve3d.h"
#include "ge/nurb_surface.h"
#include "ge/plane.h"
#include "ge/sphere.h"
#include "ge/torus.h"
#include "projection/face_domain.h"
#include "projection/path_curve.h"
#include "projection/spline_contours.h"

namespace ozkpro {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A cylinder whose axis makes an angle below this with the line of view is seen end on: it has no
// contour lines. The same bound decides that the viewer looks exactly along a cone's generator.
constexpr double kEndOnRelative = 1e-12;
// A boundary crossing belongs to a contour curve that passes within this fraction of the solid's
// size (the edges of files lie on their surfaces within the modeller's tolerance).
constexpr double kOnContourRelative = 1e-6;
// Samples per boundary edge for the sign changes of the contour condition (it changes sign at most
// twice along a circle of a quadric), and the most steps that refine one.
constexpr int kCrossingSamplesPerTurn = 48;
constexpr int kCrossingSamplesOtherwise = 48;
constexpr int kRefinements = 60;
// Pieces shorter than this fraction of their curve's parameter range are none.
constexpr double kEmptyPieceRelative = 1e-12;

// A contour curve of the whole surface, before it is cut to the face.
struct Path {
    enum class Kind { kLine, kCircle, kOther } kind = Kind::kOther;
    // kLine: point(s) = origin + s * direction, with s the axial position (axis . direction = 1).
    AcGePoint3d origin;
    AcGeVector3d direction, axis;
    AcGePoint3d axisBase;
    // kCircle: the whole circle, s its angle.
    AcGeCircArc3d circle;
    // kOther: any path, s its parameter.
    PathCurve::Path fn;
    double s0 = 0.0, s1 = 0.0;
    bool closed = false;

    AcGePoint3d at(double s) const
    {
        switch (kind) {
        case Kind::kLine:
            return origin + direction * s;
        case Kind::kCircle:
            return circle.evalPoint(s);
        case Kind::kOther:
            return fn(s);
        }
        return origin;
    }

    double paramOf(const AcGePoint3d& p) const
    {
        switch (kind) {
        case Kind::kLine:
            return (p - axisBase).dotProduct(axis);
        case Kind::kCircle: {
            double s = circle.paramOf(p);
            while (s < s0)
                s += kTwoPi;
            while (s >= s1)
                s -= kTwoPi;
            return s;
        }
        case Kind::kOther:
            return PathCurve(fn, s0, s1).paramOf(p);
        }
        return 0.0;
    }

    std::shared_ptr<const AcGeCurve3d> piece(double a, double b) const
    {
        switch (kind) {
        case Kind::kLine:
            return std::make_shared<AcGeLineSeg3d>(at(a), at(b));
        case Kind::kCircle:
            return std::make_shared<AcGeCircArc3d>(circle.center(), circle.normal(), circle.refVec(), circle.radius(), a, b);
        case Kind::kOther:
            return std::make_shared<PathCurve>(fn, a, b);
        }
        return nullptr;
    }
};

struct Crossing {
    double s;
    int edge;
    double t;
};

// The generator of a cylinder or cone at angle u, along the axial position.
Path generator(const AcGePoint3d& base, const AcGeVector3d& axis, const AcGeVector3d& radial, double scalePerLength)
{
    Path p;
    p.kind = Path::Kind::kLine;
    p.origin = base + radial;
    p.direction = radial * scalePerLength + axis;
    p.axis = axis;
    p.axisBase = base;
    return p;
}

// The angles u where A cos u + B sin u = C: two, none when the line misses the unit circle of (cos u,
// sin u), and none when it only touches it (the viewer looks along a generator).
std::vector<double> anglesWhere(double a, double b, double c, double scale)
{
    const double r = std::hypot(a, b);
    if (r <= kEndOnRelative * scale || !(std::abs(c) < r * (1.0 - kEndOnRelative)))
        return {};
    const double phi = std::atan2(b, a), spread = std::acos(c / r);
    return {phi - spread, phi + spread};
}

std::vector<Path> cylinderPaths(const AcGeCylinder& s, const AcGeVector3d& d)
{
    // The normal (-sin u M + cos u N) x axis is across d where A cos u + B sin u = 0.
    const AcGeVector3d m = s.majorAxis(), n = s.minorAxis(), a = s.axisOfSymmetry();
    std::vector<Path> paths;
    for (double u : anglesWhere(n.crossProduct(a).dotProduct(d), -m.crossProduct(a).dotProduct(d), 0.0, m.length()))
        paths.push_back(generator(s.baseCenter(), a, m * std::cos(u) + n * std::sin(u), 0.0));
    return paths;
}

std::vector<Path> conePaths(const AcGeCone& s, const AcGeVector3d& d)
{
    // With s(v) = 1 + k v the normal is (-sin u M + cos u N) x (k (cos u M + sin u N) + axis), across d
    // where A cos u + B sin u = k (M x N) . d: no generator when the viewer looks into the cone.
    const AcGeVector3d m = s.majorAxis(), n = s.minorAxis(), a = s.axisOfSymmetry();
    const double k = s.scalePerLength();
    std::vector<Path> paths;
    for (double u : anglesWhere(n.crossProduct(a).dotProduct(d), -m.crossProduct(a).dotProduct(d),
                                k * m.crossProduct(n).dotProduct(d), m.length())) {
        paths.push_back(generator(s.baseCenter(), a, m * std::cos(u) + n * std::sin(u), k));
    }
    return paths;
}

std::vector<Path> spherePaths(const AcGeSphere& s, const AcGeVector3d& d)
{
    Path p;
    p.kind = Path::Kind::kCircle;
    p.circle = AcGeCircArc3d(s.center(), d, arbitraryXAxis(d), s.radius(), 0.0, kTwoPi);
    p.s0 = 0.0;
    p.s1 = kTwoPi;
    p.closed = true;
    return {p};
}

std::vector<Path> torusPaths(const AcGeTorus& s, const AcGeVector3d& d)
{
    // The normal cos v * radial(u) + sin v * axis is across d where cos v * w(u) + sin v * d.axis = 0,
    // w(u) = d . radial(u): v = atan2(-w, d.axis), the outer outline, and that plus pi, the inner.
    const AcGeTorus torus = s;
    const AcGeVector3d x = s.refAxis(), y = s.axisOfSymmetry().crossProduct(x);
    const double dx = d.dotProduct(x), dy = d.dotProduct(y), dz = d.dotProduct(s.axisOfSymmetry());
    std::vector<Path> paths;
    for (double turn : {0.0, std::numbers::pi}) {
        Path p;
        p.fn = [torus, dx, dy, dz, turn](double u) {
            const double w = std::cos(u) * dx + std::sin(u) * dy;
            return torus.evalPoint(AcGePoint2d(u, std::atan2(-w, dz) + turn));
        };
        p.s0 = 0.0;
        p.s1 = kTwoPi;
        p.closed = true;
        paths.push_back(std::move(p));
    }
    return paths;
}

// The contour condition at a surface point: zero where the surface turns away from the viewer.
double turning(const AcGeSurface& surface, const AcGePoint3d& p, const AcGeVector3d& d)
{
    return normalAt(surface, p).dotProduct(d);
}

int crossingSamples(const AcGeCurve3d& curve)
{
    if (dynamic_cast<const AcGeCircArc3d*>(&curve) || dynamic_cast<const AcGeEllipArc3d*>(&curve))
        return std::max(8, static_cast<int>(std::ceil(kCrossingSamplesPerTurn * (curve.endParam() - curve.startParam()) / kTwoPi)));
    if (const auto* spline = dynamic_cast<const AcGeNurbCurve3d*>(&curve))
        return std::max(8, 12 * (spline->numControlPoints() - spline->degree()));
    return kCrossingSamplesOtherwise;
}

// Where the contour condition changes sign along a boundary edge.
void edgeCrossings(const AcGeSurface& surface, const AcGeCurve3d& curve, const AcGeVector3d& d,
                   std::vector<double>& params)
{
    const int n = crossingSamples(curve);
    const double t0 = curve.startParam(), t1 = curve.endParam();
    double previousT = t0, previous = turning(surface, curve.evalPoint(t0), d);
    for (int k = 1; k <= n; ++k) {
        const double t = t0 + (t1 - t0) * k / n;
        const double value = turning(surface, curve.evalPoint(t), d);
        if ((previous < 0.0) != (value < 0.0) || value == 0.0) {
            // The Illinois form of regula falsi: superlinear, and it keeps the root bracketed.
            double lo = previousT, hi = t, flo = previous, fhi = value;
            int side = 0;
            for (int i = 0; i < kRefinements && hi - lo > 1e-15 * (t1 - t0) && flo != 0.0 && fhi != 0.0; ++i) {
                const double mid = (lo * fhi - hi * flo) / (fhi - flo);
                const double fmid = turning(surface, curve.evalPoint(mid), d);
                if ((fmid < 0.0) == (flo < 0.0) && fmid != 0.0) {
                    lo = mid;
                    flo = fmid;
                    if (side == -1)
                        fhi *= 0.5;
                    side = -1;
                } else {
                    hi = mid;
                    fhi = fmid;
                    if (side == 1)
                        flo *= 0.5;
                    side = 1;
                }
            }
            const double root = flo == 0.0 ? lo : (fhi == 0.0 ? hi : (lo * fhi - hi * flo) / (fhi - flo));
            if (params.empty() || root - params.back() > 1e-12 * (t1 - t0))
                params.push_back(root);
        }
        previousT = t;
        previous = value;
    }
}

// Cuts the paths at the face's boundary and keeps what lies on the face.
FaceContours clipToFace(const SolidShape& shape, int faceIndex, const AcGeSurface& surface, std::vector<Path> paths,
                        const AcGeVector3d& d)
{
    FaceContours result;
    if (paths.empty())
        return result;
    const ShapeFace& face = shape.faces[static_cast<std::size_t>(faceIndex)];
    const FaceDomain domain(shape, face, surface);
    // Lines run over the face's axial range, with a margin, and a cone's stop at its apex.
    const double range = std::isfinite(domain.vMax()) ? domain.vMax() - domain.vMin() : 0.0;
    const double margin = 0.01 * range + 1e-3 * shape.size;
    for (Path& p : paths)
        if (p.kind == Path::Kind::kLine) {
            p.s0 = domain.vMin() - margin;
            p.s1 = domain.vMax() + margin;
            if (const auto* cone = dynamic_cast<const AcGeCone*>(&surface)) {
                const double apex = cone->apexPosition();
                // The surface runs from the apex (a face may reach it without an edge there).
                if (cone->scalePerLength() > 0.0)
                    p.s0 = apex;
                else
                    p.s1 = apex;
            }
        }
    // Every crossing of the boundary with a contour curve.
    std::vector<std::vector<Crossing>> crossings(paths.size());
    for (const auto& loop : face.loops)
        for (const EdgeUse& use : loop) {
            const AcGeCurve3d* curve = shape.edges[static_cast<std::size_t>(use.edge)].curve.get();
            if (!curve)
                continue;
            std::vector<double> params;
            edgeCrossings(surface, *curve, d, params);
            for (double t : params) {
                const AcGePoint3d x = curve->evalPoint(t);
                std::size_t best = paths.size();
                double bestDistance = kOnContourRelative * shape.size, bestS = 0.0;
                for (std::size_t i = 0; i < paths.size(); ++i) {
                    const double s = std::clamp(paths[i].paramOf(x), paths[i].s0, paths[i].s1);
                    const double distance = paths[i].at(s).distanceTo(x);
                    if (distance <= bestDistance) {
                        best = i;
                        bestDistance = distance;
                        bestS = s;
                    }
                }
                if (best < paths.size())
                    crossings[best].push_back({bestS, use.edge, t});
            }
        }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Path& p = paths[i];
        auto& cs = crossings[i];
        std::sort(cs.begin(), cs.end(), [](const Crossing& a, const Crossing& b) { return a.s < b.s; });
        struct Bound {
            double s;
            const Crossing* crossing;
        };
        std::vector<Bound> bounds;
        if (!p.closed)
            bounds.push_back({p.s0, nullptr});
        for (const Crossing& c : cs)
            bounds.push_back({c.s, &c});
        if (!p.closed)
            bounds.push_back({p.s1, nullptr});
        else if (!cs.empty())
            bounds.push_back({cs.front().s + (p.s1 - p.s0), &cs.front()});
        else
            bounds = {{p.s0, nullptr}, {p.s1, nullptr}};
        const double empty = kEmptyPieceRelative * (p.s1 - p.s0);
        for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
            const double a = bounds[k].s, b = bounds[k + 1].s;
            if (b - a <= empty)
                continue;
            if (!domain.containsPoint(p.at(0.5 * (a + b))))
                continue;
            result.pieces.push_back({p.piece(a, b), faceIndex});
            for (const Crossing* c : {bounds[k].crossing, bounds[k + 1].crossing})
                if (c)
                    result.ends.push_back({c->edge, c->t});
        }
    }
    return result;
}

}  // namespace

AcGeVector3d normalAt(const AcGeSurface& surface, const AcGePoint3d& point)
{
    if (const auto* sphere = dynamic_cast<const AcGeSphere*>(&surface))
        return (point - sphere->center()) / sphere->radius();
    return surface.normal(surface.paramOf(point));
}

std::shared_ptr<const AcGeSurface> viewSurface(const AcGeSurface& surface, const AcGeVector3d& toViewer)
{
    if (const auto* sphere = dynamic_cast<const AcGeSphere*>(&surface))
        return std::make_shared<AcGeSphere>(sphere->center(), sphere->radius(), toViewer);
    return surface.copy();
}

FaceContours faceContours(const SolidShape& shape, int face, const AcGeVector3d& toViewer)
{
    const ShapeFace& f = shape.faces[static_cast<std::size_t>(face)];
    if (!f.surface) {
        FaceContours none;
        none.found = false;
        return none;
    }
    const std::shared_ptr<const AcGeSurface> surface = viewSurface(*f.surface, toViewer);
    if (dynamic_cast<const AcGePlane*>(surface.get()))
        return {};
    if (const auto* s = dynamic_cast<const AcGeCylinder*>(surface.get()))
        return clipToFace(shape, face, *s, cylinderPaths(*s, toViewer), toViewer);
    if (const auto* s = dynamic_cast<const AcGeCone*>(surface.get()))
        return clipToFace(shape, face, *s, conePaths(*s, toViewer), toViewer);
    if (const auto* s = dynamic_cast<const AcGeSphere*>(surface.get()))
        return clipToFace(shape, face, *s, spherePaths(*s, toViewer), toViewer);
    if (const auto* s = dynamic_cast<const AcGeTorus*>(surface.get()))
        return clipToFace(shape, face, *s, torusPaths(*s, toViewer), toViewer);
    if (const auto* s = dynamic_cast<const AcGeNurbSurface*>(surface.get())) {
        std::vector<Path> paths;
        bool found = true;
        for (SplineContour& c : splineContours(*s, toViewer, shape.size, found)) {
            Path p;
            p.fn = std::move(c.path);
            p.s0 = c.start;
            p.s1 = c.end;
            p.closed = c.closed;
            paths.push_back(std::move(p));
        }
        FaceContours result = clipToFace(shape, face, *s, std::move(paths), toViewer);
        result.found = found;
        return result;
    }
    FaceContours none;
    none.found = false;
    return none;
}

}  // namespace ozkpro
