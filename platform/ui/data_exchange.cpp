// Dialog data exchange: controls prepared, radio groups, integers in edits, check boxes.
#include "ui/data_exchange.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

#include "ui/detail/window_classes.h"
#include "ui/framework_texts.h"
#include "ui/message_box.h"

namespace {

bool isRadio(HWND w)
{
    return w->className == WC_BUTTON && (ozkButtonKind(w) == BS_AUTORADIOBUTTON || ozkButtonKind(w) == BS_RADIOBUTTON);
}

// The whole text (blanks around it allowed) as a 32-bit integer.
bool parseInteger(const std::string& text, int& value)
{
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    if (text[first] == '+')
        ++first;
    if (first > last)
        return false;
    long long v = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = ::GetDlgItem(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, id);
    if (!control)
        throw std::logic_error("dialog data exchange: the dialog has no control " + std::to_string(id));
    m_hWndLastControl = control;
    m_bEditLastControl = false;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail()
{
    if (m_hWndLastControl && m_bEditLastControl) {
        ::SetFocus(m_hWndLastControl);
        ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    } else if (m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
    }
    throw CUserException{};
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    if (control.m_hWnd)
        return;
    HWND window = pDX->PrepareCtrl(id);
    if (!control.SubclassWindow(window))
        throw std::logic_error("dialog data exchange: control " + std::to_string(id) + " is attached to another object");
}

void DDX_Radio(CDataExchange* pDX, int idFirst, int& value)
{
    HWND first = pDX->PrepareCtrl(idFirst);
    if (!isRadio(first) || !(first->style & WS_GROUP))
        throw std::logic_error("dialog data exchange: control " + std::to_string(idFirst) + " does not start a radio group");
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND button : ozkGroupOf(first->parent, first)) {
        if (!isRadio(button))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    HWND edit = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowTextA(edit, std::to_string(value).c_str());
        return;
    }
    if (!parseInteger(ozkWindowText(edit), value)) {
        AfxMessageBox(ozkFrameworkText(kOzkParseIntMessage), MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    HWND box = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(box, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(box, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}
