// The control codes of single-line texts: %%c, %%d, %%p (diameter, degree, plus-minus), %%% and
// %%nnn (a character by its number), and %%u and %%o, which switch underlining and overlining.
#pragma once

#include <string>
#include <string_view>

#include "render/scene.h"

namespace ozk::render {

// The text as it shows (UTF-8), with its underlined and overlined runs. A code the host does not
// know ("%%z") shows as written.
struct ShownText {
    std::string text;
    std::vector<TextDecoration> decorations;
};
ShownText decodeTextCodes(std::string_view text);

}  // namespace ozk::render
