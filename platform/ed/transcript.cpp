// The transcript's line discipline and its stream and memory sinks.
#include "ed/transcript.h"

OzkTranscriptLog::~OzkTranscriptLog()
{
    if (!m_partial.empty())
        std::fwrite(m_partial.data(), 1, m_partial.size(), m_file);
    std::fclose(m_file);
}

void OzkTranscriptLog::add(std::string_view text)
{
    m_partial += text;
    const std::size_t end = m_partial.rfind('\n');
    if (end == std::string::npos)
        return;
    std::fwrite(m_partial.data(), 1, end + 1, m_file);
    std::fflush(m_file);
    m_partial.erase(0, end + 1);
}

bool OzkTranscriptLog::withdraw(std::string_view text)
{
    if (!m_partial.ends_with(text))
        return false;
    m_partial.resize(m_partial.size() - text.size());
    return true;
}

void OzkTranscript::show(std::string_view text)
{
    emit(text);
    if (m_log)
        m_log->add(text);
}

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
    show(text);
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
        show("\n");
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
        if (m_log)
            m_log->withdraw(m_openPrompt);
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
        show("\n");
        m_atLineStart = true;
    }
}

void OzkTranscript::answer(std::string_view text, bool echo)
{
    m_openPrompt.clear();
    if (echo) {
        show(text);
        show("\n");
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
