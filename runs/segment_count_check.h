// The segment count a run is about to use, checked before anything is drawn.
#pragma once

namespace ozkpro {

// True when the settings' segment count lies within the bounds; otherwise one line names the bounds
// and the run must draw nothing.
bool segmentCountAccepted();

}  // namespace ozkpro
