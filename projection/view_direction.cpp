// The kernel of the projection formula, oriented so that the picture is seen from the viewer's side.
#include "projection/view_direction.h"

#include "projection/project_point.h"
#include "projection/projection_settings.h"

namespace ozkpro {

namespace {

// Axis images whose cross product is below this fraction of the product of their lengths span no
// plane.
constexpr double kDegenerateRelative = 1e-12;

}  // namespace

std::optional<AcGeVector3d> viewDirection(AxonometryType type)
{
    // The picture of a point is x * X + y * Y + z * Z for the axis images X, Y, Z; the rows of that map
    // are the picture's two coordinates as functions of the source point. Their cross product is the
    // direction that maps to nothing, and (row 1, row 2, it) is right-handed: it points out of the
    // picture, toward the viewer.
    const AcGePoint3d o = projectByType(AcGePoint3d::kOrigin, type);
    const AcGeVector3d x = projectByType(AcGePoint3d(1, 0, 0), type) - o;
    const AcGeVector3d y = projectByType(AcGePoint3d(0, 1, 0), type) - o;
    const AcGeVector3d z = projectByType(AcGePoint3d(0, 0, 1), type) - o;
    // The mirror multiplies the first row by -1; the unmirrored row gives the same view.
    const double mirror = static_cast<double>(projectionSettings.mirrorSign);
    const AcGeVector3d row1(mirror * x.x, mirror * y.x, mirror * z.x);
    const AcGeVector3d row2(x.y, y.y, z.y);
    const AcGeVector3d kernel = row1.crossProduct(row2);
    if (kernel.length() <= kDegenerateRelative * row1.length() * row2.length())
        return std::nullopt;
    return kernel / kernel.length();
}

}  // namespace ozkpro
