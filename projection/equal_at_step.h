// Equality of two coordinates in whole steps (hundredths, for the shared edges of a solid).
#pragma once

namespace ozkpro {

// True when a / step and b / step truncate toward zero to the same whole number.
bool equalAtStep(double a, double b, double step);

}  // namespace ozkpro
