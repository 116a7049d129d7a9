// Windows: creation and destruction, the parent-child tree, message delivery, visibility, focus and groups.
#include "ui/window_system.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "ui/detail/window_classes.h"
#include "ui/ui_backend.h"

namespace {

struct Registry {
    std::vector<std::unique_ptr<OzkWindow>> windows;  // in creation order
    std::map<std::string, WNDPROC> classes;
    HWND focus = nullptr;
};

Registry& registry()
{
    static Registry r;
    return r;
}

WNDPROC classProcedure(const std::string& name)
{
    if (WNDPROC builtin = ozkBuiltinWindowClass(name))
        return builtin;
    auto it = registry().classes.find(name);
    return it == registry().classes.end() ? nullptr : it->second;
}

HWND topLevelOf(HWND window)
{
    while (window && (window->style & WS_CHILD) && window->parent)
        window = window->parent;
    return window;
}

// A control the keyboard can reach: its own flags say so, whether or not its dialog is shown yet.
bool usable(HWND control)
{
    return (control->style & WS_VISIBLE) && !(control->style & WS_DISABLED);
}

void destroyPeers(HWND window)
{
    for (HWND child : window->children)
        destroyPeers(child);
    window->peer.reset();
}

void createPeers(HWND window)
{
    window->peer = ozkUiBackend().createPeer(window);
    for (HWND child : window->children)
        createPeers(child);
}

}  // namespace

void ozkRegisterWindowClass(const std::string& className, WNDPROC procedure)
{
    registry().classes[className] = procedure;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y, int width,
                     int height, HWND parent, int id, HINSTANCE instance, void* param)
{
    (void)exStyle;  // no extended style changes what these classes do
    (void)param;
    const std::string name = className ? className : "";
    WNDPROC procedure = classProcedure(name);
    if (!procedure || (parent && !IsWindow(parent)) || ((style & WS_CHILD) && !parent))
        return nullptr;
    auto owned = std::make_unique<OzkWindow>();
    HWND window = owned.get();
    window->className = name;
    window->procedure = procedure;
    window->style = style;
    window->text = text ? text : "";
    window->id = id;
    window->rect = RECT{x, y, x + width, y + height};
    window->parent = parent;
    window->instance = instance;
    ozkInitialiseClassState(window);
    registry().windows.push_back(std::move(owned));
    if (parent && (style & WS_CHILD))
        parent->children.push_back(window);
    window->peer = ozkUiBackend().createPeer(window);
    return window;
}

BOOL IsWindow(HWND window)
{
    if (!window)
        return FALSE;
    const auto& all = registry().windows;
    return std::any_of(all.begin(), all.end(), [window](const auto& w) { return w.get() == window; }) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND window)
{
    if (!IsWindow(window) || window->destroying)
        return FALSE;
    window->destroying = true;
    SendMessage(window, WM_DESTROY, 0, 0);
    const std::vector<HWND> children = window->children;
    for (HWND child : children)
        DestroyWindow(child);
    // Windows it owns go with it.
    for (HWND owned : ozkTopLevelWindows())
        if (owned->parent == window)
            DestroyWindow(owned);
    SendMessage(window, WM_NCDESTROY, 0, 0);
    if (window->hook)
        window->hook->windowDestroyed();
    window->hook = nullptr;
    if (window->standIn)
        window->standIn->windowDestroyed();
    window->peer.reset();
    Registry& r = registry();
    if (r.focus == window)
        r.focus = nullptr;
    if (HWND top = topLevelOf(window->parent); top && top->focus == window)
        top->focus = nullptr;
    if (window->parent)
        std::erase(window->parent->children, window);
    for (auto& w : r.windows)
        if (w->parent == window)
            w->parent = nullptr;
    std::erase_if(r.windows, [window](const auto& w) { return w.get() == window; });
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window))
        return 0;
    if (window->hook)
        return window->hook->hookedMessage(message, wParam, lParam);
    return window->procedure(window, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!procedure || !IsWindow(window))
        return 0;
    return procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        ozkNotifyPeer(window, OzkWindowChange::kText);
        return TRUE;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_GETTEXT: {
        // wParam is the buffer's size with room for the terminating zero.
        if (wParam == 0 || !lParam)
            return 0;
        const std::size_t n = std::min<std::size_t>(window->text.size(), wParam - 1);
        char* buffer = reinterpret_cast<char*>(lParam);
        std::memcpy(buffer, window->text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_CLOSE: DestroyWindow(window); return 0;
    default: return 0;
    }
}

