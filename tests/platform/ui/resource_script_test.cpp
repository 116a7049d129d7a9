// The resource script reader: the resource compiler's default styles, style expressions, code pages,
// and errors that name their line.
#include <gtest/gtest.h>

#include "ui/dialog_template.h"
#include "ui/window_messages.h"

namespace {

OzkResourceScript read(const std::string& text)
{
    std::string error;
    std::optional<OzkResourceScript> script = ozkReadResourceScript(text, error);
    EXPECT_TRUE(script) << error;
    return script.value_or(OzkResourceScript{});
}

std::string refusal(const std::string& text)
{
    std::string error;
    EXPECT_FALSE(ozkReadResourceScript(text, error)) << "read: " << text;
    return error;
}

const char* const kDialog = R"(// a comment
#define IDD_TEST 101
#define IDC_NAME 1001
LANGUAGE LANG_RUSSIAN, SUBLANG_DEFAULT
IDD_TEST DIALOGEX 10, 20, 168, 121
STYLE DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION
CAPTION "Имя ""в"" кавычках"
FONT 9, "MS Shell Dlg", 400, 0, 0x1
BEGIN
    /* the short forms */
    DEFPUSHBUTTON "OK", IDOK, 1, 2, 50, 14
    PUSHBUTTON    "Flat", 2, 1, 2, 50, 14, BS_FLAT | NOT WS_TABSTOP
    LTEXT         "Label", IDC_STATIC, 3, 4, 20, 8
    EDITTEXT      IDC_NAME, 5, 6, 40, 12, ES_NUMBER
    GROUPBOX      "Frame", -1, 0, 0, 60, 40
    AUTOCHECKBOX  "Box", 1002, 0, 0, 10, 10
    CONTROL       "Radio", 1003, "Button", BS_AUTORADIOBUTTON | WS_GROUP, 7, 8, 9, 10
    CONTROL       "", 1004, "msctls_updown32", UDS_ARROWKEYS, 0, 0, 11, 12, 0x200
END
)";

TEST(ResourceScript, ReadsADialogWithTheCompilersDefaultStyles)
{
    const OzkResourceScript script = read(kDialog);
    ASSERT_EQ(script.dialogs.size(), 1u);
    const OzkDialogTemplate* d = script.findDialog(101);
    ASSERT_TRUE(d);
    EXPECT_FALSE(script.findDialog(200));
    EXPECT_EQ(d->caption, "Имя \"в\" кавычках");
    EXPECT_EQ(d->fontFace, "MS Shell Dlg");
    EXPECT_EQ(d->fontPoints, 9);
    EXPECT_EQ(d->language, 0x19 | (1 << 10));
    EXPECT_EQ(d->style, DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION);
    EXPECT_EQ((std::array{d->x, d->y, d->cx, d->cy}), (std::array{10, 20, 168, 121}));

    const DWORD child = WS_CHILD | WS_VISIBLE;
    const struct {
        const char* className;
        int id;
        DWORD style;
        const char* text;
    } expected[] = {
        {"Button", IDOK, child | BS_DEFPUSHBUTTON | WS_TABSTOP, "OK"},
        {"Button", 2, child | BS_PUSHBUTTON | BS_FLAT, "Flat"},
        {"Static", IDC_STATIC, child | SS_LEFT | WS_GROUP, "Label"},
        {"Edit", 1001, child | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_NUMBER, ""},
        {"Button", -1, child | BS_GROUPBOX, "Frame"},
        {"Button", 1002, child | BS_AUTOCHECKBOX | WS_TABSTOP, "Box"},
        {"Button", 1003, child | BS_AUTORADIOBUTTON | WS_GROUP, "Radio"},
        {"msctls_updown32", 1004, child | UDS_ARROWKEYS, ""},
    };
    ASSERT_EQ(d->items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d->items[i].className, expected[i].className);
        EXPECT_EQ(d->items[i].id, expected[i].id);
        EXPECT_EQ(d->items[i].style, expected[i].style);
        EXPECT_EQ(d->items[i].text, expected[i].text);
    }
    EXPECT_EQ((std::array{d->items[6].x, d->items[6].y, d->items[6].cx, d->items[6].cy}), (std::array{7, 8, 9, 10}));
    EXPECT_EQ(d->items[7].exStyle, 0x200u);
}

