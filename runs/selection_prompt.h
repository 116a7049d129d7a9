// The selection prompt of the runs that convert picked entities.
#pragma once

#include "ed/ads.h"

namespace ozkpro {

// Asks for objects with the host's own prompt. On cancel (or an empty pick) prints the cancel message,
// posts the command prompt and returns false.
bool promptForSelection(ads_name& selection);

}  // namespace ozkpro
