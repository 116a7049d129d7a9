// The projection kinds: the five axonometries of GOST 2.317-69 in the standard's order, and custom axis angles.
#pragma once

#include <cstdint>

namespace ozkpro {

// The codes are fixed: the LISP functions take them as integers and the dialog lists them in this order.
enum class AxonometryType : std::int32_t {
    kIsometric = 0,
    kDimetric = 1,
    kFrontalIsometric = 2,
    kHorizontalIsometric = 3,
    kFrontalDimetric = 4,
    kCustomAngles = 5,
};

}  // namespace ozkpro
