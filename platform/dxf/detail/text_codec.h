// Text encoding of DXF string values: the file's code page (or UTF-8 from R2007 on) and the \U+XXXX,
// \M+NXXXX and caret escapes, to and from UTF-8 in memory.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ozk::dxf::detail {

// One codec serves one read or write: it caches what it looked up, so it is not shared between threads.
class TextCodec {
public:
    // The codec for a $DWGCODEPAGE name ("ANSI_1251", "DOS866", ...); null when the name is unknown
    // here or to the system's iconv.
    static std::unique_ptr<TextCodec> forCodePage(const std::string& codePage);
    // The codec of R2007 and later files.
    static std::unique_ptr<TextCodec> utf8();

    // File bytes to UTF-8, with \U+XXXX, \M+NXXXX and ^-escapes decoded.
    std::string decode(std::string_view raw) const;
    void decodeInto(std::string_view raw, std::string& out) const;
    // UTF-8 to file bytes, appended to out: characters the code page lacks become \U+XXXX; control
    // characters and the caret get ^-escapes, so a value stays on its line.
    void encode(std::string_view utf8, std::string& out) const;
    // Whether every character of the UTF-8 text has a byte form here (no \U+ escape needed).
    bool canEncode(std::string_view utf8) const;
    // Whether decode and encode of this codec and another give the same bytes for every text.
    bool sameAs(const TextCodec& other) const { return m_name == other.m_name; }
    bool isUtf8() const { return m_utf8; }
    const std::string& name() const { return m_name; }

    TextCodec(std::string name, std::string iconvName, bool utf8, bool multiByte);

private:
    void bytesToUtf8(std::string_view raw, std::string& out) const;
    void appendEncodedChar(char32_t c, std::string& out) const;

    std::string m_name;       // the normalised $DWGCODEPAGE name, or "UTF-8"
    std::string m_iconvName;  // the name iconv knows it by
    bool m_utf8 = false;
    bool m_multiByte = false;
    std::vector<char32_t> m_toUnicode;                  // single-byte code pages: byte to character
    std::unordered_map<char32_t, unsigned char> m_fromUnicode;
    mutable std::unordered_map<char32_t, std::string> m_multiByteCache;
};

// The iconv name for a $DWGCODEPAGE value, or empty when the value names no code page we know.
std::string iconvNameForCodePage(const std::string& codePage);
// Appends the UTF-8 form of a character.
void appendUtf8(char32_t c, std::string& out);
// Decodes one UTF-8 character at s[i], advancing i; invalid bytes come back as -1 (one byte consumed).
long nextUtf8(std::string_view s, std::size_t& i);

}  // namespace ozk::dxf::detail
