// Character widths in five classes, each the rounded-up mean of its characters' advances in DejaVu
// Sans (the font the host's view draws texts with) divided by the font's capital height, which is
// what a text's height measures. The box of a text then holds its drawn glyphs to within a few per
// cent, in Latin and in Cyrillic alike.
#include "db/text_advance.h"

#include <cstdint>

namespace ozk::db {
namespace {

constexpr double kNarrow = 0.45;    // space, stops, I, i, j, l, f, bars and slashes
constexpr double kSemiNarrow = 0.6;  // brackets, quotes, r, t, the degree sign
constexpr double kMedium = 0.87;    // most letters and the digits
constexpr double kWide = 1.1;       // D, G, H, M, N, O, Q, U, w, wide Cyrillic, + < = >
constexpr double kWidest = 1.36;    // W, m, %, @, Ж, Ш, Щ, Ы, Ю and their small letters
constexpr double kFullWidth = 1.37; // ideographs and the like: one em

constexpr std::u32string_view kNarrowChars = U" ',-./:;IJ\\fijl|";
constexpr std::u32string_view kSemiNarrowChars = U"!\"()*[]_`rt\u00B0";
constexpr std::u32string_view kWideChars =
    U"#&+<=>DGHMNOQU^w~\u00D8\u00B1\u0414\u0418\u0419\u041B\u041C\u041D\u041E\u041F\u0424\u0426\u042A"
    U"\u043C\u0444\u044B\u044E";
constexpr std::u32string_view kWidestChars = U"%@Wm\u0416\u0428\u0429\u042B\u042E\u0436\u0448\u0449";

double advanceOf(char32_t c)
{
    if (kNarrowChars.find(c) != std::u32string_view::npos)
        return kNarrow;
    if (kSemiNarrowChars.find(c) != std::u32string_view::npos)
        return kSemiNarrow;
    if (kWidestChars.find(c) != std::u32string_view::npos)
        return kWidest;
    if (kWideChars.find(c) != std::u32string_view::npos)
        return kWide;
    if (c >= 0x2E80)
        return kFullWidth;
    return kMedium;
}

}  // namespace

double textAdvanceInHeights(std::string_view utf8)
{
    double advance = 0.0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        std::size_t taken = 1;
        while (taken < length && i + taken < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
            ++taken;
        }
        // A broken sequence counts as one character of medium width per byte taken.
        advance += taken == length ? advanceOf(c) : kMedium;
        i += taken;
    }
    return advance;
}

}  // namespace ozk::db
