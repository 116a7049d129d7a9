// Editor services: the transcript's lines, scripted answers, point input, UCS conversion, dragging,
// the progress meter and the command prompt mark.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

#include "ed/editor.h"
#include "ed/prompts.h"
#include "ed/selection.h"
#include "ed/user_break.h"
#include "editor_fixture.h"

namespace {

bool near(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-12)
{
    return a.distanceTo(b) <= tol;
}

TEST_F(EditorTest, ScriptAnswersAreEchoedAfterTheirPrompts)
{
    answers("ZOOM E\n; a comment\n\n(c:f 1\n 2)\n");
    std::string a;
    ASSERT_TRUE(ozkEditor().getInput("Command: ", a));
    EXPECT_EQ(a, "ZOOM");
    ASSERT_TRUE(ozkEditor().getInput("Option: ", a));
    EXPECT_EQ(a, "E");
    ASSERT_TRUE(ozkEditor().getInput("Command: ", a));
    EXPECT_EQ(a, "");
    ASSERT_TRUE(ozkEditor().getInput("Command: ", a));
    EXPECT_EQ(a, "(c:f 1\n 2)");
    EXPECT_FALSE(ozkEditor().getInput("Command: ", a));
    EXPECT_TRUE(ozkEditor().inputEnded());
    EXPECT_EQ(output(), "Command: ZOOM\nOption: E\nCommand: \nCommand: (c:f 1\n(_>  2)\nCommand: ");
}

TEST_F(EditorTest, MessagesStartOnTheirOwnLineWithoutABlankOneAfterAnAnswer)
{
    answers("x\n");
    std::string a;
    ozkEditor().getInput("Prompt: ", a);
    acutPrintf("\nfirst");
    acutPrintf("\nsecond %d\n", 2);
    acutPrintf("partial");
    ozkEditor().transcript().prompt("Next: ");
    EXPECT_EQ(output(), "Prompt: x\nfirst\nsecond 2\npartial\nNext: ");
}

TEST_F(EditorTest, QueuedAnswersComeBeforeTheNextLine)
{
    std::istringstream script("A B\nC\n");
    auto input = std::make_shared<OzkScriptInput>(script);
    int offered = 0;
    input->setInterjection([&offered](OzkLineInput::Interjected& extra) {
        if (offered++)
            return false;
        extra.tokens = {"Q1", "Q2"};
        extra.echo = false;
        return true;
    });
    ozkEditor().setInputSource(input);
    std::vector<std::string> got;
    std::string a;
    while (ozkEditor().getInput("> ", a))
        got.push_back(a);
    // The queue is asked when the current line is used up, before a new one is read.
    EXPECT_EQ(got, (std::vector<std::string>{"Q1", "Q2", "A", "B", "C"}));
    // Queued without echo, they answer unseen: no empty prompt line is left for them.
    EXPECT_EQ(output(), "> A\n> B\n> C\n> ");
}

TEST_F(EditorTest, PointAnswers)
{
    const OzkUcs world;
    const AcGePoint3d last(1, 2, 3);
    struct Case {
        const char* text;
        AcGePoint3d point;
    };
    const Case cases[] = {
        {"4,5", {4, 5, 0}},      {"4,5,6", {4, 5, 6}},     {"-1.5,2e1", {-1.5, 20, 0}}, {"@1,1", {2, 3, 3}},
        {"@", {1, 2, 3}},        {"@0,0,-3", {1, 2, 0}},   {"2<90", {0, 2, 0}},         {"@1<180", {0, 2, 3}},
    };
    for (const Case& c : cases) {
        std::optional<AcGePoint3d> p = ozkParsePoint(c.text, last, world);
        ASSERT_TRUE(p) << c.text;
        EXPECT_TRUE(near(*p, c.point, 1e-12)) << c.text;
    }
    for (const char* bad : {"", "4", "4,", "a,b", "1,2,3,4", "1<", "<5", "4;5"})
        EXPECT_FALSE(ozkParsePoint(bad, last, world)) << bad;
    // A leading * gives world coordinates, taken into the current UCS.
    OzkUcs moved;
    moved.origin = AcGePoint3d(10, 0, 0);
    EXPECT_TRUE(near(*ozkParsePoint("*10,5", last, moved), AcGePoint3d(0, 5, 0)));
}

TEST_F(EditorTest, UcsConversionBothWays)
{
    drawing();
    std::optional<OzkUcs> ucs =
        OzkUcs::fromThreePoints(AcGePoint3d(1, 2, 3), AcGePoint3d(1, 5, 3), AcGePoint3d(-4, 2, 3));
    ASSERT_TRUE(ucs);  // X along world Y, Y along world -X
    ozkEditor().ucs().set(&drawing(), *ucs);
    const ads_point p = {1, 1, 1};
    ads_point w, back;
    ASSERT_EQ(acdbUcs2Wcs(p, w, false), RTNORM);
    EXPECT_TRUE(near(AcGePoint3d(w[0], w[1], w[2]), AcGePoint3d(0, 3, 4)));
    ASSERT_EQ(acdbWcs2Ucs(w, back, false), RTNORM);
    EXPECT_TRUE(near(AcGePoint3d(back[0], back[1], back[2]), AcGePoint3d(1, 1, 1)));
    // A displacement turns but does not move.
    ASSERT_EQ(acdbUcs2Wcs(p, w, true), RTNORM);
    EXPECT_TRUE(near(AcGePoint3d(w[0], w[1], w[2]), AcGePoint3d(-1, 1, 1)));
    // The same array in and out.
    ads_point inPlace = {1, 1, 1};
    acdbUcs2Wcs(inPlace, inPlace, false);
    EXPECT_TRUE(near(AcGePoint3d(inPlace[0], inPlace[1], inPlace[2]), AcGePoint3d(0, 3, 4)));
    EXPECT_FALSE(OzkUcs::fromThreePoints(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0)));
    EXPECT_FALSE(OzkUcs::fromThreePoints(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));

