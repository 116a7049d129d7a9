// Typed input from the terminal, with Ctrl+C as the cancel key.
#include <cerrno>
#include <csignal>
#include <string>

#include <unistd.h>

#include "ed/input_source.h"
#include "ed/user_break.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
struct sigaction g_previousAction;

extern "C" void onInterrupt(int)
{
    g_interrupted = 1;
    // While a command runs (no line is being read) Ctrl+C stops it, as Esc does in the window.
    ozkRequestUserBreak();
}

// Bytes read past the end of the line last given out (pasted text can hold several lines).
std::string& readAhead()
{
    static std::string buffer;
    return buffer;
}

}  // namespace

OzkTerminalInput::OzkTerminalInput()
{
    // Without SA_RESTART a Ctrl+C interrupts the blocking read, which then answers "^C".
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &g_previousAction);
}

OzkTerminalInput::~OzkTerminalInput()
{
    sigaction(SIGINT, &g_previousAction, nullptr);
}

bool OzkTerminalInput::readLine(std::string& line)
{
    std::string& buffer = readAhead();
    for (;;) {
        std::size_t eol = buffer.find('\n');
        if (eol != std::string::npos) {
            line = buffer.substr(0, eol);
            buffer.erase(0, eol + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        char chunk[4096];
        g_interrupted = 0;
        ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            if (g_interrupted) {
                ozkClearUserBreak();  // typed at the prompt, it cancels the prompt only
                // The terminal showed "^C" but no line feed.
                if (isatty(STDOUT_FILENO))
                    (void)!::write(STDOUT_FILENO, "\n", 1);
                buffer.clear();
                line = kOzkCancelAnswer;
                return true;
            }
            continue;
        }
        if (n <= 0) {
            // End of input: a last line without its line feed still counts.
            if (buffer.empty())
                return false;
            line.swap(buffer);
            buffer.clear();
            return true;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}
