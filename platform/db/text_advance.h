// How far a single line of text runs along its baseline, in text heights, as the host draws it.
#pragma once

#include <string_view>

namespace ozk::db {

// The advance of the text in units of its height (width factor 1), summed character by character
// from the widths of the host's drawing font (DejaVu Sans scaled to its capital height).
double textAdvanceInHeights(std::string_view utf8);

}  // namespace ozk::db