TEST(ResourceScript, WindowsCyrillicStringsBecomeUtf8)
{
    // "Создать" in code page 1251.
    const std::string script = "#pragma code_page(1251)\n1 DIALOG 0, 0, 10, 10\nCAPTION \"\xD1\xEE\xE7\xE4\xE0\xF2\xFC\"\n"
                               "BEGIN\nEND\n";
    EXPECT_EQ(read(script).dialogs.at(0).caption, "Создать");
}

TEST(ResourceScript, RefusalsNameTheirLine)
{
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 5, 5, WS_NOSUCH\nEND\n", "line 3: unknown name 'WS_NOSUCH'"},
        {"1 MENU\nBEGIN\nEND\n", "line 1: only DIALOG and DIALOGEX resources are read, found 'MENU'"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  SLIDER \"x\", 1, 0, 0, 5, 5\nEND\n", "line 3: unknown control statement SLIDER"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 5\nEND\n", "line 4: ',' expected, found 'END'"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"open, 1, 0, 0, 5, 5\nEND\n", "line 3: a string is not closed on its line"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 5, 5\n", "line 4: END expected: the dialog's control list is not closed"},
        {"#include \"resource.h\"\n", "line 1: #include is not supported: put the definitions into the script with #define"},
        {"\n#pragma code_page(866)\n", "line 2: code page 866 is not supported: write the script in UTF-8 (65001) or Windows Cyrillic (1251)"},
        {"1 DIALOG 0, 0, 10, 10\nCAPTION \"\xD1\xEE\"\nBEGIN\nEND\n",
         "line 2: a string is not UTF-8: add #pragma code_page(1251) for a Windows Cyrillic script"},
        {"1 DIALOG 0,0,1,1\nBEGIN\nEND\n1 DIALOG 0,0,1,1\nBEGIN\nEND\n", "line 4: dialog 1 is defined twice"},
        {"0 DIALOG 0,0,1,1\nBEGIN\nEND\n", "line 1: a resource id runs from 1 to 65535"},
        {"1 DIALOG 0,0,99999999999,1\n", "line 1: '99999999999' is not a 32-bit number"},
        // A height of 0xFFFFFFFF was taken as -1, and sizes past 16 bits fit no dialog template.
        {"1 DIALOG 0,0,10,0xFFFFFFFF\n", "line 1: a height runs from 0 to 32767 dialog units, not -1"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n  LTEXT \"x\", 1, 0, 40000, 5, 5\nEND\n",
         "line 3: a position runs from -32768 to 32767 dialog units, not 40000"},
        {"1 DIALOG 0,0,-5,10\n", "line 1: a width runs from 0 to 32767 dialog units, not -5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.script), c.error) << c.script;
}

// 50,000 nested parentheses, or a chain of NOT or of minus signs, overflowed the stack.
TEST(ResourceScript, ExpressionsNestAtMost256LevelsDeep)
{
    const auto dialogStyled = [](const std::string& style) {
        return "1 DIALOG 0, 0, 10, 10\nSTYLE " + style + "\nBEGIN\nEND\n";
    };
    for (const char* open : {"(", "NOT ", "-"}) {
        SCOPED_TRACE(open);
        const auto nested = [&](int levels) {
            std::string text;
            for (int i = 0; i < levels; ++i)
                text += open;
            text += "1";
            if (std::string(open) == "(")
                text += std::string(static_cast<std::size_t>(levels), ')');
            return text;
        };
        read(dialogStyled(nested(256)));
        EXPECT_EQ(refusal(dialogStyled(nested(257))), "line 2: expression nested deeper than 256 levels");
        EXPECT_EQ(refusal(dialogStyled(nested(50000))), "line 2: expression nested deeper than 256 levels");
    }
}

}  // namespace
