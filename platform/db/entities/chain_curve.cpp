// Evaluations of the polylines along their chains of segments.
#include "db/entities/chain_curve.h"

Acad::ErrorStatus OzkChainCurve::getStartParam(double& param) const
{
    if (vertexChain().empty())
        return Acad::eDegenerateGeometry;
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus OzkChainCurve::getEndParam(double& param) const
{
    const ozk::db::PolylineChain chain = vertexChain();
    if (chain.empty())
        return Acad::eDegenerateGeometry;
    param = chain.endParam();
    return Acad::eOk;
}

Acad::ErrorStatus OzkChainCurve::getPointAtParam(double param, AcGePoint3d& point) const
{
    return vertexChain().pointAtParam(param, point);
}

Acad::ErrorStatus OzkChainCurve::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    return vertexChain().paramAtPoint(point, param);
}

Acad::ErrorStatus OzkChainCurve::getDistAtParam(double param, double& dist) const
{
    return vertexChain().distAtParam(param, dist);
}

Acad::ErrorStatus OzkChainCurve::getParamAtDist(double dist, double& param) const
{
    return vertexChain().paramAtDist(dist, param);
}

Acad::ErrorStatus OzkChainCurve::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    return vertexChain().firstDeriv(param, deriv);
}

Acad::ErrorStatus OzkChainCurve::getSecondDeriv(double param, AcGeVector3d& deriv) const
{
    return vertexChain().secondDeriv(param, deriv);
}

Acad::ErrorStatus OzkChainCurve::getGeomExtents(AcDbExtents& extents) const
{
    const ozk::db::PolylineChain chain = vertexChain();
    if (chain.empty())
        return Acad::eDegenerateGeometry;
    AcDbExtents box;
    chain.addExtents(box);
    extents = box;
    return Acad::eOk;
}
