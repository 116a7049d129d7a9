// The axonometric formula and the table of axis angles and coefficients of each projection kind.
#include "projection/project_point.h"

#include <cmath>

#include "projection/projection_settings.h"

namespace ozkpro {

AcGePoint3d projectPoint(const AcGePoint3d& point, double angleX, double angleY, double angleZ, double coefX,
                         double coefY, double coefZ)
{
    const double ax = angleX * kDegreesToRadians;
    const double ay = angleY * kDegreesToRadians;
    const double az = angleZ * kDegreesToRadians;
    const double mirror = static_cast<double>(projectionSettings.mirrorSign);
    const double x = mirror * (coefX * point.x * std::cos(ax) + coefY * point.y * std::cos(ay) +
                               coefZ * point.z * std::cos(az));
    const double y = coefX * point.x * std::sin(ax) + coefY * point.y * std::sin(ay) + coefZ * point.z * std::sin(az);
    return {x, y, 0.0};
}

void projectByType(const AcGePoint3d& point, AxonometryType type, AcGePoint3d& out)
{
    switch (type) {
    case AxonometryType::kIsometric:
        out = projectPoint(point, 210.0, 330.0, 90.0);
        return;
    case AxonometryType::kDimetric:
        out = projectPoint(point, 187.17, 318.58, 90.0, 0.94, 0.47, 0.94);
        return;
    case AxonometryType::kFrontalIsometric:
        out = projectPoint(point, 180.0, 315.0, 90.0);
        return;
    case AxonometryType::kHorizontalIsometric:
        out = projectPoint(point, 240.0, 330.0, 90.0);
        return;
    case AxonometryType::kFrontalDimetric:
        out = projectPoint(point, 180.0, 315.0, 90.0, 1.0, 0.5, 1.0);
        return;
    case AxonometryType::kCustomAngles: {
        const auto& angles = projectionSettings.axisAngles;
        out = projectPoint(point, angles[0], angles[1], angles[2]);
        return;
    }
    }
}

AcGePoint3d projectByType(const AcGePoint3d& point, AxonometryType type)
{
    AcGePoint3d out = AcGePoint3d::kOrigin;
    projectByType(point, type, out);
    return out;
}

}  // namespace ozkpro
