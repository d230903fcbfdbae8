#include "engine/model/catalog/number_writer.h"

#include "engine/core/util/printf.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace {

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

// One writer for every float of the engine: the one %f of QacPrintf uses.
void QacLaWriteFloat(std::ostream& stream, double value) { QacWriteEngineFloat(stream, value); }
