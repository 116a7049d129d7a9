// The in-place run: a selection converted into the current drawing and placed by dragging its centre.
#pragma once

#include "ed/ads.h"

namespace ozkpro {

inline constexpr const char* kDragPrompt = "\nУкажите точку для центра аксонометрии:\n";

// Converts a picked selection into the current drawing, then drags everything created by the centre of
// its extents; a picked point places it, a cancelled drag erases it.
void convertSelectionInPlace();

// The drag callback: the translation that takes the centre of the picture's extents (world coordinates)
// to the cursor (current user coordinates), into matrix and the settings' drag transform.
int dragTranslation(ads_point point, ads_matrix matrix);

}  // namespace ozkpro
