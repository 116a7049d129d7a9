// Decoding the control codes of single-line texts.
#include "render/text_codes.h"

#include <cctype>

namespace ozk::render {
namespace {

// Turns the %% codes of a text into UTF-8 characters and into runs of underline and overline. One
// pass copies ordinary bytes and replaces codes, while the start of an open run is kept as a byte
// offset into the output, not the input. Runs are recorded when they close, so they are ordered by
// their ends.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

ShownText decodeTextCodes(std::string_view in)
{
    ShownText shown;
    std::string& out = shown.text;
    out.reserve(in.size());
    // The runs open now, by the byte they started at; -1 when closed.
    long underFrom = -1, overFrom = -1;
    // A run that covers no output is dropped: "%%u%%u" leaves no decoration.
    const auto close = [&shown, &out](long& from, bool over) {
        if (from >= 0 && static_cast<std::size_t>(from) < out.size())
            shown.decorations.push_back({static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(out.size()), over});
        from = -1;
    };
    for (std::size_t i = 0; i < in.size();) {
        // A code needs a third character, so "%%" at the very end is copied as it stands.
        if (in.compare(i, 2, "%%") != 0 || i + 2 >= in.size()) {
            out += in[i++];
            continue;
        }
        const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(in[i + 2])));
        switch (code) {
        case 'c': appendUtf8(out, U'\u00D8'); break;  // the diameter sign, as the host's fonts draw it
        case 'd': appendUtf8(out, U'\u00B0'); break;
        case 'p': appendUtf8(out, U'\u00B1'); break;
        case '%': out += '%'; break;
        // The same code opens and closes: in "%%c%%uAB%%u" the run is bytes 2 to 4, as the
        // diameter sign takes two.
        case 'u':
            if (underFrom >= 0)
                close(underFrom, false);
            else
                underFrom = static_cast<long>(out.size());
            break;
        case 'o':
            if (overFrom >= 0)
                close(overFrom, true);
            else
                overFrom = static_cast<long>(out.size());
            break;
        default:
            if (std::isdigit(static_cast<unsigned char>(code))) {
                // %%nnn: up to three digits, the character of that number.
                std::size_t j = i + 2;
                unsigned value = 0;
                // "%%0651" reads 065, an "A", and leaves the "1" as ordinary text.
                while (j < in.size() && j < i + 5 && std::isdigit(static_cast<unsigned char>(in[j])))
                    value = value * 10 + static_cast<unsigned>(in[j++] - '0');
                if (value > 0)
                    appendUtf8(out, static_cast<char32_t>(value));
                i = j;
                // Skips the fixed step of three below, since the number may have one to three
                // digits.
                continue;
            }
            // An unknown code is kept whole, percent signs included.
            out.append(in.substr(i, 3));
            break;
        }
        i += 3;
    }
    // Runs still open reach to the end of the text.
    close(underFrom, false);
    close(overFrom, true);
    return shown;
}

}  // namespace ozk::render
