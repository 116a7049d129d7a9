// The first reading stages: raw tags with their lines, typed values, records split at group 0.
#include <gtest/gtest.h>

#include "dxf/detail/records.h"
#include "dxf/detail/tag_values.h"
#include "dxf_test_support.h"

namespace ozk::dxf::test {
namespace {

using detail::RawTag;
using detail::RawTagReader;

std::vector<RawTag> allTags(std::string_view text)
{
    static const std::string name = "t.dxf";
    RawTagReader reader(text, name);
    std::vector<RawTag> out;
    RawTag t;
    while (reader.next(t))
        out.push_back(t);
    return out;
}

TEST(RawTags, PaddedCodesCrLfAndLineNumbers)
{
    const auto t = allTags("  0\r\nSECTION\r\n  2\r\nHEADER\r\n999\r\n  spaced value  \r\n");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].code, 0);
    EXPECT_EQ(t[0].value, "SECTION");  // the CR is not part of the value
    EXPECT_EQ(t[1].line, 3u);
    EXPECT_EQ(t[2].code, 999);
    EXPECT_EQ(t[2].value, "  spaced value  ");  // values keep their spaces (SAT lines end in blanks)
    EXPECT_EQ(t[2].line, 5u);
    EXPECT_EQ(t[1].offset, std::string_view("  0\r\nSECTION\r\n").size());
}

TEST(RawTags, LastLineWithoutNewlineAndTrailingBlankLines)
{
    EXPECT_EQ(allTags("0\nEOF").size(), 1u);
    EXPECT_EQ(allTags("0\nEOF\n\n\n").size(), 1u);
}

TEST(RawTags, BadCodesNameTheirLine)
{
    struct Case {
        const char* text;
        std::uint32_t line;
        const char* words;
    } cases[] = {
        {"0\nSECTION\nX1\nHEADER\n", 3, "group code expected"},
        {"0\nSECTION\n2\n", 3, "no value line"},
        {"0\nSECTION\n5000\nA\n", 3, "out of range"},
        {"0\nSECTION\n1.5\nA\n", 3, "group code expected"},
    };
    for (const Case& c : cases) {
        const DxfError e = expectDxfError([&] { allTags(c.text); });
        EXPECT_EQ(e.line(), c.line) << c.text;
        EXPECT_NE(e.reason().find(c.words), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("t.dxf:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
    }
}

TEST(TagValues, NumbersAndHandles)
{
    const std::string f = "v.dxf";
    const auto tag = [](int code, std::string_view v) { return RawTag{code, v, 7, 0}; };
    EXPECT_EQ(detail::parseDouble(tag(10, "  1.5  "), f), 1.5);
    EXPECT_EQ(detail::parseDouble(tag(10, "+2e3"), f), 2000.0);
    EXPECT_EQ(detail::parseDouble(tag(10, "-.25"), f), -0.25);
    EXPECT_EQ(detail::parseInt(tag(70, "    64"), f), 64);
    EXPECT_EQ(detail::parseHandle(tag(5, "1aF"), f).value(), 0x1AFu);
    EXPECT_TRUE(detail::parseHandle(tag(330, "0"), f).isNull());
    for (std::string_view bad : {"", "1,5", "abc", "1.5.2", "nan", "inf"}) {
        const DxfError e = expectDxfError([&] { detail::parseDouble(tag(40, bad), f); });
        EXPECT_EQ(e.line(), 8u) << "the value line, after the code line";
    }
    expectDxfError([&] { detail::parseInt(tag(70, "1.0"), f); });
    expectDxfError([&] { detail::parseInt(tag(90, "99999999999"), f); });
    expectDxfError([&] { detail::parseHandle(tag(5, "XYZ"), f); });
}

TEST(Records, SplitAtGroupZeroWithTheirText)
{
    const std::string text = tags("999 made by hand\n0 LINE\n8 A\n0 CIRCLE\n8 B\n40 1\n0 EOF\n");
    const std::string name = "r.dxf";
    RawTagReader raw(text, name);
    detail::RecordReader reader(raw);
    detail::Record rec;
    ASSERT_TRUE(reader.next(rec));
    EXPECT_EQ(rec.type, "LINE");
    EXPECT_EQ(rec.line, 3u);
    EXPECT_EQ(rec.text, tags("0 LINE\n8 A\n"));
    ASSERT_TRUE(reader.next(rec));
    EXPECT_EQ(rec.type, "CIRCLE");
    ASSERT_EQ(rec.tags.size(), 2u);
    EXPECT_EQ(rec.textFrom(1), tags("40 1\n"));
    ASSERT_TRUE(reader.next(rec));
    EXPECT_EQ(rec.type, "EOF");
    EXPECT_FALSE(reader.next(rec));
}

}  // namespace
}  // namespace ozk::dxf::test
