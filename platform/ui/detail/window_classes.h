// The window classes the window system knows without registration: the controls and the dialog.
#pragma once

#include <string>

#include "ui/window_system.h"

// The procedure of a built-in class, or null.
WNDPROC ozkBuiltinWindowClass(const std::string& className);
// A new window's class state: the ranges and positions a control starts with.
void ozkInitialiseClassState(HWND window);

LRESULT ozkButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ozkEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ozkStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ozkUpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ozkProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ozkToolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends the parent a WM_COMMAND notification from a control.
void ozkNotifyParent(HWND control, WORD code);
