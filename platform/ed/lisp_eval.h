// Evaluation of the LISP expressions typed at the command line.
#pragma once

#include <string>

#include "ed/lisp_value.h"

struct OzkLispOutcome {
    bool ok = false;
    OzkLispValue value;  // the result when ok
    std::string error;   // the error line when not ("; error: no function definition: FOO")
};

// Evaluates one expression. A list is a call: its first element names a function, the rest are
// evaluated as its arguments. The host's own functions are QUOTE, SETVAR, GETVAR and PRINC; every
// other name is looked up among the functions modules defined in the current document. Atoms stand
// for themselves; an unbound symbol is nil.
OzkLispOutcome ozkEvaluateLisp(const OzkLispValue& expression);
OzkLispOutcome ozkEvaluateLisp(const std::string& text);
