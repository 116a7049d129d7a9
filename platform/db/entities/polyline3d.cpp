// 3D polylines: world vertices joined by straight segments; spline frames are kept but not drawn.
#include "db/entities/polyline3d.h"

#include "db/detail/grips.h"
#include "db/detail/polyline_chain.h"
#include "db/detail/polyline_pieces.h"
#include "db/detail/sub_entities.h"

OZK_RX_DEFINE(AcDb3dPolyline, AcDbCurve)
OZK_RX_DEFINE(AcDb3dPolylineVertex, AcDbEntity)

namespace {

ozk::db::PolylineChain chainOf(const AcDb3dPolyline& pl)
{
    return ozk::db::PolylineChain(pl.drawnVertices(), {}, AcGeVector3d::kZAxis, pl.isClosed());
}

}  // namespace

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* vertex)
{
    return ozk::db::appendSubEntity(*this, m_vertices, vertex, id);
}

Acad::ErrorStatus AcDb3dPolyline::openVertex(AcDb3dPolylineVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                                             bool openErased) const
{
    vertex = nullptr;
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus es = ozk::db::openSubEntity(m_vertices, object, id, mode, openErased);
    if (es != Acad::eOk)
        return es;
    vertex = AcDb3dPolylineVertex::cast(object);
    if (!vertex) {
        object->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}

std::vector<AcGePoint3d> AcDb3dPolyline::drawnVertices() const
{
    const bool splineFit = m_flags & 4;
    std::vector<AcGePoint3d> drawn;
    for (const AcDb3dPolylineVertex* v : ozk::db::liveSubEntities<AcDb3dPolylineVertex>(m_vertices))
        if (!(splineFit && v->vertexType() == AcDb::k3dControlVertex))
            drawn.push_back(v->position());
    return drawn;
}

Acad::ErrorStatus AcDb3dPolyline::getStartParam(double& param) const
{
    if (chainOf(*this).empty())
        return Acad::eDegenerateGeometry;
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getEndParam(double& param) const
{
    const ozk::db::PolylineChain chain = chainOf(*this);
    if (chain.empty())
        return Acad::eDegenerateGeometry;
    param = chain.endParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getPointAtParam(double param, AcGePoint3d& point) const
{
    return chainOf(*this).pointAtParam(param, point);
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    return chainOf(*this).paramAtPoint(point, param);
}

Acad::ErrorStatus AcDb3dPolyline::getDistAtParam(double param, double& dist) const
{
    return chainOf(*this).distAtParam(param, dist);
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtDist(double dist, double& param) const
{
    return chainOf(*this).paramAtDist(dist, param);
}

Acad::ErrorStatus AcDb3dPolyline::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    return chainOf(*this).firstDeriv(param, deriv);
}

Acad::ErrorStatus AcDb3dPolyline::getSecondDeriv(double param, AcGeVector3d& deriv) const
{
    return chainOf(*this).secondDeriv(param, deriv);
}

Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcDbExtents& extents) const
{
    const ozk::db::PolylineChain chain = chainOf(*this);
    if (chain.empty())
        return Acad::eDegenerateGeometry;
    AcDbExtents box;
    chain.addExtents(box);
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        if (auto* v = AcDb3dPolylineVertex::cast(m_vertices.at(i)))
            v->setPosition(m.apply(v->position()));
    return Acad::eOk;
}

AcDbEntity* AcDb3dPolyline::transformedCopy(const AcGeMatrix3d& m) const
{
    return AcDbEntity::transformedCopy(m);
}

Acad::ErrorStatus AcDb3dPolyline::explode(AcDbVoidPtrArray& entitySet) const
{
    ozk::db::explodeChain(chainOf(*this), AcGeVector3d::kZAxis, 0.0, *this, entitySet);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                                AcDbIntArray& geomIds) const
{
    for (const AcGePoint3d& p : drawnVertices())
        ozk::db::addGrip(points, osnapModes, geomIds, p, AcDb::kOsModeEnd);
    return Acad::eOk;
}

AcDb::Vertex3dType AcDb3dPolylineVertex::vertexType() const
{
    if (m_flags & 16)
        return AcDb::k3dControlVertex;
    if (m_flags & 8)
        return AcDb::k3dFitVertex;
    return AcDb::k3dSimpleVertex;
}
