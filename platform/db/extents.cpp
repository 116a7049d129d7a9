// Axis-aligned world boxes.
#include "db/extents.h"

#include <algorithm>

AcDbExtents::AcDbExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint)
{
    set(minPoint, maxPoint);
}

void AcDbExtents::set(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint)
{
    m_empty = true;
    addPoint(minPoint);
    addPoint(maxPoint);
}

void AcDbExtents::addPoint(const AcGePoint3d& p)
{
    if (m_empty) {
        m_min = m_max = p;
        m_empty = false;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        m_min[i] = std::min(m_min[i], p[i]);
        m_max[i] = std::max(m_max[i], p[i]);
    }
}

void AcDbExtents::addExt(const AcDbExtents& other)
{
    if (other.m_empty)
        return;
    addPoint(other.m_min);
    addPoint(other.m_max);
}

void AcDbExtents::expandBy(const AcGeVector3d& v)
{
    if (m_empty)
        return;
    for (int i = 0; i < 3; ++i) {
        if (v[i] > 0.0)
            m_max[i] += v[i];
        else
            m_min[i] += v[i];
    }
}

void AcDbExtents::transformBy(const AcGeMatrix3d& m)
{
    if (m_empty)
        return;
    const AcGePoint3d lo = m_min, hi = m_max;
    m_empty = true;
    for (int corner = 0; corner < 8; ++corner)
        addPoint(m.apply(AcGePoint3d(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z)));
}
