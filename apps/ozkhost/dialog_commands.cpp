// DLG STATE, CLICK, RADIO, CHECK, TEXT, UPDOWN, KEY and CLOSE on the shown dialog.
#include "dialog_commands.h"

#include <string>

#include "ed/editor.h"
#include "ed/editor_session.h"
#include "ed/prompts.h"
#include "host_session.h"
#include "ui/headless_dialog.h"
#include "ui/user_input.h"

namespace {

// A refused action: a message at the terminal, a host error in a strict script.
void refuse(OzkHostSession& session, const std::string& action, const std::string& why)
{
    if (session.strict())
        session.hostError("DLG " + action + ": " + why);
    else
        acutPrintf("DLG %s: %s.\n", action.c_str(), why.c_str());
}

// The shown dialog's control by the id the user answers; null (after a message) when there is none.
HWND askControl(OzkHostSession& session, const std::string& action, HWND dialog)
{
    int id = 0;
    if (ozkGetInteger("Control id: ", id) != RTNORM)
        return nullptr;
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        refuse(session, action, "the dialog has no control " + std::to_string(id));
    return control;
}

const struct {
    const char* name;
    OzkDialogKey key;
} kKeys[] = {
    {"ESC", OzkDialogKey::kEscape}, {"ENTER", OzkDialogKey::kEnter}, {"TAB", OzkDialogKey::kTab},
    {"SHIFTTAB", OzkDialogKey::kShiftTab}, {"UP", OzkDialogKey::kUp}, {"DOWN", OzkDialogKey::kDown},
    {"LEFT", OzkDialogKey::kLeft}, {"RIGHT", OzkDialogKey::kRight},
};

// A key's name, or ALT+ and a letter (any case, Cyrillic too) for a shortcut letter.
std::string pressKey(HWND dialog)
{
    std::string name;
    if (ozkGetAnswer("Key [ESC/ENTER/TAB/SHIFTTAB/UP/DOWN/LEFT/RIGHT/ALT+letter]: ", name) != RTNORM)
        return {};
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (upper.rfind("ALT+", 0) == 0 && name.size() > 4)
        return ozkUserMnemonic(dialog, name.substr(4));
    for (const auto& k : kKeys)
        if (upper == k.name)
            return ozkUserKey(dialog, k.key);
    return "there is no key " + name;
}

std::string act(OzkHostSession& session, const std::string& action, HWND dialog)
{
    if (action == "KEY")
        return pressKey(dialog);
    if (action == "CLOSE")
        return ozkUserClose(dialog);
    HWND control = askControl(session, action, dialog);
    if (!control)
        return {};
    if (action == "CLICK")
        return ozkUserClick(control);
    if (action == "RADIO") {
        if (ozkControlKind(control) != "radio")
            return "control " + std::to_string(control->id) + " is not a radio button";
        return ozkUserClick(control);
    }
    if (action == "CHECK") {
        int state = 0;
        if (ozkGetInteger("Check state [0/1]: ", state) != RTNORM)
            return {};
        if (state != 0 && state != 1)
            return "a check box is 0 or 1";
        return ozkUserSetCheck(control, state == 1);
    }
    if (action == "TEXT") {
        std::string text;
        // An empty answer ("" or a bare Enter) empties the field.
        if (ozkGetAnswer("Text: ", text) == RTCAN)
            return {};
        return ozkUserReplaceText(control, text);
    }
    int delta = 0;
    if (ozkGetInteger("Delta: ", delta) != RTNORM)
        return {};
    return ozkUserUpDownDelta(control, delta);
}

void dialogCommand(OzkHostSession& session)
{
    std::string action;
    if (ozkGetKeyword("Enter a dialog action [STATE/CLICK/RADIO/CHECK/TEXT/UPDOWN/KEY/CLOSE]: ",
                      {"STATE", "CLICK", "RADIO", "CHECK", "TEXT", "UPDOWN", "KEY", "CLOSE"}, action) != RTNORM)
        return;
    if (action == "STATE") {
        HWND dialog = ozkLatestDialog();
        if (!dialog)
            acutPrintf("No dialog exists.\n");
        else
            ozkEditor().transcript().write(ozkDialogStateText(dialog));
        return;
    }
    HWND dialog = ozkShownDialog();
    if (!dialog) {
        refuse(session, action, "no dialog is shown");
        return;
    }
    if (std::string why = act(session, action, dialog); !why.empty())
        refuse(session, action, why);
}

}  // namespace

void ozkAddDialogCommands(OzkHostSession& session)
{
    session.processor().addHostCommand("DLG", [&session] { dialogCommand(session); });
}
