// Answers from lines of text, and the script source.
#include <istream>

#include "ed/command_line_tokens.h"
#include "ed/editor_session.h"
#include "ed/input_source.h"

namespace {

// The prompt under which AutoCAD-like editors ask for the rest of an open LISP expression.
constexpr const char* kContinuationPrompt = "(_> ";

}  // namespace

void OzkLineInput::fail(const std::string& where, const std::string& why)
{
    if (m_error.empty())
        m_error = where.empty() ? why : where + ": " + why;
}

OzkLineInput::Fill OzkLineInput::fillFromNextLine()
{
    OzkTranscript& transcript = ozkEditor().transcript();
    bool continued = false;
    std::string startedAt;
    for (;;) {
        std::string line;
        if (!readLine(line)) {
            if (takeWake()) {
                if (!continued)
                    return Fill::kWoken;
                continue;  // the open expression is read to its end first
            }
            if (continued)
                fail(startedAt, "the LISP expression starting here is not closed at the end of the input "
                                "(a parenthesis or a double quote is missing)");
            return Fill::kEnd;
        }
        if (continued && line == kOzkCancelAnswer) {
            // Esc at the continuation prompt gives up the open expression.
            m_splitter.reset();
            transcript.answer(line, echoesLines());
            m_pending.push_back({line, true});
            m_firstTokenShown = true;
            return Fill::kLine;
        }
        if (!continued)
            startedAt = place();
        OzkSplitLine split = m_splitter.add(line);
        if (m_splitter.pendingBytes() > kOzkMaxInputBytes) {
            m_splitter.reset();
            fail(startedAt, "a LISP expression longer than " + std::to_string(kOzkMaxInputBytes >> 20) +
                                " MiB; the rest of the input is not read");
            return Fill::kEnd;
        }
        for (std::string& t : split.tokens)
            m_pending.push_back({std::move(t), true});
        if (split.incomplete) {
            // An open LISP expression: the lines are shown as they come, like typing.
            transcript.answer(line, echoesLines());
            transcript.prompt(kContinuationPrompt);
            continued = true;
            continue;
        }
        if (continued || !echoesLines())
            transcript.answer(line, echoesLines());
        if (m_pending.empty()) {
            continued = false;
            continue;  // a comment line
        }
        // The first token is already on the transcript (typed, or shown line by line); the later
        // ones answer prompts shown after it and are echoed there.
        m_firstTokenShown = continued || !echoesLines();
        return Fill::kLine;
    }
}

bool OzkLineInput::takeInterjection()
{
    Interjected extra;
    if (!m_interjection || !m_interjection(extra) || extra.tokens.empty())
        return false;
    for (std::string& t : extra.tokens)
        m_pending.push_back({std::move(t), extra.echo});
    m_firstTokenShown = false;
    return true;
}

bool OzkLineInput::nextInput(const std::string& prompt, std::string& answer)
{
    OzkTranscript& transcript = ozkEditor().transcript();
    // Work queued without echo answers its prompts unseen: they are not shown at all.
    bool prompted = false;
    if (m_pending.empty() && !takeInterjection()) {
        transcript.prompt(prompt);
        prompted = true;
        while (m_pending.empty() && !takeInterjection())
            if (fillFromNextLine() == Fill::kEnd)
                return false;  // else woken: what was queued meanwhile is offered again
    }
    Pending next = std::move(m_pending.front());
    m_pending.pop_front();
    if (!next.echo) {
        if (prompted)
            transcript.retractPrompt();
    } else {
        // Shown again when other prompts and messages came after it while it waited (a dialog's
        // handler ran meanwhile), so the answer stands after its own prompt.
        if (!prompted || (!transcript.isPromptOpen() && !prompt.empty() && echoesLines() && !m_firstTokenShown))
            transcript.prompt(prompt);
        if (m_firstTokenShown)
            m_firstTokenShown = false;
        else
            transcript.answer(next.token, true);
    }
    answer = std::move(next.token);
    return true;
}

bool OzkScriptInput::readLine(std::string& line)
{
    // Read by hand rather than with getline, so that a file without line ends cannot fill memory.
    line.clear();
    std::streambuf* in = m_in.rdbuf();
    if (!in || !m_in.good())
        return false;
    ++m_line;
    for (;;) {
        const int c = in->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            m_in.setstate(std::ios::eofbit);
            if (line.empty())
                return false;
            break;
        }
        if (c == '\n')
            break;
        if (line.size() == kOzkMaxInputBytes) {
            fail(place(), "a line longer than " + std::to_string(kOzkMaxInputBytes >> 20) +
                              " MiB; the rest of the input is not read");
            return false;
        }
        line += static_cast<char>(c);
    }
    if (m_line == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
        line.erase(0, 3);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}
