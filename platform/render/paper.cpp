// Sheets of paper and the drawing's place on them.
#include "render/paper.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace ozk::render {
namespace {

struct Format {
    PaperFormat format;
    const char* name;
    double shortMm, longMm;  // GOST 2.301
};

// The order matters: layOutPaper takes the entry at index 1, A3, as its fallback.
constexpr Format kFormats[] = {
    {PaperFormat::kA4, "A4", 210.0, 297.0}, {PaperFormat::kA3, "A3", 297.0, 420.0},
    {PaperFormat::kA2, "A2", 420.0, 594.0}, {PaperFormat::kA1, "A1", 594.0, 841.0},
    {PaperFormat::kA0, "A0", 841.0, 1189.0},
};

std::string upper(const std::string& s)
{
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Paper millimetres per drawing unit at 1:N.
double mmPerUnit(const Scene& scene, double denominator)
{
    // In a drawing in metres, unitsPerMillimetre is 0.001, so at 1:100 one unit takes 1 / 0.001 /
    // 100 = 10 mm of paper.
    return 1.0 / scene.unitsPerMillimetre / denominator;
}

}  // namespace

std::optional<PaperFormat> paperFormatNamed(const std::string& name)
{
    const std::string n = upper(name);
    for (const Format& f : kFormats)
        if (n == f.name)
            return f.format;
    // Extents has no fixed size and so no row in the table; it is matched apart.
    if (n == "EXTENTS" || n == "E")
        return PaperFormat::kExtents;
    return std::nullopt;
}

const char* paperFormatName(PaperFormat format)
{
    for (const Format& f : kFormats)
        if (f.format == format)
            return f.name;
    return "Extents";
}

std::optional<double> paperScaleNamed(const std::string& text)
{
    const std::string t = upper(text);
    // Zero stands for fitting the sheet; real denominators are greater than zero, so the two
    // cannot be confused.
    if (t == "FIT" || t == "F")
        return 0.0;
    std::string number = t.starts_with("1:") ? t.substr(2) : t;
    char* end = nullptr;
    const double n = std::strtod(number.c_str(), &end);
    // "1:50" and "50" both give 50. Trailing characters are refused through *end, which also turns
    // down "2:1", and isfinite refuses "inf", which strtod accepts.
    if (number.empty() || end == number.c_str() || *end || !(n > 0.0) || !std::isfinite(n))
        return std::nullopt;
    return n;
}

PaperLayout layOutPaper(const Scene& scene, const PaperSetup& setup, double pixelsPerMm)
{
    PaperLayout out;
    out.pixelsPerMm = pixelsPerMm;
    const Box2& box = scene.extents;
    const bool hasBox = !box.isEmpty() && std::isfinite(box.width()) && std::isfinite(box.height());
    double mmPer = 0.0;  // paper millimetres per drawing unit; 0 until known
    if (setup.format == PaperFormat::kExtents) {
        // A sheet sized by the drawing has nothing to fit into, so a fit request counts as 1:1
        // here.
        mmPer = mmPerUnit(scene, setup.scaleDenominator > 0.0 ? setup.scaleDenominator : 1.0);
        const double w = hasBox ? box.width() * mmPer : 0.0, h = hasBox ? box.height() * mmPer : 0.0;
        const double largest = std::max(w, h) + 2.0 * kSheetMarginMm;
        if (largest > kMaxSheetMm || !std::isfinite(largest)) {
            // Shrinks the scale so that the longer side plus both margins comes to kMaxSheetMm;
            // one factor for both sides keeps the proportions.
            const double shrink = (kMaxSheetMm - 2.0 * kSheetMarginMm) / std::max(w, h);
            mmPer *= shrink;
        }
        // At least 1 mm is kept between the margins, so a missing box or a perfectly flat drawing
        // still gets a sheet with an area.
        out.widthMm = std::max(hasBox ? box.width() * mmPer : 0.0, 1.0) + 2.0 * kSheetMarginMm;
        out.heightMm = std::max(hasBox ? box.height() * mmPer : 0.0, 1.0) + 2.0 * kSheetMarginMm;
    } else {
        const Format* f = &kFormats[1];
        for (const Format& candidate : kFormats)
            if (candidate.format == setup.format)
                f = &candidate;
        out.widthMm = setup.landscape ? f->longMm : f->shortMm;
        out.heightMm = setup.landscape ? f->shortMm : f->longMm;
        const double areaW = out.widthMm - 2.0 * kSheetMarginMm, areaH = out.heightMm - 2.0 * kSheetMarginMm;
        // A given scale is kept even if the drawing then overruns the sheet. Fitting takes the
        // tighter side: a box of 1000 by 700 units in an area of 200 by 280 mm gives min(0.2, 0.4)
        // = 0.2. A side of zero length yields infinity and so sets no limit.
        if (setup.scaleDenominator > 0.0)
            mmPer = mmPerUnit(scene, setup.scaleDenominator);
        else if (hasBox && (box.width() > 0.0 || box.height() > 0.0))
            mmPer = std::min(box.width() > 0.0 ? areaW / box.width() : INFINITY,
                             box.height() > 0.0 ? areaH / box.height() : INFINITY);
        else
            mmPer = mmPerUnit(scene, 1.0);
    }
    // The pixel size covers the whole sheet, margins included, and never drops below one pixel.
    const int w = std::max(1, static_cast<int>(std::lround(out.widthMm * pixelsPerMm)));
    const int h = std::max(1, static_cast<int>(std::lround(out.heightMm * pixelsPerMm)));
    out.view = View2d(w, h);
    if (hasBox)
        out.view.setCenter(box.center());
    // Millimetres per unit times pixels per millimetre gives pixels per unit.
    out.view.setPixelsPerUnit(mmPer * pixelsPerMm);
    return out;
}

PaperLayout layOutPaperIn(const Scene& scene, const PaperSetup& setup, int maxWidth, int maxHeight)
{
    // The first pass only finds the sheet's size in millimetres, which does not depend on the
    // resolution. A landscape A4 in 800 by 600 then gets min(800 / 297, 600 / 210), about 2.69
    // pixels per mm, and comes out at 800 by 566.
    const PaperLayout sheet = layOutPaper(scene, setup, 1.0);
    const double ppm = std::min(maxWidth / sheet.widthMm, maxHeight / sheet.heightMm);
    return layOutPaper(scene, setup, ppm);
}

}  // namespace ozk::render
