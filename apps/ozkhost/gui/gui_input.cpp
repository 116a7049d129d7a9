// The window's input: a queue of lines, waited for in a nested event loop.
#include "gui_input.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <charconv>
#include <utility>

OzkGuiInput::OzkGuiInput(std::vector<std::string> scriptLines) : m_script(scriptLines.begin(), scriptLines.end()) {}

void OzkGuiInput::submit(const std::string& line)
{
    m_lines.push_back(line);
    // The innermost prompt takes it; the ones around it go on waiting once it returns.
    if (!m_frames.empty())
        m_frames.back()->loop->quit();
}

void OzkGuiInput::cancel()
{
    discardPending();
    m_lines.clear();
    submit(kOzkCancelAnswer);
}

void OzkGuiInput::close()
{
    m_closed = true;
    for (Frame* frame : m_frames)
        frame->loop->quit();
}

void OzkGuiInput::wakeForQueuedWork()
{
    // Only the outermost wait can be the command prompt; the loop leaves once control is back in it.
    if (m_frames.empty())
        return;
    m_frames.front()->woken = true;
    m_frames.front()->loop->quit();
}

bool OzkGuiInput::takeWake()
{
    return std::exchange(m_woke, false);
}

bool OzkGuiInput::readLine(std::string& line)
{
    m_woke = false;
    for (;;) {
        if (m_closed)
            return false;
        // The window catches up with the drawing before every line, scripted or typed.
        ++m_waitDepth;
        Q_EMIT waitingForInput();
        if (!m_script.empty()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            --m_waitDepth;
            line = std::move(m_script.front());
            m_script.pop_front();
            m_lastFromScript = true;
            return true;
        }
        Frame frame;
        if (m_lines.empty() && !m_closed) {
            QEventLoop loop;
            frame.loop = &loop;
            m_frames.push_back(&frame);
            loop.exec();
            m_frames.pop_back();  // the frames asked inside this wait have ended theirs
        }
        --m_waitDepth;
        if (m_closed)
            return false;
        if (frame.woken) {
            m_woke = true;  // queued work goes first; a line typed meanwhile stays for the next read
            return false;
        }
        if (!m_lines.empty()) {
            line = std::move(m_lines.front());
            m_lines.pop_front();
            m_lastFromScript = false;
            return true;
        }
    }
}

std::string ozkPointAnswer(double x, double y, double z)
{
    auto put = [](std::string& out, double v) {
        char buf[32];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v == 0.0 ? 0.0 : v);
        out.append(buf, ec == std::errc() ? end : buf);
    };
    std::string text;
    put(text, x);
    text += ',';
    put(text, y);
    if (z != 0.0) {
        text += ',';
        put(text, z);
    }
    return text;
}
