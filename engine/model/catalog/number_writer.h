// Numbers of the engine model text format: limits by name, integers plainly,
// other values in the shortest of 15 or 17 significant digits that reads back.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/arith/int_bounds.h"

// Limits of interval times.
inline constexpr int64_t QorIntervalMax = 4503599627370494LL;    // 2^52 - 2
inline constexpr int64_t QorIntervalMin = -4503599627370494LL;

// True when value lies within +-(2^53 - 1) and equals its truncation
// (NaN never; -0 is the integer 0).
inline bool QacIsExactInteger(double value) {
  return value >= -9007199254740991.0 && value <= 9007199254740991.0 &&
         value == static_cast<double>(static_cast<int64_t>(value));
}

// Writes value with the given number of significant digits ("C" locale, %g)
// only when that text parses back to exactly value; true when it wrote.
bool QacWriteFloatIfExact(std::ostream& stream, double value, int digits);

// Writes a float of the model text format (see QacLaParameter::writeFloat).
void QacLaWriteFloat(std::ostream& stream, double value);
// Writes an integer, with the four limits by name.
void QacLaWriteInteger(std::ostream& stream, int64_t value);
