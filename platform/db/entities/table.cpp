// Tables: placed as block references along their direction.
#include "db/entities/table.h"

#include <cmath>

#include "db/detail/plane.h"

OZK_RX_DEFINE(AcDbTable, AcDbBlockReference)

AcGeVector3d AcDbTable::direction() const
{
    return AcGeMatrix3d::planeToWorld(normal()).apply(AcGeVector3d(std::cos(rotation()), std::sin(rotation()), 0.0));
}

Acad::ErrorStatus AcDbTable::setDirection(const AcGeVector3d& d)
{
    const AcGeVector3d inPlane = d - normal() * d.dotProduct(normal());
    if (inPlane.isZeroLength())
        return Acad::eInvalidInput;
    return setRotation(ozk::db::normalizeAngle(ozk::db::angleInPlane(inPlane, normal())));
}

int AcDbTable::dataInteger(int code) const
{
    for (const OzkDataGroup& g : m_data)
        if (g.code == code)
            return static_cast<int>(g.integer());
    return 0;
}

int AcDbTable::numRows() const
{
    return dataInteger(91);
}

int AcDbTable::numColumns() const
{
    return dataInteger(92);
}

// Defined here, so the class has its run-time data in this library alone.
AcDbObject* AcDbTable::clone() const
{
    return new AcDbTable(*this);
}
