// A leader: a line (or a spline) through its vertices from an arrowhead at the first to the
// annotation it points from, drawn by its dimension style.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/entity.h"

class AcDbLeader : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbLeader)
    enum AnnoType { kMText = 0, kFcf = 1, kBlockRef = 2, kNoAnno = 3 };
    AcDbLeader() = default;

    // World coordinates, from the arrowhead on.
    const std::vector<AcGePoint3d>& vertices() const { return m_vertices; }
    int numVertices() const { return static_cast<int>(m_vertices.size()); }
    Acad::ErrorStatus setVertices(std::vector<AcGePoint3d> v) { return change([&] { m_vertices = std::move(v); }); }
    Acad::ErrorStatus appendVertex(const AcGePoint3d& p) { return change([&] { m_vertices.push_back(p); }); }
    bool hasArrowHead() const { return m_arrowHead; }
    Acad::ErrorStatus setHasArrowHead(bool a) { return change([&] { m_arrowHead = a; }); }
    // A spline through the vertices instead of straight segments.
    bool isSplined() const { return m_splined; }
    Acad::ErrorStatus setSplined(bool s) { return change([&] { m_splined = s; }); }
    AnnoType annoType() const { return m_annoType; }
    Acad::ErrorStatus setAnnoType(AnnoType t) { return change([&] { m_annoType = t; }); }
    // The hook line at the annotation: whether there is one, and whether it runs against the
    // horizontal direction.
    bool hasHookLine() const { return m_hookLine; }
    bool hookLineOpposite() const { return m_hookOpposite; }
    Acad::ErrorStatus setHookLine(bool present, bool opposite);
    // The size of the text annotation it was made for.
    double annoHeight() const { return m_annoHeight; }
    double annoWidth() const { return m_annoWidth; }
    Acad::ErrorStatus setAnnoSize(double height, double width);
    // The colour its style draws it in when that is by block; none when not given.
    const std::optional<int>& byBlockColor() const { return m_byBlockColor; }
    Acad::ErrorStatus setByBlockColor(std::optional<int> c) { return change([&] { m_byBlockColor = c; }); }
    // The handle of the annotation (a multiline text, a tolerance or a block reference).
    AcDbHandle annotationHandle() const { return m_annotation; }
    Acad::ErrorStatus setAnnotationHandle(AcDbHandle h) { return change([&] { m_annotation = h; }); }

    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    // The direction the annotation reads along (unit).
    AcGeVector3d horizontalDirection() const { return m_horizontal; }
    Acad::ErrorStatus setHorizontalDirection(const AcGeVector3d& d);
    // Offsets of the last vertex from a block annotation's insertion point and from the annotation.
    AcGeVector3d blockOffset() const { return m_blockOffset; }
    AcGeVector3d annotationOffset() const { return m_annoOffset; }
    Acad::ErrorStatus setOffsets(const AcGeVector3d& block, const AcGeVector3d& annotation);

    AcDbObjectId dimensionStyle() const { return m_style; }
    Acad::ErrorStatus setDimensionStyle(AcDbObjectId id) { return change([&] { m_style = id; }); }
    const std::string& dimensionStyleName() const { return m_styleName; }
    Acad::ErrorStatus setDimensionStyleName(std::string n) { return change([&] { m_styleName = std::move(n); }); }
    // The length of the arrowhead as its dimension style (with the leader's own overrides) sets it;
    // 0 when no style gives one.
    double arrowheadSize() const { return m_arrowSize; }
    Acad::ErrorStatus setArrowheadSize(double s) { return change([&] { m_arrowSize = s; }); }

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Any non-singular affine map.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    // Its line as lines (or a spline through the vertices), and the arrowhead as a filled 2D solid
    // pointing at the first vertex, as long as the arrowhead size and the first segment allow.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;
    AcDbObject* clone() const override { return new AcDbLeader(*this); }
    void ozkVisitObjectIds(const std::function<void(AcDbObjectId&)>& visit) override { visit(m_style); }
    // Its annotation, when it has one.
    bool ozkNamesObjectsByHandle() const override { return !m_annotation.isNull(); }

private:
    std::vector<AcGePoint3d> m_vertices;
    bool m_arrowHead = true, m_splined = false;
    AnnoType m_annoType = kNoAnno;
    bool m_hookLine = false, m_hookOpposite = false;
    double m_annoHeight = 0.0, m_annoWidth = 0.0;
    std::optional<int> m_byBlockColor;
    AcDbHandle m_annotation;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AcGeVector3d m_horizontal = AcGeVector3d::kXAxis;
    AcGeVector3d m_blockOffset, m_annoOffset;
    AcDbObjectId m_style;
    std::string m_styleName;
    double m_arrowSize = 0.0;
};
