// The text style table and its records: the font file, the sizes and the TrueType face of a style.
#pragma once

#include <string>

#include "db/symbol_table.h"

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
public:
    OZK_RX_DECLARE(AcDbTextStyleTableRecord)
    AcDbTextStyleTableRecord();

    // The font file ("txt", "gost.shx", "arial.ttf") and the big font file for Asian characters.
    const std::string& fileName() const { return m_fileName; }
    Acad::ErrorStatus setFileName(std::string name) { return change([&] { m_fileName = std::move(name); }); }
    const std::string& bigFontFileName() const { return m_bigFontFileName; }
    Acad::ErrorStatus setBigFontFileName(std::string name) { return change([&] { m_bigFontFileName = std::move(name); }); }
    // The fixed text height; 0 when texts of the style choose their own.
    double textSize() const { return m_textSize; }
    Acad::ErrorStatus setTextSize(double size) { return change([&] { m_textSize = size; }); }
    // The width factor.
    double xScale() const { return m_xScale; }
    Acad::ErrorStatus setXScale(double scale) { return change([&] { m_xScale = scale; }); }
    // The slant of the characters from the vertical, in radians.
    double obliquingAngle() const { return m_obliquingAngle; }
    Acad::ErrorStatus setObliquingAngle(double angle) { return change([&] { m_obliquingAngle = angle; }); }
    // The height last used with the style.
    double priorSize() const { return m_priorSize; }
    Acad::ErrorStatus setPriorSize(double size) { return change([&] { m_priorSize = size; }); }
    // Text generation flags: 2 drawn backward (mirrored in X), 4 upside down (mirrored in Y).
    int flagBits() const { return m_flagBits; }
    Acad::ErrorStatus setFlagBits(int bits) { return change([&] { m_flagBits = bits; }); }
    // A style that only names a shape file (the shapes of complex linetypes); such a style has no name.
    bool isShapeFile() const { return m_shapeFile; }
    Acad::ErrorStatus setIsShapeFile(bool shapeFile) { return change([&] { m_shapeFile = shapeFile; }); }
    bool isVertical() const { return m_vertical; }
    Acad::ErrorStatus setIsVertical(bool vertical) { return change([&] { m_vertical = vertical; }); }

    // The TrueType face the style draws with, which the host looks up by name before the font file;
    // an empty typeface when the style gives none. charset and pitchAndFamily are those of the
    // system's font description (0 and 34, a variable-pitch sans, for most styles).
    void font(std::string& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
    Acad::ErrorStatus setFont(std::string typeface, bool bold, bool italic, int charset, int pitchAndFamily);
    const std::string& typeface() const { return m_typeface; }
    // The face's flags as one number: pitch and family in bits 0 to 7, the charset in 8 to 15,
    // italic bit 24, bold bit 25.
    int fontFlags() const { return m_fontFlags; }
    Acad::ErrorStatus setFontFlags(int flags) { return change([&] { m_fontFlags = flags; }); }

    AcDbObject* clone() const override;

private:
    std::string m_fileName = "txt";
    std::string m_bigFontFileName;
    std::string m_typeface;
    double m_textSize = 0.0;
    double m_xScale = 1.0;
    double m_obliquingAngle = 0.0;
    double m_priorSize = 2.5;
    int m_flagBits = 0;
    int m_fontFlags = 0;
    bool m_shapeFile = false;
    bool m_vertical = false;
};

class AcDbTextStyleTable : public AcDbSymbolTable {
public:
    OZK_RX_DECLARE(AcDbTextStyleTable)
    AcDbTextStyleTable() : AcDbSymbolTable("STYLE") {}
    AcDbObject* copyForUndo() const override { return new AcDbTextStyleTable(*this); }
};
