// A non-uniform rational B-spline surface: a tensor product of two B-spline bases over a grid of
// control points, u the first direction and v the second.
#pragma once

#include "ge/curve3d.h"
#include "ge/surface.h"

class AcGeNurbSurface : public AcGeSurface {
public:
    AcGeNurbSurface() = default;
    // The control points run along u first: the point (i, j) is controlPoints[j * numU + i]. Weights
    // empty means non-rational. Each knot vector holds its count of control points + degree + 1 knots.
    // Throws std::invalid_argument for data that make no surface (see definitionError).
    AcGeNurbSurface(int degreeU, int degreeV, AcGeDoubleArray knotsU, AcGeDoubleArray knotsV, int numU, int numV,
                    AcGePoint3dArray controlPoints, AcGeDoubleArray weights = {});
    static const char* definitionError(int degreeU, int degreeV, const AcGeDoubleArray& knotsU,
                                       const AcGeDoubleArray& knotsV, int numU, int numV, std::size_t numControlPoints,
                                       const AcGeDoubleArray& weights);

    int degreeInU() const { return m_degreeU; }
    int degreeInV() const { return m_degreeV; }
    int numControlPointsInU() const { return m_numU; }
    int numControlPointsInV() const { return m_numV; }
    const AcGeDoubleArray& uKnots() const { return m_knotsU; }
    const AcGeDoubleArray& vKnots() const { return m_knotsV; }
    const AcGePoint3dArray& controlPoints() const { return m_points; }
    const AcGeDoubleArray& weights() const { return m_weights; }
    bool isRational() const { return !m_weights.empty(); }
    // The parameter rectangle.
    double uStart() const { return m_knotsU[static_cast<std::size_t>(m_degreeU)]; }
    double uEnd() const { return m_knotsU[static_cast<std::size_t>(m_numU)]; }
    double vStart() const { return m_knotsV[static_cast<std::size_t>(m_degreeV)]; }
    double vEnd() const { return m_knotsV[static_cast<std::size_t>(m_numV)]; }

    AcGePoint3d evalPoint(const AcGePoint2d& param) const override;
    AcGePoint3d evalPoint(const AcGePoint2d& param, AcGeVector3d& du, AcGeVector3d& dv) const override;
    // By a search over a grid of samples, then Newton's method; within the parameter rectangle.
    AcGePoint2d paramOf(const AcGePoint3d& point) const override;
    AcGeSurface& transformBy(const AcGeMatrix3d& m) override;
    std::unique_ptr<AcGeSurface> copy() const override { return std::make_unique<AcGeNurbSurface>(*this); }

private:
    int m_degreeU = 1, m_degreeV = 1, m_numU = 2, m_numV = 2;
    AcGeDoubleArray m_knotsU{0, 0, 1, 1}, m_knotsV{0, 0, 1, 1};
    AcGePoint3dArray m_points = AcGePoint3dArray(4, AcGePoint3d::kOrigin);
    AcGeDoubleArray m_weights;
};
