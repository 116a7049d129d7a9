// The window-system types the dialog framework speaks: handles, parameters, rectangles, notification headers.
#pragma once

#include <cstdint>

using UINT = unsigned int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using WORD = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// A window of the window system (see window_system.h); null for none.
struct OzkWindow;
using HWND = OzkWindow*;
// A loaded module as its resources see it (see resources.h); null for none.
class OzkModuleInstance;
using HINSTANCE = const OzkModuleInstance*;

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    LONG width() const { return right - left; }
    LONG height() const { return bottom - top; }
    bool operator==(const RECT&) const = default;
};

// The header of every WM_NOTIFY message.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
// UDN_DELTAPOS: the position before the change and the proposed change.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

inline constexpr WORD LOWORD(std::uintptr_t v)
{
    return static_cast<WORD>(v & 0xFFFF);
}
inline constexpr WORD HIWORD(std::uintptr_t v)
{
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
inline constexpr WPARAM MAKEWPARAM(WORD low, WORD high)
{
    return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}
inline constexpr std::uint32_t MAKELPARAM_LOW_HIGH(std::uint16_t low, std::uint16_t high)
{
    return static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16);
}

// Message box types and answers.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
// The id of controls nobody refers to (labels, group boxes).
inline constexpr int IDC_STATIC = -1;

// A tool of a tool tip control: with TTF_IDISHWND, uId is the tool's window.
struct TTTOOLINFOA {
    UINT cbSize = sizeof(TTTOOLINFOA);
    UINT uFlags = 0;
    HWND hwnd = nullptr;  // the window that holds the tool
    UINT_PTR uId = 0;
    RECT rect;
    HINSTANCE hinst = nullptr;
    const char* lpszText = nullptr;  // UTF-8
    LPARAM lParam = 0;
};

// PBM_GETRANGE fills one when lParam points to it.
struct PBRANGE {
    int iLow;
    int iHigh;
};
