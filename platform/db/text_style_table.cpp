// Text style records and the text style table.
#include "db/text_style_table.h"

OZK_RX_DEFINE(AcDbTextStyleTableRecord, AcDbSymbolTableRecord)
OZK_RX_DEFINE(AcDbTextStyleTable, AcDbSymbolTable)

namespace {

constexpr int kItalic = 0x1000000, kBold = 0x2000000;

}  // namespace

AcDbTextStyleTableRecord::AcDbTextStyleTableRecord()
{
    setDxfType("STYLE");
}

void AcDbTextStyleTableRecord::font(std::string& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const
{
    typeface = m_typeface;
    bold = (m_fontFlags & kBold) != 0;
    italic = (m_fontFlags & kItalic) != 0;
    charset = (m_fontFlags >> 8) & 0xFF;
    pitchAndFamily = m_fontFlags & 0xFF;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFont(std::string typeface, bool bold, bool italic, int charset, int pitchAndFamily)
{
    return change([&] {
        m_typeface = std::move(typeface);
        // Bits the description does not name (those of later releases) are kept.
        const int others = m_fontFlags & ~(kBold | kItalic | 0xFFFF);
        m_fontFlags = others | (bold ? kBold : 0) | (italic ? kItalic : 0) | ((charset & 0xFF) << 8) | (pitchAndFamily & 0xFF);
    });
}

AcDbObject* AcDbTextStyleTableRecord::clone() const
{
    return new AcDbTextStyleTableRecord(*this);
}
