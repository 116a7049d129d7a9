// The resource script reader: tokens, names and style expressions, dialog resources and their controls.
#include <cerrno>
#include <charconv>
#include <iconv.h>
#include <map>
#include <stdexcept>

#include "ui/dialog_template.h"
#include "ui/window_messages.h"

namespace {

struct ScriptError : std::runtime_error {
    ScriptError(int l, const std::string& what) : std::runtime_error(what), line(l) {}
    int line;
};

enum class TokenKind { kName, kNumber, kString, kPunct, kDirective, kEnd };

struct Token {
    TokenKind kind = TokenKind::kEnd;
    std::string text;  // a name, the string's bytes as written, the punctuation, the directive line
    long long number = 0;
    int line = 0;
};

const std::map<std::string, long long>& builtinNames()
{
    static const std::map<std::string, long long> names{
        {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
        {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME}, {"WS_VSCROLL", WS_VSCROLL},
        {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU}, {"WS_THICKFRAME", WS_THICKFRAME},
        {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
        {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_FIXEDSYS", DS_FIXEDSYS},
        {"DS_SHELLFONT", DS_SHELLFONT}, {"DS_CENTER", DS_CENTER},
        {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_GROUPBOX", BS_GROUPBOX},
        {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON}, {"BS_LEFTTEXT", BS_LEFTTEXT}, {"BS_FLAT", BS_FLAT},
        {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
        {"ES_READONLY", ES_READONLY}, {"ES_NUMBER", ES_NUMBER},
        {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_ENHMETAFILE", SS_ENHMETAFILE},
        {"UDS_WRAP", UDS_WRAP}, {"UDS_ARROWKEYS", UDS_ARROWKEYS}, {"UDS_HORZ", UDS_HORZ},
        {"PBS_SMOOTH", PBS_SMOOTH}, {"PBS_VERTICAL", PBS_VERTICAL},
        {"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDC_STATIC", IDC_STATIC},
        {"LANG_NEUTRAL", 0x00}, {"LANG_ENGLISH", 0x09}, {"LANG_RUSSIAN", 0x19},
        {"SUBLANG_NEUTRAL", 0x00}, {"SUBLANG_DEFAULT", 0x01},
    };
    return names;
}

// The window class of a CONTROL statement given by a name instead of a string.
const std::map<std::string, std::string>& classKeywords()
{
    static const std::map<std::string, std::string> names{
        {"BUTTON", WC_BUTTON}, {"EDIT", WC_EDIT}, {"STATIC", WC_STATIC}};
    return names;
}

// A control statement of the short form: its window class and the resource compiler's default style.
struct ShortForm {
    const char* className;
    DWORD style;
    bool hasText;
};

const std::map<std::string, ShortForm>& shortForms()
{
    static const std::map<std::string, ShortForm> forms{
        {"DEFPUSHBUTTON", {WC_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, true}},
        {"PUSHBUTTON", {WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, true}},
        {"AUTORADIOBUTTON", {WC_BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP, true}},
        {"RADIOBUTTON", {WC_BUTTON, BS_RADIOBUTTON | WS_TABSTOP, true}},
        {"AUTOCHECKBOX", {WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, true}},
        {"CHECKBOX", {WC_BUTTON, BS_CHECKBOX | WS_TABSTOP, true}},
        {"GROUPBOX", {WC_BUTTON, BS_GROUPBOX, true}},
        {"LTEXT", {WC_STATIC, SS_LEFT | WS_GROUP, true}},
        {"RTEXT", {WC_STATIC, SS_RIGHT | WS_GROUP, true}},
        {"CTEXT", {WC_STATIC, SS_CENTER | WS_GROUP, true}},
        {"EDITTEXT", {WC_EDIT, ES_LEFT | WS_BORDER | WS_TABSTOP, false}},
    };
    return forms;
}

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : m_text(text) {}

    Token next()
    {
        skipBlanks();
        Token t;
        t.line = m_line;
        if (m_at >= m_text.size())
            return t;
        const char c = m_text[m_at];
        if (c == '#' && m_lineStart) {
            const std::size_t end = m_text.find('\n', m_at);
            t.kind = TokenKind::kDirective;
            t.text = std::string(m_text.substr(m_at, end == std::string_view::npos ? std::string_view::npos : end - m_at));
            while (!t.text.empty() && (t.text.back() == '\r' || t.text.back() == ' '))
                t.text.pop_back();
            m_at = end == std::string_view::npos ? m_text.size() : end;
            return t;
        }
        m_lineStart = false;
        if (c == '"')
            return string(t);
        if (c >= '0' && c <= '9')
            return number(t);
        if (isNameStart(c)) {
            const std::size_t start = m_at;
            while (m_at < m_text.size() && isNameChar(m_text[m_at]))
                ++m_at;
            t.kind = TokenKind::kName;
            t.text = std::string(m_text.substr(start, m_at - start));
            return t;
        }
        if (c == ',' || c == '(' || c == ')' || c == '|' || c == '+' || c == '{' || c == '}' || c == '-') {
            ++m_at;
            t.kind = TokenKind::kPunct;
            t.text = std::string(1, c);
            return t;
        }
        throw ScriptError(m_line, std::string("unexpected character '") + c + "'");
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n') {
                ++m_line;
                ++m_at;
                m_lineStart = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
                ++m_at;
            } else if (m_text.substr(m_at, 2) == "//") {
                while (m_at < m_text.size() && m_text[m_at] != '\n')
                    ++m_at;
            } else if (m_text.substr(m_at, 2) == "/*") {
                const std::size_t end = m_text.find("*/", m_at + 2);
                if (end == std::string_view::npos)
                    throw ScriptError(m_line, "a comment is not closed");
                for (std::size_t i = m_at; i < end; ++i)
                    m_line += m_text[i] == '\n' ? 1 : 0;
                m_at = end + 2;
            } else {
                return;
            }
        }
    }

    Token string(Token& t)
    {
        ++m_at;
        t.kind = TokenKind::kString;
        for (;;) {
            if (m_at >= m_text.size() || m_text[m_at] == '\n')
                throw ScriptError(t.line, "a string is not closed on its line");
            const char c = m_text[m_at++];
            if (c == '"') {
                if (m_at < m_text.size() && m_text[m_at] == '"') {  // "" is a quote inside a string
                    t.text += '"';
                    ++m_at;
                    continue;
                }
                return t;
            }
            if (c == '\\' && m_at < m_text.size()) {
                const char e = m_text[m_at++];
                switch (e) {
                case 'n': t.text += '\n'; break;
                case 't': t.text += '\t'; break;
                case '\\': t.text += '\\'; break;
                case '"': t.text += '"'; break;
                default: t.text += '\\'; t.text += e; break;
                }
                continue;
            }
            t.text += c;
        }
    }

    Token number(Token& t)
    {
        const std::size_t start = m_at;
        int base = 10;
        if (m_text.substr(m_at, 2) == "0x" || m_text.substr(m_at, 2) == "0X") {
            base = 16;
            m_at += 2;
        }
        const std::size_t digits = m_at;
        while (m_at < m_text.size() && isNameChar(m_text[m_at]) && m_text[m_at] != 'L' && m_text[m_at] != 'l')
            ++m_at;
        unsigned long long value = 0;
        const char* first = m_text.data() + digits;
        const char* last = m_text.data() + m_at;
        const auto [ptr, ec] = std::from_chars(first, last, value, base);
        if (ec != std::errc() || ptr != last || value > 0xFFFFFFFFull)
            throw ScriptError(t.line, "'" + std::string(m_text.substr(start, m_at - start)) + "' is not a 32-bit number");
        if (m_at < m_text.size() && (m_text[m_at] == 'L' || m_text[m_at] == 'l'))
            ++m_at;
        t.kind = TokenKind::kNumber;
        t.number = static_cast<long long>(value);
        return t;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    bool m_lineStart = true;
};

// Expressions nest this deep at most, as LISP expressions do.
constexpr int kMaxExpressionDepth = 256;
// Dialog units as a dialog template keeps them: 16-bit signed numbers.
constexpr int kLowestDialogUnit = -32768;
constexpr int kHighestDialogUnit = 32767;

// The bits a style expression sets and the bits it takes away with NOT.
struct StyleValue {
    long long set = 0;
    long long cleared = 0;
};

class Parser {
public:
    explicit Parser(std::string_view text) : m_tokens(text) { advance(); }

    OzkResourceScript script()
    {
        OzkResourceScript out;
        while (m_token.kind != TokenKind::kEnd) {
            if (m_token.kind == TokenKind::kDirective) {
                directive(m_token);
                advance();
                continue;
            }
            if (isName("LANGUAGE")) {
                advance();
                m_language = language();
                continue;
            }
            resource(out);
        }
        return out;
    }

private:
    void advance() { m_token = m_tokens.next(); }

    [[noreturn]] void fail(const std::string& what) const { throw ScriptError(m_token.line, what); }

    bool isName(const char* keyword) const { return m_token.kind == TokenKind::kName && upper(m_token.text) == keyword; }
    bool isPunct(const char* p) const { return m_token.kind == TokenKind::kPunct && m_token.text == p; }

    void expectPunct(const char* p)
    {
        if (!isPunct(p))
            fail(std::string("'") + p + "' expected" + found());
        advance();
    }

    std::string found() const
    {
        switch (m_token.kind) {
        case TokenKind::kEnd: return ", found the end of the script";
        case TokenKind::kNumber: return ", found the number " + std::to_string(m_token.number);
        case TokenKind::kString: return ", found a string";
        case TokenKind::kName:
        case TokenKind::kPunct:
        case TokenKind::kDirective: return ", found '" + m_token.text + "'";
        }
        return {};
    }

    void directive(const Token& t)
    {
        std::string_view line(t.text);
        auto word = [&line]() {
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '#'))
                line.remove_prefix(1);
            std::size_t n = 0;
            while (n < line.size() && line[n] != ' ' && line[n] != '\t' && line[n] != '(')
                ++n;
            std::string w(line.substr(0, n));
            line.remove_prefix(n);
            return w;
        };
        const std::string name = word();
        if (name == "define") {
            const std::string symbol = word();
            Tokenizer valueTokens(line);
            Token v = valueTokens.next();
            bool negative = false;
            if (v.kind == TokenKind::kPunct && v.text == "-") {
                negative = true;
                v = valueTokens.next();
            }
            if (symbol.empty() || !isNameStart(symbol.front()) || v.kind != TokenKind::kNumber ||
                valueTokens.next().kind != TokenKind::kEnd)
                throw ScriptError(t.line, "#define takes a name and a number");
            m_defines[symbol] = negative ? -v.number : v.number;
        } else if (name == "pragma") {
            std::string rest(line);
            std::erase(rest, ' ');
            if (rest == "code_page(65001)")
                m_cp1251 = false;
            else if (rest == "code_page(1251)")
                m_cp1251 = true;
            else if (rest.rfind("code_page(", 0) == 0)
                throw ScriptError(t.line, "code page " + rest.substr(10, rest.size() - 11) +
                                              " is not supported: write the script in UTF-8 (65001) or Windows Cyrillic (1251)");
            else
                throw ScriptError(t.line, "unknown #pragma " + rest);
        } else if (name == "include") {
            throw ScriptError(t.line, "#include is not supported: put the definitions into the script with #define");
        } else {
            throw ScriptError(t.line, "unknown directive #" + name);
        }
    }

    long long nameValue(const std::string& name) const
    {
        if (auto it = m_defines.find(name); it != m_defines.end())
            return it->second;
        if (auto it = builtinNames().find(name); it != builtinNames().end())
            return it->second;
        fail("unknown name '" + name + "'");
    }

    // One level more of an expression: NOT, a minus sign or parentheses. The reader recurses for each,
    // so a script of 50,000 of them would overflow the stack.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > kMaxExpressionDepth)
                m_parser.fail("expression nested deeper than " + std::to_string(kMaxExpressionDepth) + " levels");
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_parser;
    };

    StyleValue primary()
    {
        if (isName("NOT")) {
            const Nesting deeper(*this);
            advance();
            StyleValue v = primary();
            return StyleValue{0, v.set};
        }
        if (isPunct("(")) {
            const Nesting deeper(*this);
            advance();
            StyleValue v = expression();
            expectPunct(")");
            return v;
        }
        if (isPunct("-")) {
            const Nesting deeper(*this);
            advance();
            StyleValue v = primary();
            return StyleValue{-v.set, 0};
        }
        if (m_token.kind == TokenKind::kNumber) {
            const long long n = m_token.number;
            advance();
            return StyleValue{n, 0};
        }
        if (m_token.kind == TokenKind::kName) {
            const long long n = nameValue(m_token.text);
            advance();
            return StyleValue{n, 0};
        }
        fail("a number or a name expected" + found());
    }

    StyleValue expression()
    {
        StyleValue v = primary();
        while (isPunct("|") || isPunct("+")) {
            const bool orOp = isPunct("|");
            advance();
            const StyleValue next = primary();
            v.set = orOp ? (v.set | next.set) : (v.set + next.set);
            v.cleared |= next.cleared;
        }
        return v;
    }

    int integer()
    {
        const int line = m_token.line;
        const StyleValue v = expression();
        if (v.cleared || v.set < -0x80000000LL || v.set > 0xFFFFFFFFLL)
            throw ScriptError(line, "a number expected");
        return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v.set)));
    }

    // A position or a size in dialog units: a dialog template keeps each in 16 bits, and a size is
    // not negative (0xFFFFFFFF was taken for a height of -1).
    int dialogUnits(const char* what, bool isSize)
    {
        const int line = m_token.line;
        const int v = integer();
        const int lowest = isSize ? 0 : kLowestDialogUnit;
        if (v < lowest || v > kHighestDialogUnit)
            throw ScriptError(line, std::string("a ") + what + " runs from " + std::to_string(lowest) + " to " +
                                        std::to_string(kHighestDialogUnit) + " dialog units, not " + std::to_string(v));
        return v;
    }

    void placement(int& x, int& y, int& cx, int& cy)
    {
        x = dialogUnits("position", false);
        expectPunct(",");
        y = dialogUnits("position", false);
        expectPunct(",");
        cx = dialogUnits("width", true);
        expectPunct(",");
        cy = dialogUnits("height", true);
    }

    DWORD style(DWORD defaults)
    {
        const StyleValue v = expression();
        return static_cast<DWORD>((static_cast<long long>(defaults) | v.set) & ~v.cleared);
    }

    std::string text()
    {
        if (m_token.kind != TokenKind::kString)
            fail("a string expected" + found());
        std::string bytes = m_token.text;
        const int line = m_token.line;
        advance();
        return m_cp1251 ? fromCp1251(bytes, line) : checkedUtf8(bytes, line);
    }

    static std::string checkedUtf8(const std::string& s, int line)
    {
        for (std::size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
            if (n == 0 || i + n > s.size())
                throw ScriptError(line, "a string is not UTF-8: add #pragma code_page(1251) for a Windows Cyrillic script");
            for (std::size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                    throw ScriptError(line, "a string is not UTF-8: add #pragma code_page(1251) for a Windows Cyrillic script");
            i += n;
        }
        return s;
    }

    static std::string fromCp1251(const std::string& s, int line)
    {
        iconv_t cd = iconv_open("UTF-8", "CP1251");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw ScriptError(line, "the C library cannot convert from code page 1251");
        std::string out(s.size() * 3 + 1, '\0');
        char* in = const_cast<char*>(s.data());
        std::size_t inLeft = s.size();
        char* to = out.data();
        std::size_t outLeft = out.size();
        const std::size_t rc = iconv(cd, &in, &inLeft, &to, &outLeft);
        iconv_close(cd);
        if (rc == static_cast<std::size_t>(-1))
            throw ScriptError(line, "a string has a byte that code page 1251 does not define");
        out.resize(out.size() - outLeft);
        return out;
    }

    int language()
    {
        const int primaryLanguage = integer();
        expectPunct(",");
        const int sub = integer();
        return primaryLanguage | (sub << 10);
    }

    void resource(OzkResourceScript& out)
    {
        OzkDialogTemplate d;
        const int line = m_token.line;
        d.id = integer();
        if (d.id <= 0 || d.id > 0xFFFF)
            throw ScriptError(line, "a resource id runs from 1 to 65535");
        if (!isName("DIALOG") && !isName("DIALOGEX"))
            fail("only DIALOG and DIALOGEX resources are read" + found());
        const bool extended = isName("DIALOGEX");
        advance();
        placement(d.x, d.y, d.cx, d.cy);
        if (extended && isPunct(",")) {  // the help id
            advance();
            integer();
        }
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        d.language = m_language;
        bool styled = false;
        for (;;) {
            if (isName("STYLE")) {
                advance();
                d.style = style(0);
                styled = true;
            } else if (isName("EXSTYLE")) {
                advance();
                d.exStyle = style(0);
            } else if (isName("CAPTION")) {
                advance();
                d.caption = text();
                if (!styled)
                    d.style |= WS_CAPTION;
            } else if (isName("FONT")) {
                advance();
                d.fontPoints = integer();
                expectPunct(",");
                d.fontFace = text();
                for (int extra = 0; extended && extra < 3 && isPunct(","); ++extra) {
                    advance();
                    integer();
                }
            } else if (isName("LANGUAGE")) {
                advance();
                d.language = language();
            } else {
                break;
            }
        }
        if (!d.fontFace.empty())
            d.style |= DS_SETFONT;
        if (!isName("BEGIN") && !isPunct("{"))
            fail("BEGIN expected" + found());
        advance();
        while (!isName("END") && !isPunct("}")) {
            if (m_token.kind == TokenKind::kEnd)
                fail("END expected: the dialog's control list is not closed");
            d.items.push_back(control());
        }
        advance();
        if (out.findDialog(d.id))
            throw ScriptError(line, "dialog " + std::to_string(d.id) + " is defined twice");
        out.dialogs.push_back(std::move(d));
    }

    void rectangle(OzkDialogItemTemplate& item) { placement(item.x, item.y, item.cx, item.cy); }

    OzkDialogItemTemplate control()
    {
        OzkDialogItemTemplate item;
        if (m_token.kind != TokenKind::kName)
            fail("a control statement expected" + found());
        const std::string keyword = upper(m_token.text);
        advance();
        if (keyword == "CONTROL") {
            item.text = text();
            expectPunct(",");
            item.id = integer();
            expectPunct(",");
            if (m_token.kind == TokenKind::kString) {
                item.className = text();
            } else if (m_token.kind == TokenKind::kName && classKeywords().count(upper(m_token.text))) {
                item.className = classKeywords().at(upper(m_token.text));
                advance();
            } else {
                fail("a window class expected" + found());
            }
            expectPunct(",");
            item.style = style(WS_CHILD | WS_VISIBLE);
            expectPunct(",");
            rectangle(item);
        } else if (auto it = shortForms().find(keyword); it != shortForms().end()) {
            item.className = it->second.className;
            if (it->second.hasText) {
                item.text = text();
                expectPunct(",");
            }
            item.id = integer();
            expectPunct(",");
            rectangle(item);
            item.style = WS_CHILD | WS_VISIBLE | it->second.style;
            if (isPunct(",")) {
                advance();
                item.style = style(item.style);
            }
        } else {
            fail("unknown control statement " + keyword);
        }
        if (isPunct(",")) {
            advance();
            item.exStyle = style(0);
        }
        return item;
    }

    Tokenizer m_tokens;
    Token m_token;
    std::map<std::string, long long> m_defines;
    bool m_cp1251 = false;
    int m_language = 0;
    int m_depth = 0;
};

}  // namespace

const OzkDialogTemplate* OzkResourceScript::findDialog(int id) const
{
    for (const OzkDialogTemplate& d : dialogs)
        if (d.id == id)
            return &d;
    return nullptr;
}

std::optional<OzkResourceScript> ozkReadResourceScript(std::string_view text, std::string& error)
{
    try {
        Parser parser(text);
        return parser.script();
    } catch (const ScriptError& e) {
        error = "line " + std::to_string(e.line) + ": " + e.what();
        return std::nullopt;
    }
}
