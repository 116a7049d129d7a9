// The command stack and the command-line dispatch that looks names up in it.
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "core/error_status.h"
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "rx/command_processor.h"
#include "rx/command_stack.h"

namespace {

std::vector<std::string> g_ran;
void first() { g_ran.push_back("first"); }
void second() { g_ran.push_back("second"); }
void modal() { g_ran.push_back("modal"); }

class CommandStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ran.clear();
        m_out = std::make_shared<OzkStringTranscript>();
        ozkEditor().setTranscript(m_out);
    }
    void TearDown() override
    {
        for (const char* g : {"G1", "G2"})
            acedRegCmds()->removeGroup(g);
        ozkEditor().setInputSource(nullptr);
        ozkEditor().setTranscript(std::make_shared<OzkStreamTranscript>(stdout));
    }
    void answers(const std::string& text)
    {
        m_in = std::make_unique<std::istringstream>(text);
        ozkEditor().setInputSource(std::make_shared<OzkScriptInput>(*m_in));
    }
    std::shared_ptr<OzkStringTranscript> m_out;
    std::unique_ptr<std::istringstream> m_in;
};

TEST_F(CommandStackTest, TheRegistryHandsOutTheStack)
{
    EXPECT_EQ(acrxSysRegistry()->at(ACRX_COMMAND_DOCK), acedRegCmds());
    EXPECT_EQ(acrxSysRegistry()->at("NO_SUCH_SERVICE"), nullptr);
    EXPECT_NE(AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS")), nullptr);
}

TEST_F(CommandStackTest, LookupByLocalAndGlobalNames)
{
    AcEdCommandStack* stack = acedRegCmds();
    ASSERT_EQ(stack->addCommand("G1", "_OZKVERS", "O029", ACRX_CMD_TRANSPARENT, first), 0);
    ASSERT_EQ(stack->addCommand("G1", "MODAL", "MOD", ACRX_CMD_MODAL, modal), 0);
    EXPECT_EQ(stack->addCommand("G1", "OZKVERS", "OTHER", 0, second), Acad::eDuplicateKey);
    EXPECT_EQ(stack->addCommand("G1", "", "X", 0, second), Acad::eInvalidInput);

    struct Case {
        const char* typed;
        AcRxFunctionPtr found;
    };
    const Case cases[] = {
        {"O029", first},   {"o029", first},   {"OZKVERS", first}, {"_OZKVERS", first}, {"_O029", nullptr},
        {"'O029", first},  {"'MOD", nullptr}, {"MOD", modal},     {"_MODAL", modal},   {"._MODAL", modal},
        {"NOSUCH", nullptr},
    };
    for (const Case& c : cases) {
        const AcEdCommandStack::Command* cmd = stack->lookupCmd(c.typed);
        EXPECT_EQ(cmd ? cmd->function : nullptr, c.found) << c.typed;
    }
    // A later group with the same name comes first.
    ASSERT_EQ(stack->addCommand("G2", "OZKVERS", "O029", 0, second), 0);
    EXPECT_EQ(stack->lookupCmd("O029")->function, second);
    EXPECT_EQ(stack->removeCmd("G2", "_OZKVERS"), 0);
    EXPECT_EQ(stack->lookupCmd("O029")->function, first);
    EXPECT_EQ(stack->removeCmd("G2", "OZKVERS"), Acad::eKeyNotFound);
    EXPECT_EQ(stack->removeGroup("G1"), 0);
    EXPECT_EQ(stack->lookupCmd("MOD"), nullptr);
}

TEST_F(CommandStackTest, RegisteredCommandsComeBeforeHostCommandsVariablesAndLisp)
{
    OzkCommandProcessor p;
    p.addHostCommand("ZOOM", [] { g_ran.push_back("host zoom"); });
    acedRegCmds()->addCommand("G1", "ZOOM", "ZOOM", 0, first);
    using O = OzkCommandProcessor::Outcome;
    EXPECT_EQ(p.execute("ZOOM"), O::kDone);
    EXPECT_EQ(p.execute(".ZOOM"), O::kDone);   // the host's own, whatever is registered
    EXPECT_EQ(p.execute("._zoom"), O::kDone);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"first", "host zoom", "host zoom"}));

    EXPECT_EQ(p.execute("NOSUCH"), O::kUnknown);
    EXPECT_NE(m_out->text().find("Unknown command \"NOSUCH\""), std::string::npos);
    EXPECT_EQ(p.execute(""), O::kNothing);
    EXPECT_EQ(p.execute("^C"), O::kNothing);
}

TEST_F(CommandStackTest, AVariableNameTypedAsACommandAsksForItsValue)
{
    OzkCommandProcessor p;
    answers("0\n\n7\n");
    EXPECT_EQ(p.execute("CMDECHO"), OzkCommandProcessor::Outcome::kDone);
    EXPECT_EQ(ozkFormatVariable("CMDECHO"), "0");
    p.execute("cmdecho");  // a bare Enter keeps the value
    EXPECT_EQ(ozkFormatVariable("CMDECHO"), "0");
    p.execute("CMDECHO");  // 7 is out of range
    EXPECT_EQ(ozkFormatVariable("CMDECHO"), "0");
    EXPECT_NE(m_out->text().find("Enter new value for CMDECHO <0>: 7\nValue must be between 0 and 1."),
              std::string::npos)
        << m_out->text();
    p.execute("ACADVER");
    EXPECT_NE(m_out->text().find("ACADVER = \"16.0\" (read only)"), std::string::npos);
    resbuf one;
    one.restype = RTSHORT;
    one.resval.rint = 1;
    acedSetVar("CMDECHO", &one);
}

int g_lispCalls = 0;
int countCall()
{
    ++g_lispCalls;
    acedRetVoid();
    return RSRSLT;
}

TEST_F(CommandStackTest, ANameTypedAloneCallsItsLispCommandFunction)
{
    const int module = 0;
    const int doc = 0;
    ozkEditor().lisp().setScope(&doc);
    {
        OzkModuleScope scope(&module);
        ASSERT_EQ(acedDefun("c:ozksel", 1), RTNORM);
        ASSERT_EQ(acedRegFunc(countCall, 1), RTNORM);
    }
    OzkCommandProcessor p;
    EXPECT_EQ(p.execute("OZKSEL"), OzkCommandProcessor::Outcome::kDone);
    EXPECT_EQ(p.execute("(c:ozksel 1)"), OzkCommandProcessor::Outcome::kDone);
    EXPECT_EQ(g_lispCalls, 2);
    // A registered command of the same name wins.
    acedRegCmds()->addCommand("G1", "OZKSEL", "OZKSEL", 0, first);
    p.execute("OZKSEL");
    EXPECT_EQ(g_lispCalls, 2);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"first"}));
    // LISP results show; void ones do not.
    m_out->clear();
    p.execute("(getvar \"SDI\")");
    EXPECT_EQ(m_out->text(), "0\n");
    EXPECT_EQ(p.execute("(nosuch)"), OzkCommandProcessor::Outcome::kLispError);
    ozkEditor().lisp().removeModule(&module);
    ozkEditor().lisp().setScope(nullptr);
}

}  // namespace
