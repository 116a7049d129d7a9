// Dialog windows from templates, the dialog class procedure, and keyboard handling in dialogs.
#include "ui/dialog_manager.h"

#include <algorithm>

#include "ui/detail/window_classes.h"
#include "ui/ui_backend.h"

namespace {

int mulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    // Rounded half away from zero, as the window system's MulDiv does.
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

bool isPushButton(HWND w)
{
    if (!w || w->className != WC_BUTTON)
        return false;
    const DWORD kind = ozkButtonKind(w);
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

void command(HWND dialog, int id, HWND control)
{
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

RECT placeDialog(const OzkDialogTemplate& t, HWND owner, SIZE size, SIZE baseUnits)
{
    RECT area = ozkUiBackend().workArea();
    if (owner && IsWindowVisible(owner))
        GetWindowRect(owner, &area);
    int left = 0, top = 0;
    if (t.style & DS_CENTER) {
        left = area.left + (area.width() - size.cx) / 2;
        top = area.top + (area.height() - size.cy) / 2;
    } else {
        const RECT at = ozkMapDialogUnits(baseUnits, t.x, t.y, 0, 0);
        left = area.left + at.left;
        top = area.top + at.top;
    }
    return RECT{left, top, left + size.cx, top + size.cy};
}

void focusControl(HWND control)
{
    if (!control)
        return;
    SetFocus(control);
    // A field reached with the keyboard has its text selected, ready to be typed over.
    if (control->className == WC_EDIT)
        SendMessage(control, EM_SETSEL, 0, -1);
}

// Labels, frames and bars take no focus: the arrows pass over them.
bool takesFocus(HWND w)
{
    return w->className != WC_STATIC && w->className != PROGRESS_CLASS &&
           !(w->className == WC_BUTTON && ozkButtonKind(w) == BS_GROUPBOX);
}

BOOL moveInGroup(HWND dialog, HWND focus, bool previous)
{
    HWND next = GetNextDlgGroupItem(dialog, focus, previous ? TRUE : FALSE);
    while (next && next != focus && !takesFocus(next))
        next = GetNextDlgGroupItem(dialog, next, previous ? TRUE : FALSE);
    if (!next || next == focus)
        return FALSE;
    SetFocus(next);
    if (next->className == WC_BUTTON && ozkButtonKind(next) == BS_AUTORADIOBUTTON)
        SendMessage(next, BM_CLICK, 0, 0);
    return TRUE;
}

// One UTF-8 character in lower case: Latin A-Z, Cyrillic А-Я and Ё-Ђ..Џ; any other as it is.
std::string lowerLetter(std::string letter)
{
    if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z')
        return std::string(1, static_cast<char>(letter[0] - 'A' + 'a'));
    if (letter.size() != 2)
        return letter;
    const auto b0 = static_cast<unsigned char>(letter[0]);
    const auto b1 = static_cast<unsigned char>(letter[1]);
    if ((b0 & 0xE0) != 0xC0 || (b1 & 0xC0) != 0x80)
        return letter;
    unsigned code = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
    if (code >= 0x410 && code <= 0x42F)
        code += 0x20;
    else if (code >= 0x400 && code <= 0x40F)
        code += 0x50;
    return std::string{static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

std::size_t utf8Length(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}

bool isLabel(HWND w)
{
    return w->className == WC_STATIC || (w->className == WC_BUTTON && ozkButtonKind(w) == BS_GROUPBOX);
}

// The control a label's mnemonic reaches: the next one after it that takes the focus.
HWND labelTarget(HWND dialog, HWND label)
{
    const std::vector<HWND>& all = dialog->children;
    auto at = std::find(all.begin(), all.end(), label);
    for (++at; at != all.end(); ++at)
        if (takesFocus(*at) && IsWindowVisible(*at) && IsWindowEnabled(*at))
            return *at;
    return nullptr;
}

}  // namespace

std::string ozkMnemonicOf(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const std::size_t length = utf8Length(static_cast<unsigned char>(text[i + 1]));
        return lowerLetter(text.substr(i + 1, length));
    }
    return {};
}

BOOL ozkDialogMnemonic(HWND dialog, const std::string& letter)
{
    if (!IsWindow(dialog) || !IsWindowVisible(dialog) || letter.empty())
        return FALSE;
    const std::string wanted = lowerLetter(letter);
    const std::vector<HWND> all = dialog->children;
    const auto focused = std::find(all.begin(), all.end(), dialog->focus);
    const std::size_t start = focused == all.end() ? all.size() - 1 : static_cast<std::size_t>(focused - all.begin());
    for (std::size_t k = 1; k <= all.size(); ++k) {
        HWND control = all[(start + k) % all.size()];
        if (ozkMnemonicOf(control->text) != wanted || !IsWindowVisible(control) || !IsWindowEnabled(control))
            continue;
        if (isLabel(control)) {
            HWND target = labelTarget(dialog, control);
            if (!target)
                return FALSE;
            focusControl(target);
            return TRUE;
        }
        if (control->className != WC_BUTTON) {
            focusControl(control);
            return TRUE;
        }
        SetFocus(control);
        SendMessage(control, BM_CLICK, 0, 0);
        return TRUE;
    }
    return FALSE;
}

RECT ozkMapDialogUnits(SIZE baseUnits, int x, int y, int cx, int cy)
{
    const int left = mulDiv(x, baseUnits.cx, 4);
    const int top = mulDiv(y, baseUnits.cy, 8);
    return RECT{left, top, left + mulDiv(cx, baseUnits.cx, 4), top + mulDiv(cy, baseUnits.cy, 8)};
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    if (!IsWindow(dialog) || dialog->className != WC_DIALOG || !rect)
        return FALSE;
    *rect = ozkMapDialogUnits(dialog->baseUnits, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    return TRUE;
}

HWND ozkCreateDialogIndirect(HINSTANCE instance, const OzkDialogTemplate& t, HWND owner,
                             const std::function<void(HWND)>& attach)
{
    if (owner && !IsWindow(owner))
        return nullptr;
    // Without a font of its own a dialog takes the 8-point dialog font.
    const bool ownFont = (t.style & DS_SETFONT) && !t.fontFace.empty();
    const std::string face = ownFont ? t.fontFace : "MS Shell Dlg";
    const int points = ownFont && t.fontPoints > 0 ? t.fontPoints : 8;
    const SIZE baseUnits = ozkUiBackend().dialogBaseUnits(face, points);
    const RECT client = ozkMapDialogUnits(baseUnits, 0, 0, t.cx, t.cy);
    const RECT place = placeDialog(t, owner, SIZE{client.width(), client.height()}, baseUnits);

    HWND dialog = CreateWindowExA(t.exStyle, WC_DIALOG, t.caption.c_str(), t.style & ~(WS_VISIBLE | WS_CHILD), place.left,
                                  place.top, place.width(), place.height(), owner, 0, instance, nullptr);
    if (!dialog)
        return nullptr;
    dialog->fontFace = face;
    dialog->fontPoints = points;
    dialog->baseUnits = baseUnits;
    dialog->templateId = t.id;
    if (attach)
        attach(dialog);
    for (const OzkDialogItemTemplate& item : t.items) {
        const RECT r = ozkMapDialogUnits(baseUnits, item.x, item.y, item.cx, item.cy);
        HWND control = CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                       r.left, r.top, r.width(), r.height(), dialog, item.id, instance, nullptr);
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        if (control->className == WC_BUTTON && ozkButtonKind(control) == BS_DEFPUSHBUTTON)
            dialog->defaultId = item.id;
    }
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && IsWindow(dialog))
        focusControl(GetNextDlgTabItem(dialog, nullptr, FALSE));
    if (IsWindow(dialog) && (t.style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOW);
    return IsWindow(dialog) ? dialog : nullptr;
}

LRESULT DefDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case DM_GETDEFID: return static_cast<LRESULT>(MAKEWPARAM(static_cast<WORD>(window->defaultId), DC_HASDEFID));
    case DM_SETDEFID: window->defaultId = static_cast<int>(wParam); return TRUE;
    case WM_CLOSE: {
        // The close box is Cancel, unless the dialog's Cancel button is disabled.
        HWND cancel = GetDlgItem(window, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            command(window, IDCANCEL, cancel);
        return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

BOOL ozkDialogKeyDown(HWND dialog, OzkDialogKey key)
{
    if (!IsWindow(dialog) || !IsWindowVisible(dialog))
        return FALSE;
    HWND focus = dialog->focus && IsWindow(dialog->focus) ? dialog->focus : nullptr;
    switch (key) {
    case OzkDialogKey::kEnter: {
        if (isPushButton(focus) && IsWindowEnabled(focus)) {
            command(dialog, focus->id, focus);
            return TRUE;
        }
        const int id = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(SendMessage(dialog, DM_GETDEFID, 0, 0))));
        HWND button = GetDlgItem(dialog, id);
        if (button && !IsWindowEnabled(button))
            return FALSE;
        command(dialog, id, button);
        return TRUE;
    }
    case OzkDialogKey::kEscape: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            return FALSE;
        command(dialog, IDCANCEL, cancel);
        return TRUE;
    }
    case OzkDialogKey::kTab:
    case OzkDialogKey::kShiftTab: {
        HWND next = GetNextDlgTabItem(dialog, focus, key == OzkDialogKey::kShiftTab ? TRUE : FALSE);
        if (!next)
            return FALSE;
        focusControl(next);
        return TRUE;
    }
    case OzkDialogKey::kUp:
    case OzkDialogKey::kDown:
    case OzkDialogKey::kLeft:
    case OzkDialogKey::kRight: {
        if (!focus)
            return FALSE;
        const bool towardsStart = key == OzkDialogKey::kUp || key == OzkDialogKey::kLeft;
        if (focus->className == UPDOWN_CLASS) {
            if (!(focus->style & UDS_ARROWKEYS))
                return FALSE;
            // A vertical control takes up and down, a horizontal one left and right.
            const bool vertical = key == OzkDialogKey::kUp || key == OzkDialogKey::kDown;
            if (vertical == ((focus->style & UDS_HORZ) != 0))
                return FALSE;
            ozkUpDownArrow(focus, key == OzkDialogKey::kUp || key == OzkDialogKey::kRight);
            return TRUE;
        }
        if (focus->className == WC_EDIT)
            return FALSE;  // the caret moves in the field
        return moveInGroup(dialog, focus, towardsStart);
    }
    }
    return FALSE;
}

void ozkUpDownDelta(HWND upDown, int delta)
{
    if (!IsWindow(upDown))
        return;
    NMUPDOWN change;
    change.hdr.hwndFrom = upDown;
    change.hdr.idFrom = static_cast<UINT_PTR>(static_cast<std::intptr_t>(upDown->id));
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = upDown->pos;
    change.iDelta = delta;
    if (upDown->parent && SendMessage(upDown->parent, WM_NOTIFY, static_cast<WPARAM>(upDown->id), reinterpret_cast<LPARAM>(&change)))
        return;
    if (!IsWindow(upDown))
        return;
    const int low = std::min(upDown->lower, upDown->upper);
    const int high = std::max(upDown->lower, upDown->upper);
    int pos = upDown->pos + change.iDelta;
    if (upDown->style & UDS_WRAP) {
        if (pos > high)
            pos = low;
        else if (pos < low)
            pos = high;
    }
    SendMessage(upDown, UDM_SETPOS32, 0, std::clamp(pos, low, high));
}

void ozkUpDownArrow(HWND upDown, bool up)
{
    if (!IsWindow(upDown))
        return;
    const bool rising = upDown->upper >= upDown->lower;
    ozkUpDownDelta(upDown, up == rising ? 1 : -1);
}
