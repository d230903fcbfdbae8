// Texts of durations, byte amounts and doubles used by the engine's reports
// and search log.
#pragma once

#include <iosfwd>

// A duration text, fixed when built: "%.2fs" rounded up (Seconds), h:m:s
// (HoursMinutesSeconds) or empty (NoTime). timeDisplay is the symbolic value
// of TimeDisplay: 33, 34 or 35.
class QacPrintTime {
 public:
  QacPrintTime(long timeDisplay, double seconds);
  const char* getText() const { return _text; }

 private:
  char _text[40];
};
std::ostream& operator<<(std::ostream& out, const QacPrintTime& time);

// A byte amount, scaled to the unit chosen by the reference amount.
struct QacPrintMemory {
  unsigned long long value;
  unsigned long long reference;
  QacPrintMemory(unsigned long long v, unsigned long long unitReference) : value(v), reference(unitReference) {}
};
std::ostream& operator<<(std::ostream& out, const QacPrintMemory& memory);
void QacDisplayMemory(std::ostream& out, unsigned long bytes);

// One double rounded downward to the stream's precision in significant
// digits, in plain (fixed non-zero) or exponent form; the infinities as
// "-Infinity" and "+Infinity".
std::ostream& QacZTRFormatEasy(double value, std::ostream& out, int fixed);
// Plain form when 10^(1-p) < |value| < 10^(p-1), p the stream's precision.
std::ostream& QacZTRFormatAuto(std::ostream& out, double value);
