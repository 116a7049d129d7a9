// Text encoding: code pages before R2007, UTF-8 from R2007, the \U+ and \M+ escapes, and the writer
// encoding for the version it writes.
#include <gtest/gtest.h>

#include "dxf/detail/text_codec.h"
#include "dxf_test_support.h"

namespace ozk::dxf::test {
namespace {

using detail::TextCodec;

// "Привет" in UTF-8 and in Windows-1251.
const std::string kPrivetUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
const std::string kPrivet1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";

TEST(TextCodec, DecodesCodePagesAndEscapes)
{
    struct Case {
        const char* codePage;  // "" for UTF-8
        std::string file;
        std::string memory;
    } cases[] = {
        {"ANSI_1251", kPrivet1251, kPrivetUtf8},
        {"ANSI_1252", "\xB0" "C", "\xC2\xB0" "C"},
        {"ANSI_1252", "\\U+041F\\U+0440\\U+0438\\U+0432\\U+0435\\U+0442", kPrivetUtf8},
        {"ANSI_1251", "\xCF\\U+0440\xE8\\U+0432\xE5\xF2", kPrivetUtf8},  // both spellings in one value
        {"", "\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},                       // a surrogate pair
        {"", "\\M+182A0", "\xE3\x81\x82"},                                  // Shift-JIS hiragana A
        {"", "a^ b^Jc", "a^b\nc"},                                          // caret escapes
        {"", "\\U+12G4 stays", "\\U+12G4 stays"},                           // not an escape
        {"", kPrivetUtf8, kPrivetUtf8},
        {"", "bad \xFF byte", "bad \xC3\xBF byte"},                         // invalid UTF-8 reads as Latin-1
        {"DOS866", "\x8F\xE0\xA8\xA2\xA5\xE2", kPrivetUtf8},
        {"ANSI_932", "\x82\xA0", "\xE3\x81\x82"},
    };
    for (const Case& c : cases) {
        const auto codec = *c.codePage ? TextCodec::forCodePage(c.codePage) : TextCodec::utf8();
        ASSERT_TRUE(codec) << c.codePage;
        EXPECT_EQ(codec->decode(c.file), c.memory) << c.codePage << " " << c.file;
    }
    EXPECT_FALSE(TextCodec::forCodePage("ANSI_9999"));
}

TEST(TextCodec, EncodesForTheTarget)
{
    struct Case {
        const char* codePage;
        std::string memory;
        std::string file;
    } cases[] = {
        {"ANSI_1251", kPrivetUtf8, kPrivet1251},
        {"ANSI_1252", kPrivetUtf8, "\\U+041F\\U+0440\\U+0438\\U+0432\\U+0435\\U+0442"},
        {"ANSI_1252", "\xF0\x9F\x98\x80", "\\U+D83D\\U+DE00"},
        {"", kPrivetUtf8, kPrivetUtf8},
        {"", "line\nbreak ^", "line^Jbreak ^ "},
        {"ANSI_932", "\xE3\x81\x82", "\x82\xA0"},
    };
    for (const Case& c : cases) {
        const auto codec = *c.codePage ? TextCodec::forCodePage(c.codePage) : TextCodec::utf8();
        std::string out;
        codec->encode(c.memory, out);
        EXPECT_EQ(out, c.file) << c.codePage;
        EXPECT_EQ(codec->decode(out), c.memory) << "round trip in " << c.codePage;
    }
}

// A cp1251 R2000 drawing: Cyrillic layer names and text, raw bytes and \U+ escapes mixed.
std::string cyrillicR2000()
{
    return drawing("AC1015",
                   "0 TEXT\n5 100\n330 1F\n100 AcDbEntity\n8 " + kPrivet1251 +
                       "\n100 AcDbText\n10 0\n20 0\n30 0\n40 2.5\n1 \\U+0414\xE0\n100 AcDbText\n",
                   "0 TABLE\n2 LAYER\n5 2\n330 0\n100 AcDbSymbolTable\n70 1\n0 LAYER\n5 10\n330 2\n"
                   "100 AcDbSymbolTableRecord\n100 AcDbLayerTableRecord\n2 " +
                       kPrivet1251 + "\n70 0\n62 3\n6 Continuous\n0 ENDTAB\n",
                   "", "", "ANSI_1251");
}

TEST(DrawingEncoding, ReadsCodePageDrawingsIntoUtf8)
{
    const auto db = readDxfText(cyrillicR2000(), "cp1251.dxf");
    EXPECT_EQ(db->codePage(), "ANSI_1251");
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(layers->has(kPrivetUtf8));
    layers->close();
    const auto* text = AcDbText::cast(modelSpaceEntities(*db).at(0));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->layer(), kPrivetUtf8);
    EXPECT_EQ(text->textString(), "\xD0\x94\xD0\xB0");  // "Да": an escape and a cp1251 byte
}

TEST(DrawingEncoding, ReadsUtf8FromR2007WithByteOrderMark)
{
    const std::string text = "\xEF\xBB\xBF" + drawing("AC1032", "0 TEXT\n5 100\n8 " + kPrivetUtf8 +
                                                                  "\n10 0\n20 0\n30 0\n40 1\n1 " + kPrivetUtf8 + "\n");
    const auto db = readDxfText(text, "utf8.dxf");
    const auto* t = AcDbText::cast(modelSpaceEntities(*db).at(0));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->textString(), kPrivetUtf8);
    EXPECT_EQ(t->layer(), kPrivetUtf8);
}

TEST(DrawingEncoding, WriterEncodesForTheVersionItWrites)
{
    const auto db = readDxfText(cyrillicR2000(), "cp1251.dxf");
    // R2018 is UTF-8: the kept cp1251 bytes are re-encoded, escapes and all.
    const std::string r2018 = writeDxfText(*db, AcDb::DwgVersion::kR2018);
    EXPECT_NE(r2018.find("\n  8\n" + kPrivetUtf8 + "\n"), std::string::npos);
    EXPECT_EQ(r2018.find(kPrivet1251), std::string::npos);
    const auto back = readDxfText(r2018, "back.dxf");
    EXPECT_EQ(AcDbText::cast(modelSpaceEntities(*back).at(0))->textString(), "\xD0\x94\xD0\xB0");

    // Back to R2000 from a UTF-8 drawing: the names need Cyrillic, so the code page is one that has it.
    const std::string r2000 = writeDxfText(*back, AcDb::DwgVersion::kR2000);
    EXPECT_NE(r2000.find("$DWGCODEPAGE\n  3\nANSI_1251"), std::string::npos);
    EXPECT_NE(r2000.find("\n  2\n" + kPrivet1251 + "\n"), std::string::npos);
    const auto again = readDxfText(r2000, "again.dxf");
    EXPECT_EQ(AcDbText::cast(modelSpaceEntities(*again).at(0))->layer(), kPrivetUtf8);
}

TEST(DrawingEncoding, CharactersOutsideTheCodePageBecomeEscapes)
{
    AcDbDatabase db(true);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* t = new AcDbText({0, 0, 0}, "\xE2\x82\xAC \xCE\xA9 \xD0\x96", AcDbObjectId::kNull, 1.0);  // € Ω Ж
    ms->appendAcDbEntity(t);
    t->close();
    ms->close();
    const std::string text = writeDxfText(db, AcDb::DwgVersion::kR2004);
    // cp1252 has the euro sign, not omega or zhe.
    EXPECT_NE(text.find("\n  1\n\x80 \\U+03A9 \\U+0416\n"), std::string::npos);
    const auto back = readDxfText(text, "back.dxf");
    EXPECT_EQ(AcDbText::cast(modelSpaceEntities(*back).at(0))->textString(), "\xE2\x82\xAC \xCE\xA9 \xD0\x96");
}

}  // namespace
}  // namespace ozk::dxf::test
