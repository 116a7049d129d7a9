// A multiline: parallel element lines along a chain of vertices, each at the offset its style gives
// it, mitred at every vertex.
#pragma once

#include <string>
#include <vector>

#include "db/entity.h"

// Where each element runs at a vertex: the distance from the vertex along its miter to the element,
// then the lengths of the element's breaks along the segment; and the breaks of the fill.
struct OzkMlineElementParams {
    std::vector<double> params;
    std::vector<double> fillParams;
    bool operator==(const OzkMlineElementParams&) const = default;
};

struct OzkMlineVertex {
    AcGePoint3d position;                              // world coordinates
    AcGeVector3d direction = AcGeVector3d::kXAxis;    // of the segment that starts here (unit)
    AcGeVector3d miter = AcGeVector3d::kYAxis;        // unit
    std::vector<OzkMlineElementParams> elements;      // one per element of the style
    bool operator==(const OzkMlineVertex&) const = default;
};

// An element of the multiline's style: its offset from the style's axis, colour and linetype.
struct OzkMlineStyleElement {
    double offset = 0.0;
    int colorIndex = 256;
    std::string linetype = "BYLAYER";
    bool operator==(const OzkMlineStyleElement&) const = default;
};

class AcDbMline : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbMline)
    enum Justification { kTop = 0, kZero = 1, kBottom = 2 };
    enum Flags { kHasVertices = 1, kClosed = 2, kSuppressStartCaps = 4, kSuppressEndCaps = 8 };
    // Flags of its style: miters shown at the vertices, square end caps.
    enum StyleFlags { kShowMiters = 2, kStartSquareCap = 16, kEndSquareCap = 256 };
    AcDbMline() = default;

    const std::string& styleName() const { return m_styleName; }
    Acad::ErrorStatus setStyleName(std::string n) { return change([&] { m_styleName = std::move(n); }); }
    AcDbHandle styleHandle() const { return m_styleHandle; }
    Acad::ErrorStatus setStyleHandle(AcDbHandle h) { return change([&] { m_styleHandle = h; }); }
    double scale() const { return m_scale; }
    Acad::ErrorStatus setScale(double s) { return change([&] { m_scale = s; }); }
    Justification justification() const { return m_justification; }
    Acad::ErrorStatus setJustification(Justification j) { return change([&] { m_justification = j; }); }
    int flags() const { return m_flags; }
    Acad::ErrorStatus setFlags(int f) { return change([&] { m_flags = f; }); }
    bool closedMline() const { return (m_flags & kClosed) != 0; }
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    const std::vector<OzkMlineVertex>& vertices() const { return m_vertices; }
    int numVertices() const { return static_cast<int>(m_vertices.size()); }
    Acad::ErrorStatus setVertices(std::vector<OzkMlineVertex> v) { return change([&] { m_vertices = std::move(v); }); }
    // The number of elements the drawing records for its style.
    int numElements() const { return m_numElements; }
    Acad::ErrorStatus setNumElements(int n) { return change([&] { m_numElements = n; }); }

    // Its style's elements and flags, as the drawing's multiline style gives them (found when the
    // drawing is read; not saved with the multiline). Empty when the style is not known.
    const std::vector<OzkMlineStyleElement>& styleElements() const { return m_styleElements; }
    int styleFlags() const { return m_styleFlags; }
    void setStyle(std::vector<OzkMlineStyleElement> elements, int flags);

    // The start of element k's line at vertex i.
    AcGePoint3d elementPoint(int vertex, int element) const;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Any non-singular affine map: vertices, directions and miters are mapped, and the distances along
    // them scale as they stretch.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    // Each element as lines from vertex to vertex (the closing segment of a closed multiline
    // included), in its style's colour and linetype, with the miters and square end caps its style
    // shows; eNotApplicable for fewer than two vertices.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;
    AcDbObject* clone() const override { return new AcDbMline(*this); }
    // Its style, an object of the drawing's dictionaries.
    bool ozkNamesObjectsByHandle() const override { return !m_styleHandle.isNull(); }

private:
    std::string m_styleName = "STANDARD";
    AcDbHandle m_styleHandle;
    double m_scale = 1.0;
    Justification m_justification = kTop;
    int m_flags = kHasVertices;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    std::vector<OzkMlineVertex> m_vertices;
    int m_numElements = 0;
    std::vector<OzkMlineStyleElement> m_styleElements;
    int m_styleFlags = 0;
};
