// Pictures on paper: the sheet (a GOST format A4 to A0 in either orientation, or the drawing's
// extents), the scale (to fit, or 1:N) and where the drawing lands on the sheet.
#pragma once

#include <optional>
#include <string>

#include "render/scene.h"
#include "render/view2d.h"

namespace ozk::render {

enum class PaperFormat { kA4, kA3, kA2, kA1, kA0, kExtents };

struct PaperSetup {
    PaperFormat format = PaperFormat::kA3;
    bool landscape = true;
    double scaleDenominator = 0.0;  // 1:N; 0 fits the drawing to the sheet
};

// The sheet's size, in millimetres, and the view of the drawing on it at the given resolution.
struct PaperLayout {
    double widthMm = 0.0, heightMm = 0.0;
    double pixelsPerMm = 0.0;
    View2d view;  // in pixels of the sheet
};

// The drawing fills the sheet less a margin on each side when fitted, and sits at its centre at a
// fixed scale. A sheet of the extents is the extents at the scale (1:1 when fitted) with the margin
// around them, at most kMaxSheetMm on a side (larger, the drawing is fitted to that).
inline constexpr double kSheetMarginMm = 5.0;
inline constexpr double kMaxSheetMm = 5000.0;
PaperLayout layOutPaper(const Scene& scene, const PaperSetup& setup, double pixelsPerMm);
// The same at the resolution that makes the sheet as large as fits maxWidth x maxHeight pixels.
PaperLayout layOutPaperIn(const Scene& scene, const PaperSetup& setup, int maxWidth, int maxHeight);

// "A4" ... "A0", "Extents" (any case); nullopt for another name.
std::optional<PaperFormat> paperFormatNamed(const std::string& name);
const char* paperFormatName(PaperFormat format);
// "1:100" or "100" gives 100, "Fit" gives 0; nullopt for anything else (and for N not above 0).
std::optional<double> paperScaleNamed(const std::string& text);

}  // namespace ozk::render
