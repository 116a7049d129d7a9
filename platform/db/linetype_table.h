// The linetype table and its records: a dash pattern, and the shapes or texts some dashes carry.
#pragma once

#include <string>
#include <vector>

#include "db/symbol_table.h"
#include "ge/point2d.h"

// One element of a linetype's pattern: a dash (positive length), a gap (negative) or a dot (zero),
// which may carry a shape or a text drawn at its start.
struct AcDbLinetypeDash {
    // Kinds of the element a dash carries (the bits of its element flags).
    static constexpr int kAbsoluteRotation = 1;  // rotation taken from the drawing's X axis, not the line
    static constexpr int kText = 2;
    static constexpr int kShape = 4;

    double length = 0.0;
    int flags = 0;            // 0: a plain dash
    int shapeNumber = 0;      // the shape of a shape file (0 for a text)
    AcDbObjectId style;       // the text style of the text, or the one naming the shape file
    double scale = 1.0;
    double rotation = 0.0;    // radians
    AcGeVector2d offset;      // from the dash's start, in the line's direction and across it
    std::string text;

    bool carriesShape() const { return (flags & kShape) != 0; }
    bool carriesText() const { return (flags & kText) != 0; }
    bool operator==(const AcDbLinetypeDash&) const = default;
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
public:
    OZK_RX_DECLARE(AcDbLinetypeTableRecord)
    AcDbLinetypeTableRecord();

    // The description users see beside the name ("Dashed __ __ __").
    const std::string& comments() const { return m_comments; }
    Acad::ErrorStatus setComments(std::string text) { return change([&] { m_comments = std::move(text); }); }
    // The pattern's alignment code; 'A' (65), the only one there is.
    int alignment() const { return m_alignment; }
    Acad::ErrorStatus setAlignment(int code) { return change([&] { m_alignment = code; }); }
    // The length of one repetition of the pattern: the sum of the dashes' absolute lengths.
    double patternLength() const { return m_patternLength; }
    Acad::ErrorStatus setPatternLength(double length) { return change([&] { m_patternLength = length; }); }

    int numDashes() const { return static_cast<int>(m_dashes.size()); }
    // Grows the pattern with zero-length plain dashes, or cuts it. eInvalidInput for a negative count.
    Acad::ErrorStatus setNumDashes(int count);
    // The dashes' accessors take an index from 0 to numDashes() - 1; another index gives a default
    // dash on reading and eInvalidIndex on writing.
    double dashLengthAt(int index) const { return dashAt(index).length; }
    Acad::ErrorStatus setDashLengthAt(int index, double length);
    int shapeNumberAt(int index) const { return dashAt(index).shapeNumber; }
    AcDbObjectId shapeStyleAt(int index) const { return dashAt(index).style; }
    AcGeVector2d shapeOffsetAt(int index) const { return dashAt(index).offset; }
    double shapeScaleAt(int index) const { return dashAt(index).scale; }
    double shapeRotationAt(int index) const { return dashAt(index).rotation; }
    bool shapeIsUcsOrientedAt(int index) const { return (dashAt(index).flags & AcDbLinetypeDash::kAbsoluteRotation) != 0; }
    const std::string& textAt(int index) const { return dashAt(index).text; }

    const std::vector<AcDbLinetypeDash>& dashes() const { return m_dashes; }
    Acad::ErrorStatus setDashes(std::vector<AcDbLinetypeDash> dashes) { return change([&] { m_dashes = std::move(dashes); }); }
    Acad::ErrorStatus setDashAt(int index, const AcDbLinetypeDash& dash);
    // Whether drawing by this linetype draws anything but a continuous line: it has a dash of
    // negative length (a gap).
    bool hasGaps() const;

    AcDbObject* clone() const override;
    // The text styles of the dashes.
    void ozkVisitObjectIds(const std::function<void(AcDbObjectId&)>& visit) override
    {
        for (AcDbLinetypeDash& dash : m_dashes)
            visit(dash.style);
    }

private:
    const AcDbLinetypeDash& dashAt(int index) const;

    std::string m_comments;
    int m_alignment = 'A';
    double m_patternLength = 0.0;
    std::vector<AcDbLinetypeDash> m_dashes;
};

class AcDbLinetypeTable : public AcDbSymbolTable {
public:
    OZK_RX_DECLARE(AcDbLinetypeTable)
    AcDbLinetypeTable() : AcDbSymbolTable("LTYPE") {}
    AcDbObject* copyForUndo() const override { return new AcDbLinetypeTable(*this); }
};
