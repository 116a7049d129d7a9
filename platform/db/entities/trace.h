// A trace: a filled quadrilateral of four corners in its plane, drawn as a 2D solid is.
#pragma once

#include "db/entities/planar_quad.h"

class AcDbTrace : public OzkPlanarQuad {
public:
    OZK_RX_DECLARE(AcDbTrace)
    AcDbTrace() = default;
    // Corners in world coordinates.
    AcDbTrace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
        : OzkPlanarQuad(p0, p1, p2, p3)
    {
    }
    AcDbObject* clone() const override;
};
