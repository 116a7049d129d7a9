// The SAT character code (each character c but space stored as 159 - c) and hexadecimal SAB lines.
#include "dxf/detail/modeler_data.h"

namespace ozk::dxf::detail {

namespace {

constexpr std::size_t kMaxGroupText = 255;

bool isCoded(unsigned char c) { return c > 0x20 && c < 0x7F; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string decodeSatLine(std::string_view fileText)
{
    std::string out;
    out.reserve(fileText.size());
    for (std::size_t i = 0; i < fileText.size(); ++i) {
        const auto c = static_cast<unsigned char>(fileText[i]);
        // The coded 'A' is '^', which DXF spells "^ ".
        if (c == '^') {
            out += 'A';
            if (i + 1 < fileText.size() && fileText[i + 1] == ' ')
                ++i;
            continue;
        }
        out += isCoded(c) ? static_cast<char>(159 - c) : static_cast<char>(c);
    }
    return out;
}

std::string encodeSatLine(std::string_view sat)
{
    std::string out;
    out.reserve(sat.size() + 8);
    for (char ch : sat) {
        const auto c = static_cast<unsigned char>(ch);
        if (!isCoded(c)) {
            out += ch;
            continue;
        }
        const char coded = static_cast<char>(159 - c);
        out += coded;
        if (coded == '^')
            out += ' ';
    }
    return out;
}

std::vector<std::string_view> splitSatLine(std::string_view encoded)
{
    std::vector<std::string_view> pieces;
    while (encoded.size() > kMaxGroupText) {
        std::size_t n = kMaxGroupText;
        if (encoded[n - 1] == '^')
            --n;
        pieces.push_back(encoded.substr(0, n));
        encoded.remove_prefix(n);
    }
    pieces.push_back(encoded);
    return pieces;
}

bool appendHexBytes(std::string_view hex, std::string& bytes)
{
    while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t'))
        hex.remove_suffix(1);
    if (hex.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

void appendHex(std::string_view bytes, std::string& hex)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0xF];
    }
}

}  // namespace ozk::dxf::detail
