// Splitting one line of typed or scripted input into answers, the way the command line reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct OzkSplitLine {
    // Each token is one answer, as if followed by Enter. An empty line gives one empty token (a bare
    // Enter); a comment line gives none.
    std::vector<std::string> tokens;
    // A LISP expression is still open at the end of the text: the caller reads another line and
    // splits the joined text again.
    bool incomplete = false;
};

// Tokens end at white space outside double quotes and outside a parenthesised LISP expression.
// Quotes around plain text are removed ("my file.dxf" gives my file.dxf); a LISP expression is kept
// whole, quotes and all. A line whose first non-blank character is ';' is a comment.
OzkSplitLine ozkSplitCommandLine(std::string_view text);
