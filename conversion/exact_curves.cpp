// Exact pictures of circles and ellipses and their arcs, through the one conic picture the solids use.
#include "conversion/exact_curves.h"

#include <utility>

#include "conversion/curve_pictures.h"
#include "db/entities/arc.h"
#include "db/entities/circle.h"
#include "db/entities/ellipse.h"
#include "ge/ellip_arc3d.h"
#include "projection/module_options.h"

namespace ozkpro {

namespace {

std::optional<AcDbObjectId> drawn(AcDbObjectId id)
{
    return id.isNull() ? std::nullopt : std::optional<AcDbObjectId>(id);
}

}  // namespace

std::optional<AcDbObjectId> exactCurvePicture(AcDbDatabase& target, const AcDbCurve& curve, AxonometryType type)
{
    if (curveForm() != CurveForm::kExact)
        return std::nullopt;
    const PictureStyle style{&curve};
    if (const auto* circle = AcDbCircle::cast(&curve)) {
        const AcGeCircArc3d conic(circle->center(), circle->normal(), circle->radius());
        return drawn(addExactConicPicture(target, style, conic, conic.startParam(), conic.endParam(), type));
    }
    if (const auto* arc = AcDbArc::cast(&curve)) {
        const AcGeVector3d x = AcGeMatrix3d::planeToWorld(arc->normal()).apply(AcGeVector3d::kXAxis);
        const AcGeCircArc3d conic(arc->center(), arc->normal(), x, arc->radius(), arc->startAngle(), arc->endAngle());
        return drawn(addExactConicPicture(target, style, conic, conic.startParam(), conic.endParam(), type));
    }
    if (const auto* ellipse = AcDbEllipse::cast(&curve)) {
        const AcGeEllipArc3d conic(ellipse->center(), ellipse->majorAxis(), ellipse->minorAxis(), ellipse->startParam(),
                                   ellipse->endParam());
        return drawn(addExactConicPicture(target, style, conic, conic.startParam(), conic.endParam(), type));
    }
    return std::nullopt;
}

std::optional<AcDbObjectId> exactArcPicture(AcDbDatabase& target, const AcDbEntity& source, const AcGeCircArc3d& arc,
                                            const AcGePoint3d& start, const AcGePoint3d& end, AxonometryType type)
{
    if (curveForm() != CurveForm::kExact)
        return std::nullopt;
    double from = arc.paramOf(start), to = arc.paramOf(end);
    // The arc runs counter-clockwise about its normal, whichever way the segment does.
    if (to < from)
        std::swap(from, to);
    return drawn(addExactConicPicture(target, PictureStyle{&source}, arc, from, to, type));
}

}  // namespace ozkpro
