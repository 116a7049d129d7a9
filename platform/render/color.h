// Screen colours of the drawing: the 256 index colours and the rules that resolve ByLayer and ByBlock.
#pragma once

#include <cstdint>

namespace ozk::render {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    std::uint32_t packed() const { return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b; }
};

// Colour index 7 is white on the dark background the view draws on (black on a light one).
inline constexpr Rgb kBackground{33, 40, 48};
inline constexpr Rgb kLightBackground{255, 255, 255};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

// The colour of an index 1..255. 7 (and anything outside 1..255, which a resolved colour never is)
// gives white.
Rgb aciColor(int index);

// The index colour an entity shows: its own index, ByLayer (256) the layer's, ByBlock (0) the
// enclosing block reference's (white at the top level, as the host shows it).
inline constexpr std::uint16_t kByBlock = 0;
inline constexpr std::uint16_t kByLayer = 256;
inline int resolveColorIndex(int own, int layerColor, int blockColor)
{
    if (own == kByLayer)
        return layerColor;
    if (own == kByBlock)
        return blockColor;
    return own;
}

}  // namespace ozk::render
