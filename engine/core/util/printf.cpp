#include "engine/core/util/printf.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace {
constexpr double kIntMax = 9007199254740991.0;      // 2^53 - 1
constexpr double kIntervalMax = 4503599627370494.0;  // 2^52 - 2

// Restores the caller's rounding direction when the float text is written.
struct NearestRounding {
  int saved;
  NearestRounding() : saved(std::fegetround()) {
    if (saved != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  }
  ~NearestRounding() {
    if (saved != FE_TONEAREST) std::fesetround(saved);
  }
};
}  // namespace

void QacWriteEngineFloat(std::ostream& stream, double value) {
  NearestRounding nearest;
  if (value == kIntMax) { stream << "intmax"; return; }
  if (value == -kIntMax) { stream << "intmin"; return; }
  if (value == kIntervalMax) { stream << "intervalmax"; return; }
  if (value == -kIntervalMax) { stream << "intervalmin"; return; }
  if (value > DBL_MAX) { stream << "inf"; return; }
  if (value < -DBL_MAX) { stream << "-inf"; return; }
  if (value >= -kIntMax && value <= kIntMax && value == std::trunc(value)) {
    stream << static_cast<long long>(value);
    return;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  if (std::strtod(text, nullptr) != value) std::snprintf(text, sizeof text, "%.17g", value);
  stream << text;
}

void QacPrintf(std::ostream& stream, const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  const char* run = format;
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      ++p;
      continue;
    }
    if (p > run) stream.write(run, p - run);
    const char c = p[1];
    if (c == '\0') {
      stream << '%';
      run = p = p + 1;
      break;
    }
    switch (c) {
      case '%': stream << '%'; break;
      case 'd': stream << static_cast<long>(va_arg(args, int64_t)); break;
      case 'f': QacWriteEngineFloat(stream, va_arg(args, double)); break;
      case 's': {
        const char* s = va_arg(args, const char*);
        if (s) stream << s;
        else stream.setstate(std::ios_base::badbit);
        break;
      }
      case 'w': {
        const QacFormatter* f = va_arg(args, const QacFormatter*);
        if (f) f->write(stream);
        break;
      }
      default: stream << '%' << c; break;
    }
    run = p = p + 2;
  }
  if (p > run) stream.write(run, p - run);
  va_end(args);
}
