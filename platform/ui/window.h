// The framework's window object: a window's messages through the class's message map, its text, state
// and data exchange.
#pragma once

#include <string>

#include "ui/message_map.h"
#include "ui/window_system.h"

class CDataExchange;

class CWnd : public OzkWindowHook {
public:
    CWnd() = default;
    // A window still attached is destroyed with its object.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object attached to a window, else one that stands for it (owned by the window, gone with it);
    // null for no window.
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    // Attaches this object to an existing window so its messages pass through the message map first;
    // FALSE when either is attached already.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    virtual BOOL DestroyWindow();
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowText(const char* text);
    std::string GetWindowText() const;
    int GetDlgCtrlID() const;
    // A child control by its id (see FromHandle), or null.
    CWnd* GetDlgItem(int id) const;
    // The text of a child control by its id (empty when there is none).
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const char* text);
    // A message to a child control by its id (0 when there is none).
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // A check box's or radio button's state by its id.
    UINT IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, UINT check);
    CWnd* GetParent() const;
    void GetWindowRect(RECT* rect) const;
    // Runs DoDataExchange in one direction: FALSE when a field failed its check (the user was told why).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE when the message map handled the message (its answer in result).
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    virtual const OzkMessageMap* GetMessageMap() const;
    static const OzkMessageMap& messageMap();
    // After the window is gone.
    virtual void PostNcDestroy() {}

private:
    LRESULT hookedMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void windowDestroyed() override;
};
