// Control objects that create their own windows.
#include "ui/controls.h"

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (m_hWnd)
        return FALSE;
    HWND window = CreateWindowExA(0, PROGRESS_CLASS, "", style, rect.left, rect.top, rect.width(), rect.height(),
                                  parent ? parent->m_hWnd : nullptr, static_cast<int>(id), nullptr, nullptr);
    return window && SubclassWindow(window);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    if (m_hWnd || !parent || !parent->m_hWnd)
        return FALSE;
    HWND window = CreateWindowExA(0, TOOLTIPS_CLASS, "", WS_POPUP | style, 0, 0, 0, 0, parent->m_hWnd, 0, nullptr, nullptr);
    return window && SubclassWindow(window);
}

namespace {

TTTOOLINFOA toolInfo(const CWnd* tool, const char* text)
{
    TTTOOLINFOA info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = tool && tool->m_hWnd ? tool->m_hWnd->parent : nullptr;
    info.uId = reinterpret_cast<UINT_PTR>(tool ? tool->m_hWnd : nullptr);
    info.lpszText = text;
    return info;
}

}  // namespace

BOOL CToolTipCtrl::AddTool(CWnd* tool, const char* text)
{
    const TTTOOLINFOA info = toolInfo(tool, text);
    return m_hWnd && tool && tool->m_hWnd ? static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info))) : FALSE;
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* tool)
{
    const TTTOOLINFOA info = toolInfo(tool, text);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::DelTool(CWnd* tool)
{
    const TTTOOLINFOA info = toolInfo(tool, nullptr);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}
