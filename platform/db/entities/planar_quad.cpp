// 2D solids and traces: four corners in world coordinates, the plane's normal and the thickness.
#include "db/entities/planar_quad.h"

#include "db/detail/grips.h"
#include "db/detail/plane.h"

OZK_RX_DEFINE(OzkPlanarQuad, AcDbEntity)

Acad::ErrorStatus OzkPlanarQuad::getPointAt(int index, AcGePoint3d& point) const
{
    if (index < 0 || index > 3)
        return Acad::eInvalidIndex;
    point = m_points[static_cast<std::size_t>(index)];
    return Acad::eOk;
}

Acad::ErrorStatus OzkPlanarQuad::setPointAt(int index, const AcGePoint3d& point)
{
    if (index < 0 || index > 3)
        return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    m_points[static_cast<std::size_t>(index)] = point;
    return Acad::eOk;
}

Acad::ErrorStatus OzkPlanarQuad::getGeomExtents(AcDbExtents& extents) const
{
    AcDbExtents box;
    for (const AcGePoint3d& p : m_points)
        box.addPoint(p);
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus OzkPlanarQuad::transformBy(const AcGeMatrix3d& m)
{
    const AcGeVector3d normal = ozk::db::transformedNormal(m, m_normal);
    if (normal.isZeroLength())
        return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    for (AcGePoint3d& p : m_points)
        p = m.apply(p);
    m_thickness = m.apply(m_normal * m_thickness).dotProduct(normal);
    m_normal = normal;
    return Acad::eOk;
}

Acad::ErrorStatus OzkPlanarQuad::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                           AcDbIntArray& geomIds) const
{
    for (const AcGePoint3d& p : m_points)
        ozk::db::addGrip(points, osnapModes, geomIds, p, AcDb::kOsModeEnd);
    return Acad::eOk;
}