    // Points far out used to give axes of zero and NaN (their cross product overflowed), and every
    // point answered afterwards became NaN in the drawing.
    ucs = OzkUcs::fromThreePoints(AcGePoint3d(0, 0, 0), AcGePoint3d(1e308, 0, 0), AcGePoint3d(0, 1e308, 0));
    ASSERT_TRUE(ucs);
    EXPECT_EQ(ucs->xAxis, AcGeVector3d::kXAxis);
    EXPECT_EQ(ucs->yAxis, AcGeVector3d::kYAxis);
    EXPECT_FALSE(OzkUcs::fromThreePoints(AcGePoint3d(-1e308, 0, 0), AcGePoint3d(1e308, 0, 0), AcGePoint3d(0, 1, 0)));
}

ads_point g_dragged;

int recordDrag(ads_point point, ads_matrix matrix)
{
    for (int i = 0; i < 3; ++i)
        g_dragged[i] = point[i];
    matrix[0][3] = point[0];
    return RTNORM;
}

TEST_F(EditorTest, DragEndsAtTheAnsweredPointOrIsCancelled)
{
    ads_name ss;
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
    answers("nowhere 3,4\n^C\n");
    ads_point result = {0, 0, 0};
    ASSERT_EQ(acedDragGen(ss, "\nPlace it:", 0, recordDrag, result), RTNORM);
    EXPECT_TRUE(near(AcGePoint3d(result[0], result[1], result[2]), AcGePoint3d(3, 4, 0)));
    EXPECT_TRUE(near(AcGePoint3d(g_dragged[0], g_dragged[1], g_dragged[2]), AcGePoint3d(3, 4, 0)));
    EXPECT_NE(output().find("Invalid point."), std::string::npos);
    EXPECT_EQ(acedDragGen(ss, "\nPlace it:", 0, recordDrag, result), RTCAN);
    EXPECT_EQ(acedDragGen(ss, "\nPlace it:", 0, recordDrag, result), RTCAN);  // no more input
    acedSSFree(ss);
    EXPECT_EQ(acedDragGen(ss, "\nPlace it:", 0, recordDrag, result), RTERROR);
}

// A wrong answer from a script used to be asked again and again, each time from the script's next
// line: DOC 2147483648 followed by DOCS took DOCS as the document number, and so on to the end.
TEST_F(EditorTest, WrongScriptAnswersAreAskedAgainOnlyFromTheirOwnLine)
{
    using W = OzkEditor::WrongAnswers;
    struct Case {
        const char* script;
        W policy;
        int rc;
        int value;
        const char* nextAnswer;  // what the next prompt gets: the line after is not used up
    };
    const Case cases[] = {
        {"2147483648\nDOCS\n", W::kAskFromTheSameLine, RTCAN, 0, "DOCS"},
        {"1e9\nDOCS\n", W::kAskFromTheSameLine, RTCAN, 0, "DOCS"},
        {"abc\n7\n", W::kAskFromTheSameLine, RTCAN, 0, "7"},
        {"abc 7\nDOCS\n", W::kAskFromTheSameLine, RTNORM, 7, "DOCS"},
        {"a b c 7\nDOCS\n", W::kAskFromTheSameLine, RTCAN, 0, "DOCS"},  // three wrong answers: the rest is dropped
        {"abc 7\nDOCS\n", W::kGiveUp, RTCAN, 0, "DOCS"},
        {"abc\nxyz\n7\nDOCS\n", W::kAskAgain, RTNORM, 7, "DOCS"},  // a person at the terminal tries again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ozkEditor().setWrongAnswers(c.policy);
        answers(c.script);
        int value = 0;
        EXPECT_EQ(ozkGetInteger("Document number: ", value), c.rc);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(ozkEditor().takeGaveUp(), c.rc == RTCAN);
        std::string next;
        EXPECT_EQ(ozkGetAnswer("Command: ", next), RTNORM);
        EXPECT_EQ(next, c.nextAnswer);
    }
    ozkEditor().setWrongAnswers(W::kAskFromTheSameLine);
    EXPECT_NE(output().find("Requires an integer value.\nThe command is given up after 1 wrong answer. *Cancel*"),
              std::string::npos);
}

