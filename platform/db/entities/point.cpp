// Points: a position, and the plane their display is drawn in.
#include "db/entities/point.h"

#include "db/detail/grips.h"
#include "db/detail/plane.h"

OZK_RX_DEFINE(AcDbPoint, AcDbEntity)

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const
{
    AcDbExtents box;
    box.addPoint(m_position);
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& m)
{
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    const AcGeVector3d normal = ozk::db::transformedNormal(m, m_normal);
    if (!normal.isZeroLength()) {
        m_thickness = m.apply(m_normal * m_thickness).dotProduct(normal);
        m_normal = normal;
    }
    m_position = m.apply(m_position);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                           AcDbIntArray& geomIds) const
{
    ozk::db::addGrip(points, osnapModes, geomIds, m_position, AcDb::kOsModeNode);
    return Acad::eOk;
}
