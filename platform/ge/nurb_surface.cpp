// NURBS surfaces: validation, evaluation with first derivatives, nearest points.
#include "ge/nurb_surface.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ge/detail/bspline_basis.h"
#include "ge/nurb_curve3d.h"

namespace {

// Samples per knot span and direction for the search that starts the nearest-point iteration, and
// the most samples per direction in all.
constexpr int kSamplesPerSpan = 4;
// Reached at 24 knot spans. The sampling loops include both ends, so one nearest-point search
// evaluates at most 97 x 97 points.
constexpr int kMaxSamples = 96;
constexpr int kNewtonSteps = 30;
// The largest degree, the same as a curve's: its basis functions are evaluated on the stack.
constexpr int kMaxDegree = AcGeNurbCurve3d::kMaxDegree;

// The degree + 1 functions that can be non-zero at one parameter, in one direction. Entry j
// belongs to control point span - degree + j, and entries past the degree must not be read.
struct Basis {
    int span = 0;
    double values[2][kMaxDegree + 1] = {};  // the functions and their first derivatives
};

// The degree must not exceed kMaxDegree, or the fixed arrays overflow; definitionError ensures
// that for a constructed surface. Callers clamp t into the knot interval first.
Basis basisAt(const AcGeDoubleArray& knots, int degree, int count, double t)
{
    Basis b;
    b.span = ozk::ge::findKnotSpan(knots, degree, count, t);
    ozk::ge::basisFunctionDerivs(knots, degree, b.span, t, 1, &b.values[0][0]);
    // basisFunctionDerivs writes derivative k at k * (degree + 1) + j: move the first derivatives
    // into their row.
    double packed[2 * (kMaxDegree + 1)];
    // The move goes through a copy because the packed block can overlap the second row. With
    // degree 20 the derivatives arrive in slots 21 to 41 while row 1 starts at slot 26, so writing
    // in place would overwrite derivative 5 before it was read.
    std::copy(&b.values[0][0], &b.values[0][0] + 2 * (degree + 1), packed);
    for (int j = 0; j <= degree; ++j) {
        b.values[0][j] = packed[j];
        b.values[1][j] = packed[degree + 1 + j];
    }
    return b;
}

}  // namespace

const char* AcGeNurbSurface::definitionError(int degreeU, int degreeV, const AcGeDoubleArray& knotsU,
                                             const AcGeDoubleArray& knotsV, int numU, int numV,
                                             std::size_t numControlPoints, const AcGeDoubleArray& weights)
{
    if (degreeU > kMaxDegree || degreeV > kMaxDegree)
        return "degree above 25";
    // The signs are tested before the casts, since a negative count would turn into a huge size.
    // The product is formed in size_t because two large int counts could overflow int.
    if (numU < 1 || numV < 1 || numControlPoints != static_cast<std::size_t>(numU) * static_cast<std::size_t>(numV))
        return "control point count is not numU * numV";
    if (!weights.empty() && weights.size() != numControlPoints)
        return "weight count differs from control point count";
    // Each direction must make a curve of its own.
    if (const char* e = AcGeNurbCurve3d::definitionError(degreeU, knotsU, static_cast<std::size_t>(numU), {}))
        return e;
    if (const char* e = AcGeNurbCurve3d::definitionError(degreeV, knotsV, static_cast<std::size_t>(numV), {}))
        return e;
    // The curve checks above were given no weights, as these belong to the whole grid. The negated
    // test also refuses NaN.
    for (double w : weights)
        if (!(w > 0.0))
            return "weight not positive";
    return nullptr;
}

AcGeNurbSurface::AcGeNurbSurface(int degreeU, int degreeV, AcGeDoubleArray knotsU, AcGeDoubleArray knotsV, int numU,
                                 int numV, AcGePoint3dArray controlPoints, AcGeDoubleArray weights)
{
    // Everything is checked before any argument is moved from, and the members below are stored
    // without further tests.
    if (const char* error = definitionError(degreeU, degreeV, knotsU, knotsV, numU, numV, controlPoints.size(), weights))
        throw std::invalid_argument(std::string("AcGeNurbSurface: ") + error);
    m_degreeU = degreeU;
    m_degreeV = degreeV;
    m_numU = numU;
    m_numV = numV;
    m_knotsU = std::move(knotsU);
    m_knotsV = std::move(knotsV);
    m_points = std::move(controlPoints);
    m_weights = std::move(weights);
}

// Runs the full evaluation and drops the derivatives, so it costs the same as the overload below.
AcGePoint3d AcGeNurbSurface::evalPoint(const AcGePoint2d& param) const
{
    AcGeVector3d du, dv;
    return evalPoint(param, du, dv);
}

