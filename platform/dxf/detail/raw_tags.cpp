// Splitting DXF text into raw tags, in place.
#include "dxf/detail/raw_tags.h"

#include <charconv>

#include "dxf/dxf_io.h"

namespace ozk::dxf::detail {

namespace {

constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF", 18};
constexpr std::string_view kUtf8Bom{"\xEF\xBB\xBF", 3};

bool isBlank(std::string_view s)
{
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::string_view trimmedValue(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

namespace {

// Shows a bad line in a message without flooding it with binary junk.
std::string printable(std::string_view s)
{
    std::string out;
    for (char c : s.substr(0, 40))
        out += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) ? '?' : c;
    if (s.size() > 40)
        out += "...";
    return out;
}

}  // namespace

std::string_view withoutByteOrderMark(std::string_view text)
{
    return text.starts_with(kUtf8Bom) ? text.substr(kUtf8Bom.size()) : text;
}

void checkLooksLikeAsciiDxf(std::string_view text, const std::string& fileName)
{
    if (text.starts_with(kBinarySentinel))
        throw DxfError(fileName, 0, "binary DXF is not supported; save the drawing as ASCII DXF");
    if (isBlank(withoutByteOrderMark(text)))
        throw DxfError(fileName, 0, "empty file");
}

RawTagReader::RawTagReader(std::string_view text, const std::string& fileName) : m_text(text), m_fileName(fileName) {}

std::string_view RawTagReader::nextLine()
{
    // Most lines are a few bytes long: a plain loop beats a library search here.
    const char* begin = m_text.data() + m_pos;
    const char* end = m_text.data() + m_text.size();
    const char* p = begin;
    while (p != end && *p != '\n')
        ++p;
    std::size_t len = static_cast<std::size_t>(p - begin);
    m_pos += p != end ? len + 1 : len;
    ++m_line;
    if (len > 0 && begin[len - 1] == '\r')
        --len;
    return {begin, len};
}

namespace {

// The usual group code: digits, perhaps padded with spaces. Anything else takes the careful path.
bool quickCode(std::string_view line, int& code)
{
    const char* p = line.data();
    const char* end = p + line.size();
    while (p != end && *p == ' ')
        ++p;
    int v = 0, digits = 0;
    while (p != end && *p >= '0' && *p <= '9' && digits < 6) {
        v = v * 10 + (*p - '0');
        ++p;
        ++digits;
    }
    while (p != end && (*p == ' ' || *p == '\t'))
        ++p;
    if (digits == 0 || p != end)
        return false;
    code = v;
    return true;
}

}  // namespace

bool RawTagReader::next(RawTag& tag)
{
    if (m_pos >= m_text.size())
        return false;
    tag.offset = m_pos;
    const std::string_view codeLine = nextLine();
    tag.line = m_line;
    if (quickCode(codeLine, tag.code) && tag.code <= 1071 && m_pos < m_text.size()) {
        tag.value = nextLine();
        return true;
    }
    const std::string_view code = trimmedValue(codeLine);
    const char* end = code.data() + code.size();
    auto [ptr, ec] = std::from_chars(code.data(), end, tag.code);
    if (code.empty() || ec != std::errc() || ptr != end) {
        // A file may end in blank lines after EOF; anything else is not a group code.
        if (code.empty() && isBlank(m_text.substr(tag.offset))) {
            m_pos = m_text.size();
            return false;
        }
        throw DxfError(m_fileName, tag.line, "group code expected, found '" + printable(codeLine) + "'");
    }
    if (tag.code < 0 || tag.code > 1071)
        throw DxfError(m_fileName, tag.line, "group code " + std::to_string(tag.code) + " is out of range");
    if (m_pos >= m_text.size())
        throw DxfError(m_fileName, tag.line,
                       "group code " + std::to_string(tag.code) + " has no value line (odd number of lines)");
    tag.value = nextLine();
    return true;
}

}  // namespace ozk::dxf::detail
