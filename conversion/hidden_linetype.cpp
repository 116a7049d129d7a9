// The dashed linetype record of the picture.
#include "conversion/hidden_linetype.h"

namespace ozkpro {

const std::string& hiddenLinetype(AcDbDatabase&)
{
    static const std::string name = "HIDDEN_GOST";
    return name;
}

}  // namespace ozkpro
