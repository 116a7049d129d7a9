// The framework's window object: attaching, dispatch through message maps, and the window calls.
#include "ui/window.h"

#include "ui/data_exchange.h"

CWnd::~CWnd()
{
    if (m_hWnd && m_hWnd->hook == this)
        ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    if (!IsWindow(window) || !window->hook)
        return nullptr;
    return dynamic_cast<CWnd*>(window->hook);
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (!IsWindow(window))
        return nullptr;
    if (CWnd* attached = FromHandlePermanent(window))
        return attached;
    if (!window->standIn) {
        auto standIn = std::make_unique<CWnd>();
        standIn->m_hWnd = window;
        window->standIn = std::move(standIn);
    }
    return static_cast<CWnd*>(window->standIn.get());
}

BOOL CWnd::SubclassWindow(HWND window)
{
    if (m_hWnd || !IsWindow(window) || window->hook)
        return FALSE;
    window->hook = this;
    m_hWnd = window;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND window = m_hWnd;
    if (IsWindow(window) && window->hook == this)
        window->hook = nullptr;
    m_hWnd = nullptr;
    return window;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

void CWnd::SetWindowText(const char* text)
{
    ::SetWindowTextA(m_hWnd, text);
}

std::string CWnd::GetWindowText() const
{
    return ozkWindowText(m_hWnd);
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

std::string CWnd::GetDlgItemText(int id) const
{
    return ozkWindowText(::GetDlgItem(m_hWnd, id));
}

void CWnd::SetDlgItemText(int id, const char* text)
{
    ::SetWindowTextA(::GetDlgItem(m_hWnd, id), text);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(::GetDlgItem(m_hWnd, id), message, wParam, lParam);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK));
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    SendDlgItemMessage(id, BM_SETCHECK, static_cast<WPARAM>(check));
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

void CWnd::GetWindowRect(RECT* rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

const OzkMessageMap& CWnd::messageMap()
{
    static const OzkMessageMap map(nullptr, {});
    return map;
}

const OzkMessageMap* CWnd::GetMessageMap() const
{
    return &messageMap();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, result);
    const OzkMessageMapEntry* entry = GetMessageMap()->find(message, 0, 0);
    if (!entry)
        return FALSE;
    *result = entry->handler(*this, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd ? ::CallWindowProc(m_hWnd->procedure, m_hWnd, message, wParam, lParam) : 0;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<short>(LOWORD(wParam));
    const OzkMessageMapEntry* entry = GetMessageMap()->find(WM_COMMAND, HIWORD(wParam), id);
    if (!entry)
        return FALSE;
    entry->handler(*this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header)
        return FALSE;
    const OzkMessageMapEntry* entry =
        GetMessageMap()->find(WM_NOTIFY, header->code, static_cast<int>(static_cast<std::intptr_t>(header->idFrom)));
    if (!entry)
        return FALSE;
    *result = entry->handler(*this, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::hookedMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

void CWnd::windowDestroyed()
{
    m_hWnd = nullptr;
    PostNcDestroy();
}
