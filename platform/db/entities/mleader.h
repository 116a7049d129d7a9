// A multileader: one or more leaders, each of leader lines from an arrowhead to a landing, and its
// content (a multiline text or a block) at the landing. The database keeps its groups as a drawing
// gives them (they follow each other in nested blocks whose meaning hangs on their order) and reads
// its geometry out of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/data_groups.h"
#include "db/entity.h"

struct OzkMLeaderLine {
    std::vector<AcGePoint3d> vertices;  // from the arrowhead on, world coordinates
};

struct OzkMLeaderBranch {
    std::vector<OzkMLeaderLine> lines;
    std::optional<AcGePoint3d> lastPoint;  // where the lines meet the landing
    AcGeVector3d doglegDirection = AcGeVector3d::kXAxis;
    double doglegLength = 0.0;
    bool hasDogleg = false;
};

struct OzkMLeaderText {
    std::string contents;  // with the formatting of a multiline text
    AcGePoint3d location;
    AcGeVector3d normal = AcGeVector3d::kZAxis, direction = AcGeVector3d::kXAxis;
    double height = 0.0, width = 0.0, rotation = 0.0, lineSpacingFactor = 1.0;
    int attachment = 1, flowDirection = 1;
};

struct OzkMLeaderBlock {
    AcGePoint3d position;
    AcGeVector3d normal = AcGeVector3d::kZAxis, scale{1.0, 1.0, 1.0};
    double rotation = 0.0;
};

// What a multileader shows, read out of its groups.
struct OzkMLeaderGeometry {
    enum ContentType { kNone = 0, kBlock = 1, kText = 2, kTolerance = 3 };
    enum LineType { kInvisible = 0, kStraight = 1, kSpline = 2 };
    ContentType contentType = kText;
    LineType lineType = kStraight;
    bool landing = true, dogleg = true;
    double contentScale = 1.0, arrowheadSize = 0.0, landingGap = 0.0;
    AcGePoint3d contentBase;
    AcGeVector3d planeNormal = AcGeVector3d::kZAxis;
    std::vector<OzkMLeaderBranch> branches;
    std::optional<OzkMLeaderText> text;
    std::optional<OzkMLeaderBlock> block;
};

class AcDbMLeader : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbMLeader)
    AcDbMLeader() = default;

    // The groups of its own part, in the drawing's order.
    const OzkDataGroups& groups() const { return m_groups; }
    Acad::ErrorStatus setGroups(OzkDataGroups g) { return change([&] { m_groups = std::move(g); }); }
    OzkMLeaderGeometry geometry() const;

    // The objects its groups name by handle: found once the drawing is read (bindHandles), kept by
    // copies.
    AcDbObjectId arrowheadBlock() const { return m_arrowBlock; }
    AcDbObjectId contentBlock() const { return m_contentBlock; }
    AcDbObjectId textStyle() const { return m_textStyle; }
    // Finds them in the database of the drawing (a handle that names nothing leaves the null id).
    void bindHandles(const AcDbDatabase& db);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Moves, rotations, mirrors and uniform scaling; another map cannot keep its text and blocks
    // undistorted (eNotApplicable; its explode's pieces can be placed).
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    // Its leader lines (lines, or a spline through the vertices), landings, arrowheads (its arrowhead
    // block as a reference, else a filled 2D solid) and content: a multiline text, or a reference of
    // its block.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;
    AcDbObject* clone() const override { return new AcDbMLeader(*this); }
    void ozkVisitObjectIds(const std::function<void(AcDbObjectId&)>& visit) override
    {
        visit(m_arrowBlock);
        visit(m_contentBlock);
        visit(m_textStyle);
    }
    // Its groups name its style, blocks and text style by handle.
    bool ozkNamesObjectsByHandle() const override { return true; }

private:
    OzkDataGroups m_groups;
    AcDbObjectId m_arrowBlock, m_contentBlock, m_textStyle;
};
