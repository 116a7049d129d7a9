// The command line: printing to the transcript, prompts, system variables and the status bar.
#pragma once

#include <string>

#include "ed/ads.h"

// Formats like printf and writes to the command line transcript (UTF-8).
int acutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shows a fresh "Command: " prompt once the current output is done.
int acedPostCommandPrompt();
// Redraws the drawing view (the GUI repaints; the headless editor has nothing to show).
int acedUpdateDisplay();
// 1 when the user has asked to stop what runs (Esc in the window, Ctrl+C at the terminal) since
// last asked, else 0. The window catches up with its input and repaints first, so a long loop that
// asks now and then keeps it alive.
int acedUsrBrk();

// System variables: RTNORM, or RTERROR for an unknown name or a value of the wrong type / range.
int acedGetVar(const char* name, resbuf* result);
int acedSetVar(const char* name, const resbuf* value);

// The status-bar progress meter: 0 on success, -1 on failure (as the host returns them).
int acedSetStatusBarProgressMeter(const char* label, int minPos, int maxPos);
int acedSetStatusBarProgressMeterPos(int pos);  // a negative value moves relative to the current position
int acedRestoreStatusBar();

// Coordinate conversion from the current user coordinate system to world coordinates.
int acdbUcs2Wcs(const ads_point from, ads_point to, bool isDisplacement);
int acdbWcs2Ucs(const ads_point from, ads_point to, bool isDisplacement);
