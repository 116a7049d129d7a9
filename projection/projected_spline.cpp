// Creating the output spline through fit points.
#include "projection/projected_spline.h"

#include "conversion/output_entities.h"
#include "db/entities/spline.h"

namespace ozkpro {

namespace {

constexpr int kSplineOrder = 4;
constexpr double kFitTolerance = 0.0;  // the spline passes through every projected point

}  // namespace

AcDbObjectId addProjectedSpline(AcDbDatabase& target, const AcDbEntity* source, const AcGePoint3dArray& fitPoints,
                                const std::optional<SplineEndTangents>& tangents)
{
    std::unique_ptr<AcDbSpline> spline =
        tangents ? std::make_unique<AcDbSpline>(fitPoints, tangents->start, tangents->end, kSplineOrder, kFitTolerance)
                 : std::make_unique<AcDbSpline>(fitPoints, kSplineOrder, kFitTolerance);
    return appendOutputEntity(target, source, std::move(spline));
}

}  // namespace ozkpro
