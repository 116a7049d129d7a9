// The three LISP functions and the argument rules they share.
#pragma once

#include "ed/ads.h"

namespace ozkpro {

// c:ozkpro: all of the source model space into a new drawing.
int lispOzkpro();
// c:ozksel: a picked selection into a new drawing.
int lispOzksel();
// c:ozksdi: a picked selection into the current drawing, then placed by dragging.
int lispOzksdi();

// Reads the arguments into the settings and starts the run, into a new drawing or in place. Returns 0
// when the arguments were accepted, whatever became of the run, and RTERROR (after the usage message)
// when they were rejected; a rejected call changes no setting.
int runConversion(const resbuf* args, bool newDrawing);

}  // namespace ozkpro
