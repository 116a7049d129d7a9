// The user-break request and the SDK's query of it.
#include "ed/user_break.h"

#include <csignal>

#include "ed/editor.h"

namespace {

volatile std::sig_atomic_t g_breakRequested = 0;

std::function<void()>& inputPoll()
{
    static std::function<void()> poll;
    return poll;
}

}  // namespace

void ozkRequestUserBreak()
{
    g_breakRequested = 1;
}

bool ozkTakeUserBreak()
{
    const bool requested = g_breakRequested != 0;
    g_breakRequested = 0;
    return requested;
}

void ozkClearUserBreak()
{
    g_breakRequested = 0;
}

void ozkSetUserInputPoll(std::function<void()> poll)
{
    inputPoll() = std::move(poll);
}

int acedUsrBrk()
{
    if (const std::function<void()>& poll = inputPoll())
        poll();
    return ozkTakeUserBreak() ? 1 : 0;
}
