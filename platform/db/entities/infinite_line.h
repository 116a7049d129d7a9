// What rays and construction lines share: a base point and a unit direction, unbounded along it.
#pragma once

#include "db/entity.h"

class OzkInfiniteLine : public AcDbEntity {
public:
    OZK_RX_DECLARE(OzkInfiniteLine)

    AcGePoint3d basePoint() const { return m_base; }
    Acad::ErrorStatus setBasePoint(const AcGePoint3d& p) { return change([&] { m_base = p; }); }
    // A unit vector.
    AcGeVector3d unitDir() const { return m_direction; }
    // eInvalidInput for a zero vector.
    Acad::ErrorStatus setUnitDir(const AcGeVector3d& v);

    // None: the line has no end in at least one direction (eNotApplicable).
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Any affine map, a projection included, that does not turn the direction into a point.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;

protected:
    OzkInfiniteLine() = default;
    OzkInfiniteLine(const AcGePoint3d& base, const AcGeVector3d& direction);

private:
    AcGePoint3d m_base;
    AcGeVector3d m_direction = AcGeVector3d::kXAxis;
};
