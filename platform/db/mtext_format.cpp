// Reading the plain text out of multiline text formatting.
#include "db/mtext_format.h"

namespace ozk::db {

bool mtextCodeTakesValue(char code)
{
    switch (code) {
    case 'f': case 'F': case 'H': case 'W': case 'Q': case 'T': case 'A': case 'C': case 'c': case 'p':
        return true;
    default:
        return false;
    }
}

bool mtextCodeIsSwitch(char code)
{
    switch (code) {
    case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': case 'N':
        return true;
    default:
        return false;
    }
}

std::vector<std::string> mtextParagraphs(std::string_view s)
{
    std::vector<std::string> paragraphs(1);
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto valueEnd = [&](std::size_t from) {
        const std::size_t semicolon = s.find(';', from);
        return semicolon == std::string_view::npos ? n : semicolon + 1;
    };
    while (i < n) {
        const char c = s[i];
        if (c == '\\' && i + 1 < n) {
            const char code = s[i + 1];
            if (code == 'P' || code == 'X') {
                paragraphs.emplace_back();
                i += 2;
            } else if (code == '~') {
                paragraphs.back() += ' ';
                i += 2;
            } else if (code == '\\' || code == '{' || code == '}') {
                paragraphs.back() += code;
                i += 2;
            } else if (mtextCodeIsSwitch(code)) {
                i += 2;
            } else if (mtextCodeTakesValue(code)) {
                i = valueEnd(i + 2);
            } else if (code == 'S') {
                const std::size_t end = valueEnd(i + 2);
                for (std::size_t k = i + 2; k < end && s[k] != ';'; ++k)
                    paragraphs.back() += (s[k] == '^' || s[k] == '#') ? '/' : s[k];
                i = end;
            } else {
                paragraphs.back() += code;  // an escape we do not know shows its character
                i += 2;
            }
        } else if (c == '{' || c == '}') {
            ++i;
        } else if (c == '\n') {
            paragraphs.emplace_back();
            ++i;
        } else if (c == '\t' || c == '\r') {
            paragraphs.back() += ' ';
            ++i;
        } else if (c == '%' && i + 2 < n && s[i + 1] == '%') {
            switch (s[i + 2]) {
            case 'c': case 'C': paragraphs.back() += "\u00D8"; break;
            case 'd': case 'D': paragraphs.back() += "\u00B0"; break;
            case 'p': case 'P': paragraphs.back() += "\u00B1"; break;
            case '%': paragraphs.back() += '%'; break;
            default: paragraphs.back() += s.substr(i, 3); break;
            }
            i += 3;
        } else {
            paragraphs.back() += c;
            ++i;
        }
    }
    return paragraphs;
}

}  // namespace ozk::db
