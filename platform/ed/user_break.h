// The user's request to stop what runs: Esc in the window, Ctrl+C at the terminal. Long work asks
// for it with acedUsrBrk (declared in ed/editor.h).
#pragma once

#include <functional>

// Asks what runs to stop. Safe to call from a signal handler.
void ozkRequestUserBreak();
// Whether a stop was asked for since last taken; the request is taken with the answer.
bool ozkTakeUserBreak();
// Forgets a request nobody took (each command and each input to a dialog starts without one).
void ozkClearUserBreak();
// How the host catches up with its user while work runs: the window repaints and looks for Esc.
// acedUsrBrk calls it before it answers. None headless.
void ozkSetUserInputPoll(std::function<void()> poll);
