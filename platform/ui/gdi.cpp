// The recording device context and its pens.
#include "ui/gdi.h"

#include <cstring>
#include <memory>

struct OzkDeviceContext {
    std::unique_ptr<OzkMetafile> picture = std::make_unique<OzkMetafile>();
    OzkGdiObject stockPen{OzkPen{}, true};
    HGDIOBJ selected = &stockPen;
    OzkPen pen;
    POINT position;
    COLORREF textColor = RGB(0, 0, 0);
};

HDC CreateEnhMetaFileA(HDC reference, const char* fileName, const RECT* frame, const char* description)
{
    (void)reference;
    (void)description;
    if (fileName || !frame)
        return nullptr;
    auto* dc = new OzkDeviceContext;
    dc->picture->frame = *frame;
    return dc;
}

HENHMETAFILE CloseEnhMetaFile(HDC dc)
{
    if (!dc)
        return nullptr;
    const OzkMetafile* picture = dc->picture.release();
    delete dc;
    return picture;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE picture)
{
    if (!picture)
        return FALSE;
    delete picture;
    return TRUE;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    return new OzkGdiObject{OzkPen{style, width < 0 ? 0 : width, color}, false};
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc || !object)
        return nullptr;
    HGDIOBJ previous = dc->selected;
    dc->selected = object;
    dc->pen = object->pen;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object || object->stock)
        return FALSE;
    delete object;
    return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    if (!dc)
        return FALSE;
    OzkMetafileRecord line;
    line.pen = dc->pen;
    line.from = dc->position;
    line.to = POINT{x, y};
    dc->picture->records.push_back(std::move(line));
    dc->position = POINT{x, y};
    return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    if (!dc)
        return 0;
    const COLORREF previous = dc->textColor;
    dc->textColor = color;
    return previous;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length)
{
    if (!dc || !text)
        return FALSE;
    OzkMetafileRecord record;
    record.kind = OzkMetafileRecord::Kind::kText;
    record.from = POINT{x, y};
    record.text.assign(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
    record.textColor = dc->textColor;
    dc->picture->records.push_back(std::move(record));
    return TRUE;
}
