// Single-line text, and its kin the attribute definition and the attribute.
#pragma once

#include <string>

#include "db/entity.h"

class AcDbText : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbText)
    AcDbText() = default;
    // Position in world coordinates; rotation in radians; a null style id means no style is set.
    AcDbText(const AcGePoint3d& position, const std::string& text, AcDbObjectId style = AcDbObjectId::kNull,
             double height = 0.0, double rotation = 0.0);

    // World coordinates (the file keeps them in the text's own coordinate system).
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p) { return change([&] { m_position = p; }); }
    AcGePoint3d alignmentPoint() const { return m_alignment; }
    Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& p) { return change([&] { m_alignment = p; }); }
    bool isDefaultAlignment() const { return m_horz == AcDb::kTextLeft && m_vert == AcDb::kTextBase; }
    double height() const { return m_height; }
    Acad::ErrorStatus setHeight(double h) { return change([&] { m_height = h; }); }
    double rotation() const { return m_rotation; }
    Acad::ErrorStatus setRotation(double r) { return change([&] { m_rotation = r; }); }
    double widthFactor() const { return m_widthFactor; }
    Acad::ErrorStatus setWidthFactor(double w) { return change([&] { m_widthFactor = w; }); }
    double oblique() const { return m_oblique; }
    Acad::ErrorStatus setOblique(double o) { return change([&] { m_oblique = o; }); }
    AcDb::TextHorzMode horizontalMode() const { return m_horz; }
    Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode m) { return change([&] { m_horz = m; }); }
    AcDb::TextVertMode verticalMode() const { return m_vert; }
    Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode m) { return change([&] { m_vert = m; }); }
    // UTF-8.
    const std::string& textString() const { return m_text; }
    Acad::ErrorStatus setTextString(const std::string& s) { return change([&] { m_text = s; }); }
    AcDbObjectId textStyle() const { return m_style; }
    Acad::ErrorStatus setTextStyle(AcDbObjectId id) { return change([&] { m_style = id; }); }
    // The style name as a file gave it, for files whose style table does not resolve it; empty when none.
    const std::string& textStyleName() const { return m_styleName; }
    Acad::ErrorStatus setTextStyleName(std::string name) { return change([&] { m_styleName = std::move(name); }); }
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n) { return change([&] { m_normal = n.normal(); }); }
    double thickness() const { return m_thickness; }
    Acad::ErrorStatus setThickness(double t) { return change([&] { m_thickness = t; }); }
    bool isMirroredInX() const { return m_generation & 2; }
    bool isMirroredInY() const { return m_generation & 4; }
    // Backward (mirrored in its own X) and upside-down (in its own Y) text: generation flags 2 and 4.
    Acad::ErrorStatus setMirroredInX(bool mirrored) { return change([&] { m_generation = mirrored ? m_generation | 2 : m_generation & ~2; }); }
    Acad::ErrorStatus setMirroredInY(bool mirrored) { return change([&] { m_generation = mirrored ? m_generation | 4 : m_generation & ~4; }); }
    int generationFlags() const { return m_generation; }
    Acad::ErrorStatus setGenerationFlags(int f) { return change([&] { m_generation = f; }); }

    // Estimated without the font: the height, and 0.6 of the height per character times the width
    // factor, along the rotation from the point the alignment fixes (the position for left-aligned
    // text, else the alignment point; aligned and fit text fill the baseline between the two);
    // backward and upside-down text extend the other way.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Position and alignment point are mapped, the rotation follows the text direction, the height
    // scales with the up direction and the width factor with the ratio of the two; a mirror sets
    // the backward or upside-down flag. Oblique angle and style stay.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    AcDbEntity* transformedCopy(const AcGeMatrix3d& m) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;
    AcDbObject* clone() const override { return new AcDbText(*this); }
    void ozkVisitObjectIds(const std::function<void(AcDbObjectId&)>& visit) override { visit(m_style); }

private:
    AcGePoint3d m_position, m_alignment;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    std::string m_text;
    std::string m_styleName;
    AcDbObjectId m_style;
    double m_height = 0.0, m_rotation = 0.0, m_widthFactor = 1.0, m_oblique = 0.0, m_thickness = 0.0;
    AcDb::TextHorzMode m_horz = AcDb::kTextLeft;
    AcDb::TextVertMode m_vert = AcDb::kTextBase;
    int m_generation = 0;
};

class AcDbAttributeDefinition : public AcDbText {
public:
    OZK_RX_DECLARE(AcDbAttributeDefinition)
    AcDbAttributeDefinition() = default;
    const std::string& tag() const { return m_tag; }
    Acad::ErrorStatus setTag(std::string t) { return change([&] { m_tag = std::move(t); }); }
    const std::string& prompt() const { return m_prompt; }
    Acad::ErrorStatus setPrompt(std::string p) { return change([&] { m_prompt = std::move(p); }); }
    int attributeFlags() const { return m_flags; }  // 1 invisible, 2 constant, 4 verify, 8 preset
    Acad::ErrorStatus setAttributeFlags(int f) { return change([&] { m_flags = f; }); }
    bool isInvisible() const { return m_flags & 1; }
    // A constant definition carries its value itself: references hold no attribute for it.
    bool isConstant() const { return m_flags & 2; }
    int fieldLength() const { return m_fieldLength; }
    Acad::ErrorStatus setFieldLength(int n) { return change([&] { m_fieldLength = n; }); }
    // Whether the attribute keeps its place in the block when the block is edited.
    bool lockPositionInBlock() const { return m_lockPosition; }
    Acad::ErrorStatus setLockPositionInBlock(bool locked) { return change([&] { m_lockPosition = locked; }); }
    AcDbObject* clone() const override { return new AcDbAttributeDefinition(*this); }
    AcDbEntity* transformedCopy(const AcGeMatrix3d& m) const override;

private:
    std::string m_tag, m_prompt;
    int m_flags = 0, m_fieldLength = 0;
    bool m_lockPosition = false;
};

class AcDbAttribute : public AcDbText {
public:
    OZK_RX_DECLARE(AcDbAttribute)
    AcDbAttribute() = default;
    const std::string& tag() const { return m_tag; }
    Acad::ErrorStatus setTag(std::string t) { return change([&] { m_tag = std::move(t); }); }
    int attributeFlags() const { return m_flags; }
    Acad::ErrorStatus setAttributeFlags(int f) { return change([&] { m_flags = f; }); }
    bool isInvisible() const { return m_flags & 1; }
    int fieldLength() const { return m_fieldLength; }
    Acad::ErrorStatus setFieldLength(int n) { return change([&] { m_fieldLength = n; }); }
    bool lockPositionInBlock() const { return m_lockPosition; }
    Acad::ErrorStatus setLockPositionInBlock(bool locked) { return change([&] { m_lockPosition = locked; }); }
    AcDbObject* clone() const override { return new AcDbAttribute(*this); }
    AcDbEntity* transformedCopy(const AcGeMatrix3d& m) const override;

private:
    std::string m_tag;
    int m_flags = 0, m_fieldLength = 0;
    bool m_lockPosition = false;
};
