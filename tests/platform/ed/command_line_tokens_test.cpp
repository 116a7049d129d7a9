// The tokenizer: one line, many answers; LISP and quoted text stay whole.
#include <gtest/gtest.h>

#include "ed/command_line_tokens.h"

namespace {

using Tokens = std::vector<std::string>;

TEST(CommandLineTokens, SplitsAtBlanksOutsideQuotesAndLisp)
{
    struct Case {
        const char* line;
        Tokens tokens;
    };
    const Case cases[] = {
        {"ZOOM E", {"ZOOM", "E"}},
        {"  SAVEAS   R2000\tout.dxf  ", {"SAVEAS", "R2000", "out.dxf"}},
        {"OPEN \"my plan.dxf\"", {"OPEN", "my plan.dxf"}},
        {"(c:ozksel 30 45 90)", {"(c:ozksel 30 45 90)"}},
        {"(setvar \"SDI\" 1) DUMP -", {"(setvar \"SDI\" 1)", "DUMP", "-"}},
        // Parentheses inside a LISP string do not close the expression; escaped quotes stay in it.
        {"(princ \")(\\\" x\")", {"(princ \")(\\\" x\")"}},
        {"(c:f '(1 2 (3)))", {"(c:f '(1 2 (3)))"}},
        {"'(1 2)", {"'(1 2)"}},
        {"W 0,0 10,10", {"W", "0,0", "10,10"}},
        {"^C", {"^C"}},
        {"\"\"", {""}},  // quotes around nothing: a bare Enter written on a line with others
        {"", {""}},
        {"   ", {""}},
        {"; a comment", {}},
        {"   ;indented comment", {}},
    };
    for (const Case& c : cases) {
        OzkSplitLine split = ozkSplitCommandLine(c.line);
        EXPECT_FALSE(split.incomplete) << c.line;
        EXPECT_EQ(split.tokens, c.tokens) << c.line;
    }
}

TEST(CommandLineTokens, AnOpenLispExpressionAsksForMoreText)
{
    EXPECT_TRUE(ozkSplitCommandLine("(c:ozksel 30").incomplete);
    EXPECT_TRUE(ozkSplitCommandLine("(princ \"(\"").incomplete);
    OzkSplitLine joined = ozkSplitCommandLine("(c:ozksel 30 ; the X angle\n 45 90)");
    EXPECT_FALSE(joined.incomplete);
    ASSERT_EQ(joined.tokens.size(), 1u);
    EXPECT_EQ(joined.tokens[0], "(c:ozksel 30 \n 45 90)");
}

}  // namespace
