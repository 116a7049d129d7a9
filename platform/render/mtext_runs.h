// The formatting of a multiline text as the view draws it: its paragraphs as runs of one face,
// height, colour and line decoration each, from the codes that select them (\f and \F the face,
// \H the height, \C and \c the colour, \L and \O underlining and overlining, braces a group).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/scene.h"

namespace ozk::render {

// The paragraphs' runs. Their texts joined are the paragraph's plain text, as the database gives it
// (ozk::db::mtextParagraphs); a paragraph without formatting is one run.
std::vector<std::vector<TextRun>> mtextRunParagraphs(std::string_view contents);

// Whether any run of the paragraphs differs from the text's own look.
bool hasFormatting(const std::vector<std::vector<TextRun>>& paragraphs);

}  // namespace ozk::render
