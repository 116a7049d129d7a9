// The editor's transcript in the window: shown on the command line, and still written to standard
// output.
#pragma once

#include <memory>
#include <string>

#include "ed/transcript.h"
#include "ui/message_box.h"

class OzkCommandLine;

class OzkGuiTranscript : public OzkTranscript {
public:
    explicit OzkGuiTranscript(OzkCommandLine& commandLine) : m_commandLine(commandLine) { setJoinsLines(true); }
    ~OzkGuiTranscript() override { flush(); }
    // Writes the line begun and not yet ended to standard output.
    void flush();

protected:
    void emit(std::string_view text) override;
    bool withdraw(std::string_view text) override;

private:
    OzkCommandLine& m_commandLine;
    // Standard output gets whole lines, as the command line shows them once they are answered: a
    // prompt taken back never reaches it.
    std::string m_partial;
};

// A question the window asked and the answer given, written to the transcript (and so to the
// session's log) as the headless boxes write theirs: the caption between stars, then the lines of the
// question (each ending in a line feed; none for a file dialog), then the answer in brackets.
void ozkTranscribeAnswer(const std::string& caption, const std::string& lines, const std::string& answer);

// Message boxes of the window, with their text and the answer given written to the transcript (and
// so to the session's log), as the headless boxes are.
class OzkTranscribedMessageBox : public OzkMessageBoxBackend {
public:
    explicit OzkTranscribedMessageBox(std::shared_ptr<OzkMessageBoxBackend> shown) : m_shown(std::move(shown)) {}
    int show(const std::string& text, const std::string& caption, UINT type) override;

private:
    std::shared_ptr<OzkMessageBoxBackend> m_shown;
};
