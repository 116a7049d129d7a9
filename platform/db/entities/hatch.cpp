// Hatches: their plane, boundary loops, pattern lines and gradient, mapped as one under affine maps.
#include "db/entities/hatch.h"

#include <cmath>

#include "db/detail/grips.h"
#include "ge/tolerance.h"
#include "db/detail/hatch_geometry.h"
#include "db/detail/plane.h"

OZK_RX_DEFINE(AcDbHatch, AcDbEntity)

namespace {

AcGeMatrix3d planeMatrix(const AcGeVector3d& normal, double elevation)
{
    return AcGeMatrix3d::planeToWorld(normal) * AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, elevation));
}

double angleOf(const AcGeVector2d& v)
{
    return std::atan2(v.y, v.x);
}

}  // namespace

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& n)
{
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    return change([&] { m_normal = n.normal(); });
}

AcGeMatrix3d AcDbHatch::planeToWorld() const
{
    return planeMatrix(m_normal, m_elevation);
}

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, std::string name)
{
    return change([&] {
        m_patternType = type;
        m_patternName = std::move(name);
    });
}

Acad::ErrorStatus AcDbHatch::setPatternDefinitions(std::vector<OzkHatchPatternLine> lines)
{
    return change([&] { m_patternLines = std::move(lines); });
}

Acad::ErrorStatus AcDbHatch::appendLoop(OzkHatchLoop loop)
{
    return change([&] { m_loops.push_back(std::move(loop)); });
}

Acad::ErrorStatus AcDbHatch::setLoops(std::vector<OzkHatchLoop> loops)
{
    return change([&] { m_loops = std::move(loops); });
}

Acad::ErrorStatus AcDbHatch::getLoopCurves(int loop, std::vector<std::unique_ptr<AcGeCurve3d>>& curves) const
{
    if (loop < 0 || loop >= numLoops())
        return Acad::eInvalidIndex;
    ozk::db::appendLoopCurves(m_loops[static_cast<std::size_t>(loop)], planeToWorld(), curves);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setSeedPoints(std::vector<AcGePoint2d> points)
{
    return change([&] { m_seeds = std::move(points); });
}

Acad::ErrorStatus AcDbHatch::setGradient(std::optional<OzkHatchGradient> g)
{
    return change([&] { m_gradient = std::move(g); });
}

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const
{
    AcDbExtents box;
    const AcGeMatrix3d toWorld = planeToWorld();
    for (const OzkHatchLoop& loop : m_loops)
        ozk::db::addLoopExtents(box, loop, toWorld);
    if (box.isEmpty())
        return Acad::eDegenerateGeometry;
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& m)
{
    const AcGeVector3d normal = ozk::db::transformedNormal(m, m_normal);
    if (normal.isZeroLength())
        return Acad::eNotApplicable;
    // The map from this plane's coordinates to those of the image plane.
    const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(normal) * m * planeToWorld();
    const AcGePoint3d origin = toPlane.apply(AcGePoint3d::kOrigin);
    const AcGeVector3d x = toPlane.apply(AcGeVector3d::kXAxis), y = toPlane.apply(AcGeVector3d::kYAxis);
    const ozk::db::PlaneMap map{{origin.x, origin.y}, {x.x, x.y}, {y.x, y.y}};
    // A plane seen edge-on maps onto a line: no hatch holds that.
    const double scale = map.xImage.length() * map.yImage.length();
    if (!(std::abs(map.det()) > ozk::tol::kSingularRelative * scale) || !std::isfinite(map.det()))
        return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    m_normal = normal;
    m_elevation = origin.z;
    for (OzkHatchLoop& loop : m_loops)
        loop = ozk::db::mapLoop(loop, map);
    for (OzkHatchPatternLine& line : m_patternLines)
        line = ozk::db::mapPatternLine(line, map);
    for (AcGePoint2d& seed : m_seeds)
        seed = map.apply(seed);
    const AcGeVector2d patternAxis = map.apply(AcGeVector2d(std::cos(m_patternAngle), std::sin(m_patternAngle)));
    m_patternAngle = angleOf(patternAxis);
    m_patternScale *= std::sqrt(std::abs(map.det()));
    if (m_gradient)
        m_gradient->angle = angleOf(map.apply(AcGeVector2d(std::cos(m_gradient->angle), std::sin(m_gradient->angle))));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                           AcDbIntArray& geomIds) const
{
    AcDbExtents box;
    if (getGeomExtents(box) != Acad::eOk)
        return Acad::eOk;
    const AcGePoint3d a = box.minPoint(), b = box.maxPoint();
    ozk::db::addGrip(points, osnapModes, geomIds, {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2},
                     AcDb::kOsModeCen);
    return Acad::eOk;
}
