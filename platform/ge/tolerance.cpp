// The global tolerance object.
#include "ge/tolerance.h"

AcGeTol AcGeContext::gTol;
