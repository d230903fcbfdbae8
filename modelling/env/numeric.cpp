#include "modelling/env/numeric.h"

#include <cctype>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "modelling/env/exceptions.h"

long QorDownDiv(long a, long b) {
  if (b < 0) {
    a = -a;
    b = -b;
  }
  return a < 0 ? (a + 1) / b - 1 : a / b;
}

long QorUpDiv(long a, long b) {
  if (b < 0) {
    a = -a;
    b = -b;
  }
  return a <= 0 ? a / b : (a - 1) / b + 1;
}

long QorTrunc(double x) {
  const double m = static_cast<double>(QorMaxInt);
  if (x > m) x = m;
  if (x < -m) x = -m;
  if (x != x) return 0;
  return static_cast<long>(x);
}

double QorRound(double x) {
  if (x == 0 || std::isinf(x) || x > 1.7976931348623157e308 || x < -1.7976931348623157e308) return x;
  if (x > 0) {
    double f = std::floor(x);
    return x - f < 0.5 ? f : std::ceil(x);
  }
  double c = std::ceil(x);
  return c - x < 0.5 ? c : std::floor(x);
}

double QorKalRound(double x) { return std::floor(x + 0.5); }

double QorGetInfinity() { return std::numeric_limits<double>::infinity(); }

void QorEnableNANDetection() { std::feraiseexcept(FE_INVALID); }
void QorDisableNANDetection() { std::feclearexcept(FE_INVALID); }

long QorParseInt(const char* text) {
  if (std::strncmp(text, "maxint", 6) == 0) return QorMaxInt;
  if (std::strncmp(text, "-maxint", 7) == 0) return -QorMaxInt;
  if (std::strncmp(text, "true", 4) == 0) return 1;
  if (std::strncmp(text, "false", 5) == 0) return 0;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end && *end) throw QorParsingNumberMismatch(text, 0);
  if (errno == ERANGE) throw QorParsingNumberMismatch(text, 2);
  return v;
}

double QorParseNum(const char* text) {
  if (std::strncmp(text, "infinity", 8) == 0 || std::strncmp(text, "Infinity", 8) == 0) return QorGetInfinity();
  if (std::strncmp(text, "-infinity", 9) == 0 || std::strncmp(text, "-Infinity", 9) == 0)
    return -QorGetInfinity();
  errno = 0;
  char* end = nullptr;
  double v = QorStrtod(text, &end);
  if (end && *end) throw QorParsingNumberMismatch(text, 1);
  // Infinity is only ever written as such; 1e400 overflows like 1e600.
  if (errno == ERANGE || std::isinf(v)) throw QorParsingNumberMismatch(text, 2);
  return v;
}

double QorStrtod(const char* text, char** end) {
  static const double powers[] = {1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256};
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  // Mantissa: digits with at most one point.
  const char* start = p;
  int count = 0;
  int pointPos = -1;
  for (;; ++count) {
    char c = p[count];
    if (c >= '0' && c <= '9') continue;
    if (c == '.' && pointPos < 0) {
      pointPos = count;
      continue;
    }
    break;
  }
  const char* after = p + count;
  if (pointPos < 0)
    pointPos = count;
  else
    --count;  // the point is not a digit
  if (count == 0) {
    if (end) *end = const_cast<char*>(text);
    return negative ? -0.0 : 0.0;
  }
  int kept = count > 18 ? 18 : count;
  long exponent = pointPos - kept;
  int32_t high = 0, low = 0;
  const char* q = start;
  int highDigits = kept > 9 ? kept - 9 : 0;
  for (int i = 0; i < highDigits; ++i, ++q) {
    if (*q == '.') ++q;
    high = high * 10 + (*q - '0');
  }
  for (int i = highDigits; i < kept; ++i, ++q) {
    if (*q == '.') ++q;
    low = low * 10 + (*q - '0');
  }
  double mantissa = 1e9 * high + low;
  p = after;
  if (*p == 'e' || *p == 'E') {
    ++p;
    bool expNegative = false;
    if (*p == '-') {
      expNegative = true;
      ++p;
    } else if (*p == '+') {
      ++p;
    }
    long e = 0;
    while (*p >= '0' && *p <= '9') {
      if (e < 100000) e = e * 10 + (*p - '0');
      ++p;
    }
    exponent += expNegative ? -e : e;
  }
  bool divide = exponent < 0;
  long mag = divide ? -exponent : exponent;
  if (mag > 511) {
    errno = ERANGE;
    mag = 511;
  }
  double scale = 1.0;
  for (int i = 0; mag; ++i, mag >>= 1)
    if (mag & 1) scale *= powers[i];
  double value = divide ? mantissa / scale : mantissa * scale;
  if (end) *end = const_cast<char*>(p);
  return negative ? -value : value;
}
