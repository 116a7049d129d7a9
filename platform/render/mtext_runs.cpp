// Multiline text formatting read into runs: the same walk as the database's plain text, keeping the
// state the codes set, with braces saving and restoring it.
#include "render/mtext_runs.h"

#include <cstdlib>

#include "db/mtext_format.h"
#include "render/color.h"

namespace ozk::render {
namespace {

// What \f or \F names: "Arial|b1|i0|c204|p34" (a TrueType face) or "gost.shx" (a shape font file).
void applyFont(std::string_view value, bool shapeFile, TextRun& state)
{
    // Without a bar, bar is npos: substr then takes the whole value as the name and the flag loop
    // below never runs.
    const std::size_t bar = value.find('|');
    const std::string name(value.substr(0, bar));
    // One of the two names is always cleared, so a run never carries a face and a font file
    // together.
    state.typeface = shapeFile ? std::string() : name;
    state.fontFile = shapeFile ? name : std::string();
    // Each font code starts from regular, so a bold set by an earlier \f does not leak into a face
    // that gives no flags. In "Arial|b1|i0|c204|p34" the loop stops at each bar, reads b as on and
    // i as off, and passes over c and p.
    state.bold = state.italic = false;
    for (std::size_t at = bar; at != std::string_view::npos && at + 2 < value.size();) {
        const char key = value[at + 1];
        const bool on = value[at + 2] == '1';
        if (key == 'b')
            state.bold = on;
        else if (key == 'i')
            state.italic = on;
        at = value.find('|', at + 1);
    }
}

// \H2.5; sets the height, \H1.5x; scales it (relative to the text's own height of 1 here).
void applyHeight(std::string_view value, double textHeight, TextRun& state)
{
    // The x must come off before parsing, and it alone decides whether the number multiplies or
    // replaces the height.
    const bool relative = !value.empty() && (value.back() == 'x' || value.back() == 'X');
    const std::string number(relative ? value.substr(0, value.size() - 1) : value);
    char* end = nullptr;
    const double h = std::strtod(number.c_str(), &end);
    // Written as negations so that NaN is refused too, along with zero, negative and huge heights;
    // the run then keeps the height it had.
    if (end == number.c_str() || !(h > 0.0) || !(h < 1e6))
        return;
    // Relative heights build on the current state: \H2x; followed by \H1.5x; gives a factor of 3,
    // while an absolute height discards what came before.
    state.heightFactor = relative ? state.heightFactor * h : h / textHeight;
}

void applyColor(char code, std::string_view value, TextRun& state)
{
    const std::string number(value);
    char* end = nullptr;
    const long v = std::strtol(number.c_str(), &end, 10);
    // A value without digits leaves the colour as it was, unlike \C0; or \C256; which reset it.
    if (end == number.c_str())
        return;
    if (code == 'C') {
        // ByBlock and ByLayer give the entity's own colour back.
        if (v >= 1 && v <= 255)
            state.color = aciColor(static_cast<int>(v));
        else
            state.color.reset();
    } else {
        // \c: a true colour, 0xBBGGRR as the host writes it.
        const auto rgb = static_cast<std::uint32_t>(v);
        // The lowest byte goes in first: 255 gives {255, 0, 0} and 16711680, which is 0xFF0000,
        // gives {0, 0, 255}.
        state.color = Rgb{static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                          static_cast<std::uint8_t>((rgb >> 16) & 0xFF)};
    }
}

// Collects text into runs under the current state. Codes only change the state; a run comes into
// being when text arrives, so codes with no text after them leave no trace. The constructor opens
// the first paragraph, which is why back() is valid from the start. The output vector is held by
// reference and must outlive the writer.
class RunWriter {
public:
    explicit RunWriter(std::vector<std::vector<TextRun>>& out) : m_out(out) { m_out.emplace_back(); }
    TextRun& state() { return m_state; }
    void text(std::string_view t)
    {
        std::vector<TextRun>& paragraph = m_out.back();
        // Text continues the last run while the look is unchanged, so characters fed one at a time
        // still end up in one run.
        if (paragraph.empty() || !sameLook(paragraph.back(), m_state)) {
            paragraph.push_back(m_state);
            paragraph.back().text.clear();
        }
        paragraph.back().text.append(t);
    }
    // The state is kept across paragraphs: formatting lasts until a code or a closing brace
    // changes it.
    void paragraph() { m_out.emplace_back(); }
    void push() { m_saved.push_back(m_state); }
    void pop()
    {
        // A closing brace without an opening one is ignored.
        if (!m_saved.empty()) {
            m_state = m_saved.back();
            m_saved.pop_back();
        }
    }

private:
    // Takes copies so that the texts can be blanked and the rest compared with TextRun's own
    // equality.
    static bool sameLook(TextRun a, TextRun b)
    {
        a.text.clear();
        b.text.clear();
        return a == b;
    }
    std::vector<std::vector<TextRun>>& m_out;
    TextRun m_state;
    std::vector<TextRun> m_saved;
};

}  // namespace

std::vector<std::vector<TextRun>> mtextRunParagraphs(std::string_view s)
{
    std::vector<std::vector<TextRun>> paragraphs;
    RunWriter out(paragraphs);
    std::size_t i = 0;
    const std::size_t n = s.size();
    // Gives the position just past the semicolon, where the walk resumes, or the end of the string
    // when the value is never closed.
    const auto valueEnd = [&](std::size_t from) {
        const std::size_t semicolon = s.find(';', from);
        return semicolon == std::string_view::npos ? n : semicolon + 1;
    };
    // Drops the closing semicolon. For "\H2.5;A" the value starts at 2, the end is 6, the result
    // is "2.5" and the walk goes on at "A". The test end > from keeps an empty value from looking
    // back at the code letter.
    const auto value = [&](std::size_t from, std::size_t end) {
        return s.substr(from, end - from - (end <= n && end > from && s[end - 1] == ';' ? 1 : 0));
    };
    while (i < n) {
        const char c = s[i];
        // A backslash as the very last character has no code after it and falls through to the
        // plain text branch.
        if (c == '\\' && i + 1 < n) {
            const char code = s[i + 1];
            if (code == 'P' || code == 'X') {
                out.paragraph();
                i += 2;
            } else if (code == '~') {
                out.text(" ");
                i += 2;
            } else if (code == '\\' || code == '{' || code == '}') {
                out.text(std::string_view(&s[i + 1], 1));
                i += 2;
            } else if (ozk::db::mtextCodeIsSwitch(code)) {
                // The capital switches the line on and the small letter off; other switches are
                // skipped without effect.
                if (code == 'L' || code == 'l')
                    out.state().underline = code == 'L';
                else if (code == 'O' || code == 'o')
                    out.state().overline = code == 'O';
                i += 2;
            } else if (ozk::db::mtextCodeTakesValue(code)) {
                // Codes whose value is not used here are still consumed up to the semicolon, or
                // their values would show up as text.
                const std::size_t end = valueEnd(i + 2);
                const std::string_view v = value(i + 2, end);
                if (code == 'f' || code == 'F')
                    applyFont(v, code == 'F', out.state());
                else if (code == 'H')
                    applyHeight(v, 1.0, out.state());
                else if (code == 'C' || code == 'c')
                    applyColor(code, v, out.state());
                i = end;
            } else if (code == 'S') {
                const std::size_t end = valueEnd(i + 2);
                std::string stack;
                // A stacked fraction is flattened onto the line: "1#2" and "1^2" both become
                // "1/2".
                for (std::size_t k = i + 2; k < end && s[k] != ';'; ++k)
                    stack += (s[k] == '^' || s[k] == '#') ? '/' : s[k];
                out.text(stack);
                i = end;
            } else {
                // For an unknown code the backslash is dropped and the character itself is shown.
                out.text(std::string_view(&s[i + 1], 1));
                i += 2;
            }
        } else if (c == '{') {
            out.push();
            ++i;
        } else if (c == '}') {
            out.pop();
            ++i;
        } else if (c == '\n') {
            out.paragraph();
            ++i;
        } else if (c == '\t' || c == '\r') {
            out.text(" ");
            ++i;
        } else if (c == '%' && i + 2 < n && s[i + 1] == '%') {
            switch (s[i + 2]) {
            case 'c': case 'C': out.text("\u00D8"); break;
            case 'd': case 'D': out.text("\u00B0"); break;
            case 'p': case 'P': out.text("\u00B1"); break;
            case '%': out.text("%"); break;
            // Unrecognised sequences are written out with both percent signs.
            default: out.text(s.substr(i, 3)); break;
            }
            i += 3;
        } else {
            // Going byte by byte does not split a UTF-8 character: its later bytes match none of
            // the ASCII tests above, and they join the same run.
            out.text(std::string_view(&s[i], 1));
            ++i;
        }
    }
    // There is at least one paragraph even for empty contents, but a paragraph without text holds
    // no runs, so check before taking its first.
    return paragraphs;
}

bool hasFormatting(const std::vector<std::vector<TextRun>>& paragraphs)
{
    // A default TextRun stands for the text's own look; each run is copied so that its text can be
    // blanked before comparing.
    const TextRun plain;
    for (const std::vector<TextRun>& p : paragraphs)
        for (TextRun r : p) {
            r.text.clear();
            if (!(r == plain))
                return true;
        }
    return false;
}

}  // namespace ozk::render
