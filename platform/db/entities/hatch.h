// A hatch: an area of its plane bounded by loops, filled solid, with a gradient or with families of
// pattern lines. Boundary and pattern are kept in the hatch's object coordinates (2D, in the plane of
// its normal at its elevation), as drawings keep them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/entities/hatch_boundary.h"
#include "db/entity.h"
#include "ge/curve3d.h"

class AcDbHatch : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbHatch)
    enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
    enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };

    AcDbHatch() = default;

    double elevation() const { return m_elevation; }
    Acad::ErrorStatus setElevation(double e) { return change([&] { m_elevation = e; }); }
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    // From the hatch's object coordinates (x, y, 0) to world coordinates, the elevation included.
    AcGeMatrix3d planeToWorld() const;

    const std::string& patternName() const { return m_patternName; }
    HatchPatternType patternType() const { return m_patternType; }
    Acad::ErrorStatus setPattern(HatchPatternType type, std::string name);
    bool isSolidFill() const { return m_solidFill; }
    // A solid fill (and a gradient) has no pattern lines.
    Acad::ErrorStatus setSolidFill(bool solid) { return change([&] { m_solidFill = solid; }); }
    bool associative() const { return m_associative; }
    Acad::ErrorStatus setAssociative(bool a) { return change([&] { m_associative = a; }); }
    HatchStyle hatchStyle() const { return m_style; }
    Acad::ErrorStatus setHatchStyle(HatchStyle s) { return change([&] { m_style = s; }); }
    // The angle (radians) and scale the pattern was made with, and whether a user-defined pattern is
    // crossed; the lines themselves are patternDefinitions().
    double patternAngle() const { return m_patternAngle; }
    double patternScale() const { return m_patternScale; }
    bool patternDouble() const { return m_patternDouble; }
    Acad::ErrorStatus setPatternAngle(double a) { return change([&] { m_patternAngle = a; }); }
    Acad::ErrorStatus setPatternScale(double s) { return change([&] { m_patternScale = s; }); }
    Acad::ErrorStatus setPatternDouble(bool d) { return change([&] { m_patternDouble = d; }); }
    const std::vector<OzkHatchPatternLine>& patternDefinitions() const { return m_patternLines; }
    Acad::ErrorStatus setPatternDefinitions(std::vector<OzkHatchPatternLine> lines);
    double pixelSize() const { return m_pixelSize; }
    Acad::ErrorStatus setPixelSize(double s) { return change([&] { m_pixelSize = s; }); }

    int numLoops() const { return static_cast<int>(m_loops.size()); }
    const std::vector<OzkHatchLoop>& loops() const { return m_loops; }
    Acad::ErrorStatus appendLoop(OzkHatchLoop loop);
    Acad::ErrorStatus setLoops(std::vector<OzkHatchLoop> loops);
    // The curves of a loop in world coordinates, in the loop's order: line segments, circular and
    // elliptical arcs, splines. eInvalidIndex for a loop that does not exist.
    Acad::ErrorStatus getLoopCurves(int loop, std::vector<std::unique_ptr<AcGeCurve3d>>& curves) const;

    // Points that pick the areas a program hatched (object coordinates).
    const std::vector<AcGePoint2d>& seedPoints() const { return m_seeds; }
    Acad::ErrorStatus setSeedPoints(std::vector<AcGePoint2d> points);

    bool isGradient() const { return m_gradient && m_gradient->enabled; }
    const std::optional<OzkHatchGradient>& gradient() const { return m_gradient; }
    Acad::ErrorStatus setGradient(std::optional<OzkHatchGradient> g);

    // The box of the boundary: lines and arcs exactly, splines by their control points.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Any affine map that keeps the plane a plane (a projection onto another plane included) maps a
    // hatch onto a hatch exactly: the boundary (arcs become elliptical arcs where the map is not a
    // similarity, polylines with arcs then chains of edges), the seed points, and each family of
    // pattern lines (the image of equally spaced parallel lines is again such a family: angle, base,
    // offset and dash lengths are mapped).
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;
    AcDbObject* clone() const override { return new AcDbHatch(*this); }
    // An associative hatch names its boundaries' entities.
    bool ozkNamesObjectsByHandle() const override
    {
        for (const OzkHatchLoop& loop : m_loops)
            if (!loop.sources.empty())
                return true;
        return false;
    }

private:
    double m_elevation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    std::string m_patternName = "SOLID";
    HatchPatternType m_patternType = kPreDefined;
    bool m_solidFill = true;
    bool m_associative = false;
    HatchStyle m_style = kNormal;
    double m_patternAngle = 0.0, m_patternScale = 1.0;
    bool m_patternDouble = false;
    double m_pixelSize = 0.0;
    std::vector<OzkHatchLoop> m_loops;
    std::vector<OzkHatchPatternLine> m_patternLines;
    std::vector<AcGePoint2d> m_seeds;
    std::optional<OzkHatchGradient> m_gradient;
};
