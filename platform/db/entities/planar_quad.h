// What 2D solids and traces share: four corners in their plane (a triangle repeats corner 2 as
// corner 3), the plane's normal and a thickness; the outline runs 0-1-3-2.
#pragma once

#include <array>

#include "db/entity.h"

class OzkPlanarQuad : public AcDbEntity {
public:
    OZK_RX_DECLARE(OzkPlanarQuad)

    Acad::ErrorStatus getPointAt(int index, AcGePoint3d& point) const;  // world coordinates
    Acad::ErrorStatus setPointAt(int index, const AcGePoint3d& point);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n) { return change([&] { m_normal = n.normal(); }); }
    double thickness() const { return m_thickness; }
    Acad::ErrorStatus setThickness(double t) { return change([&] { m_thickness = t; }); }

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Any affine map that keeps the plane a plane, a projection onto another plane included;
    // eNotApplicable for one that flattens it into a line.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;

protected:
    OzkPlanarQuad() = default;
    OzkPlanarQuad(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
        : m_points{p0, p1, p2, p3}
    {
    }

private:
    std::array<AcGePoint3d, 4> m_points{};  // world coordinates
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_thickness = 0.0;
};
