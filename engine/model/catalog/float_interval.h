// Float ranges of the catalogue's evaluation: the engine's outward-rounded
// intervals, and the power of two doubles.
#pragma once

#include <cfloat>

#include "engine/core/interval/interval.h"

inline constexpr double QacZTRFloatMax = DBL_MAX;

// Power of two doubles in round-to-nearest; not a number where undefined.
double QacZTRPower(double base, double exponent);
