// Dimensions: their points under transformations, and their block as they draw it.
#include "db/entities/dimension.h"

#include <cmath>

#include "db/detail/grips.h"
#include "db/detail/placed_block.h"
#include "db/detail/plane.h"

OZK_RX_DEFINE(AcDbDimension, AcDbEntity)

namespace {

// The angle in the plane of newNormal of the image of the direction at angle in the plane of normal.
double mappedAngle(const AcGeMatrix3d& m, double angle, const AcGeVector3d& normal, const AcGeVector3d& newNormal)
{
    const AcGeVector3d d = ozk::db::planeXAxis(normal) * std::cos(angle) + ozk::db::planeYAxis(normal) * std::sin(angle);
    return ozk::db::angleInPlane(m.apply(d), newNormal);
}

}  // namespace

const std::optional<AcGePoint3d>& AcDbDimension::definingPoint(int i) const
{
    static const std::optional<AcGePoint3d> none;
    return i >= 0 && i < kDefiningPoints ? m_points[static_cast<std::size_t>(i)] : none;
}

Acad::ErrorStatus AcDbDimension::setDefiningPoint(int i, std::optional<AcGePoint3d> p)
{
    if (i < 0 || i >= kDefiningPoints)
        return Acad::eInvalidIndex;
    return change([&] { m_points[static_cast<std::size_t>(i)] = p; });
}

std::vector<AcGePoint3d> AcDbDimension::definitionPoints() const
{
    std::vector<AcGePoint3d> points{m_definitionPoint};
    for (const std::optional<AcGePoint3d>& p : m_points)
        if (p)
            points.push_back(*p);
    return points;
}

Acad::ErrorStatus AcDbDimension::setNormal(const AcGeVector3d& n)
{
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    return change([&] { m_normal = n.normal(); });
}

Acad::ErrorStatus AcDbDimension::setTextLineSpacing(int style, double factor)
{
    return change([&] {
        m_spacingStyle = style;
        m_spacingFactor = factor;
    });
}

Acad::ErrorStatus AcDbDimension::setArrowFlipped(int which, bool flipped)
{
    return change([&] { (which == 0 ? m_flip1 : m_flip2) = flipped; });
}

Acad::ErrorStatus AcDbDimension::setArcParameters(double start, double end)
{
    return change([&] {
        m_arcStart = start;
        m_arcEnd = end;
    });
}

Acad::ErrorStatus AcDbDimension::setArcSwitches(bool partial, bool leader)
{
    return change([&] {
        m_partialArc = partial;
        m_hasLeader = leader;
    });
}

Acad::ErrorStatus AcDbDimension::getGeomExtents(AcDbExtents& extents) const
{
    const Acad::ErrorStatus es = ozk::db::placedBlockExtents(m_block, m_blockTransform, extents);
    if (es != Acad::eInvalidInput && es != Acad::eDegenerateGeometry)
        return es;
    AcDbExtents box;
    for (const AcGePoint3d& p : definitionPoints())
        box.addPoint(p);
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::transformBy(const AcGeMatrix3d& m)
{
    if (m.isSingular())
        return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    const AcGeVector3d normal = ozk::db::transformedNormal(m, m_normal);
    m_definitionPoint = m.apply(m_definitionPoint);
    m_textPosition = m.apply(m_textPosition);
    if (m_clonePoint)
        m_clonePoint = m.apply(*m_clonePoint);
    for (std::optional<AcGePoint3d>& p : m_points)
        if (p)
            p = m.apply(*p);
    m_lineAngle = mappedAngle(m, m_lineAngle, m_normal, normal);
    m_textRotation = mappedAngle(m, m_textRotation, m_normal, normal);
    m_horizontalRotation = mappedAngle(m, m_horizontalRotation, m_normal, normal);
    m_leaderLength *= std::cbrt(std::abs(m.det()));
    m_normal = normal;
    m_blockTransform = m * m_blockTransform;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::explode(AcDbVoidPtrArray& entitySet) const
{
    AcDbVoidPtrArray pieces;
    const Acad::ErrorStatus es = ozk::db::explodePlacedBlock(m_block, m_blockTransform, pieces);
    if (es == Acad::eInvalidInput || (es == Acad::eOk && pieces.empty()))
        return Acad::eNotApplicable;
    entitySet.insert(entitySet.end(), pieces.begin(), pieces.end());
    return es;
}

Acad::ErrorStatus AcDbDimension::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                               AcDbIntArray& geomIds) const
{
    for (const AcGePoint3d& p : definitionPoints())
        ozk::db::addGrip(points, osnapModes, geomIds, p, AcDb::kOsModeNode);
    ozk::db::addGrip(points, osnapModes, geomIds, m_textPosition, AcDb::kOsModeIns);
    return Acad::eOk;
}
