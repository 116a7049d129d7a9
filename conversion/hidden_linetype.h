// The dashed line of hidden parts (GOST 2.303): a linetype the picture defines, with its dash pattern.
#pragma once

#include <string>

#include "db/database.h"

namespace ozkpro {

// The name of the picture's dashed linetype, added to target's linetype table when it has none of
// that name.
const std::string& hiddenLinetype(AcDbDatabase& target);

}  // namespace ozkpro
