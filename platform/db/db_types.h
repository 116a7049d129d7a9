// Small value types of the drawing database: open modes, lineweights, colours, text modes, versions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace AcDb {

enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

// Lineweights in hundredths of a millimetre, plus the three special values.
enum LineWeight : int {
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3,
    kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18, kLnWt020 = 20,
    kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50, kLnWt053 = 53, kLnWt060 = 60,
    kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100, kLnWt106 = 106, kLnWt120 = 120,
    kLnWt140 = 140, kLnWt158 = 158, kLnWt200 = 200, kLnWt211 = 211,
};

enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };

enum class SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
enum PolyMeshType { kSimpleMesh = 0, kQuadSurfaceMesh = 5, kCubicSurfaceMesh = 6, kBezierSurfaceMesh = 8 };
enum Vertex3dMeshType { k3dMeshSimpleVertex = 0, k3dMeshControlVertex = 1, k3dMeshFitVertex = 2 };

// What a copy between drawings does with a named record the destination has already.
enum DuplicateRecordCloning {
    kDrcNotApplicable = 0,
    kDrcIgnore = 1,  // the destination's record stands for the source's, which is not copied
    kDrcReplace = 2,
    kDrcXrefMangleName = 3,
    kDrcMangleName = 4,
    kDrcUnmangleName = 5,
};

// Object snap modes, as getGripPoints reports them beside each point.
enum OsnapMode { kOsModeEnd = 1, kOsModeMid = 2, kOsModeCen = 3, kOsModeNode = 4, kOsModeQuad = 5, kOsModeIns = 7 };

// DXF/DWG file versions, named by release.
enum class DwgVersion { kR12, kR13, kR14, kR2000, kR2004, kR2007, kR2010, kR2013, kR2018 };

}  // namespace AcDb

// A colour: its index (0 ByBlock, 1..255 the index colours, 256 ByLayer) and, for a true colour,
// its 24-bit RGB value beside the index that readers without true colours show; a true colour taken
// from a colour book carries its name there ("BOOK$COLOR"). Setting an index gives up the true colour.
class AcCmColor {
public:
    AcCmColor() = default;
    std::uint16_t colorIndex() const { return m_index; }
    void setColorIndex(std::uint16_t index)
    {
        m_index = index;
        m_rgb = kNoTrueColor;
        m_name.clear();
    }
    bool isByLayer() const { return m_index == 256 && !hasTrueColor(); }
    bool isByBlock() const { return m_index == 0 && !hasTrueColor(); }
    bool hasTrueColor() const { return m_rgb != kNoTrueColor; }
    std::uint32_t trueColor() const { return m_rgb; }  // 0xRRGGBB; only with hasTrueColor()
    void setTrueColor(std::uint32_t rgb) { m_rgb = rgb & 0xFFFFFF; }
    // The colour book and the colour's name in it; empty for a colour of no book.
    const std::string& colorName() const { return m_name; }
    void setColorName(std::string bookAndName) { m_name = std::move(bookAndName); }
    bool operator==(const AcCmColor&) const = default;

private:
    static constexpr std::uint32_t kNoTrueColor = 0xFFFFFFFF;
    std::uint16_t m_index = 256;
    std::uint32_t m_rgb = kNoTrueColor;
    std::string m_name;
};

// A transparency as drawings store it (DXF group 440): by layer when none is set, by block, or an
// alpha value from 0 (clear) to 255 (opaque).
class AcCmTransparency {
public:
    AcCmTransparency() = default;
    static AcCmTransparency fromDxf(std::uint32_t value) { return AcCmTransparency(value); }
    static AcCmTransparency byBlock() { return AcCmTransparency(kByBlock); }
    static AcCmTransparency byAlpha(std::uint8_t alpha) { return AcCmTransparency(kByAlpha | alpha); }
    bool isByLayer() const { return m_value == kByLayer; }
    bool isByBlock() const { return m_value == kByBlock; }
    std::uint32_t dxfValue() const { return m_value; }  // only when not by layer
    bool operator==(const AcCmTransparency&) const = default;

private:
    static constexpr std::uint32_t kByLayer = 0xFFFFFFFF, kByBlock = 0x01000000, kByAlpha = 0x02000000;
    explicit AcCmTransparency(std::uint32_t value) : m_value(value) {}
    std::uint32_t m_value = kByLayer;
};

using AcDbIntArray = std::vector<int>;
