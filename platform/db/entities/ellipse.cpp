// Ellipses and elliptical arcs, by the eccentric-anomaly parameter from the major axis.
#include "db/entities/ellipse.h"

#include <cmath>
#include <numbers>

#include "db/detail/curve_extents.h"
#include "db/detail/grips.h"
#include "ge/ellip_arc3d.h"

OZK_RX_DEFINE(AcDbEllipse, AcDbCurve)

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

// The end parameter as the curve runs to it. An end equal to the start means the whole ellipse,
// as files write a full one with both parameters on the major axis.
double raisedEnd(double start, double end)
{
    return end <= start ? end + kTurn * std::max(1.0, std::ceil((start - end) / kTurn)) : end;
}

// Parameters more than a turn apart, or a turn from zero, come to within one: the ellipse is at most
// whole, and what runs along it (lengths, extents, the view's outline) need not walk the turns.
void boundParams(double& start, double& end)
{
    if (!std::isfinite(start) || !std::isfinite(end))
        return;
    if (std::abs(start) > kTurn) {
        const double shift = kTurn * std::floor(start / kTurn);
        start -= shift;
        end -= shift;
    }
    if (end - start > kTurn)
        end = start + kTurn;
    else if (start - end > kTurn)
        end = start - std::fmod(start - end, kTurn);
}

}  // namespace

AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startParam, double endParam)
    : m_center(center), m_normal(unitNormal.isZeroLength() ? AcGeVector3d::kZAxis : unitNormal.normal()),
      m_major(majorAxis), m_ratio(radiusRatio), m_startParam(startParam), m_endParam(endParam)
{
    boundParams(m_startParam, m_endParam);
}

AcGeVector3d AcDbEllipse::minorAxis() const
{
    return m_normal.crossProduct(m_major) * m_ratio;
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startParam, double endParam)
{
    if (unitNormal.isZeroLength() || majorAxis.isZeroLength() || !(radiusRatio > 0.0 && radiusRatio <= 1.0))
        return Acad::eInvalidInput;
    const AcGeVector3d n = unitNormal.normal();
    if (std::abs(n.dotProduct(majorAxis.normal())) > AcGeContext::gTol.equalVector() * 1e3)
        return Acad::eInvalidInput;  // the major axis must lie in the plane
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    m_center = center;
    m_normal = n;
    m_major = majorAxis;
    m_ratio = radiusRatio;
    m_startParam = startParam;
    m_endParam = endParam;
    boundParams(m_startParam, m_endParam);
    return Acad::eOk;
}

bool AcDbEllipse::isClosed() const
{
    return raisedEnd(m_startParam, m_endParam) - m_startParam >= kTurn - ozk::tol::kParamEpsilon;
}

std::unique_ptr<AcGeCurve3d> AcDbEllipse::geCurve() const
{
    return std::make_unique<AcGeEllipArc3d>(m_center, m_major, minorAxis(), m_startParam,
                                            raisedEnd(m_startParam, m_endParam));
}

const AcGeCurve3d* AcDbEllipse::geCurveIn(OzkGeCurveBuffer& buffer) const
{
    return buffer.emplace<AcGeEllipArc3d>(m_center, m_major, minorAxis(), m_startParam,
                                          raisedEnd(m_startParam, m_endParam));
}

Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcDbExtents& extents) const
{
    AcDbExtents box;
    ozk::db::addEllipticalArcExtents(box, m_center, m_major, minorAxis(), m_startParam,
                                     raisedEnd(m_startParam, m_endParam));
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& m)
{
    if (m.isSingular())
        return Acad::eNotApplicable;
    const bool closed = isClosed();
    AcGeEllipArc3d image(m_center, m_major, minorAxis(), m_startParam, raisedEnd(m_startParam, m_endParam));
    image.transformBy(m);
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    m_center = image.center();
    m_major = image.majorAxis();
    m_normal = image.normal();
    m_ratio = std::min(1.0, image.minorAxis().length() / m_major.length());
    m_startParam = image.startParam();
    m_endParam = closed ? m_startParam + kTurn : image.endParam();
    return Acad::eOk;
}

AcDbEntity* AcDbEllipse::transformedCopy(const AcGeMatrix3d& m) const
{
    return AcDbEntity::transformedCopy(m);
}

Acad::ErrorStatus AcDbEllipse::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                             AcDbIntArray& geomIds) const
{
    const AcGeVector3d minor = minorAxis();
    ozk::db::addGrip(points, osnapModes, geomIds, m_center, AcDb::kOsModeCen);
    for (const AcGeVector3d& q : {m_major, minor, -m_major, -minor})
        ozk::db::addGrip(points, osnapModes, geomIds, m_center + q, AcDb::kOsModeQuad);
    return Acad::eOk;
}
