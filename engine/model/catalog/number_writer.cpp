#include "engine/model/catalog/number_writer.h"

#include <cfenv>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace {

// Round-to-nearest for the duration of one write; the caller's mode comes
// back on every path, exceptions included.
class NearestRounding {
 public:
  NearestRounding() : _saved(std::fegetround()) {
    if (_saved != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  }
  ~NearestRounding() {
    if (_saved != FE_TONEAREST) std::fesetround(_saved);
  }
  NearestRounding(const NearestRounding&) = delete;
  NearestRounding& operator=(const NearestRounding&) = delete;

 private:
  int _saved;
};

// One of the four names of the limits, or null.
const char* limitName(int64_t n) {
  switch (n) {
    case QacIntMax: return "intmax";
    case QacIntMin: return "intmin";
    case QorIntervalMax: return "intervalmax";
    case QorIntervalMin: return "intervalmin";
    default: return nullptr;
  }
}

// %.*g into buf; snprintf and strtod follow the "C" numeric locale unless the
// program changes LC_NUMERIC, which the runner never does.
int formatG(char* buf, size_t size, double value, int digits) {
  return std::snprintf(buf, size, "%.*g", digits, value);
}

}  // namespace

bool QacWriteFloatIfExact(std::ostream& stream, double value, int digits) {
  char buf[64];
  int len = formatG(buf, sizeof buf, value, digits);
  if (len <= 0 || len >= static_cast<int>(sizeof buf)) return false;
  if (std::strtod(buf, nullptr) != value) return false;  // NaN never equals
  stream.write(buf, len);
  return true;
}

void QacLaWriteInteger(std::ostream& stream, int64_t value) {
  if (const char* name = limitName(value)) {
    stream << name;
  } else {
    stream << static_cast<long>(value);
  }
}

void QacLaWriteFloat(std::ostream& stream, double value) {
  if (QacIsExactInteger(value)) {
    QacLaWriteInteger(stream, static_cast<int64_t>(value));
    return;
  }
  if (value > DBL_MAX) {
    stream << "inf";
    return;
  }
  if (value < -DBL_MAX) {
    stream << "-inf";
    return;
  }
  NearestRounding guard;
  if (QacWriteFloatIfExact(stream, value, 15)) return;
  char buf[64];
  int len = formatG(buf, sizeof buf, value, 17);
  if (len > 0 && len < static_cast<int>(sizeof buf)) stream.write(buf, len);
}
