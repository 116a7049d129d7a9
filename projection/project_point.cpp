// The axonometric formula and the table of axis angles and coefficients of each projection kind.
#include "projection/project_point.h"

#include <array>
#include <cmath>
#include <limits>

#include "projection/projection_settings.h"

namespace ozkpro {

namespace {

// Cosine and sine of one axis angle, kept for the angle last asked for: a run projects every point
// with the same three angles, so each is converted once instead of once per point.
struct AxisTrig {
    double degrees = std::numeric_limits<double>::quiet_NaN();
    double cos = 0.0, sin = 0.0;
};

const AxisTrig& axisTrig(AxisTrig& slot, double degrees)
{
    if (slot.degrees != degrees) {
        const double radians = degrees * kDegreesToRadians;
        slot = {degrees, std::cos(radians), std::sin(radians)};
    }
    return slot;
}

}  // namespace

AcGePoint3d projectPoint(const AcGePoint3d& point, double angleX, double angleY, double angleZ, double coefX,
                         double coefY, double coefZ)
{
    static AxisTrig slotX, slotY, slotZ;
    const AxisTrig& ax = axisTrig(slotX, angleX);
    const AxisTrig& ay = axisTrig(slotY, angleY);
    const AxisTrig& az = axisTrig(slotZ, angleZ);
    const double mirror = static_cast<double>(projectionSettings.mirrorSign);
    const double x = mirror * (coefX * point.x * ax.cos + coefY * point.y * ay.cos + coefZ * point.z * az.cos);
    const double y = coefX * point.x * ax.sin + coefY * point.y * ay.sin + coefZ * point.z * az.sin;
    return {x, y, 0.0};
}

namespace {

// The table of the GOST kinds in the order of their codes.
constexpr std::array<KindAxes, 5> kGostKinds{{
    {{210.0, 330.0, 90.0}, {1.0, 1.0, 1.0}},
    {{187.17, 318.58, 90.0}, {0.94, 0.47, 0.94}},
    {{180.0, 315.0, 90.0}, {1.0, 1.0, 1.0}},
    {{240.0, 330.0, 90.0}, {1.0, 1.0, 1.0}},
    {{180.0, 315.0, 90.0}, {1.0, 0.5, 1.0}},
}};

bool isKnownType(AxonometryType type)
{
    const auto code = static_cast<std::int32_t>(type);
    return code >= 0 && code <= static_cast<std::int32_t>(AxonometryType::kCustomAngles);
}

bool isFinite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

}  // namespace

KindAxes kindAxes(AxonometryType type)
{
    if (type == AxonometryType::kCustomAngles)
        return {projectionSettings.axisAngles, {1.0, 1.0, 1.0}};
    return kGostKinds[static_cast<std::size_t>(type)];
}

void projectByType(const AcGePoint3d& point, AxonometryType type, AcGePoint3d& out)
{
    if (!isKnownType(type))
        return;
    const KindAxes axes = kindAxes(type);
    out = projectPoint(point, axes.angles[0], axes.angles[1], axes.angles[2], axes.coefficients[0],
                       axes.coefficients[1], axes.coefficients[2]);
    if (!isFinite(out.x, out.y))
        throw NonFinitePicture();
}

AcGeVector3d projectDirection(const AcGeVector3d& direction, AxonometryType type)
{
    const AcGePoint3d p = projectByType(AcGePoint3d(direction.x, direction.y, direction.z), type);
    return {p.x, p.y, 0.0};
}

AcGeVector3d pictureOffset(const AcGePoint3d& from, const AcGePoint3d& to)
{
    const AcGeVector3d offset = to - from;
    if (!isFinite(offset.x, offset.y))
        throw NonFinitePicture();
    return offset;
}

AcGePoint3d projectByType(const AcGePoint3d& point, AxonometryType type)
{
    AcGePoint3d out = AcGePoint3d::kOrigin;
    projectByType(point, type, out);
    return out;
}

}  // namespace ozkpro
