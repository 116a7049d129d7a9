// The window's transcript.
#include "gui_backends.h"

#include <cstdio>

#include "command_line.h"
#include "ed/editor_session.h"

void OzkGuiTranscript::emit(std::string_view text)
{
    m_partial += text;
    if (const std::size_t end = m_partial.rfind('\n'); end != std::string::npos) {
        std::fwrite(m_partial.data(), 1, end + 1, stdout);
        std::fflush(stdout);
        m_partial.erase(0, end + 1);
    }
    m_commandLine.appendTranscript(text);
}

bool OzkGuiTranscript::withdraw(std::string_view text)
{
    if (!m_partial.ends_with(text) || !m_commandLine.withdrawTranscript(text))
        return false;
    m_partial.resize(m_partial.size() - text.size());
    return true;
}

void OzkGuiTranscript::flush()
{
    if (m_partial.empty())
        return;
    std::fwrite(m_partial.data(), 1, m_partial.size(), stdout);
    std::fflush(stdout);
    m_partial.clear();
}

void ozkTranscribeAnswer(const std::string& caption, const std::string& lines, const std::string& answer)
{
    ozkEditor().transcript().write("\n** " + caption + " **\n" + lines + "[" + answer + "]\n");
}

int OzkTranscribedMessageBox::show(const std::string& text, const std::string& caption, UINT type)
{
    const int answer = m_shown->show(text, caption, type);
    const char* given = answer == IDOK ? "OK" : answer == IDCANCEL ? "Cancel" : answer == IDYES ? "Yes" : answer == IDNO ? "No" : "?";
    ozkTranscribeAnswer(caption, text + "\n", given);
    return answer;
}
