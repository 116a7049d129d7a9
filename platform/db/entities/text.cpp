// Single-line text and its attribute kin: placement under transformations, and an estimated box.
#include "db/entities/text.h"

#include <cmath>
#include <numbers>

#include "db/detail/grips.h"
#include "db/detail/plane.h"
#include "db/text_advance.h"

OZK_RX_DEFINE(AcDbText, AcDbEntity)
OZK_RX_DEFINE(AcDbAttributeDefinition, AcDbText)
OZK_RX_DEFINE(AcDbAttribute, AcDbText)

AcDbText::AcDbText(const AcGePoint3d& position, const std::string& text, AcDbObjectId style, double height,
                   double rotation)
    : m_position(position), m_text(text), m_style(style), m_height(height), m_rotation(rotation)
{
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const
{
    const AcGeVector3d dir = ozk::db::planeXAxis(m_normal) * std::cos(m_rotation) +
                             ozk::db::planeYAxis(m_normal) * std::sin(m_rotation);
    const AcGeVector3d up = m_normal.crossProduct(dir);
    double width = ozk::db::textAdvanceInHeights(m_text) * m_height * m_widthFactor;
    // The box spans [lo, lo + width] along the text and [base, base + height] across it, from the
    // point the alignment fixes: the position for left-aligned text, else the alignment point.
    AcGePoint3d anchor = isDefaultAlignment() ? m_position : m_alignment;
    double lo = 0.0, base = 0.0;
    switch (m_horz) {
    case AcDb::kTextLeft:
        break;
    case AcDb::kTextCenter:
    case AcDb::kTextMid:
        lo = -0.5 * width;
        break;
    case AcDb::kTextRight:
        lo = -width;
        break;
    case AcDb::kTextAlign:
    case AcDb::kTextFit:
        // The text fills the baseline between its two points.
        anchor = m_position;
        width = (m_alignment - m_position).length();
        break;
    }
    switch (m_vert) {
    case AcDb::kTextBase:
    case AcDb::kTextBottom:
        break;
    case AcDb::kTextVertMid:
        base = -0.5 * m_height;
        break;
    case AcDb::kTextTop:
        base = -m_height;
        break;
    }
    if (m_horz == AcDb::kTextMid)
        base = -0.5 * m_height;
    // A backward text runs from its anchor against its direction, an upside-down one below it.
    const double sx = isMirroredInX() ? -1.0 : 1.0, sy = isMirroredInY() ? -1.0 : 1.0;
    AcDbExtents box;
    for (double a : {lo, lo + width})
        for (double b : {base, base + m_height})
            box.addPoint(anchor + dir * (sx * a) + up * (sy * b));
    extents = box;
    return Acad::eOk;
}

// The text keeps its kind under any regular affine map: the direction's image gives the rotation,
// the image of the up direction (across the new direction) the height, their ratio the width
// factor. A mirror is expressed by the generation flags, choosing backward or upside-down text,
// whichever keeps the rotation nearer to the old one.
Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& m)
{
    if (m.isSingular())
        return Acad::eNotApplicable;
    const AcGeVector3d dir = ozk::db::planeXAxis(m_normal) * std::cos(m_rotation) +
                             ozk::db::planeYAxis(m_normal) * std::sin(m_rotation);
    const AcGeVector3d up = m_normal.crossProduct(dir);
    const AcGeVector3d normal = ozk::db::transformedNormal(m, m_normal);
    const AcGeVector3d newDir = m.apply(dir);
    const AcGeVector3d newUp = m.apply(up);
    const AcGeVector3d dirUnit = newDir.normal();
    const double heightScale = (newUp - dirUnit * newUp.dotProduct(dirUnit)).length();
    if (newDir.isZeroLength() || heightScale == 0.0)
        return Acad::eNotApplicable;

    double rotation = ozk::db::angleInPlane(newDir, normal);
    int generation = m_generation;
    if (normal.crossProduct(dirUnit).dotProduct(newUp) < 0.0) {
        const double turned = rotation + std::numbers::pi;
        if (std::cos(turned - m_rotation) > std::cos(rotation - m_rotation)) {
            rotation = turned;
            generation ^= 2;
        } else {
            generation ^= 4;
        }
    }
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    m_thickness = m.apply(m_normal * m_thickness).dotProduct(normal);
    m_position = m.apply(m_position);
    m_alignment = m.apply(m_alignment);
    m_normal = normal;
    m_rotation = ozk::db::normalizeAngle(rotation);
    m_generation = generation;
    m_widthFactor *= newDir.length() / heightScale;
    m_height *= heightScale;
    return Acad::eOk;
}

AcDbEntity* AcDbText::transformedCopy(const AcGeMatrix3d& m) const
{
    return AcDbEntity::transformedCopy(m);
}

Acad::ErrorStatus AcDbText::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const
{
    ozk::db::addGrip(points, osnapModes, geomIds, m_position, AcDb::kOsModeIns);
    if (!isDefaultAlignment())
        ozk::db::addGrip(points, osnapModes, geomIds, m_alignment, AcDb::kOsModeIns);
    return Acad::eOk;
}

AcDbEntity* AcDbAttributeDefinition::transformedCopy(const AcGeMatrix3d& m) const
{
    return AcDbEntity::transformedCopy(m);
}

AcDbEntity* AcDbAttribute::transformedCopy(const AcGeMatrix3d& m) const
{
    return AcDbEntity::transformedCopy(m);
}
