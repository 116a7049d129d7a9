// An axis-aligned box in world coordinates; starts empty and grows by points and boxes.
#pragma once

#include "ge/matrix3d.h"
#include "ge/point3d.h"

class AcDbExtents {
public:
    AcDbExtents() = default;
    AcDbExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint);

    bool isEmpty() const { return m_empty; }
    AcGePoint3d minPoint() const { return m_min; }
    AcGePoint3d maxPoint() const { return m_max; }
    void set(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint);
    void addPoint(const AcGePoint3d& p);
    // Adding an empty box changes nothing.
    void addExt(const AcDbExtents& other);
    void expandBy(const AcGeVector3d& v);
    void transformBy(const AcGeMatrix3d& m);  // the box of the transformed corners

private:
    // An empty box reports the inverted extreme box, as the host does, so min > max until a point is added.
    AcGePoint3d m_min{1e20, 1e20, 1e20};
    AcGePoint3d m_max{-1e20, -1e20, -1e20};
    bool m_empty = true;
};
