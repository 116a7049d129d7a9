// The command-line transcript: where output, prompts and answers are written (UTF-8).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// A copy of the transcript in a file, as the user sees it: written a whole line at a time and flushed
// at once, so that another program can follow the session; a prompt taken back never reaches it.
class OzkTranscriptLog {
public:
    // Takes the file, and closes it at the end (after the line begun).
    explicit OzkTranscriptLog(std::FILE* file) : m_file(file) {}
    ~OzkTranscriptLog();
    OzkTranscriptLog(const OzkTranscriptLog&) = delete;
    OzkTranscriptLog& operator=(const OzkTranscriptLog&) = delete;
    void add(std::string_view text);
    bool withdraw(std::string_view text);

private:
    std::FILE* m_file;
    std::string m_partial;
};

class OzkTranscript {
public:
    virtual ~OzkTranscript() = default;
    // Output of commands and modules (acutPrintf).
    void write(std::string_view text);
    // A prompt: it starts on a fresh line.
    void prompt(std::string_view text);
    // The answer given to the prompt just written. echo: write it (scripted and queued input);
    // otherwise the user typed it on the terminal, where it is already on screen with its Enter.
    void answer(std::string_view text, bool echo);
    // The prompt just written is taken back, unanswered, when nothing was written after it (an answer
    // given unseen, by work queued without echo); a sink that cannot take text back ends its line.
    void retractPrompt();
    // Nothing was written since the last prompt.
    bool isPromptOpen() const { return !m_openPrompt.empty(); }
    bool atLineStart() const { return m_atLineStart; }
    // Messages that begin with a line feed follow a message that ended its line without a blank line
    // between them (the window shows them so); off by default, so that what a module prints is kept.
    void setJoinsLines(bool joins) { m_joinsLines = joins; }
    // Everything the transcript shows also goes to the log (none: nothing does).
    void setLog(std::shared_ptr<OzkTranscriptLog> log) { m_log = std::move(log); }
    // Ends a started line, so what follows has a line of its own.
    void startLine();

protected:
    virtual void emit(std::string_view text) = 0;
    // Takes back the text last emitted, when the sink can; false when it cannot.
    virtual bool withdraw(std::string_view text) { (void)text; return false; }
    // Told of what write() emits and nothing else: the output of commands and modules, without the
    // prompts and answers around it (a program that drives the host collects messages this way).
    virtual void output(std::string_view text) { (void)text; }

private:
    // Emits the text; what it emitted (a line feed after an answer is dropped).
    std::string_view put(std::string_view text);
    void show(std::string_view text);
    std::shared_ptr<OzkTranscriptLog> m_log;
    bool m_atLineStart = true;
    std::string m_openPrompt;  // the prompt last emitted, while nothing followed it
    // An answer's Enter already ended its line (the terminal shows typed answers itself).
    bool m_afterAnswer = false;
    bool m_joinsLines = false;
};

// Writes to a C stream (standard output for the host), flushing after every piece so prompts show.
class OzkStreamTranscript : public OzkTranscript {
public:
    explicit OzkStreamTranscript(std::FILE* stream) : m_stream(stream) {}
    // Called before anything is written, so a live progress bar on the same terminal can step aside.
    void setBeforeWrite(std::function<void()> f) { m_beforeWrite = std::move(f); }

protected:
    void emit(std::string_view text) override;

private:
    std::FILE* m_stream;
    std::function<void()> m_beforeWrite;
};

// Keeps everything in memory, as a user would have seen it.
class OzkStringTranscript : public OzkTranscript {
public:
    const std::string& text() const { return m_text; }
    void clear() { m_text.clear(); }

protected:
    void emit(std::string_view text) override { m_text += text; }

private:
    std::string m_text;
};
