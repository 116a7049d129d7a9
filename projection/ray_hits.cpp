// Rays against planes, quadrics and tori in closed form, against spline surfaces by Newton's method
// from a grid of starts.
#include "projection/ray_hits.h"

#include <algorithm>
#include <cmath>

#include "ge/cone.h"
#include "ge/cylinder.h"
#include "ge/nurb_surface.h"
#include "ge/plane.h"
#include "ge/sphere.h"
#include "ge/torus.h"
#include "projection/polynomial_roots.h"

namespace ozkpro {

namespace {

// A ray that runs along a plane (or a quadric's generators) to within this is taken to miss it.
constexpr double kParallel = 1e-12;
constexpr int kSplineStarts = 12;
constexpr int kNewtonSteps = 30;

void quadratic(double a, double b, double c, double scale, std::vector<double>& out)
{
    // a t^2 + b t + c = 0, in the form that keeps both roots accurate.
    if (std::abs(a) <= kParallel * scale) {
        if (b != 0.0)
            out.push_back(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0.0)
        return;
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    out.push_back(q / a);
    if (q != 0.0)
        out.push_back(c / q);
}

std::vector<double> cylinderHits(const AcGeCylinder& s, const AcGePoint3d& p, const AcGeVector3d& d)
{
    const AcGeVector3d m = s.majorAxis(), n = s.minorAxis();
    const AcGeVector3d w = p - s.baseCenter();
    const double x0 = w.dotProduct(m) / m.lengthSqrd(), y0 = w.dotProduct(n) / n.lengthSqrd();
    const double xd = d.dotProduct(m) / m.lengthSqrd(), yd = d.dotProduct(n) / n.lengthSqrd();
    std::vector<double> t;
    quadratic(xd * xd + yd * yd, 2 * (x0 * xd + y0 * yd), x0 * x0 + y0 * y0 - 1.0, 1.0 / m.lengthSqrd(), t);
    return t;
}

std::vector<double> coneHits(const AcGeCone& s, const AcGePoint3d& p, const AcGeVector3d& d)
{
    const AcGeVector3d m = s.majorAxis(), n = s.minorAxis(), a = s.axisOfSymmetry();
    const AcGeVector3d w = p - s.baseCenter();
    const double k = s.scalePerLength();
    const double x0 = w.dotProduct(m) / m.lengthSqrd(), y0 = w.dotProduct(n) / n.lengthSqrd();
    const double xd = d.dotProduct(m) / m.lengthSqrd(), yd = d.dotProduct(n) / n.lengthSqrd();
    const double s0 = 1.0 + k * w.dotProduct(a), sd = k * d.dotProduct(a);
    std::vector<double> roots, t;
    quadratic(xd * xd + yd * yd - sd * sd, 2 * (x0 * xd + y0 * yd - s0 * sd), x0 * x0 + y0 * y0 - s0 * s0,
              1.0 / m.lengthSqrd(), roots);
    for (double r : roots)
        if (s0 + r * sd >= 0.0)  // the surface stops at its apex
            t.push_back(r);
    return t;
}

std::vector<double> sphereHits(const AcGeSphere& s, const AcGePoint3d& p, const AcGeVector3d& d)
{
    const AcGeVector3d w = p - s.center();
    std::vector<double> t;
    quadratic(1.0, 2 * w.dotProduct(d), w.lengthSqrd() - s.radius() * s.radius(), 1.0, t);
    return t;
}

std::vector<double> torusHits(const AcGeTorus& s, const AcGePoint3d& p, const AcGeVector3d& d)
{
    // (|w|^2 + R^2 - r^2)^2 = 4 R^2 (|w|^2 - (w . Z)^2) along w = w0 + t d, |d| = 1: a quartic in t,
    // solved where the ray is inside the torus's bounding sphere.
    const AcGeVector3d w = p - s.center(), z = s.axisOfSymmetry();
    const double big = s.majorRadius(), small = s.minorRadius();
    const double b = w.dotProduct(d), c0 = w.lengthSqrd(), wz = w.dotProduct(z), dz = d.dotProduct(z);
    const double e = c0 + big * big - small * small, f = 4 * big * big;
    const double reach = big + small;
    const double disc = b * b - (c0 - reach * reach);
    if (disc < 0.0)
        return {};
    const double lo = -b - std::sqrt(disc), hi = -b + std::sqrt(disc);
    const std::vector<double> c{e * e - f * (c0 - wz * wz), 4 * b * e - f * (2 * b - 2 * wz * dz),
                                4 * b * b + 2 * e - f * (1 - dz * dz), 4 * b, 1.0};
    return polynomialRoots(c, lo, hi);
}

std::vector<double> splineHits(const AcGeNurbSurface& s, const AcGePoint3d& p, const AcGeVector3d& d)
{
    // Newton on S(u, v) - p - t d = 0 from the grid points nearest the ray.
    struct Start {
        double distance;
        AcGePoint2d uv;
    };
    std::vector<Start> starts;
    double cell = 0.0;
    for (int j = 0; j <= kSplineStarts; ++j)
        for (int i = 0; i <= kSplineStarts; ++i) {
            const AcGePoint2d uv(s.uStart() + (s.uEnd() - s.uStart()) * i / kSplineStarts,
                                 s.vStart() + (s.vEnd() - s.vStart()) * j / kSplineStarts);
            const AcGeVector3d w = s.evalPoint(uv) - p;
            starts.push_back({(w - d * w.dotProduct(d)).length(), uv});
            if (i > 0)
                cell = std::max(cell, s.evalPoint(uv).distanceTo(
                                          s.evalPoint({s.uStart() + (s.uEnd() - s.uStart()) * (i - 1) / kSplineStarts, uv.y})));
        }
    std::vector<double> hits;
    for (const Start& start : starts) {
        if (start.distance > 2.0 * cell)
            continue;
        AcGePoint2d uv = start.uv;
        double t = (s.evalPoint(uv) - p).dotProduct(d);
        bool converged = false;
        for (int k = 0; k < kNewtonSteps; ++k) {
            AcGeVector3d su, sv;
            const AcGeVector3d r = s.evalPoint(uv, su, sv) - (p + d * t);
            if (r.length() <= 1e-12 * (cell + 1e-300) * kSplineStarts) {
                converged = true;
                break;
            }
            // Solve [su sv -d] x = -r by Cramer's rule.
            const AcGeVector3d nd = -d;
            const double det = su.dotProduct(sv.crossProduct(nd));
            if (det == 0.0)
                break;
            const double du = -r.dotProduct(sv.crossProduct(nd)) / det;
            const double dv = -su.dotProduct(r.crossProduct(nd)) / det;
            const double dt = -su.dotProduct(sv.crossProduct(r)) / det;
            uv = {std::clamp(uv.x + du, s.uStart(), s.uEnd()), std::clamp(uv.y + dv, s.vStart(), s.vEnd())};
            t += dt;
        }
        if (converged && std::none_of(hits.begin(), hits.end(), [&](double h) { return std::abs(h - t) <= 1e-9 * cell * kSplineStarts; }))
            hits.push_back(t);
    }
    return hits;
}

}  // namespace

std::vector<double> rayHits(const AcGeSurface& surface, const AcGePoint3d& point, const AcGeVector3d& toViewer,
                            double minDistance)
{
    std::vector<double> t;
    if (const auto* plane = dynamic_cast<const AcGePlane*>(&surface)) {
        const AcGeVector3d n = plane->normal();
        const double along = n.dotProduct(toViewer);
        if (std::abs(along) > kParallel)
            t.push_back((plane->pointOnPlane() - point).dotProduct(n) / along);
    } else if (const auto* cylinder = dynamic_cast<const AcGeCylinder*>(&surface)) {
        t = cylinderHits(*cylinder, point, toViewer);
    } else if (const auto* cone = dynamic_cast<const AcGeCone*>(&surface)) {
        t = coneHits(*cone, point, toViewer);
    } else if (const auto* sphere = dynamic_cast<const AcGeSphere*>(&surface)) {
        t = sphereHits(*sphere, point, toViewer);
    } else if (const auto* torus = dynamic_cast<const AcGeTorus*>(&surface)) {
        t = torusHits(*torus, point, toViewer);
    } else if (const auto* spline = dynamic_cast<const AcGeNurbSurface*>(&surface)) {
        t = splineHits(*spline, point, toViewer);
    }
    t.erase(std::remove_if(t.begin(), t.end(), [&](double x) { return !(x > minDistance); }), t.end());
    return t;
}

bool faceCovers(const AcGeSurface& surface, const FaceDomain& domain, const AcGePoint3d& point,
                const AcGeVector3d& toViewer, double minDistance)
{
    for (double t : rayHits(surface, point, toViewer, minDistance))
        if (domain.containsPoint(point + toViewer * t))
            return true;
    return false;
}

}  // namespace ozkpro