TEST_F(EditorTest, ProgressMeterRangeAndPositions)
{
    OzkProgressMeter& meter = ozkEditor().progress();
    EXPECT_EQ(acedSetStatusBarProgressMeterPos(3), -1);  // no meter yet
    ASSERT_EQ(acedSetStatusBarProgressMeter("Working  ", 1, 10), 0);
    EXPECT_EQ(meter.pos(), 1);
    EXPECT_EQ(acedSetStatusBarProgressMeterPos(4), 0);
    EXPECT_EQ(meter.pos(), 4);
    EXPECT_EQ(acedSetStatusBarProgressMeterPos(-3), 0);  // relative
    EXPECT_EQ(meter.pos(), 7);
    acedSetStatusBarProgressMeterPos(99);
    EXPECT_EQ(meter.pos(), 10);  // held inside the range
    EXPECT_EQ(acedRestoreStatusBar(), 0);
    EXPECT_FALSE(meter.isActive());
    EXPECT_EQ(acedSetStatusBarProgressMeter("bad", 5, 4), -1);
    // Nothing of the meter reaches the transcript.
    EXPECT_EQ(output(), "");
}

TEST_F(EditorTest, PostedPromptIsTakenOnce)
{
    ozkEditor().takeCommandPromptDue();
    EXPECT_EQ(acedPostCommandPrompt(), RTNORM);
    EXPECT_TRUE(ozkEditor().takeCommandPromptDue());
    EXPECT_FALSE(ozkEditor().takeCommandPromptDue());
}

TEST_F(EditorTest, KeywordsByTheirCapitals)
{
    const auto k = [](const char* answer) {
        return ozkMatchKeyword(answer, {"ALL", "Add", "Window", "3point", "Extents"}).value_or("-");
    };
    EXPECT_EQ(k("A"), "Add");
    EXPECT_EQ(k("all"), "ALL");
    EXPECT_EQ(k("AL"), "-");
    EXPECT_EQ(k("_E"), "Extents");
    EXPECT_EQ(k("_EXTENTS"), "Extents");
    EXPECT_EQ(k("ext"), "Extents");
    EXPECT_EQ(k("3"), "3point");
    EXPECT_EQ(k("wx"), "-");
    EXPECT_EQ(k(""), "-");
}

TEST_F(EditorTest, DrawingVariablesFollowTheWorkingDatabase)
{
    resbuf rb;
    drawing();
    ASSERT_EQ(acedGetVar("CLAYER", &rb), RTNORM);
    EXPECT_EQ(rb.resval.rstring, "0");
    addLayer("WALLS", false, false);
    addLayer("ICE", true, false);
    rb.resval.rstring = "walls";
    EXPECT_EQ(acedSetVar("CLAYER", &rb), RTNORM);
    rb.resval.rstring = "ICE";
    EXPECT_EQ(acedSetVar("CLAYER", &rb), RTERROR);  // frozen
    rb.resval.rstring = "NOWHERE";
    EXPECT_EQ(acedSetVar("CLAYER", &rb), RTERROR);
    ASSERT_EQ(acedGetVar("CLAYER", &rb), RTNORM);
    EXPECT_EQ(rb.resval.rstring, "walls");
    ASSERT_EQ(acedGetVar("WORLDUCS", &rb), RTNORM);
    EXPECT_EQ(rb.resval.rint, 1);
}

}  // namespace

// Ctrl+C at the terminal while a command runs asks it to stop, as Esc does in the window; the
// request is taken once, and a new command starts without it.
TEST_F(EditorTest, CtrlCAtTheTerminalIsAUserBreakTakenOnce)
{
    ozkClearUserBreak();
    EXPECT_EQ(acedUsrBrk(), 0);
    {
        OzkTerminalInput terminal;  // takes Ctrl+C while it exists
        std::raise(SIGINT);
        int polled = 0;
        ozkSetUserInputPoll([&polled] { ++polled; });
        EXPECT_EQ(acedUsrBrk(), 1);
        EXPECT_EQ(acedUsrBrk(), 0);
        EXPECT_EQ(polled, 2);
        ozkSetUserInputPoll(nullptr);
        std::raise(SIGINT);
    }
    ozkClearUserBreak();
    EXPECT_EQ(acedUsrBrk(), 0);
}
