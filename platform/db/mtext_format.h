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

}  // namespace ozk::db
