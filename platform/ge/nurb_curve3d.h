// A non-uniform rational B-spline curve, and cubic interpolation through fit points.
#pragma once

#include <optional>

#include "ge/curve3d.h"

class AcGeNurbCurve3d : public AcGeCurve3d {
public:
    // A degenerate cubic at the origin, with parameters [0, 1].
    AcGeNurbCurve3d() = default;
    // Weights empty means non-rational. Knots must number controlPoints + degree + 1 and not decrease.
    // Throws std::invalid_argument for a definition that describes no curve (see definitionError).
    AcGeNurbCurve3d(int degree, AcGeDoubleArray knots, AcGePoint3dArray controlPoints, AcGeDoubleArray weights = {});
    // The largest curves taken. No modeller writes a degree above 25, and evaluation costs the square
    // of the degree (a degree of 10,000 took minutes to zoom to); a million control points is more
    // than any drawing's curve holds.
    static constexpr int kMaxDegree = 25;
    static constexpr size_t kMaxControlPoints = 1'000'000;
    // Why the constructor would refuse these data, or nullptr when they make a curve: degree from 1
    // to kMaxDegree, from degree + 1 to kMaxControlPoints control points, the knot count above, knots
    // not decreasing with a non-empty interval [knots[degree], knots[numControlPoints]], weights none
    // or one positive each.
    static const char* definitionError(int degree, const AcGeDoubleArray& knots, size_t numControlPoints,
                                       const AcGeDoubleArray& weights);

    // Cubic interpolation through fitPoints with chord-length knots in drawing units. An end tangent
    // counts by its direction only and is scaled to the total chord length against the normalised
    // parameter (so it is a unit derivative against ours, in drawing units); a missing or zero tangent
    // gives a natural end (second derivative zero). Coincident consecutive fit points are kept once.
    // Two distinct points give a cubic that honours the given tangents and is the straight segment
    // (uniformly parametrised) when both ends are natural. One point (after dropping repeats) gives a
    // degenerate cubic at that point with parameters [0, 1]. Throws std::invalid_argument for no points
    // or a non-finite coordinate.
    static AcGeNurbCurve3d interpolate(const AcGePoint3dArray& fitPoints,
                                       std::optional<AcGeVector3d> startTangent = std::nullopt,
                                       std::optional<AcGeVector3d> endTangent = std::nullopt);

    int degree() const { return m_degree; }
    int order() const { return m_degree + 1; }
    const AcGeDoubleArray& knots() const { return m_knots; }
    const AcGePoint3dArray& controlPoints() const { return m_controlPoints; }
    const AcGeDoubleArray& weights() const { return m_weights; }
    bool isRational() const { return !m_weights.empty(); }
    int numControlPoints() const { return static_cast<int>(m_controlPoints.size()); }

    double startParam() const override;
    double endParam() const override;
    AcGePoint3d evalPoint(double param) const override;
    AcGeVector3d firstDeriv(double param) const override;
    AcGeVector3d secondDeriv(double param) const override;
    double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    // Exact for every affine matrix: control points are mapped, weights and knots kept.
    AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;

    // Makes this the part of the curve between two parameters inside its interval (newStart below
    // newEnd), the same points exactly: knots are inserted at both ends until the curve passes
    // through a control point there, and what lies outside is dropped.
    AcGeNurbCurve3d& hardTrimByParams(double newStart, double newEnd);
    // The same curve run the other way, over the same interval.
    AcGeNurbCurve3d& reverseParam();

    // Integrated knot span by knot span: the speed is smooth only between knots.
    double length(double fromParam, double toParam, double relTol = ozk::tol::kArcLengthRelative) const override;

    // Point and derivatives up to order n at param (clamped into the interval): result[0] is the point
    // as a vector, result[k] the k-th derivative. Orders above the degree are zero for a polynomial
    // curve and follow the quotient rule for a rational one.
    AcGeVector3dArray evalDerivs(double param, int n) const;

private:
    // evalDerivs without the allocation: out holds n + 1 vectors.
    void evalDerivsInto(double param, int n, AcGeVector3d* out) const;

    int m_degree = 3;
    AcGeDoubleArray m_knots{0, 0, 0, 0, 1, 1, 1, 1};
    AcGePoint3dArray m_controlPoints = AcGePoint3dArray(4, AcGePoint3d::kOrigin);
    AcGeDoubleArray m_weights;
};
