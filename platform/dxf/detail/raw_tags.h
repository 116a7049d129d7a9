// Stage one of reading: the file text as a stream of raw tags (group code, value text, line number).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ozk::dxf::detail {

struct RawTag {
    int code = 0;
    std::string_view value;   // the value line without its line end; spaces are part of the value
    std::uint32_t line = 0;   // 1-based line of the group code; the value is on the next line
    std::size_t offset = 0;   // where the group code line starts in the text
};

// Splits the text into tags in place: values are views into the text, nothing is copied. Lines end in
// LF or CR LF; group codes may be padded with spaces ("  0"), as every DXF writer pads them.
class RawTagReader {
public:
    RawTagReader(std::string_view text, const std::string& fileName);

    // The next tag; false at the end of the text. Throws DxfError for a group code that is not an
    // integer, and for a code without a value line (the file has an odd number of lines).
    bool next(RawTag& tag);
    // Where the next tag starts.
    std::size_t offset() const { return m_pos; }
    std::string_view text() const { return m_text; }
    const std::string& fileName() const { return m_fileName; }

private:
    std::string_view nextLine();

    std::string_view m_text;
    const std::string& m_fileName;
    std::size_t m_pos = 0;
    std::uint32_t m_line = 0;
};

// Throws DxfError unless the text looks like ASCII DXF: not empty, not binary DXF.
void checkLooksLikeAsciiDxf(std::string_view text, const std::string& fileName);
// The value without the spaces and tabs that pad it.
std::string_view trimmedValue(std::string_view s);
// The text without a leading UTF-8 byte order mark.
std::string_view withoutByteOrderMark(std::string_view text);

}  // namespace ozk::dxf::detail