AcGePoint3d AcGeNurbSurface::evalPoint(const AcGePoint2d& param, AcGeVector3d& du, AcGeVector3d& dv) const
{
    // A parameter outside the rectangle gives the point and derivatives at the nearest edge.
    const double u = std::clamp(param.x, uStart(), uEnd()), v = std::clamp(param.y, vStart(), vEnd());
    const Basis bu = basisAt(m_knotsU, m_degreeU, m_numU, u);
    const Basis bv = basisAt(m_knotsV, m_degreeV, m_numV, v);
    // Sums relative to one control point of the patch, so far coordinates lose no digits.
    const std::size_t i0 = static_cast<std::size_t>(bu.span - m_degreeU), j0 = static_cast<std::size_t>(bv.span - m_degreeV);
    const AcGePoint3d origin = m_points[j0 * static_cast<std::size_t>(m_numU) + i0];
    AcGeVector3d a, au, av;
    double w = 0.0, wu = 0.0, wv = 0.0;
    for (int l = 0; l <= m_degreeV; ++l)
        for (int k = 0; k <= m_degreeU; ++k) {
            const std::size_t index = (j0 + static_cast<std::size_t>(l)) * static_cast<std::size_t>(m_numU) + i0 +
                                      static_cast<std::size_t>(k);
            const double weight = m_weights.empty() ? 1.0 : m_weights[index];
            // Sums of weighted offsets form the numerator and sums of weights the denominator of
            // the rational surface.
            const AcGeVector3d p = (m_points[index] - origin) * weight;
            const double n = bu.values[0][k] * bv.values[0][l];
            const double nu = bu.values[1][k] * bv.values[0][l];
            const double nv = bu.values[0][k] * bv.values[1][l];
            a += p * n;
            au += p * nu;
            av += p * nv;
            w += weight * n;
            wu += weight * nu;
            wv += weight * nv;
        }
    // The quotient rule: with S = A / w, the u derivative is (Au - S * wu) / w. The origin is
    // constant and so drops out of the derivatives. Without weights w is 1 and wu and wv are 0, up
    // to rounding.
    const AcGeVector3d s = a / w;
    du = (au - s * wu) / w;
    dv = (av - s * wv) / w;
    return origin + s;
}

AcGePoint2d AcGeNurbSurface::paramOf(const AcGePoint3d& point) const
{
    const int spansU = std::max(1, m_numU - m_degreeU), spansV = std::max(1, m_numV - m_degreeV);
    // Four control points of degree 3 make one span, whose 4 intervals are raised to 8; ten make 7
    // spans and 28 intervals.
    const int nu = std::clamp(kSamplesPerSpan * spansU, 8, kMaxSamples), nv = std::clamp(kSamplesPerSpan * spansV, 8, kMaxSamples);
    AcGePoint2d best(uStart(), vStart());
    double bestDistance = 1e300;
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            const AcGePoint2d p(uStart() + (uEnd() - uStart()) * i / nu, vStart() + (vEnd() - vStart()) * j / nv);
            const double d = evalPoint(p).distanceTo(point);
            // The strict comparison keeps the first of equally near samples, the one with the
            // lowest v and then the lowest u.
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
    // Gauss-Newton on the distance, kept inside the rectangle.
    for (int step = 0; step < kNewtonSteps; ++step) {
        AcGeVector3d su, sv;
        const AcGeVector3d r = evalPoint(best, su, sv) - point;
        // The step solves a * du + b * dv = gu and b * du + c * dv = gv by Cramer's rule, leaving
        // out second derivatives. With su = (2, 0, 0), sv = (0, 1, 0) and r = (4, 3, 0), a = 4, b
        // = 0, c = 1, gu = 8 and gv = 3, so du = 2 and dv = 3.
        const double a = su.dotProduct(su), b = su.dotProduct(sv), c = sv.dotProduct(sv);
        const double gu = r.dotProduct(su), gv = r.dotProduct(sv);
        const double det = a * c - b * b;
        // The determinant vanishes where su and sv are parallel or one is zero, as on an edge
        // collapsed to a point. The best parameters so far are then returned; NaN stops here too.
        if (!(det > 0.0))
            break;
        const double du = (gu * c - gv * b) / det, dv = (gv * a - gu * b) / det;
        const AcGePoint2d next(std::clamp(best.x - du, uStart(), uEnd()), std::clamp(best.y - dv, vStart(), vEnd()));
        // Measured after clamping, so a step that only pushes against the border counts as
        // settled.
        const bool settled = std::abs(next.x - best.x) <= 1e-15 * (uEnd() - uStart()) &&
                             std::abs(next.y - best.y) <= 1e-15 * (vEnd() - vStart());
        best = next;
        if (settled)
            break;
    }
    return best;
}

// Knots and weights stay: each surface point is an average of control points whose coefficients
// sum to 1, which an affine map preserves.
AcGeSurface& AcGeNurbSurface::transformBy(const AcGeMatrix3d& m)
{
    for (AcGePoint3d& p : m_points)
        p = m.apply(p);
    return *this;
}
