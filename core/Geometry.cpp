#include "core/Geometry.h"

#include <cmath>

int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));  // default rounding mode: to nearest, ties to even
}
