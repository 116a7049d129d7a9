// Reading a solid, region or body through the host's B-rep interface into the shape the conversion
// works on.
#pragma once

#include <string>

#include "db/entity.h"
#include "projection/solid_shape.h"

namespace ozkpro {

// The shape of entity; false, with why in one line of the user's language, when there is none to
// draw: no data, data that cannot be read, or no faces.
bool readSolidShape(const AcDbEntity& entity, SolidShape& shape, std::string& why);

}  // namespace ozkpro
