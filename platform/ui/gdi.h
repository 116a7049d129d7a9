// Pictures as the window system records them: a device context that records into an enhanced metafile
// kept in memory, with pens, lines and texts. A picture static (SS_ENHMETAFILE) shows such a metafile
// stretched into its client area (STM_SETIMAGE), whichever backend draws it.
#pragma once

#include <string>
#include <vector>

#include "ui/win_types.h"

using COLORREF = DWORD;

inline constexpr COLORREF RGB(int red, int green, int blue)
{
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
inline constexpr int GetRValue(COLORREF c)
{
    return static_cast<int>(c & 0xFF);
}
inline constexpr int GetGValue(COLORREF c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int GetBValue(COLORREF c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;

struct OzkPen {
    int style = PS_SOLID;
    int width = 1;  // in the picture's units; 0 is the thinnest line the device draws
    COLORREF color = RGB(0, 0, 0);
};

// One drawing operation of a picture, in its logical coordinates (y grows downwards).
struct OzkMetafileRecord {
    enum class Kind { kLine, kText };
    Kind kind = Kind::kLine;
    OzkPen pen;             // of a line
    POINT from, to;         // a line's ends; a text's top left corner is from
    std::string text;       // UTF-8
    COLORREF textColor = RGB(0, 0, 0);
};

struct OzkMetafile {
    RECT frame;  // the logical area the picture covers
    std::vector<OzkMetafileRecord> records;
};

// A pen made by CreatePen (the only kind of drawing object offered).
struct OzkGdiObject {
    OzkPen pen;
    bool stock = false;
};
using HGDIOBJ = OzkGdiObject*;
using HPEN = OzkGdiObject*;
struct OzkDeviceContext;
using HDC = OzkDeviceContext*;
using HENHMETAFILE = const OzkMetafile*;

// A device context recording a picture of the given frame (logical units) in memory. Null for a file
// name (metafiles on disk are not offered) or no frame; the reference context and the description are
// not used.
HDC CreateEnhMetaFileA(HDC reference, const char* fileName, const RECT* frame, const char* description);
// Ends the recording: the context is gone, and the picture is the caller's until DeleteEnhMetaFile.
HENHMETAFILE CloseEnhMetaFile(HDC dc);
BOOL DeleteEnhMetaFile(HENHMETAFILE picture);

HPEN CreatePen(int style, int width, COLORREF color);
// Selects a pen into the context (a copy of it is drawn with); returns the one it replaces, the
// context's stock black pen at first. Null for no context or no pen.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a pen made by CreatePen; FALSE for a stock pen or none.
BOOL DeleteObject(HGDIOBJ object);

// The current position, moved; the previous one into previous when given.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// A line with the selected pen from the current position to (x, y), which becomes the current one.
BOOL LineTo(HDC dc, int x, int y);
COLORREF SetTextColor(HDC dc, COLORREF color);
// A text (UTF-8, length bytes; -1: up to its NUL) with its top left corner at (x, y), in the font of the
// control that shows the picture.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);
