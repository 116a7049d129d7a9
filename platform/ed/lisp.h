// External LISP functions: definition, registration, arguments and results.
#pragma once

#include "ed/ads.h"

using AcEdLispFunction = int (*)();

// Defines a LISP function name for the calling module with a function code; the host then sends
// the module its invoke-subroutine message with that code (or calls the registered handler directly).
int acedDefun(const char* name, int funcCode);
int acedRegFunc(AcEdLispFunction handler, int funcCode);
int acedUndef(const char* name, int funcCode);
// The code of the function being invoked, or -1 outside an invocation.
int acedGetFunCode();
// The arguments of the function being invoked (owned by the host; null when there are none).
resbuf* acedGetArgs();
// Results: LISP sees the last one set.
int acedRetVoid();
int acedRetNil();
int acedRetT();
int acedRetInt(int value);
int acedRetReal(double value);
int acedRetStr(const char* value);
int acedRetVal(const resbuf* value);  // one value, not RTLONG
int acedRetList(const resbuf* list);  // the values become one list
int acedRetPoint(const ads_point point);
