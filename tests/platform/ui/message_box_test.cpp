// The message box without a window system: its text on the transcript, its answer from the input.
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "ed/editor_session.h"
#include "ui/message_box.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_out = std::make_shared<OzkStringTranscript>();
        ozkEditor().setTranscript(m_out);
    }
    void TearDown() override
    {
        ozkEditor().setInputSource(nullptr);
        ozkEditor().setTranscript(std::make_shared<OzkStreamTranscript>(stdout));
    }
    int ask(const std::string& script, UINT type)
    {
        m_in = std::make_unique<std::istringstream>(script);
        ozkEditor().setInputSource(std::make_shared<OzkScriptInput>(*m_in));
        return MessageBoxA(nullptr, "Switch SDI?\nSecond line", "OzkPro", type);
    }
    std::shared_ptr<OzkStringTranscript> m_out;
    std::unique_ptr<std::istringstream> m_in;
};

TEST_F(MessageBoxTest, AnswersByTheBoxButtons)
{
    struct Case {
        const char* script;
        UINT type;
        int result;
    };
    const Case cases[] = {
        {"OK\n", MB_OKCANCEL, IDOK},         {"cancel\n", MB_OKCANCEL, IDCANCEL}, {"c\n", MB_OKCANCEL, IDCANCEL},
        {"\n", MB_OKCANCEL, IDOK},           {"^C\n", MB_OKCANCEL, IDCANCEL},     {"", MB_OKCANCEL, IDCANCEL},
        {"Y\n", MB_YESNO, IDYES},            {"no\n", MB_YESNO, IDNO},            {"^C\n", MB_YESNO, IDNO},
        {"\n", MB_YESNO, IDYES},             {"ok\n", MB_OK, IDOK},               {"", MB_OK, IDOK},
        // A wrong answer is asked again.
        {"maybe\nCANCEL\n", MB_OKCANCEL, IDCANCEL}, {"OK\nN\n", MB_YESNO, IDNO},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ask(c.script, c.type), c.result) << c.script << " / " << c.type;
}

TEST_F(MessageBoxTest, TheTranscriptShowsCaptionTextAndAnswer)
{
    ask("OK\n", MB_OKCANCEL);
    EXPECT_EQ(m_out->text(), "\n** OzkPro **\nSwitch SDI?\nSecond line\n[OK/Cancel] <OK>: OK\n");
}

class Recorder : public OzkMessageBoxBackend {
public:
    int show(const std::string& text, const std::string& caption, UINT type) override
    {
        seen = caption + "|" + text + "|" + std::to_string(type);
        return IDNO;
    }
    std::string seen;
};

TEST_F(MessageBoxTest, AnotherBackendAnswersInstead)
{
    auto recorder = std::make_shared<Recorder>();
    ozkSetMessageBoxBackend(recorder);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "cap", MB_YESNO), IDNO);
    EXPECT_EQ(recorder->seen, "cap|text|4");
    ozkSetMessageBoxBackend(nullptr);  // back to the headless box
    EXPECT_EQ(ask("Y\n", MB_YESNO), IDYES);
}

}  // namespace
