// The dialog's preview of a kind: its axes and a unit cube, mirrored as the picture will be, and the
// words its tool tip and the preview's description say of it.
#pragma once

#include <array>
#include <string>

#include "projection/axonometry_type.h"
#include "ui/gdi.h"

namespace ozkpro {

// What the preview shows: the kind, the angles of the custom kind (degrees) and the mirror.
struct PreviewChoice {
    AxonometryType kind = AxonometryType::kIsometric;
    std::array<double, 3> angles{180.0, 315.0, 90.0};
    bool mirror = false;
};

// The pictures of the ends of the unit X, Y and Z axes, as a run of that choice draws them.
std::array<std::array<double, 2>, 3> projectedAxisEnds(const PreviewChoice& choice);
// "X -0.866,-0.5; Y 0.866,-0.5; Z 0,1": those ends, each number read back exactly.
std::string axisEndsText(const PreviewChoice& choice);
// "X 210°, Y 330°, Z 90°; коэффициенты 1, 1, 1".
std::string kindTip(AxonometryType kind, const std::array<double, 3>& customAngles);

// The preview for a picture static of that size in pixels: the cube's edges, its hidden ones dashed,
// then the three axes in their colours with their letters. The caller deletes it.
HENHMETAFILE makeAxisPreview(const PreviewChoice& choice, int width, int height);

}  // namespace ozkpro
