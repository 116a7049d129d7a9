// A 2D solid (filled triangle or quadrilateral): four corners in its plane; the outline runs 0-1-3-2.
#pragma once

#include "db/entities/planar_quad.h"

class AcDbSolid : public OzkPlanarQuad {
public:
    OZK_RX_DECLARE(AcDbSolid)
    AcDbSolid() = default;
    // Corners in world coordinates; a triangle repeats corner 2 as corner 3.
    AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
        : OzkPlanarQuad(p0, p1, p2, p3)
    {
    }
    AcDbObject* clone() const override;
};
