// The segment count's bounds at the start of every run.
#include "runs/segment_count_check.h"

#include "ed/editor.h"
#include "projection/projection_settings.h"

namespace ozkpro {

bool segmentCountAccepted()
{
    if (isSoundSegmentCount(projectionSettings.segmentCount))
        return true;
    acutPrintf("\n%s\n", kSegmentCountBoundsMessage);
    acedPostCommandPrompt();
    return false;
}

}  // namespace ozkpro
