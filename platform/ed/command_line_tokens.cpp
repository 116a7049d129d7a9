// The command-line tokenizer.
#include "ed/command_line_tokens.h"

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Reads one LISP expression starting at text[i] == '(' (or a quote before it) into token;
// returns false when the text ends before the expression closes.
bool readLispExpression(std::string_view text, std::size_t& i, std::string& token)
{
    int depth = 0;
    bool inString = false;
    while (i < text.size()) {
        char c = text[i];
        if (inString) {
            token += c;
            if (c == '\\' && i + 1 < text.size()) {
                token += text[++i];
            } else if (c == '"') {
                inString = false;
            }
            ++i;
            continue;
        }
        if (c == ';') {
            // A LISP comment runs to the end of its line and is not part of the expression.
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        token += c;
        ++i;
        if (c == '"') {
            inString = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0)
                return true;
        }
    }
    return false;
}

}  // namespace

OzkSplitLine ozkSplitCommandLine(std::string_view text)
{
    OzkSplitLine result;
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    if (first < text.size() && text[first] == ';')
        return result;
    if (first == text.size()) {
        result.tokens.emplace_back();
        return result;
    }

    std::size_t i = first;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i == text.size())
            break;
        std::string token;
        bool lisp = text[i] == '(' || (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '(');
        if (lisp) {
            if (text[i] == '\'') {
                token += '\'';
                ++i;
            }
            if (!readLispExpression(text, i, token)) {
                result.incomplete = true;
                return result;
            }
            result.tokens.push_back(std::move(token));
            continue;
        }
        bool quoted = false;
        while (i < text.size() && (quoted || !isBlank(text[i]))) {
            if (text[i] == '"')
                quoted = !quoted;
            else
                token += text[i];
            ++i;
        }
        result.tokens.push_back(std::move(token));
    }
    if (result.tokens.empty())
        result.tokens.emplace_back();
    return result;
}