HWND GetDlgItem(HWND dialog, int id)
{
    if (!IsWindow(dialog))
        return nullptr;
    for (HWND child : dialog->children)
        if (child->id == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND window)
{
    return IsWindow(window) ? window->id : 0;
}

HWND GetParent(HWND window)
{
    return IsWindow(window) ? window->parent : nullptr;
}

DWORD ozkWindowStyle(HWND window)
{
    return IsWindow(window) ? window->style : 0;
}

BOOL ShowWindow(HWND window, int command)
{
    if (!IsWindow(window))
        return FALSE;
    const bool was = (window->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (was != show) {
        window->style = show ? (window->style | WS_VISIBLE) : (window->style & ~WS_VISIBLE);
        SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        ozkNotifyPeer(window, OzkWindowChange::kVisible);
    }
    return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    for (HWND w = window; w; w = (w->style & WS_CHILD) ? w->parent : nullptr)
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    if (!IsWindow(window))
        return FALSE;
    const bool wasDisabled = (window->style & WS_DISABLED) != 0;
    if (wasDisabled == static_cast<bool>(enable)) {
        window->style = enable ? (window->style & ~WS_DISABLED) : (window->style | WS_DISABLED);
        SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
        ozkNotifyPeer(window, OzkWindowChange::kEnabled);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window)
{
    return IsWindow(window) && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND window, const char* text)
{
    return IsWindow(window) ? static_cast<BOOL>(SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : FALSE;
}

std::string ozkWindowText(HWND window)
{
    if (!IsWindow(window))
        return {};
    const auto length = static_cast<std::size_t>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
    std::string text(length + 1, '\0');
    const auto copied = static_cast<std::size_t>(SendMessage(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min(copied, length));
    return text;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (!IsWindow(window) || !rect)
        return FALSE;
    RECT r = window->rect;
    for (HWND p = (window->style & WS_CHILD) ? window->parent : nullptr; p; p = (p->style & WS_CHILD) ? p->parent : nullptr) {
        r.left += p->rect.left;
        r.right += p->rect.left;
        r.top += p->rect.top;
        r.bottom += p->rect.top;
    }
    *rect = r;
    return TRUE;
}

HWND SetFocus(HWND window)
{
    Registry& r = registry();
    HWND previous = IsWindow(r.focus) ? r.focus : nullptr;
    if (window && !IsWindow(window))
        return nullptr;
    if (window == previous)
        return previous;
    if (previous)
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    r.focus = window;
    if (window) {
        if (HWND top = topLevelOf(window); top != window)
            top->focus = window;
        SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
        ozkNotifyPeer(window, OzkWindowChange::kFocus);
    }
    return previous;
}

HWND GetFocus()
{
    return IsWindow(registry().focus) ? registry().focus : nullptr;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog))
        return nullptr;
    const std::vector<HWND>& all = dialog->children;
    const auto isStop = [](HWND w) { return (w->style & WS_TABSTOP) && usable(w); };
    const auto at = std::find(all.begin(), all.end(), control);
    const std::size_t n = all.size();
    if (n == 0)
        return nullptr;
    // From a control that is no tab stop itself (a radio button reached with the arrows, a control
    // clicked) the neighbours are those before and after it in the tab order, as from any other.
    // Without a control of the dialog, the walk starts as if from the last (first) control, so that
    // the first (last) comes first.
    const std::size_t i = at != all.end() ? static_cast<std::size_t>(at - all.begin()) : previous ? 0 : n - 1;
    for (std::size_t k = 1; k <= n; ++k) {
        HWND w = all[previous ? (i + n - k) % n : (i + k) % n];
        if (isStop(w))
            return w;
    }
    return nullptr;
}

std::vector<HWND> ozkGroupOf(HWND dialog, HWND control)
{
    if (!IsWindow(dialog))
        return {};
    const std::vector<HWND>& all = dialog->children;
    auto at = std::find(all.begin(), all.end(), control);
    if (at == all.end())
        return {};
    auto first = at;
    while (first != all.begin() && !((*first)->style & WS_GROUP))
        --first;
    auto last = at + 1;
    while (last != all.end() && !((*last)->style & WS_GROUP))
        ++last;
    return std::vector<HWND>(first, last);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> group = ozkGroupOf(dialog, control);
    std::erase_if(group, [control](HWND w) { return w != control && !usable(w); });
    if (group.empty())
        return nullptr;
    const std::size_t i = static_cast<std::size_t>(std::find(group.begin(), group.end(), control) - group.begin());
    return previous ? group[(i + group.size() - 1) % group.size()] : group[(i + 1) % group.size()];
}

std::vector<HWND> ozkTopLevelWindows()
{
    std::vector<HWND> out;
    for (const auto& w : registry().windows)
        if (!(w->style & WS_CHILD))
            out.push_back(w.get());
    return out;
}

void ozkNotifyPeer(HWND window, OzkWindowChange what)
{
    if (IsWindow(window) && window->peer)
        window->peer->changed(what);
}

void ozkRecreatePeers()
{
    const std::vector<HWND> tops = ozkTopLevelWindows();
    for (HWND top : tops)
        destroyPeers(top);
    for (HWND top : tops) {
        createPeers(top);
        // A new peer starts hidden: a shown window is shown again by it.
        if (top->style & WS_VISIBLE)
            ozkNotifyPeer(top, OzkWindowChange::kVisible);
    }
}
