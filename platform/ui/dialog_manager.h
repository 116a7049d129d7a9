// The dialog manager: dialog windows built from templates, dialog units, and the keyboard of a dialog.
#pragma once

#include <functional>

#include "ui/dialog_template.h"
#include "ui/window_system.h"

// Builds a dialog window and its controls from a template: sizes from the template's font, placed
// centred on its owner (or the work area) with DS_CENTER, else at its position relative to its owner.
// attach runs once the dialog window exists, before its controls and WM_INITDIALOG; an answer other
// than 0 to WM_INITDIALOG puts the focus on the first tab stop. Shown at the end when the template has
// WS_VISIBLE. Null (nothing left behind) when a control cannot be made or the owner is no window.
HWND ozkCreateDialogIndirect(HINSTANCE instance, const OzkDialogTemplate& dialogTemplate, HWND owner,
                             const std::function<void(HWND)>& attach);

// Dialog units to pixels with the dialog's base units: x by width / 4, y by height / 8.
BOOL MapDialogRect(HWND dialog, RECT* rect);
RECT ozkMapDialogUnits(SIZE baseUnits, int x, int y, int cx, int cy);

enum class OzkDialogKey { kEnter, kEscape, kTab, kShiftTab, kUp, kDown, kLeft, kRight };

// What a key does in a dialog. Enter clicks the focused push button, else the default button (a
// disabled one does nothing); Esc sends IDCANCEL; Tab moves among tab stops; the arrows work an
// up-down control that has the focus (UDS_ARROWKEYS) and otherwise move through the focused
// control's group, checking an automatic radio button they land on. FALSE when the key did nothing.
BOOL ozkDialogKeyDown(HWND dialog, OzkDialogKey key);

// The mnemonic of a control: the letter after a single '&' in its text (UTF-8; "&&" is an ampersand),
// in lower case (Latin and Cyrillic letters), or an empty string.
std::string ozkMnemonicOf(const std::string& text);
// Alt with a letter (UTF-8, either case) in a dialog: the control after the focused one (wrapping)
// whose mnemonic it is acts as if clicked: a push button clicks, a check box toggles, a radio button
// is checked; a label or group box gives the focus to the next control that takes it. Disabled and
// hidden controls are passed over. FALSE when no control has that mnemonic.
BOOL ozkDialogMnemonic(HWND dialog, const std::string& letter);

// A click on an arrow of an up-down control: the notification UDN_DELTAPOS to its parent with the
// proposed change (towards the upper bound for the up arrow), then, unless the parent refuses (a
// non-zero answer), the new position within the range (wrapping with UDS_WRAP).
void ozkUpDownArrow(HWND upDown, bool up);
void ozkUpDownDelta(HWND upDown, int delta);
