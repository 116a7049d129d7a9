// The transcript's line discipline and its stream and memory sinks.
#include "ed/transcript.h"

std::string_view OzkTranscript::put(std::string_view text)
{
    m_openPrompt.clear();
    if (text.empty())
        return text;
    // The line feed a message conventionally begins with is not repeated after an answer's Enter
    // (nor, where the sink joins lines, after a message that ended its line).
    if ((m_afterAnswer || (m_joinsLines && m_atLineStart)) && text.front() == '\n')
        text.remove_prefix(1);
    m_afterAnswer = false;
    if (text.empty())
        return text;
    emit(text);
    m_atLineStart = text.back() == '\n';
    return text;
}

void OzkTranscript::write(std::string_view text)
{
    put(text);
    output(text);
}

void OzkTranscript::prompt(std::string_view text)
{
    if (!m_atLineStart && !(text.size() && text.front() == '\n'))
        emit("\n");
    m_atLineStart = true;
    m_openPrompt = put(text);
}

void OzkTranscript::retractPrompt()
{
    if (m_openPrompt.empty()) {
        startLine();  // what was written after the prompt is on its own lines already
        return;
    }
    if (withdraw(m_openPrompt)) {
        m_openPrompt.clear();
        m_atLineStart = true;
        return;
    }
    answer("", true);
}

void OzkTranscript::startLine()
{
    m_openPrompt.clear();
    if (!m_atLineStart) {
        emit("\n");
        m_atLineStart = true;
    }
}

void OzkTranscript::answer(std::string_view text, bool echo)
{
    m_openPrompt.clear();
    if (echo) {
        emit(text);
        emit("\n");
    }
    m_atLineStart = true;
    m_afterAnswer = true;
}

void OzkStreamTranscript::emit(std::string_view text)
{
    if (m_beforeWrite)
        m_beforeWrite();
    std::fwrite(text.data(), 1, text.size(), m_stream);
    std::fflush(m_stream);
}
