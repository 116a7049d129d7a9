// Answers from lines of text, and the script source.
#include <istream>

#include "ed/command_line_tokens.h"
#include "ed/editor_session.h"
#include "ed/input_source.h"

namespace {

// The prompt under which AutoCAD-like editors ask for the rest of an open LISP expression.
constexpr const char* kContinuationPrompt = "(_> ";

}  // namespace

bool OzkLineInput::fillFromNextLine()
{
    OzkTranscript& transcript = ozkEditor().transcript();
    std::string text;
    bool continued = false;
    for (;;) {
        std::string line;
        if (!readLine(line))
            return false;
        text += line;
        OzkSplitLine split = ozkSplitCommandLine(text);
        if (split.incomplete) {
            // An open LISP expression: the lines are shown as they come, like typing.
            transcript.answer(line, echoesLines());
            transcript.prompt(kContinuationPrompt);
            text += '\n';
            continued = true;
            continue;
        }
        if (continued || !echoesLines())
            transcript.answer(line, echoesLines());
        if (split.tokens.empty()) {
            text.clear();
            continued = false;
            continue;  // a comment line
        }
        for (std::string& t : split.tokens)
            m_pending.push_back({std::move(t), true});
        // The first token is already on the transcript (typed, or shown line by line); the later
        // ones answer prompts shown after it and are echoed there.
        m_firstTokenShown = continued || !echoesLines();
        return true;
    }
}

bool OzkLineInput::nextInput(const std::string& prompt, std::string& answer)
{
    OzkTranscript& transcript = ozkEditor().transcript();
    transcript.prompt(prompt);
    if (m_pending.empty()) {
        Interjected extra;
        if (m_interjection && m_interjection(extra) && !extra.tokens.empty()) {
            for (std::string& t : extra.tokens)
                m_pending.push_back({std::move(t), extra.echo});
            m_firstTokenShown = false;
        } else if (!fillFromNextLine()) {
            return false;
        }
    }
    Pending next = std::move(m_pending.front());
    m_pending.pop_front();
    if (m_firstTokenShown)
        m_firstTokenShown = false;
    else if (next.echo)
        transcript.answer(next.token, true);
    else
        transcript.answer("", true);  // not shown, but its Enter still ends the line
    answer = std::move(next.token);
    return true;
}

bool OzkScriptInput::readLine(std::string& line)
{
    if (!std::getline(m_in, line))
        return false;
    if (m_first) {
        m_first = false;
        if (line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}
