// Lines, conics, splines and sampled curves of the picture, with their style.
#include "conversion/curve_pictures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "conversion/output_entities.h"
#include "db/entities/ellipse.h"
#include "db/entities/line.h"
#include "db/entities/spline.h"
#include "ge/circ_arc3d.h"
#include "ge/ellip_arc3d.h"
#include "ge/line_seg3d.h"
#include "ge/nurb_curve3d.h"
#include "projection/module_options.h"
#include "projection/path_curve.h"
#include "projection/project_point.h"
#include "projection/projection_settings.h"

namespace ozkpro {

namespace {

constexpr int kSplineDegree = 3;
constexpr double kFitTolerance = 0.0;
constexpr double kTwoPi = 6.283185307179586;

AcDbObjectId append(AcDbDatabase& target, const PictureStyle& style, std::unique_ptr<AcDbEntity> entity)
{
    if (style.linetype)
        (void)entity->setLinetype(*style.linetype);  // a new entity outside a database takes any name
    return appendOutputEntity(target, style.source, std::move(entity));
}

AcGeVector3d pictureOf(const AcGeVector3d& v, AxonometryType type)
{
    return projectByType(AcGePoint3d::kOrigin + v, type) - projectByType(AcGePoint3d::kOrigin, type);
}

// A spline through the pictures of points at segment-count equal steps (of length when the curve
// can measure it, of parameter otherwise), with the pictures of its derivatives as end tangents.
AcDbObjectId sampledPicture(AcDbDatabase& target, const PictureStyle& style, const AcGeCurve3d& curve, double from,
                            double to, bool byLength, AxonometryType type)
{
    const int n = std::max(1, static_cast<int>(projectionSettings.segmentCount));
    AcGePoint3dArray fit{projectByType(curve.evalPoint(from), type)};
    const double length = byLength ? curve.length(from, to) : 0.0;
    for (int k = 1; k < n; ++k) {
        const double t = byLength ? curve.paramAtLength(from, length * k / n) : from + (to - from) * k / n;
        fit.push_back(projectByType(curve.evalPoint(t), type));
    }
    fit.push_back(projectByType(curve.evalPoint(to), type));
    auto spline = std::make_unique<AcDbSpline>();
    const AcGeVector3d start = pictureOf(curve.firstDeriv(from), type), end = pictureOf(curve.firstDeriv(to), type);
    if (spline->setFitData(fit, kSplineDegree, kFitTolerance, start, end) != Acad::eOk)
        return AcDbObjectId::kNull;
    return append(target, style, std::move(spline));
}

AcDbObjectId nurbsPicture(AcDbDatabase& target, const PictureStyle& style, const AcGeNurbCurve3d& curve, double from,
                          double to, AxonometryType type)
{
    // The map is affine: the picture of a spline is the spline of its projected control points, with
    // the same knots and weights.
    AcGeNurbCurve3d part = curve;
    if (from > curve.startParam() || to < curve.endParam())
        part.hardTrimByParams(from, to);
    AcGePoint3dArray points;
    points.reserve(part.controlPoints().size());
    for (const AcGePoint3d& p : part.controlPoints())
        points.push_back(projectByType(p, type));
    const bool closed = part.startPoint() == part.endPoint();
    return append(target, style,
                  std::make_unique<AcDbSpline>(part.degree(), part.isRational(), closed, false, points, part.knots(),
                                               part.weights()));
}

// The picture of a conic as an exact ellipse: the centre and the two conjugate semi-diameters map
// to their pictures, and the parameters stay as they were.
AcDbObjectId exactConicPicture(AcDbDatabase& target, const PictureStyle& style, const AcGePoint3d& center,
                               const AcGeVector3d& major, const AcGeVector3d& minor, double from, double to,
                               AxonometryType type)
{
    const AcGeEllipArc3d picture(projectByType(center, type), pictureOf(major, type), pictureOf(minor, type), from, to);
    const AcGeVector3d normal = picture.normal();
    if (normal.isZeroLength())
        return AcDbObjectId::kNull;  // seen edge on: the picture is a line, drawn by the spline instead
    auto ellipse = std::make_unique<AcDbEllipse>();
    // A circle seen face-on has axes equally long, whose ratio rounds a hair above 1.
    const double ratio = std::min(1.0, picture.minorAxis().length() / picture.majorAxis().length());
    const bool whole = std::abs((to - from) - kTwoPi) <= 1e-12 * kTwoPi;
    double start = whole ? 0.0 : picture.startParam(), end = whole ? kTwoPi : picture.endParam();
    // The picture plane's own normal: an arc seen from behind runs the other way about it, over the
    // parameters of the mirrored minor axis.
    AcGeVector3d up = normal;
    if (normal.z < 0.0 && !whole) {
        up = -normal;
        start = -picture.endParam();
        end = -picture.startParam();
    } else if (normal.z < 0.0) {
        up = -normal;
    }
    if (ellipse->set(picture.center(), up, picture.majorAxis(), ratio, start, end) != Acad::eOk)
        return AcDbObjectId::kNull;
    return append(target, style, std::move(ellipse));
}

}  // namespace

AcDbObjectId addExactConicPicture(AcDbDatabase& target, const PictureStyle& style, const AcGeCurve3d& conic,
                                  double from, double to, AxonometryType type)
{
    if (const auto* c = dynamic_cast<const AcGeCircArc3d*>(&conic)) {
        const AcGeVector3d x = c->refVec() * c->radius(), y = c->normal().crossProduct(c->refVec()) * c->radius();
        return exactConicPicture(target, style, c->center(), x, y, from, to, type);
    }
    if (const auto* e = dynamic_cast<const AcGeEllipArc3d*>(&conic))
        return exactConicPicture(target, style, e->center(), e->majorAxis(), e->minorAxis(), from, to, type);
    return AcDbObjectId::kNull;
}

AcDbObjectId addConicPicture(AcDbDatabase& target, const PictureStyle& style, const AcGeCurve3d& conic, double from,
                             double to, AxonometryType type)
{
    if (curveForm() == CurveForm::kExact)
        if (const AcDbObjectId id = addExactConicPicture(target, style, conic, from, to, type); !id.isNull())
            return id;
    return sampledPicture(target, style, conic, from, to, true, type);
}

namespace {

AcDbObjectId piecePicture(AcDbDatabase& target, const PictureStyle& style, const AcGeCurve3d& curve, double from,
                          double to, AxonometryType type)
{
    if (dynamic_cast<const AcGeLineSeg3d*>(&curve))
        return append(target, style,
                      std::make_unique<AcDbLine>(projectByType(curve.evalPoint(from), type),
                                                 projectByType(curve.evalPoint(to), type)));
    if (dynamic_cast<const AcGeCircArc3d*>(&curve) || dynamic_cast<const AcGeEllipArc3d*>(&curve))
        return addConicPicture(target, style, curve, from, to, type);
    if (const auto* spline = dynamic_cast<const AcGeNurbCurve3d*>(&curve))
        return nurbsPicture(target, style, *spline, from, to, type);
    return sampledPicture(target, style, curve, from, to, false, type);
}

}  // namespace

void addCurvePicture(AcDbDatabase& target, CreatedIdList& ids, const PictureStyle& style, const AcGeCurve3d& curve,
                     double from, double to, AxonometryType type)
{
    const double start = curve.startParam(), end = curve.endParam();
    if (to <= end) {
        appendIfCreated(ids, piecePicture(target, style, curve, from, to, type));
        return;
    }
    // Across the start of a closed curve: conics and paths run on as one piece, anything else in two.
    if (const auto* c = dynamic_cast<const AcGeCircArc3d*>(&curve)) {
        const AcGeCircArc3d whole(c->center(), c->normal(), c->refVec(), c->radius(), from, to);
        appendIfCreated(ids, piecePicture(target, style, whole, from, to, type));
    } else if (const auto* e = dynamic_cast<const AcGeEllipArc3d*>(&curve)) {
        const AcGeEllipArc3d whole(e->center(), e->majorAxis(), e->minorAxis(), from, to);
        appendIfCreated(ids, piecePicture(target, style, whole, from, to, type));
    } else if (const auto* p = dynamic_cast<const PathCurve*>(&curve)) {
        appendIfCreated(ids, piecePicture(target, style, p->part(from, to), from, to, type));
    } else {
        appendIfCreated(ids, piecePicture(target, style, curve, from, end, type));
        appendIfCreated(ids, piecePicture(target, style, curve, start, to - (end - start), type));
    }
}

}  // namespace ozkpro
