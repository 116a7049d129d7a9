// The control classes: buttons (push, check box, radio, group box), edits, labels, up-downs and progress bars.
#include <algorithm>
#include <memory>

#include "ui/detail/window_classes.h"
#include "ui/gdi.h"

namespace {

// Characters, not bytes: the selection counts what the user sees.
int characterCount(const std::string& utf8)
{
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

int lowerOf(const OzkWindow& w)
{
    return std::min(w.lower, w.upper);
}

int upperOf(const OzkWindow& w)
{
    return std::max(w.lower, w.upper);
}

LRESULT packRange(int lower, int upper)
{
    return static_cast<LRESULT>(MAKELPARAM_LOW_HIGH(static_cast<std::uint16_t>(lower), static_cast<std::uint16_t>(upper)));
}

// Sets a range and pulls the position into it.
void setRange(HWND window, int lower, int upper)
{
    window->lower = lower;
    window->upper = upper;
    window->pos = std::clamp(window->pos, lowerOf(*window), upperOf(*window));
    ozkNotifyPeer(window, OzkWindowChange::kRange);
}

int setPos(HWND window, int pos)
{
    const int previous = window->pos;
    window->pos = std::clamp(pos, lowerOf(*window), upperOf(*window));
    if (window->pos != previous)
        ozkNotifyPeer(window, OzkWindowChange::kRange);
    return previous;
}

bool isRadio(HWND window)
{
    const DWORD kind = ozkButtonKind(window);
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// A button's check state; a radio button that is checked is its group's tab stop, and one that is
// not is none, so that Tab reaches a group at its checked button.
void setCheck(HWND window, int check)
{
    if (isRadio(window))
        window->style = check == BST_CHECKED ? (window->style | WS_TABSTOP) : (window->style & ~WS_TABSTOP);
    if (window->check == check)
        return;
    window->check = check;
    ozkNotifyPeer(window, OzkWindowChange::kCheck);
}

void clickButton(HWND window)
{
    switch (ozkButtonKind(window)) {
    case BS_AUTOCHECKBOX: setCheck(window, window->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTORADIOBUTTON:
        // The checked one of its group: every other automatic radio button of the group is cleared.
        for (HWND other : ozkGroupOf(window->parent, window)) {
            if (other->className != WC_BUTTON || ozkButtonKind(other) != BS_AUTORADIOBUTTON)
                continue;
            setCheck(other, other == window ? BST_CHECKED : BST_UNCHECKED);
        }
        break;
    case BS_GROUPBOX: return;  // a frame, not a button
    default: break;
    }
    SetFocus(window);
    ozkNotifyParent(window, BN_CLICKED);
}

}  // namespace

void ozkNotifyParent(HWND control, WORD code)
{
    if (control->parent)
        SendMessage(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id), code), reinterpret_cast<LPARAM>(control));
}

LRESULT ozkButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_GETCHECK: return window->check;
    case BM_SETCHECK: setCheck(window, static_cast<int>(wParam)); return 0;
    case BM_CLICK:
        if (IsWindowEnabled(window))
            clickButton(window);
        return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT ozkEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT: {
        DefWindowProc(window, message, wParam, lParam);
        window->selStart = window->selEnd = 0;
        ozkNotifyParent(window, EN_CHANGE);
        return TRUE;
    }
    case EM_SETSEL: {
        // A start of -1 clears the selection; an end of -1 means the end of the text.
        const int length = characterCount(window->text);
        const int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        const int end = static_cast<int>(lParam);
        if (start < 0) {
            window->selStart = window->selEnd;
        } else {
            window->selStart = std::min(start, length);
            window->selEnd = end < 0 ? length : std::min(end, length);
            if (window->selEnd < window->selStart)
                std::swap(window->selStart, window->selEnd);
        }
        ozkNotifyPeer(window, OzkWindowChange::kSelection);
        return 0;
    }
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(window->selStart);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(window->selEnd);
        return static_cast<LRESULT>(MAKELPARAM_LOW_HIGH(static_cast<std::uint16_t>(window->selStart),
                                                        static_cast<std::uint16_t>(window->selEnd)));
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT ozkStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A picture static keeps a copy of the picture: the caller may delete its own at once.
    if (message == STM_SETIMAGE && wParam == IMAGE_ENHMETAFILE && (window->style & SS_TYPEMASK) == SS_ENHMETAFILE) {
        const auto* picture = reinterpret_cast<const OzkMetafile*>(lParam);
        window->picture = picture ? std::make_shared<const OzkMetafile>(*picture) : nullptr;
        ozkNotifyPeer(window, OzkWindowChange::kPicture);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

namespace {

void showTip(HWND tool, const std::string& tip)
{
    if (!IsWindow(tool) || tool->toolTip == tip)
        return;
    tool->toolTip = tip;
    ozkNotifyPeer(tool, OzkWindowChange::kToolTip);
}

}  // namespace

LRESULT ozkToolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TTM_ADDTOOLA:
    case TTM_UPDATETIPTEXTA:
    case TTM_DELTOOLA: {
        // Tools are windows; tools by rectangle are not offered.
        const auto* info = reinterpret_cast<const TTTOOLINFOA*>(lParam);
        if (!info || !(info->uFlags & TTF_IDISHWND))
            return FALSE;
        HWND tool = reinterpret_cast<HWND>(info->uId);
        const auto known = std::find(window->tools.begin(), window->tools.end(), tool);
        if (message == TTM_DELTOOLA) {
            if (known != window->tools.end()) {
                window->tools.erase(known);
                showTip(tool, {});
            }
            return 0;
        }
        if (!IsWindow(tool) || (message == TTM_UPDATETIPTEXTA && known == window->tools.end()))
            return FALSE;
        if (known == window->tools.end())
            window->tools.push_back(tool);
        showTip(tool, info->lpszText ? info->lpszText : "");
        return TRUE;
    }
    case WM_DESTROY:
        for (HWND tool : window->tools)
            showTip(tool, {});
        window->tools.clear();
        return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT ozkUpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UDM_SETRANGE32:
        setRange(window, static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam));
        return 0;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = window->lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = window->upper;
        return 0;
    case UDM_SETPOS32: return setPos(window, static_cast<int>(lParam));
    case UDM_GETPOS32:
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return window->pos;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT ozkProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE: {
        // The two halves of lParam are unsigned 16-bit values.
        const LRESULT previous = packRange(window->lower, window->upper);
        const auto bits = static_cast<std::uint32_t>(lParam);
        setRange(window, static_cast<int>(bits & 0xFFFF), static_cast<int>((bits >> 16) & 0xFFFF));
        return previous;
    }
    case PBM_SETRANGE32: {
        const LRESULT previous = packRange(window->lower, window->upper);
        setRange(window, static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam));
        return previous;
    }
    case PBM_GETRANGE:
        if (lParam) {
            auto* range = reinterpret_cast<PBRANGE*>(lParam);
            range->iLow = window->lower;
            range->iHigh = window->upper;
        }
        return wParam ? window->lower : window->upper;
    case PBM_SETPOS: return setPos(window, static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case PBM_DELTAPOS: return setPos(window, window->pos + static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case PBM_SETSTEP: {
        const int previous = window->step;
        window->step = static_cast<int>(static_cast<std::intptr_t>(wParam));
        return previous;
    }
    case PBM_STEPIT: {
        // Past the end the bar starts over from the beginning.
        int next = window->pos + window->step;
        if (next > upperOf(*window))
            next = lowerOf(*window) + (next - upperOf(*window));
        return setPos(window, next);
    }
    case PBM_GETPOS: return window->pos;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

WNDPROC ozkBuiltinWindowClass(const std::string& className)
{
    if (className == WC_BUTTON)
        return ozkButtonProc;
    if (className == WC_EDIT)
        return ozkEditProc;
    if (className == WC_STATIC)
        return ozkStaticProc;
    if (className == UPDOWN_CLASS)
        return ozkUpDownProc;
    if (className == PROGRESS_CLASS)
        return ozkProgressProc;
    if (className == WC_DIALOG)
        return DefDlgProc;
    if (className == TOOLTIPS_CLASS)
        return ozkToolTipProc;
    return nullptr;
}

void ozkInitialiseClassState(HWND window)
{
    if (window->className == PROGRESS_CLASS) {
        window->lower = 0;
        window->upper = 100;
        window->step = 10;
    } else if (window->className == UPDOWN_CLASS) {
        // The default range runs downwards: the up arrow moves towards the upper bound, 0.
        window->lower = 100;
        window->upper = 0;
    }
}
