// Vector operations that need more than one line: angles, perpendiculars, rotation.
#include "ge/vector3d.h"

#include <numbers>

#include "ge/matrix3d.h"

constinit const AcGeVector3d AcGeVector3d::kIdentity{0.0, 0.0, 0.0};
constinit const AcGeVector3d AcGeVector3d::kXAxis{1.0, 0.0, 0.0};
constinit const AcGeVector3d AcGeVector3d::kYAxis{0.0, 1.0, 0.0};
constinit const AcGeVector3d AcGeVector3d::kZAxis{0.0, 0.0, 1.0};

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const
{
    const double len = length();
    if (len <= tol.equalVector())
        return kIdentity;
    return *this / len;
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return normal(tol).crossProduct(v.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::abs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

// atan2 of sine and cosine keeps full precision near 0 and pi, where acos of the dot product loses
// half the digits.
double AcGeVector3d::angleTo(const AcGeVector3d& v) const
{
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const
{
    const double angle = angleTo(v);
    if (crossProduct(v).dotProduct(reference) < 0.0)
        return 2.0 * std::numbers::pi - angle;
    return angle;
}

AcGeVector3d AcGeVector3d::perpVector() const
{
    return arbitraryXAxis(normal());
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis)
{
    return *this = AcGeMatrix3d::rotation(angle, axis).apply(*this);
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m)
{
    return *this = m.apply(*this);
}
