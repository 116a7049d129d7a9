// A multiline text: formatted contents at a location, wrapped at a reference width and placed by the
// corner or edge middle its attachment names, in the plane of its normal, along its direction.
#pragma once

#include <string>
#include <vector>

#include "db/data_groups.h"
#include "db/entity.h"
#include "db/shown_text.h"

class AcDbMText : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbMText)
    enum AttachmentPoint {
        kTopLeft = 1, kTopCenter, kTopRight, kMiddleLeft, kMiddleCenter, kMiddleRight, kBottomLeft, kBottomCenter,
        kBottomRight
    };
    enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };
    enum LineSpacingStyle { kAtLeast = 1, kExactly = 2 };
    // At most this many lines are laid out.
    static constexpr std::size_t kMaxShownLines = 10000;

    AcDbMText() = default;

    // World coordinates.
    AcGePoint3d location() const { return m_location; }
    Acad::ErrorStatus setLocation(const AcGePoint3d& p) { return change([&] { m_location = p; }); }
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    // The unit direction of the lines, in the plane of the normal.
    AcGeVector3d direction() const { return m_direction; }
    // eInvalidInput for a vector that is zero or along the normal.
    Acad::ErrorStatus setDirection(const AcGeVector3d& d);
    // The direction as an angle from the X axis of the plane (radians).
    double rotation() const;
    Acad::ErrorStatus setRotation(double angle);
    // Whether a file gives the direction as a vector (group 11), as an angle (50), both or neither
    // (the plane's X axis); written back the same way, and as a vector once it is another.
    bool givesDirection() const { return m_givesDirection; }
    bool givesRotation() const { return m_givesRotation; }
    Acad::ErrorStatus setDirectionForm(bool vector, bool angle);

    // UTF-8, with the formatting codes (\P paragraphs, {\f...;} fonts, \S stacks, ...).
    const std::string& contents() const { return m_contents; }
    Acad::ErrorStatus setContents(std::string s) { return change([&] { m_contents = std::move(s); }); }
    // The contents without formatting, paragraphs joined by line feeds.
    std::string text() const;
    double textHeight() const { return m_height; }
    Acad::ErrorStatus setTextHeight(double h) { return change([&] { m_height = h; }); }
    // The reference width lines wrap at; 0: they do not wrap.
    double width() const { return m_width; }
    Acad::ErrorStatus setWidth(double w) { return change([&] { m_width = w; }); }
    // The height of the frame a user drew (0 when none).
    double definedHeight() const { return m_definedHeight; }
    Acad::ErrorStatus setDefinedHeight(double h) { return change([&] { m_definedHeight = h; }); }
    AttachmentPoint attachment() const { return m_attachment; }
    // eInvalidInput outside 1..9.
    Acad::ErrorStatus setAttachment(int attachment);
    FlowDirection flowDirection() const { return m_flow; }
    Acad::ErrorStatus setFlowDirection(FlowDirection f) { return change([&] { m_flow = f; }); }
    LineSpacingStyle lineSpacingStyle() const { return m_spacingStyle; }
    Acad::ErrorStatus setLineSpacingStyle(LineSpacingStyle s) { return change([&] { m_spacingStyle = s; }); }
    double lineSpacingFactor() const { return m_spacingFactor; }
    Acad::ErrorStatus setLineSpacingFactor(double f) { return change([&] { m_spacingFactor = f; }); }
    AcDbObjectId textStyle() const { return m_style; }
    Acad::ErrorStatus setTextStyle(AcDbObjectId id) { return change([&] { m_style = id; }); }
    // The style name as a file gave it, for files whose style table does not resolve it; empty when none.
    const std::string& textStyleName() const { return m_styleName; }
    Acad::ErrorStatus setTextStyleName(std::string name) { return change([&] { m_styleName = std::move(name); }); }
    // The size of the text as the program that wrote it measured it; 0 when not known.
    double actualWidth() const { return m_actualWidth; }
    double actualHeight() const { return m_actualHeight; }
    Acad::ErrorStatus setActualSize(double width, double height);
    // Its background fill and columns, as the drawing gives them, in its order.
    const OzkDataGroups& frameGroups() const { return m_frameGroups; }
    Acad::ErrorStatus setFrameGroups(OzkDataGroups g) { return change([&] { m_frameGroups = std::move(g); }); }

    // The lines as the view shows them: paragraphs without their formatting, wrapped between words at
    // the reference width (measured with the view's font), spaced by 5/3 of the height times the
    // spacing factor, and aligned as the attachment says.
    std::vector<OzkShownTextLine> shownLines() const;

    // The box the attachment puts around the location: as wide and high as the text measures, or
    // where that is not known, its reference width (else its longest line) and its lines.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // The location and the direction are mapped; the height scales with the up direction and the
    // widths with the direction. The text stays readable: under a mirror its normal turns over.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;
    AcDbObject* clone() const override { return new AcDbMText(*this); }
    void ozkVisitObjectIds(const std::function<void(AcDbObjectId&)>& visit) override { visit(m_style); }

private:
    AcGeVector3d upDirection() const { return m_normal.crossProduct(m_direction).normal(); }
    // The wrapped lines without their layout.
    std::vector<std::string> wrappedLines() const;
    double lineSpacing() const;

    AcGePoint3d m_location;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AcGeVector3d m_direction = AcGeVector3d::kXAxis;
    bool m_givesDirection = true, m_givesRotation = false;
    std::string m_contents;
    double m_height = 0.0, m_width = 0.0, m_definedHeight = 0.0;
    AttachmentPoint m_attachment = kTopLeft;
    FlowDirection m_flow = kLtoR;
    LineSpacingStyle m_spacingStyle = kAtLeast;
    double m_spacingFactor = 1.0;
    AcDbObjectId m_style;
    std::string m_styleName;
    double m_actualWidth = 0.0, m_actualHeight = 0.0;
    OzkDataGroups m_frameGroups;
};
