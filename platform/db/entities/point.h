// A point: one world position, drawn as the drawing's point style shows it, in the plane of its normal.
#pragma once

#include "db/entity.h"

class AcDbPoint : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbPoint)
    AcDbPoint() = default;
    explicit AcDbPoint(const AcGePoint3d& position) : m_position(position) {}

    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p) { return change([&] { m_position = p; }); }
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n) { return change([&] { m_normal = n.normal(); }); }
    double thickness() const { return m_thickness; }
    Acad::ErrorStatus setThickness(double t) { return change([&] { m_thickness = t; }); }
    // The angle of the X axis the point style is drawn along, in its plane (radians).
    double ecsRotation() const { return m_ecsRotation; }
    Acad::ErrorStatus setEcsRotation(double r) { return change([&] { m_ecsRotation = r; }); }

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Any affine map, a projection onto a plane included: the position is mapped; the normal follows
    // where the map keeps it a direction.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;
    AcDbObject* clone() const override { return new AcDbPoint(*this); }

private:
    AcGePoint3d m_position;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_thickness = 0.0;
    double m_ecsRotation = 0.0;
};
