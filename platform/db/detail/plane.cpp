// Planes under transformations.
#include "db/detail/plane.h"

#include <cmath>
#include <numbers>

namespace ozk::db {

AcGeVector3d transformedNormal(const AcGeMatrix3d& m, const AcGeVector3d& n)
{
    // (M a) x (M b) = det(M) M^-T (a x b): the image plane's normal, turned to the side of M n.
    const AcGeVector3d a = planeXAxis(n), b = planeYAxis(n);
    AcGeVector3d normal = m.apply(a).crossProduct(m.apply(b));
    if (reversesOrientation(m))
        normal = -normal;
    return normal.isZeroLength() ? m.apply(n).normal() : normal.normal();
}

bool reversesOrientation(const AcGeMatrix3d& m)
{
    const AcGeVector3d x = m.apply(AcGeVector3d::kXAxis);
    const AcGeVector3d y = m.apply(AcGeVector3d::kYAxis);
    const AcGeVector3d z = m.apply(AcGeVector3d::kZAxis);
    return x.crossProduct(y).dotProduct(z) < 0.0;
}

AcGeVector3d planeXAxis(const AcGeVector3d& normal)
{
    return arbitraryXAxis(normal);
}

AcGeVector3d planeYAxis(const AcGeVector3d& normal)
{
    const AcGeVector3d n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
    return n.crossProduct(arbitraryXAxis(n)).normal();
}

double angleInPlane(const AcGeVector3d& v, const AcGeVector3d& normal)
{
    return std::atan2(v.dotProduct(planeYAxis(normal)), v.dotProduct(planeXAxis(normal)));
}

double normalizeAngle(double angle)
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    double a = std::fmod(angle, kTurn);
    if (a < 0.0)
        a += kTurn;
    return a >= kTurn ? 0.0 : a;
}

}  // namespace ozk::db
