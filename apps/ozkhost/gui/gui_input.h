// The window's input: lines typed on its command line, clicks the view turns into answers, and the
// lines of a script given at start. While a prompt waits for one, the window's events run.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <QObject>

#include "ed/input_source.h"

class QEventLoop;

class OzkGuiInput : public QObject, public OzkLineInput {
    Q_OBJECT
public:
    // The script's lines come first, as if typed; then the command line.
    explicit OzkGuiInput(std::vector<std::string> scriptLines = {});

    // A line, as typed: each of its tokens answers one prompt.
    void submit(const std::string& line);
    // Esc: what is left of the current line is dropped and the prompt is cancelled.
    void cancel();
    // The window is closing: every prompt waiting ends its wait, and the input ends.
    void close();
    bool isClosed() const { return m_closed; }
    // A prompt is waiting for a line now (perhaps with a dialog's handler running inside its wait).
    bool isWaiting() const { return m_waitDepth > 0; }
    // Lines given and not yet read (the rest of a menu command's lines).
    bool hasQueuedLines() const { return !m_lines.empty() || !m_script.empty(); }
    // Work was queued (a command string sent to a document) while the command prompt may be
    // waiting: the prompt stops waiting as soon as what runs inside its wait returns, so the work runs.
    void wakeForQueuedWork();
    // Work is running and lets the window catch up (repaint) in the middle of it: the drawing may be
    // half-written, so the view shows what it drew last.
    void setWorkRunning(bool running) { m_workRunning = running; }
    bool isWorkRunning() const { return m_workRunning; }

Q_SIGNALS:
    // A prompt has started to wait: the view shows the drawing as it is now.
    void waitingForInput();

protected:
    bool readLine(std::string& line) override;
    bool echoesLines() const override { return true; }
    bool takeWake() override;
    bool readingScript() const override { return m_lastFromScript; }

private:
    // One waiting prompt: its event loop, and whether it was woken for queued work. A prompt asked
    // inside another's wait (by a dialog's handler, say) waits on a frame of its own above it.
    struct Frame {
        QEventLoop* loop = nullptr;
        bool woken = false;
    };
    std::deque<std::string> m_script;
    std::deque<std::string> m_lines;
    std::vector<Frame*> m_frames;  // innermost last
    int m_waitDepth = 0;
    bool m_woke = false;
    bool m_closed = false;
    bool m_lastFromScript = false;
    bool m_workRunning = false;
};

// The text of a point answer, in the shortest form that reads back to the same numbers.
std::string ozkPointAnswer(double x, double y, double z);
