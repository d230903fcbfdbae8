// Formatted output with the engine's small directive set: %d (64-bit integer),
// %f (double in the model text format), %s (C string), %w (QacFormatter),
// %% (percent sign).
#pragma once

#include <iosfwd>

// An object that the %w directive writes.
class QacFormatter {
 public:
  virtual ~QacFormatter() {}
  virtual void write(std::ostream& stream) const = 0;
};

void QacPrintf(std::ostream& stream, const char* format, ...);

// A float as the engine's model text writes it: integral values within the
// engine range as integers, the range limits by name, "inf"/"-inf", and other
// values in their shortest exact form or with 17 digits.
void QacWriteEngineFloat(std::ostream& stream, double value);
