// User coordinate systems: each drawing has a current one, World until a UCS command changes it.
#pragma once

#include <map>
#include <optional>

#include "ge/matrix3d.h"

class AcDbDatabase;

struct OzkUcs {
    AcGePoint3d origin;
    AcGeVector3d xAxis = AcGeVector3d::kXAxis;
    AcGeVector3d yAxis = AcGeVector3d::kYAxis;

    AcGeVector3d zAxis() const { return xAxis.crossProduct(yAxis); }
    bool isWorld() const;
    AcGeMatrix3d toWorld() const;    // UCS coordinates to world coordinates
    AcGeMatrix3d fromWorld() const;  // world coordinates to UCS coordinates
    // The UCS through an origin, a point on its positive X axis and a point on the positive-Y side of
    // its XY plane (all in world coordinates); nullopt when the points do not span a plane.
    static std::optional<OzkUcs> fromThreePoints(const AcGePoint3d& origin, const AcGePoint3d& onX,
                                                 const AcGePoint3d& onXYPlane);
};

class OzkUcsTable {
public:
    const OzkUcs& current(const AcDbDatabase* db) const;
    void set(const AcDbDatabase* db, const OzkUcs& ucs) { m_ucs[db] = ucs; }
    void forget(const AcDbDatabase* db) { m_ucs.erase(db); }

private:
    std::map<const AcDbDatabase*, OzkUcs> m_ucs;
};
