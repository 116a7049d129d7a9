// The window system under the dialog framework: windows of a class with a style, a text, an id and a
// place among their parent's children; messages delivered at once to the window's procedure; the
// backend's peer that shows the window and hears of every change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/window_messages.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct OzkMetafile;

// What the framework attaches to a window to handle its messages before the class procedure does.
class OzkWindowHook {
public:
    virtual ~OzkWindowHook() = default;
    virtual LRESULT hookedMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The window is gone; the hook must no longer refer to it.
    virtual void windowDestroyed() = 0;
};

// What changed in a window, for its peer.
enum class OzkWindowChange {
    kText,
    kCheck,      // a button's check state
    kRange,      // an up-down's or progress bar's range or position
    kSelection,  // an edit's selection
    kVisible,
    kEnabled,
    kFocus,      // this window got the focus
    kToolTip,    // the tip a tool tip control shows for this window
    kPicture,    // a picture static's picture
};

// A backend's view of one window (a widget): told of every change, destroyed with the window.
class OzkWindowPeer {
public:
    virtual ~OzkWindowPeer() = default;
    virtual void changed(OzkWindowChange what) = 0;
};

struct OzkWindow {
    std::string className;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    std::string text;
    int id = 0;
    // Pixels: in the parent's client area for a child, on the screen for a top-level window (whose
    // parent is its owner). For a dialog this is its client area.
    RECT rect;
    HWND parent = nullptr;
    std::vector<HWND> children;  // in creation order, which is the tab order
    HINSTANCE instance = nullptr;
    OzkWindowHook* hook = nullptr;                // attached by the framework, not owned
    std::unique_ptr<OzkWindowHook> standIn;       // a framework object for the window that hooks nothing
    std::unique_ptr<OzkWindowPeer> peer;

    // State of the control classes.
    int check = BST_UNCHECKED;
    int lower = 0, upper = 0, pos = 0, step = 0;
    int selStart = 0, selEnd = 0;
    // The tip a tool tip control shows for this window (empty: none), and a tool tip control's tools.
    std::string toolTip;
    std::vector<HWND> tools;
    // A picture static's picture (SS_ENHMETAFILE): the static keeps a copy of its own.
    std::shared_ptr<const OzkMetafile> picture;
    // A dialog's font (the template's), its dialog base units and its focused control.
    std::string fontFace;
    int fontPoints = 0;
    SIZE baseUnits;
    HWND focus = nullptr;
    int defaultId = IDOK;
    int dialogResult = 0;
    int templateId = 0;
    bool destroying = false;
};

// Creates a window of a registered class; null when the class is unknown or the parent is not a
// window. The class procedure sees no creation message: a window starts with the state given.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y, int width,
                     int height, HWND parent, int id, HINSTANCE instance, void* param);
// Destroys the window and its children, children first; each gets WM_DESTROY and WM_NCDESTROY.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The class procedure itself, bypassing any hook.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What a window answers to a message its class procedure does not handle.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
HWND GetParent(HWND window);
DWORD ozkWindowStyle(HWND window);
// The kind of a button by its style (BS_PUSHBUTTON ... BS_AUTORADIOBUTTON).
inline DWORD ozkButtonKind(HWND window)
{
    return window->style & BS_TYPEMASK;
}
BOOL ShowWindow(HWND window, int command);
// Visible when it and all its parents are.
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL SetWindowTextA(HWND window, const char* text);
std::string ozkWindowText(HWND window);
BOOL GetWindowRect(HWND window, RECT* rect);
// The control of its top-level window that has the keyboard focus; SetFocus returns the previous one.
HWND SetFocus(HWND window);
HWND GetFocus();
// The next (or previous) control after (before) control in the tab order with WS_TABSTOP that is
// visible and enabled, wrapping around; control itself need not be a tab stop. Without a control of
// the dialog, the first (last) tab stop.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) control of the control's group (from a WS_GROUP control to the next one),
// visible and enabled, wrapping around within the group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// The first control of the group that holds control, and every control of that group in order.
std::vector<HWND> ozkGroupOf(HWND dialog, HWND control);

// The window system's own: a class procedure by name, all top-level windows in creation order, and the
// notice to a window's peer.
void ozkRegisterWindowClass(const std::string& className, WNDPROC procedure);
std::vector<HWND> ozkTopLevelWindows();
void ozkNotifyPeer(HWND window, OzkWindowChange what);
// Gives every existing window a peer of the current backend (after the backend changed), parents first.
void ozkRecreatePeers();
