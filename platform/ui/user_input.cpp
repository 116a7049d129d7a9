// User input to dialogs: the checks a real control makes before it reacts, then the reaction.
#include "ui/user_input.h"

#include <algorithm>

#include "ui/detail/window_classes.h"
#include "ui/ui_backend.h"

namespace {

std::string describe(HWND control)
{
    return "control " + std::to_string(GetDlgCtrlID(control));
}

// Why the user cannot reach the control, or an empty string.
std::string unreachable(HWND control)
{
    if (!IsWindow(control))
        return "there is no such window";
    if (!IsWindowVisible(control))
        return describe(control) + " is not shown";
    if (!IsWindowEnabled(control))
        return describe(control) + " is disabled";
    return {};
}

bool isButton(HWND w, DWORD kind)
{
    return w->className == WC_BUTTON && ozkButtonKind(w) == kind;
}

std::string run(const std::function<void()>& input)
{
    ozkRunUserInput(input);
    return {};
}

}  // namespace

std::string ozkUserClick(HWND control)
{
    if (std::string why = unreachable(control); !why.empty())
        return why;
    if (control->className != WC_BUTTON || isButton(control, BS_GROUPBOX))
        return describe(control) + " is not a button";
    return run([control] { SendMessage(control, BM_CLICK, 0, 0); });
}

std::string ozkUserSetCheck(HWND checkBox, bool checked)
{
    if (std::string why = unreachable(checkBox); !why.empty())
        return why;
    if (!isButton(checkBox, BS_AUTOCHECKBOX) && !isButton(checkBox, BS_CHECKBOX))
        return describe(checkBox) + " is not a check box";
    if ((checkBox->check == BST_CHECKED) == checked)
        return {};
    return run([checkBox] { SendMessage(checkBox, BM_CLICK, 0, 0); });
}

std::string ozkUserReplaceText(HWND edit, const std::string& text)
{
    if (std::string why = unreachable(edit); !why.empty())
        return why;
    if (edit->className != WC_EDIT)
        return describe(edit) + " is not an edit field";
    if (edit->style & ES_READONLY)
        return describe(edit) + " is read-only";
    return run([edit, text] {
        SetFocus(edit);
        SetWindowTextA(edit, text.c_str());
        if (IsWindow(edit))
            SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    });
}

namespace {

// A press on an up-down control: it takes the focus, then proposes its change.
std::string pressUpDown(HWND upDown, const std::function<void()>& change)
{
    if (std::string why = unreachable(upDown); !why.empty())
        return why;
    if (upDown->className != UPDOWN_CLASS)
        return describe(upDown) + " is not an up-down control";
    return run([upDown, change] {
        SetFocus(upDown);
        change();
    });
}

}  // namespace

std::string ozkUserUpDownArrow(HWND upDown, bool up)
{
    return pressUpDown(upDown, [upDown, up] { ozkUpDownArrow(upDown, up); });
}

std::string ozkUserUpDownDelta(HWND upDown, int delta)
{
    return pressUpDown(upDown, [upDown, delta] { ozkUpDownDelta(upDown, delta); });
}

std::string ozkUserKey(HWND dialog, OzkDialogKey key)
{
    if (!IsWindow(dialog) || !IsWindowVisible(dialog))
        return "the dialog is not shown";
    return run([dialog, key] { ozkDialogKeyDown(dialog, key); });
}

std::string ozkUserMnemonic(HWND dialog, const std::string& letter)
{
    if (!IsWindow(dialog) || !IsWindowVisible(dialog))
        return "the dialog is not shown";
    const std::string wanted = ozkMnemonicOf("&" + letter);
    if (wanted.size() != letter.size())
        return "a shortcut letter is one letter, not \"" + letter + "\"";
    const bool found = std::any_of(dialog->children.begin(), dialog->children.end(), [&wanted](HWND control) {
        return ozkMnemonicOf(control->text) == wanted && IsWindowVisible(control) && IsWindowEnabled(control);
    });
    if (wanted.empty() || !found)
        return "no control of the dialog has the shortcut letter " + letter;
    return run([dialog, letter] { ozkDialogMnemonic(dialog, letter); });
}

std::string ozkUserClose(HWND window)
{
    if (!IsWindow(window) || !IsWindowVisible(window))
        return "the window is not shown";
    return run([window] { SendMessage(window, WM_CLOSE, 0, 0); });
}

std::string ozkUserFocus(HWND control)
{
    if (std::string why = unreachable(control); !why.empty())
        return why;
    return run([control] { SetFocus(control); });
}
