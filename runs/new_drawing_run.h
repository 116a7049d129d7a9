// Runs that write the picture into a new drawing made from the template.
#pragma once

#include <cstdint>

#include "ed/ads.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

inline constexpr const char* kTemplateDrawing = "acad.dwt";
// Queued to every new drawing so that the whole picture is shown.
inline constexpr const char* kZoomExtentsCommand = "_ZOOM\n_EXTENTS\n";

// The LISP functions' hand-off: records the working database as the source and, when there is a current
// document, runs newDrawingRun in the application context with the template's name.
void handOffToNewDrawing();

// The application-context callback: picks the selection when the settings ask for one, creates the new
// drawing from the template (data: its name), converts into it and queues the zoom.
void newDrawingRun(void* templateName);

// The dialog's entries, called in the application context: the selection (owned and freed by the caller,
// count > 0) or the working database's model space into a new drawing.
void convertSelectionToNewDrawing(const ads_name& selection, std::int32_t count, AxonometryType type);
void convertModelSpaceToNewDrawing(AxonometryType type);

}  // namespace ozkpro
