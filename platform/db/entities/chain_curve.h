// The base of the polylines: curves made of straight and arc segments between their vertices,
// evaluated by walking the chain of segments each one builds from its vertices.
#pragma once

#include "db/detail/polyline_chain.h"
#include "db/entities/curve.h"

class OzkChainCurve : public AcDbCurve {
public:
    // Parameter i at drawn vertex i; segment i spans [i, i + 1], linear in angle along arcs.
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
    using AcDbCurve::getFirstDeriv;
    Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& deriv) const override;
    // Null: a chain has no single ge curve; the evaluations above walk the segments instead.
    std::unique_ptr<AcGeCurve3d> geCurve() const override { return nullptr; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

    // The segments between the drawn vertices, in world coordinates.
    virtual ozk::db::PolylineChain vertexChain() const = 0;

protected:
    OzkChainCurve() = default;
    OzkChainCurve(const OzkChainCurve&) = default;
};
