// Point operations that go through a matrix.
#include "ge/point3d.h"

#include "ge/matrix3d.h"

constinit const AcGePoint3d AcGePoint3d::kOrigin{0.0, 0.0, 0.0};

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& vec, const AcGePoint3d& wrtPoint)
{
    return *this = AcGeMatrix3d::rotation(angle, vec, wrtPoint).apply(*this);
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m)
{
    return *this = m.apply(*this);
}
