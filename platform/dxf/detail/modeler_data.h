// How 3D solids, regions and bodies carry their ACIS model in DXF: SAT lines with the 159 - c
// character code in groups 1 and 3, or SAB bytes as hexadecimal lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ozk::dxf::detail {

// One SAT line as the file stores it (after the DXF string escapes) to plain SAT, and back.
std::string decodeSatLine(std::string_view fileText);
std::string encodeSatLine(std::string_view sat);
// Splits an encoded line into pieces of at most 255 characters for groups 1 and 3, never between a
// caret and the space it escapes.
std::vector<std::string_view> splitSatLine(std::string_view encoded);

// Hexadecimal text (group 310) appended to bytes; false when the text is not hexadecimal.
bool appendHexBytes(std::string_view hex, std::string& bytes);
void appendHex(std::string_view bytes, std::string& hex);

}  // namespace ozk::dxf::detail
