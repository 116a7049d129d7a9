// Rays and construction lines: the base point and direction they share.
#include "db/entities/infinite_line.h"

#include "db/detail/grips.h"

OZK_RX_DEFINE(OzkInfiniteLine, AcDbEntity)

OzkInfiniteLine::OzkInfiniteLine(const AcGePoint3d& base, const AcGeVector3d& direction)
    : m_base(base), m_direction(direction.isZeroLength() ? AcGeVector3d::kXAxis : direction.normal())
{
}

Acad::ErrorStatus OzkInfiniteLine::setUnitDir(const AcGeVector3d& v)
{
    if (v.isZeroLength())
        return Acad::eInvalidInput;
    return change([&] { m_direction = v.normal(); });
}

Acad::ErrorStatus OzkInfiniteLine::getGeomExtents(AcDbExtents&) const
{
    return Acad::eNotApplicable;
}

Acad::ErrorStatus OzkInfiniteLine::transformBy(const AcGeMatrix3d& m)
{
    const AcGeVector3d direction = m.apply(m_direction);
    if (direction.isZeroLength())
        return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    m_base = m.apply(m_base);
    m_direction = direction.normal();
    return Acad::eOk;
}

Acad::ErrorStatus OzkInfiniteLine::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                                 AcDbIntArray& geomIds) const
{
    ozk::db::addGrip(points, osnapModes, geomIds, m_base, AcDb::kOsModeNode);
    return Acad::eOk;
}
