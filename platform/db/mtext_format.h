// The plain text of a multiline text's formatted contents, paragraph by paragraph.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ozk::db {

// Splits decoded contents (UTF-8) into paragraphs at \P and at line feeds, and drops the formatting:
// font, height, width, slant, tracking, alignment and colour codes up to their semicolon, the
// underline, overline and strike-through switches, and the braces of groups. \~ is a space, \\, \{
// and \} the character itself, a stack (\S1^2;) shows as 1/2, and %%c, %%d and %%p are Ø, ° and ±.
std::vector<std::string> mtextParagraphs(std::string_view contents);

// The formatting codes (the letter after the backslash) that take a value up to a semicolon, and the
// switches that take nothing (underline, overline, strike-through on and off, a column break).
bool mtextCodeTakesValue(char code);
bool mtextCodeIsSwitch(char code);

}  // namespace ozk::db
