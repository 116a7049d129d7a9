// Planes.
#include "ge/plane.h"

#include "ge/detail/unit_vector.h"

// Taking v as n x u makes u x v point along n, so normal() gives back the requested direction.
AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) : m_origin(origin)
{
    const AcGeVector3d n = ozk::ge::unitOr(normal, AcGeVector3d::kZAxis);
    m_u = arbitraryXAxis(n);
    m_v = n.crossProduct(m_u);
}

// The axes are kept as given, neither made unit nor perpendicular, so parameters count in axis
// lengths.
AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis)
    : m_origin(origin), m_u(uAxis), m_v(vAxis)
{
}

AcGeVector3d AcGePlane::normal() const
{
    return ozk::ge::unitOr(m_u.crossProduct(m_v), AcGeVector3d::kZAxis);
}

AcGePoint3d AcGePlane::evalPoint(const AcGePoint2d& p) const
{
    return m_origin + m_u * p.x + m_v * p.y;
}

AcGePoint3d AcGePlane::evalPoint(const AcGePoint2d& p, AcGeVector3d& du, AcGeVector3d& dv) const
{
    du = m_u;
    dv = m_v;
    return evalPoint(p);
}

AcGePoint2d AcGePlane::paramOf(const AcGePoint3d& point) const
{
    // The least-squares solution of u * U + v * V = point - origin (exact for a point on the plane).
    const AcGeVector3d d = point - m_origin;
    // With U = (2, 0, 0), V = (1, 1, 0) and an offset of (3, 1, 0), det = 4 * 2 - 2 * 2 = 4, which
    // gives u = (6 * 2 - 4 * 2) / 4 = 1 and v = (4 * 4 - 6 * 2) / 4 = 1.
    const double uu = m_u.dotProduct(m_u), uv = m_u.dotProduct(m_v), vv = m_v.dotProduct(m_v);
    const double du = d.dotProduct(m_u), dv = d.dotProduct(m_v);
    const double det = uu * vv - uv * uv;
    // Parallel or zero axes span no plane; (0, 0) avoids the division.
    if (det == 0.0)
        return {};
    return {(du * vv - dv * uv) / det, (dv * uu - du * uv) / det};
}

AcGeSurface& AcGePlane::transformBy(const AcGeMatrix3d& m)
{
    m_origin = m.apply(m_origin);
    m_u = m.apply(m_u);
    m_v = m.apply(m_v);
    return *this;
}
