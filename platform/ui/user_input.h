// What a user does to a dialog's controls, the same whichever backend shows them: each runs through the
// host's input context (see ui_backend.h). Each returns an empty string when it was done, else why not
// (a hidden or disabled control, a control of another kind).
#pragma once

#include <string>

#include "ui/dialog_manager.h"

// A click on a button: a push button notifies its dialog, a check box toggles, a radio button is checked.
std::string ozkUserClick(HWND control);
// A check box clicked when its state is not the one asked for.
std::string ozkUserSetCheck(HWND checkBox, bool checked);
// The whole text of an edit control replaced, as a paste over a selection of all of it does.
std::string ozkUserReplaceText(HWND edit, const std::string& text);
// A click on an arrow of an up-down control (see ozkUpDownArrow), or a change of a given delta.
std::string ozkUserUpDownArrow(HWND upDown, bool up);
std::string ozkUserUpDownDelta(HWND upDown, int delta);
// A key pressed in a dialog (see ozkDialogKeyDown).
std::string ozkUserKey(HWND dialog, OzkDialogKey key);
// Alt with a letter in a dialog (see ozkDialogMnemonic); refused when no control has that mnemonic.
std::string ozkUserMnemonic(HWND dialog, const std::string& letter);
// The close box of a window.
std::string ozkUserClose(HWND window);
// The focus put on a control by the user (a click into a field).
std::string ozkUserFocus(HWND control);
