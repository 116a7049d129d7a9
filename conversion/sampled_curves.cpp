// Sampling curves by arc length and by parameter, and the end tangents of circles, ellipses and their arcs.
#include "conversion/sampled_curves.h"

#include "conversion/exact_curves.h"
#include "db/entities/ellipse.h"
#include "projection/project_point.h"
#include "projection/projection_settings.h"

namespace ozkpro {

namespace {

constexpr double kMinusQuarterTurn = -1.5707963267948966;

double curveLength(const AcDbCurve& curve, const AcGePoint3d& end)
{
    double length = 0.0;
    if (curve.isClosed()) {
        // The end point of a closed curve is its start point: measure at the end parameter instead.
        double endParam = 0.0;
        curve.getEndParam(endParam);
        curve.getDistAtParam(endParam, length);
    } else {
        curve.getDistAtPoint(end, length);
    }
    return length;
}

// A closed ellipse whose parameter starts at 0 begins at the end of its major axis, where N x (S - M)
// is its tangent; every other ellipse is drawn from its own derivatives. The full ellipse of a file
// stores its start parameter as exactly 0.
bool isEllipticalArc(const AcDbCurve& curve)
{
    const AcDbEllipse* ellipse = AcDbEllipse::cast(&curve);
    return ellipse && (!ellipse->isClosed() || ellipse->startParam() != 0.0);
}

// The picture of a direction at a source point: the projection of the point moved along it, less the
// projection of the point.
AcGeVector3d projectDirection(const AcGePoint3d& at, const AcGeVector3d& direction, AxonometryType type)
{
    return pictureOffset(projectByType(at, type), projectByType(at + direction, type));
}

// Both ends take N x (S - M), the tangent at the start point of a circle: the point T one radius from S
// in the direction of travel is M turned a quarter turn back about the axis through S along N.
SplineEndTangents circleStartTangents(const AcGePoint3d& start, const AcGePoint3d& center, const AcGeVector3d& normal,
                                      AxonometryType type)
{
    AcGePoint3d tangentPoint = center;
    tangentPoint.rotateBy(kMinusQuarterTurn, normal, start);
    const AcGeVector3d tangent = pictureOffset(projectByType(start, type), projectByType(tangentPoint, type));
    return {tangent, tangent};
}

SplineEndTangents curveEndTangents(const AcDbCurve& curve, AxonometryType type)
{
    double startParam = 0.0, endParam = 0.0;
    curve.getStartParam(startParam);
    curve.getEndParam(endParam);
    AcGePoint3d start, end;
    curve.getStartPoint(start);
    curve.getEndPoint(end);
    AcGeVector3d startDeriv, endDeriv;
    curve.getFirstDeriv(startParam, startDeriv);
    curve.getFirstDeriv(endParam, endDeriv);
    return {projectDirection(start, startDeriv, type), projectDirection(end, endDeriv, type)};
}

}  // namespace

AcDbObjectId sampleCurveByLength(AcDbDatabase& target, const AcDbCurve& curve,
                                 const std::optional<SplineEndTangents>& tangents, AxonometryType type)
{
    if (const std::optional<AcDbObjectId> exact = exactCurvePicture(target, curve, type))
        return *exact;
    AcGePoint3d start = AcGePoint3d::kOrigin, end = AcGePoint3d::kOrigin;
    curve.getStartPoint(start);
    curve.getEndPoint(end);
    const int segmentCount = projectionSettings.segmentCount;
    const double length = curveLength(curve, end);
    // With one span or fewer only the end points are drawn and the step is never used.
    const double step = segmentCount > 1 ? length / segmentCount : 0.0;

    AcGePoint3dArray fitPoints{projectByType(start, type)};
    double dist = step;
    for (int k = 1; k <= segmentCount - 1; ++k) {
        AcGePoint3d sample = AcGePoint3d::kOrigin;
        if (curve.getPointAtDist(dist, sample) != Acad::eOk)
            break;
        fitPoints.push_back(projectByType(sample, type));
        dist += step;
    }
    fitPoints.push_back(projectByType(end, type));
    return addProjectedSpline(target, &curve, fitPoints, tangents.value_or(SplineEndTangents{}));
}

AcDbObjectId sampleCurveWithTangent(AcDbDatabase& target, const AcDbCurve& curve, const AcGePoint3d& center,
                                    const AcGeVector3d& normal, AxonometryType type)
{
    AcGePoint3d start = AcGePoint3d::kOrigin;
    curve.getStartPoint(start);
    const SplineEndTangents tangents =
        isEllipticalArc(curve) ? curveEndTangents(curve, type) : circleStartTangents(start, center, normal, type);
    return sampleCurveByLength(target, curve, tangents, type);
}

AcDbObjectId sampleArcByParameter(AcDbDatabase& target, const AcDbEntity& source, const AcGeCurve3d& curve,
                                  const AcGePoint3d& start, const AcGePoint3d& end, AxonometryType type)
{
    if (const auto* arc = dynamic_cast<const AcGeCircArc3d*>(&curve))
        if (const std::optional<AcDbObjectId> exact = exactArcPicture(target, source, *arc, start, end, type))
            return *exact;
    const double t0 = curve.paramOf(start, AcGeContext::gTol);
    const double t1 = curve.paramOf(end, AcGeContext::gTol);
    const int segmentCount = projectionSettings.segmentCount;

    AcGePoint3dArray fitPoints{projectByType(start, type)};
    for (int k = 1; k <= segmentCount - 1; ++k) {
        const double param = ((t1 - t0) / segmentCount) * k + t0;
        fitPoints.push_back(projectByType(curve.evalPoint(param), type));
    }
    fitPoints.push_back(projectByType(end, type));
    return addProjectedSpline(target, &source, fitPoints, std::nullopt);
}

}  // namespace ozkpro
