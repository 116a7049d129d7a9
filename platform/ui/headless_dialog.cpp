// Dialogs as scripts see them.
#include "ui/headless_dialog.h"

#include "ui/detail/window_classes.h"

namespace {

std::vector<HWND> dialogs()
{
    std::vector<HWND> out;
    for (HWND w : ozkTopLevelWindows())
        if (w->className == WC_DIALOG)
            out.push_back(w);
    return out;
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

const char* flag(bool on)
{
    return on ? "1" : "0";
}

}  // namespace

HWND ozkShownDialog()
{
    const std::vector<HWND> all = dialogs();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (IsWindowVisible(*it))
            return *it;
    return nullptr;
}

HWND ozkLatestDialog()
{
    const std::vector<HWND> all = dialogs();
    return all.empty() ? nullptr : all.back();
}

std::string ozkControlKind(HWND control)
{
    if (control->className == WC_BUTTON) {
        switch (ozkButtonKind(control)) {
        case BS_DEFPUSHBUTTON: return "defpushbutton";
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: return "checkbox";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return "radio";
        case BS_GROUPBOX: return "groupbox";
        default: return "pushbutton";
        }
    }
    if (control->className == WC_STATIC)
        return (control->style & SS_TYPEMASK) == SS_ENHMETAFILE ? "picture" : "static";
    if (control->className == WC_EDIT)
        return "edit";
    if (control->className == UPDOWN_CLASS)
        return "updown";
    if (control->className == PROGRESS_CLASS)
        return "progress";
    return control->className;
}

std::string ozkDialogStateText(HWND dialog)
{
    if (!IsWindow(dialog))
        return {};
    const RECT& r = dialog->rect;
    std::string out = "dialog template=" + std::to_string(dialog->templateId) + " caption=" + quoted(dialog->text) +
                      " visible=" + flag(IsWindowVisible(dialog)) + " rect=" + std::to_string(r.left) + "," +
                      std::to_string(r.top) + "," + std::to_string(r.width()) + "," + std::to_string(r.height()) + "\n";
    for (HWND c : dialog->children) {
        const std::string kind = ozkControlKind(c);
        const bool checkable = kind == "checkbox" || kind == "radio";
        const bool ranged = kind == "updown" || kind == "progress";
        out += "control id=" + std::to_string(c->id) + " kind=" + kind + " text=" + quoted(c->text) +
               " checked=" + (checkable ? flag(c->check == BST_CHECKED) : "-") +
               " enabled=" + flag(!(c->style & WS_DISABLED)) + " visible=" + flag((c->style & WS_VISIBLE) != 0) +
               " focus=" + flag(dialog->focus == c) +
               " range=" + (ranged ? std::to_string(c->lower) + ".." + std::to_string(c->upper) : std::string("-")) +
               " pos=" + (ranged ? std::to_string(c->pos) : std::string("-")) + " tip=" + quoted(c->toolTip) + "\n";
    }
    return out;
}
