// A dimension: what it measures is given by its definition points, and what it shows is its block,
// drawn where the dimension stands. The kinds (rotated, aligned, radial, angular, ...) are classes of
// their own that name the points their kind defines.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "db/entity.h"

class AcDbDimension : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbDimension)
    // The kind a drawing records in the low bits of the dimension's flags.
    enum Kind { kRotated = 0, kAligned = 1, kTwoLineAngular = 2, kDiametric = 3, kRadial = 4, kThreePointAngular = 5,
                kOrdinate = 6 };
    // Flag bits beside the kind.
    enum Flags { kKindBits = 7, kBlockOfItsOwn = 32, kOrdinateXType = 64, kUserTextPosition = 128 };
    // The points a kind defines beside the definition point, by the DXF groups 13 to 17 they come in.
    static constexpr int kDefiningPoints = 5;

    // The block that draws the dimension; its name as the drawing gives it (for a block the drawing
    // lacks, and for writing).
    AcDbObjectId dimBlockId() const { return m_block; }
    Acad::ErrorStatus setDimBlockId(AcDbObjectId id) { return change([&] { m_block = id; }); }
    const std::string& dimBlockName() const { return m_blockName; }
    Acad::ErrorStatus setDimBlockName(std::string name) { return change([&] { m_blockName = std::move(name); }); }
    // Where the block is drawn: the identity for a dimension as a drawing keeps it (its block is drawn
    // in world coordinates); a transformation moves it with the dimension.
    AcGeMatrix3d blockTransform() const { return m_blockTransform; }
    Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& m) { return change([&] { m_blockTransform = m; }); }

    // World coordinates.
    AcGePoint3d definitionPoint() const { return m_definitionPoint; }
    Acad::ErrorStatus setDefinitionPoint(const AcGePoint3d& p) { return change([&] { m_definitionPoint = p; }); }
    AcGePoint3d textPosition() const { return m_textPosition; }
    Acad::ErrorStatus setTextPosition(const AcGePoint3d& p) { return change([&] { m_textPosition = p; }); }
    // The insertion point of clones (baseline and continued dimensions); none when not given.
    const std::optional<AcGePoint3d>& clonePoint() const { return m_clonePoint; }
    Acad::ErrorStatus setClonePoint(std::optional<AcGePoint3d> p) { return change([&] { m_clonePoint = p; }); }
    // Point i (0 to 4) of groups 13 to 17; none when the drawing gives none.
    const std::optional<AcGePoint3d>& definingPoint(int i) const;
    Acad::ErrorStatus setDefiningPoint(int i, std::optional<AcGePoint3d> p);
    // The definition point and every defining point given, in group order: what a dimension without
    // its block shows of itself.
    std::vector<AcGePoint3d> definitionPoints() const;

    Kind kind() const { return static_cast<Kind>(m_flags & kKindBits); }
    int flags() const { return m_flags; }
    Acad::ErrorStatus setFlags(int f) { return change([&] { m_flags = f; }); }
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);

    // The measured value the drawing records, when it records one.
    const std::optional<double>& measurement() const { return m_measurement; }
    Acad::ErrorStatus setMeasurement(std::optional<double> v) { return change([&] { m_measurement = v; }); }
    // The text the user gave ("<>" stands for the measurement); none: the measurement alone.
    const std::optional<std::string>& dimensionText() const { return m_text; }
    Acad::ErrorStatus setDimensionText(std::optional<std::string> t) { return change([&] { m_text = std::move(t); }); }
    // Radians in the plane.
    double textRotation() const { return m_textRotation; }
    Acad::ErrorStatus setTextRotation(double r) { return change([&] { m_textRotation = r; }); }
    double horizontalRotation() const { return m_horizontalRotation; }
    Acad::ErrorStatus setHorizontalRotation(double r) { return change([&] { m_horizontalRotation = r; }); }
    int textAttachment() const { return m_attachment; }  // 1 to 9, as a multiline text's
    Acad::ErrorStatus setTextAttachment(int a) { return change([&] { m_attachment = a; }); }
    int textLineSpacingStyle() const { return m_spacingStyle; }
    double textLineSpacingFactor() const { return m_spacingFactor; }
    Acad::ErrorStatus setTextLineSpacing(int style, double factor);
    // Whether the first and second arrowheads are turned round.
    bool arrowFlipped(int which) const { return which == 0 ? m_flip1 : m_flip2; }
    Acad::ErrorStatus setArrowFlipped(int which, bool flipped);

    AcDbObjectId dimensionStyle() const { return m_style; }
    Acad::ErrorStatus setDimensionStyle(AcDbObjectId id) { return change([&] { m_style = id; }); }
    const std::string& dimensionStyleName() const { return m_styleName; }
    Acad::ErrorStatus setDimensionStyleName(std::string n) { return change([&] { m_styleName = std::move(n); }); }

    // Values of the kinds that have them: the dimension line's angle (rotated), the extension lines'
    // oblique angle (linear), the leader length (radial, diametric, large radial), and the arc's
    // start and end (arc length); radians and drawing units. The classes of the kinds name them.
    // A kind that has a value at all: its drawing gives it (and it is written back).
    double lineAngle() const { return m_lineAngle; }
    Acad::ErrorStatus setLineAngle(double a) { return change([&] { m_lineAngle = a; }); }
    double obliqueAngle() const { return m_oblique; }
    Acad::ErrorStatus setObliqueAngle(double a) { return change([&] { m_oblique = a; }); }
    double leaderLength() const { return m_leaderLength; }
    Acad::ErrorStatus setLeaderLength(double l) { return change([&] { m_leaderLength = l; }); }
    // The angle of a jogged radius dimension's jog (radians).
    double jogAngle() const { return m_jogAngle; }
    Acad::ErrorStatus setJogAngle(double a) { return change([&] { m_jogAngle = a; }); }
    double arcStart() const { return m_arcStart; }
    double arcEnd() const { return m_arcEnd; }
    Acad::ErrorStatus setArcParameters(double start, double end);
    // An arc length dimension's partial-arc and leader switches.
    bool isPartialArc() const { return m_partialArc; }
    bool hasLeader() const { return m_hasLeader; }
    Acad::ErrorStatus setArcSwitches(bool partial, bool leader);

    // The box of its block as it is drawn; without a block, that of its points.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Every point and direction is mapped, lengths scale with the map, and the block is drawn under
    // it; any non-singular map.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    // The entities of its block, placed as the dimension draws them (as a block reference's explode
    // places them). eNotApplicable for a dimension without a block (or with an empty one), and the
    // bounds of a block reference's explode apply.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    // Its block and its dimension style.
    void ozkVisitObjectIds(const std::function<void(AcDbObjectId&)>& visit) override
    {
        visit(m_block);
        visit(m_style);
    }
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;

protected:
    AcDbDimension() = default;

private:
    AcDbObjectId m_block;
    std::string m_blockName;
    AcGeMatrix3d m_blockTransform;
    AcGePoint3d m_definitionPoint, m_textPosition;
    std::optional<AcGePoint3d> m_clonePoint;
    std::array<std::optional<AcGePoint3d>, kDefiningPoints> m_points;
    int m_flags = 0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    std::optional<double> m_measurement;
    std::optional<std::string> m_text;
    double m_textRotation = 0.0, m_horizontalRotation = 0.0;
    int m_attachment = 5;
    int m_spacingStyle = 1;
    double m_spacingFactor = 1.0;
    bool m_flip1 = false, m_flip2 = false;
    AcDbObjectId m_style;
    std::string m_styleName;
    double m_lineAngle = 0.0, m_oblique = 0.0, m_leaderLength = 0.0, m_jogAngle = 0.0, m_arcStart = 0.0, m_arcEnd = 0.0;
    bool m_partialArc = false, m_hasLeader = false;
};
