// Faces of text styles, by fontconfig, and the mapping of shape fonts.
#include "render/qt/text_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <tuple>

namespace ozk::render {
namespace {

// Glyphs are laid out at this pixel size and scaled to the text's height (the painter's size).
constexpr int kReferencePixelSize = 100;

// The faces the view takes for shape fonts (and for TrueType faces of the same lettering that are
// not installed), by the start of the font's name: narrow lettering gets the condensed sans.
struct ShapeFont {
    const char* prefix;
    const char* family;
    bool condensed;
};
constexpr ShapeFont kShapeFonts[] = {
    {"gost", "DejaVu Sans", true},   {"eskd", "DejaVu Sans", true},    {"iso", "DejaVu Sans", true},
    {"monotxt", "DejaVu Sans Mono", false}, {"txt", "DejaVu Sans", false}, {"simplex", "DejaVu Sans", false},
    {"roman", "DejaVu Sans", false}, {"cyril", "DejaVu Sans", false},  {"italic", "DejaVu Sans", false},
    {"complex", "DejaVu Sans", false}, {"script", "DejaVu Sans", false}, {"greek", "DejaVu Sans", false},
};
constexpr const char* kCondensed = " Condensed";
constexpr const char* kDefaultFamily = "DejaVu Sans";

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The name of a font file without its folder and extension ("GOST_Common Italic").
std::string stemOf(const std::string& file)
{
    std::string stem = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
    if (const std::size_t dot = stem.find_last_of('.'); dot != std::string::npos)
        stem.resize(dot);
    return stem;
}

// The family fontconfig matches for a family name (of its condensed width when asked), and whether
// it is that family itself.
std::string matchFamily(const std::string& family, bool& exact, bool condensed = false)
{
    exact = false;
    std::string found;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return found;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (condensed)
        FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_CONDENSED);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* name = nullptr;
        int width = FC_WIDTH_NORMAL;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name) {
            found = reinterpret_cast<const char*>(name);
            exact = lower(found) == lower(family);
            if (condensed && FcPatternGetInteger(match, FC_WIDTH, 0, &width) == FcResultMatch && width < FC_WIDTH_NORMAL)
                found += kCondensed;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

const ShapeFont* shapeFontOf(const std::string& name)
{
    const std::string n = lower(name);
    for (const ShapeFont& f : kShapeFonts)
        if (n.rfind(f.prefix, 0) == 0)
            return &f;
    return nullptr;
}

std::string resolveFamily(const std::string& typeface, const std::string& fontFile)
{
    // An installed face of the style's name is drawn with.
    const std::string stem = stemOf(fontFile);
    for (const std::string& name : {typeface, stem}) {
        bool exact = false;
        if (std::string found = name.empty() ? std::string() : matchFamily(name, exact); exact)
            return found;
    }
    // Shape fonts, and faces of their lettering that are not installed: the nearest sans.
    for (const std::string& name : {typeface, stem})
        if (const ShapeFont* shape = shapeFontOf(name)) {
            bool exact = false;
            const std::string found = matchFamily(shape->family, exact, shape->condensed);
            return found.empty() ? std::string(shape->family) : found;
        }
    // Any other face: what fontconfig gives for it (metric-compatible faces for the common ones).
    bool exact = false;
    const std::string wanted = !typeface.empty() ? typeface : !stem.empty() ? stem : std::string(kDefaultFamily);
    const std::string found = matchFamily(wanted, exact);
    return found.empty() ? std::string(kDefaultFamily) : found;
}

std::mutex& cacheMutex()
{
    static std::mutex m;
    return m;
}

}  // namespace

std::string familyForStyle(const std::string& typeface, const std::string& fontFile)
{
    static std::map<std::pair<std::string, std::string>, std::string> cache;
    std::lock_guard lock(cacheMutex());
    auto [it, added] = cache.try_emplace({typeface, fontFile});
    if (added)
        it->second = typeface.empty() && fontFile.empty() ? std::string(kDefaultFamily) : resolveFamily(typeface, fontFile);
    return it->second;
}

const QFont& fontForStyle(const std::string& typeface, const std::string& fontFile, bool bold, bool italic)
{
    const std::string family = familyForStyle(typeface, fontFile);
    static std::map<std::tuple<std::string, bool, bool>, QFont> fonts;
    std::lock_guard lock(cacheMutex());
    auto [it, added] = fonts.try_emplace({family, bold, italic});
    if (added) {
        // A condensed face is its family at a narrower width.
        const bool condensed = family.ends_with(kCondensed);
        QFont f(QString::fromStdString(condensed ? family.substr(0, family.size() - std::string(kCondensed).size()) : family));
        if (condensed)
            f.setStretch(QFont::SemiCondensed);
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(kReferencePixelSize);
        f.setKerning(true);
        f.setBold(bold);
        f.setItalic(italic);
        it->second = f;
    }
    return it->second;
}

}  // namespace ozk::render
