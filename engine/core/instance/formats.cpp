#include "engine/core/instance/formats.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>

#include "engine/core/instance/constants.h"
#include "engine/core/instance/format_saver.h"

namespace {

// Restores the caller's rounding direction.
class RoundingSaver {
 public:
  explicit RoundingSaver(int direction) : _saved(std::fegetround()) { std::fesetround(direction); }
  ~RoundingSaver() { std::fesetround(_saved); }

 private:
  int _saved;
};

}  // namespace

QacPrintTime::QacPrintTime(long timeDisplay, double seconds) {
  _text[0] = '\0';
  if (seconds < 0) seconds = 0;
  if (timeDisplay == QacCPIConstants::Seconds) {
    std::snprintf(_text, sizeof(_text), "%.2fs", std::ceil(seconds * 100.0) / 100.0);
  } else if (timeDisplay == QacCPIConstants::HoursMinutesSeconds) {
    long hours = long(seconds / 3600.0);
    long minutes = long(seconds - 3600.0 * double(hours)) / 60;
    double rest = std::floor((seconds - 3600.0 * double(hours) - 60.0 * double(minutes)) * 100.0) / 100.0;
    size_t used = 0;
    if (hours > 0) used += size_t(std::snprintf(_text + used, sizeof(_text) - used, "%ld:", hours));
    if (minutes > 0) {
      if (minutes <= 9) used += size_t(std::snprintf(_text + used, sizeof(_text) - used, " "));
      used += size_t(std::snprintf(_text + used, sizeof(_text) - used, "%ld:", minutes));
    }
    std::snprintf(_text + used, sizeof(_text) - used, "%.2f", rest);
  }
}

std::ostream& operator<<(std::ostream& out, const QacPrintTime& time) { return out << time.getText(); }

std::ostream& operator<<(std::ostream& out, const QacPrintMemory& memory) {
  QacStreamFormatSaver saver(out);
  if (memory.reference < 1000) {
    out << double(memory.value) << " bytes";
    return out;
  }
  out.setf(std::ios_base::fixed, std::ios_base::floatfield);
  out.precision(1);
  if (memory.reference < 1000000)
    out << double(memory.value) / 1000.0 << " kB";
  else if (memory.reference <= 999999999)
    out << double(memory.value) / 1000000.0 << " MB";
  else
    out << double(memory.value) / 1000000000.0 << " GB";
  return out;
}

void QacDisplayMemory(std::ostream& out, unsigned long bytes) { out << QacPrintMemory(bytes, bytes); }

std::ostream& QacZTRFormatEasy(double value, std::ostream& out, int fixed) {
  constexpr double largest = std::numeric_limits<double>::max();
  if (value < -largest) return out << "-Infinity";
  if (value > largest) return out << "+Infinity";
  if (std::isnan(value)) return out << "NaN";
  int digits = int(out.precision()) - 1;
  if (digits < 0) digits = 0;
  if (digits > 18) digits = 18;
  char text[400];
  {
    // The C library rounds in the current direction: the text never exceeds the value.
    RoundingSaver rounding(FE_DOWNWARD);
    std::snprintf(text, sizeof(text), "%.*e", digits, value);
  }
  if (!fixed) return out << text;
  // Lay the significant digits of d.ddd e X out in plain notation.
  const char* p = text;
  bool negative = *p == '-';
  if (negative) ++p;
  char significant[24];
  int count = 0;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') significant[count++] = *p;
  significant[count] = '\0';
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  if (value == 0) exponent = 0;
  int integerDigits = exponent + 1;
  char plain[400];
  size_t used = 0;
  if (negative) plain[used++] = '-';
  if (integerDigits <= 0) {
    plain[used++] = '0';
    plain[used++] = '.';
    for (int i = 0; i < -integerDigits; ++i) plain[used++] = '0';
    for (int i = 0; i < count; ++i) plain[used++] = significant[i];
  } else if (integerDigits < count) {
    for (int i = 0; i < integerDigits; ++i) plain[used++] = significant[i];
    plain[used++] = '.';
    for (int i = integerDigits; i < count; ++i) plain[used++] = significant[i];
  } else if (integerDigits == count) {
    for (int i = 0; i < count; ++i) plain[used++] = significant[i];
    plain[used++] = '.';
  } else {
    for (int i = 0; i < count; ++i) plain[used++] = significant[i];
    for (int i = count; i < integerDigits; ++i) plain[used++] = '0';
  }
  plain[used] = '\0';
  return out << plain;
}

std::ostream& QacZTRFormatAuto(std::ostream& out, double value) {
  double limit = std::pow(10.0, double(out.precision() - 1));
  double magnitude = std::fabs(value);
  return QacZTRFormatEasy(value, out, (1.0 / limit < magnitude && magnitude < limit) ? 1 : 0);
}
