// Leaders: their vertices and annotation placement under transformations, and their pieces.
#include "db/entities/leader.h"

#include <cmath>

#include "db/detail/arrowhead.h"
#include "db/detail/grips.h"
#include "db/detail/plane.h"
#include "db/entities/line.h"
#include "db/entities/spline.h"

OZK_RX_DEFINE(AcDbLeader, AcDbEntity)

Acad::ErrorStatus AcDbLeader::setHookLine(bool present, bool opposite)
{
    return change([&] {
        m_hookLine = present;
        m_hookOpposite = opposite;
    });
}

Acad::ErrorStatus AcDbLeader::setAnnoSize(double height, double width)
{
    return change([&] {
        m_annoHeight = height;
        m_annoWidth = width;
    });
}

Acad::ErrorStatus AcDbLeader::setNormal(const AcGeVector3d& n)
{
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    return change([&] { m_normal = n.normal(); });
}

Acad::ErrorStatus AcDbLeader::setHorizontalDirection(const AcGeVector3d& d)
{
    if (d.isZeroLength())
        return Acad::eInvalidInput;
    return change([&] { m_horizontal = d.normal(); });
}

Acad::ErrorStatus AcDbLeader::setOffsets(const AcGeVector3d& block, const AcGeVector3d& annotation)
{
    return change([&] {
        m_blockOffset = block;
        m_annoOffset = annotation;
    });
}

Acad::ErrorStatus AcDbLeader::getGeomExtents(AcDbExtents& extents) const
{
    if (m_vertices.empty())
        return Acad::eDegenerateGeometry;
    AcDbExtents box;
    for (const AcGePoint3d& p : m_vertices)
        box.addPoint(p);
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::transformBy(const AcGeMatrix3d& m)
{
    if (m.isSingular())
        return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    for (AcGePoint3d& p : m_vertices)
        p = m.apply(p);
    const AcGeVector3d horizontal = m.apply(m_horizontal);
    if (!horizontal.isZeroLength())
        m_horizontal = horizontal.normal();
    m_normal = ozk::db::transformedNormal(m, m_normal);
    m_blockOffset = m.apply(m_blockOffset);
    m_annoOffset = m.apply(m_annoOffset);
    const double scale = std::cbrt(std::abs(m.det()));
    m_annoHeight *= scale;
    m_annoWidth *= scale;
    m_arrowSize *= scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::explode(AcDbVoidPtrArray& entitySet) const
{
    if (m_vertices.size() < 2)
        return Acad::eNotApplicable;
    if (m_splined && m_vertices.size() > 2) {
        auto spline = std::make_unique<AcDbSpline>(m_vertices);
        spline->copyPropertiesFrom(*this);
        entitySet.push_back(spline.release());
    } else {
        for (std::size_t i = 0; i + 1 < m_vertices.size(); ++i) {
            auto line = std::make_unique<AcDbLine>(m_vertices[i], m_vertices[i + 1]);
            line->copyPropertiesFrom(*this);
            entitySet.push_back(line.release());
        }
    }
    if (m_arrowHead)
        if (auto arrow = ozk::db::closedFilledArrow(m_vertices[0], m_vertices[1] - m_vertices[0], m_arrowSize, m_normal)) {
            arrow->copyPropertiesFrom(*this);
            entitySet.push_back(arrow.release());
        }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                            AcDbIntArray& geomIds) const
{
    for (const AcGePoint3d& p : m_vertices)
        ozk::db::addGrip(points, osnapModes, geomIds, p, AcDb::kOsModeEnd);
    return Acad::eOk;
}
