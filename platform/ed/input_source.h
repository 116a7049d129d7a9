// Where the editor's answers come from: a script, the terminal, queued command strings (and later the
// GUI's command line).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ed/command_line_tokens.h"

// The longest line, or LISP expression over several lines, that is read as one input: far beyond any
// typed or scripted input, and a bound on what a file that never ends a line (/dev/zero) can take.
inline constexpr std::size_t kOzkMaxInputBytes = std::size_t{16} << 20;

class OzkInputSource {
public:
    virtual ~OzkInputSource() = default;
    // Shows the prompt and gives the next answer. False when the input has ended.
    virtual bool nextInput(const std::string& prompt, std::string& answer) = 0;
};

// Answers taken from lines of text: each line is split into tokens (see command_line_tokens.h) and
// each token answers one prompt. The prompt and answer go to the editor's transcript.
class OzkLineInput : public OzkInputSource {
public:
    bool nextInput(const std::string& prompt, std::string& answer) override;

    // Asked for more answers whenever the current line is used up, before a new line is read: the
    // host hands over command strings queued to a document this way. Returns false when it has none.
    struct Interjected {
        std::vector<std::string> tokens;
        bool echo = true;
    };
    using Interjection = std::function<bool(Interjected&)>;
    void setInterjection(Interjection f) { m_interjection = std::move(f); }

    // What is left of the current line is dropped (after ^C the rest of a typed line is not run).
    void discardPending() { m_pending.clear(); }
    bool hasPending() const { return !m_pending.empty(); }

    // Why the input ended before its end, or ended wrongly: "job.scr:12: the LISP expression ..."
    // (an open expression at the end, an input longer than kOzkMaxInputBytes). Empty when it did not.
    const std::string& error() const { return m_error; }
    // Where the last line read came from, for messages ("job.scr:12"); empty when it has no name.
    virtual std::string place() const { return {}; }
    // Whether the answers now being given come from a script given to a person's input (the window
    // runs its script's lines first): questions for the person are then asked as a script expects.
    virtual bool readingScript() const { return false; }

protected:
    // Reads one line of text; the prompt is already on the transcript. False at the end of input, or
    // when the input cannot go on (then with fail()), or when woken (below).
    virtual bool readLine(std::string& line) = 0;
    // A source that waits for lines (the window's command line) may stop waiting when work was queued
    // meanwhile: readLine then returns false and this returns true once, and the queued work is
    // offered again before the wait goes on.
    virtual bool takeWake() { return false; }
    // Whether the text of lines read must be echoed to the transcript (a terminal shows typing itself).
    virtual bool echoesLines() const = 0;
    void fail(const std::string& place, const std::string& why);

private:
    struct Pending {
        std::string token;
        bool echo;
    };
    enum class Fill { kLine, kEnd, kWoken };
    Fill fillFromNextLine();
    bool takeInterjection();
    std::deque<Pending> m_pending;
    Interjection m_interjection;
    OzkCommandLineSplitter m_splitter;
    std::string m_error;
    bool m_firstTokenShown = false;
};

// A script: lines of a stream, echoed to the transcript as they are used.
class OzkScriptInput : public OzkLineInput {
public:
    // The stream must outlive the source; name stands for it in messages.
    explicit OzkScriptInput(std::istream& in, std::string name = "script") : m_in(in), m_name(std::move(name)) {}
    std::string place() const override { return m_name + ":" + std::to_string(m_line); }

protected:
    bool readLine(std::string& line) override;
    bool echoesLines() const override { return true; }

private:
    std::istream& m_in;
    std::string m_name;
    std::size_t m_line = 0;
};

// The terminal: reads standard input one line at a time. Ctrl+C while a line is being typed answers
// "^C" (cancel) instead of ending the program.
class OzkTerminalInput : public OzkLineInput {
public:
    OzkTerminalInput();
    ~OzkTerminalInput() override;

protected:
    bool readLine(std::string& line) override;
    bool echoesLines() const override { return false; }
};

// The answer that cancels a prompt, as the Esc key does.
inline constexpr const char* kOzkCancelAnswer = "^C";
