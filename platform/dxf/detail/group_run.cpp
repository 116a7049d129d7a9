// The values of group runs and text chunks, read and written.
#include <charconv>

#include "dxf/detail/field_table.h"
#include "dxf/dxf_io.h"

namespace ozk::dxf::detail {

namespace {

// The most characters a piece of a long text holds, as the host writes them.
constexpr std::size_t kPieceCharacters = 250;

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where a piece that would end at cut must end instead so that no escape of a multiline text
// ("\U+0416", "\M+1XXXX", a code after its backslash, "%%c") is cut in two.
std::size_t safeCut(std::string_view s, std::size_t start, std::size_t cut)
{
    // An escape starts at most 8 bytes before the cut and runs past it.
    const std::size_t from = cut - start > 8 ? cut - 8 : start;
    for (std::size_t i = from; i < cut; ++i) {
        if (s[i] != '\\' || i + 1 >= s.size())
            continue;
        const char code = s[i + 1];
        const std::size_t length = code == 'U' ? 7 : code == 'M' ? 8 : 2;
        if (i + length > cut && i > start)
            return i;
        if (code == '\\')
            ++i;  // an escaped backslash
    }
    std::size_t end = cut;
    while (end > start + 1 && s[end - 1] == '%')
        --end;
    return end;
}

}  // namespace

OzkDataGroup runGroupOf(const RawTag& tag, const LoadContext& ctx)
{
    const ValueType type = valueTypeOf(tag.code);
    if (type == ValueType::kString)
        return {tag.code, ctx.decode(tag.value)};
    const std::string_view text = trimmedValue(tag.value);
    // A value that is not what its code says is kept as the file has it: nothing is lost, and it
    // reads as zero.
    try {
        if (type == ValueType::kDouble)
            return {tag.code, parseDouble(tag, ctx.fileName)};
        if (type == ValueType::kInt64) {
            std::int64_t v = 0;
            const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc() && ptr == text.data() + text.size())
                return {tag.code, v};
        } else if (type != ValueType::kHandle && type != ValueType::kBinary) {
            return {tag.code, static_cast<std::int64_t>(parseAnyInt(tag, ctx.fileName))};
        }
    } catch (const DxfError&) {
    }
    return {tag.code, std::string(text)};
}

void writeRunGroup(const OzkDataGroup& g, TagWriter& out)
{
    if (const auto* i = std::get_if<std::int64_t>(&g.value))
        out.integer(g.code, *i);
    else if (const auto* d = std::get_if<double>(&g.value))
        out.real(g.code, *d);
    else if (valueTypeOf(g.code) == ValueType::kString)
        out.text(g.code, g.text());
    else
        out.tag(g.code, g.text());
}

std::vector<std::string_view> textPieces(std::string_view s)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (s.size() - start > kPieceCharacters) {
        std::size_t cut = start, characters = 0;
        while (cut < s.size() && characters < kPieceCharacters) {
            ++cut;
            while (cut < s.size() && isContinuationByte(s[cut]))
                ++cut;
            ++characters;
        }
        if (cut >= s.size())
            break;
        cut = safeCut(s, start, cut);
        pieces.push_back(s.substr(start, cut - start));
        start = cut;
    }
    pieces.push_back(s.substr(start));
    return pieces;
}

}  // namespace ozk::dxf::detail
