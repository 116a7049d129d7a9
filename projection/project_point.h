// The mapping of a source point to the picture plane: one linear formula, chosen per projection kind.
#pragma once

#include <array>
#include <stdexcept>

#include "ge/point3d.h"
#include "ge/vector3d.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// Angles are degrees at every interface of the module and become radians only here.
inline constexpr double kDegreesToRadians = 0.017453292519943295;

// The picture (Z = 0) of point for axes at the given angles (degrees, counter-clockwise from the picture's
// X axis) scaled by the given coefficients; the picture X is multiplied by the settings' mirror sign.
AcGePoint3d projectPoint(const AcGePoint3d& point, double angleX, double angleY, double angleZ,
                         double coefX = 1.0, double coefY = 1.0, double coefZ = 1.0);

// A point whose picture overflows a double (coordinates near its limits): no entity with such a point
// can be drawn, and its conversion gives up with this.
class NonFinitePicture : public std::range_error {
public:
    NonFinitePicture() : std::range_error("the picture of a point is not finite") {}
};

// The axis angles (degrees) and coefficients of a projection kind: the GOST table, and for
// kCustomAngles the settings' angles with coefficients 1, 1, 1. The code must be one of the six kinds.
struct KindAxes {
    std::array<double, 3> angles;
    std::array<double, 3> coefficients;
};
KindAxes kindAxes(AxonometryType type);

// Writes the picture of point for the projection kind into out; a code outside the six kinds leaves out
// as the caller set it. The only way a source point reaches the picture. Throws NonFinitePicture when
// the picture is not finite.
void projectByType(const AcGePoint3d& point, AxonometryType type, AcGePoint3d& out);

// The same, returning the picture of point (the origin for a code outside the six kinds).
AcGePoint3d projectByType(const AcGePoint3d& point, AxonometryType type);

// The picture of a direction: the projection is linear, so a vector maps as a point from the origin
// does. Throws NonFinitePicture when the picture is not finite.
AcGeVector3d projectDirection(const AcGeVector3d& direction, AxonometryType type);

// The picture-plane vector from one picture point to another; throws NonFinitePicture when the
// difference overflows.
AcGeVector3d pictureOffset(const AcGePoint3d& from, const AcGePoint3d& to);

}  // namespace ozkpro
