// The one settings record of the loaded module.
#include "projection/projection_settings.h"

namespace ozkpro {

ProjectionSettings projectionSettings;

}  // namespace ozkpro
