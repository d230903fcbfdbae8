#include "engine/core/floats/float_format.h"

#include <cfloat>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/core/instance/formats.h"

namespace {

// x rounded up: the downward text of -x with its sign turned over.
std::string upwardText(double x, std::streamsize precision, int fixed) {
  if (x == 0) x = 0;  // no negative zero
  std::ostringstream text;
  text.precision(precision);
  QacZTRFormatEasy(-x, text, fixed);
  std::string s = text.str();
  if (!s.empty() && s[0] == '-') return s.substr(1);
  if (x == 0) return s;
  return "-" + s;
}

}  // namespace

std::ostream& QacZTRFormatEasy(double a, double b, std::ostream& out, int fixed) {
  if (a < -DBL_MAX) out << "(-Infinity..";
  else if (a > DBL_MAX) out << "(+Infinity..";
  else {
    out << "[";
    QacZTRFormatEasy(a, out, fixed);
    out << "..";
  }
  if (b < -DBL_MAX) out << "-Infinity)";
  else if (b > DBL_MAX) out << "+Infinity)";
  else out << upwardText(b, out.precision(), fixed) << "]";
  return out;
}

namespace {

std::string downwardText(double x, std::streamsize precision, int fixed) {
  std::ostringstream text;
  text.precision(precision);
  QacZTRFormatEasy(x, text, fixed);
  return text.str();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Lines the decimal points of two plain texts up by padding the one with the
// shorter integer part with leading zeros.
void realign(std::string& lower, std::string& upper) {
  const size_t pl = lower.find('.'), pu = upper.find('.');
  if (pl == std::string::npos || pu == std::string::npos || pl == pu) return;
  if (pl < pu) lower.insert(0, pu - pl, '0');
  else upper.insert(0, pl - pu, '0');
}

// Each digit d becomes 9 - d, then one is added at the last digit; the point
// is kept.
void tensComplement(std::string& text) {
  for (char& c : text)
    if (isDigit(c)) c = char('9' - (c - '0'));
  for (size_t i = text.size(); i-- > 0;) {
    if (!isDigit(text[i])) continue;
    if (text[i] != '9') {
      ++text[i];
      return;
    }
    text[i] = '0';
  }
}

// Skips the leading zeros of a remainder (counted in k when it lies in the
// fraction) and, for a zero integer part, the point and the zeros after it
// (counted, the remainder then being a fraction); drops trailing zeros in
// plain notation.
void normalize(std::string& text, int& k, bool& fraction, int fixed) {
  size_t i = 0;
  while (i < text.size() && text[i] == '0') ++i;
  if (fraction) k += int(i);
  if (i < text.size() && text[i] == '.') {
    ++i;
    const size_t start = i;
    while (i < text.size() && text[i] == '0') ++i;
    k += int(i - start);
    fraction = true;
  }
  text.erase(0, i);
  // Trailing zeros of an integer are digits.
  if (fixed && (fraction || text.find('.') != std::string::npos)) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
}

// The offset of a bound below or above zero, for an interval around zero.
std::string zeroBasedOffset(const std::string& text, bool lower, int fixed) {
  size_t i = (lower || (!text.empty() && text[0] == '-')) ? 1 : 0;
  while (i < text.size() && text[i] == '0') ++i;
  const char* minus = lower ? "-" : "";
  if (i < text.size() && text[i] == '.') {
    ++i;
    int k = 0;
    while (i < text.size() && text[i] == '0') ++i, ++k;
    std::string digits = text.substr(i);
    if (fixed)
      while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return "0.0";
    return std::string(minus) + "0." + digits + "e-" + std::to_string(k);
  }
  return std::string(minus) + text.substr(i);
}

// base + [lower offset..upper offset]: the digits both bounds share, and what
// each adds to them. False when the style does not apply.
bool formatBased(double a, double b, std::string& sign, std::string& base, std::string& lo, std::string& hi,
                 int fixed) {
  std::string lower = downwardText(a, 19, fixed), upper = upwardText(b, 19, fixed);
  if (a <= 0 && 0 <= b) {
    sign.clear();
    base = "0.0";
    lo = zeroBasedOffset(lower, true, fixed);
    hi = zeroBasedOffset(upper, false, fixed);
    return true;
  }
  if (lower.find('e') != std::string::npos || upper.find('e') != std::string::npos) return false;
  const bool positive = a >= 0;
  sign = positive ? "" : "-";
  if (!lower.empty() && lower[0] == '-') lower.erase(0, 1);
  if (!upper.empty() && upper[0] == '-') upper.erase(0, 1);
  realign(lower, upper);
  size_t i = 0;
  while (i < lower.size() && i < upper.size() && lower[i] == upper[i]) ++i;
  base = lower.substr(0, i);
  const size_t point = base.find('.');
  const bool f = point != std::string::npos;
  const bool endsAtPoint = !base.empty() && base.back() == '.';
  if (endsAtPoint) base.pop_back();
  const int s = f ? int(i - point) : 0;
  const int sum = s > 0 ? -(s - 1) : 0;
  bool fraction = f;
  bool carry = false;
  std::string rl, ru;
  const bool ended = i >= lower.size() || i >= upper.size();
  if (!ended) {
    const char x = lower[i], y = upper[i];
    const int diff = positive ? y - x : x - y;
    const bool near = diff == 1 || (positive ? (y == '1' || x == '9') : (y == '9' || x == '1'));
    const char x1 = i + 1 < lower.size() ? lower[i + 1] : '\0';
    const char y1 = i + 1 < upper.size() ? upper[i + 1] : '\0';
    const std::string& big = positive ? upper : lower;
    if (near && !(x1 == '.' && y1 == '.')) {
      if (positive ? (y1 == '0' && x1 == '9') : (x1 == '0' && y1 == '9')) {
        carry = true;
        if (endsAtPoint) base += '.';
        base += positive ? y : x;
        if (!fraction) {
          const size_t bigPoint = big.find('.');
          const size_t intEnd = bigPoint == std::string::npos ? big.size() : bigPoint;
          for (size_t j = i + 1; j < intEnd; ++j) base += '0';
        }
        ++i;
      }
    } else if (near) {
      const char x2 = i + 2 < lower.size() ? lower[i + 2] : '\0';
      const char y2 = i + 2 < upper.size() ? upper[i + 2] : '\0';
      if (positive ? (y2 == '0' && x2 == '9') : (x2 == '0' && y2 == '9')) {
        carry = true;
        base += positive ? y : x;
        base += ".0";
        fraction = true;
        i += 2;
      }
    }
    if (!carry && !fraction) {
      const size_t lowerPoint = lower.find('.');
      const size_t intEnd = lowerPoint == std::string::npos ? lower.size() : lowerPoint;
      for (size_t j = i; j < intEnd; ++j) base += '0';
    }
  }
  rl = lower.substr(i < lower.size() ? i : lower.size());
  ru = upper.substr(i < upper.size() ? i : upper.size());
  if (carry) tensComplement(positive ? rl : ru);
  const int u = carry && f ? 1 : 0;
  auto offset = [&](std::string text, bool negativeSide) {
    int k = 0;
    bool inFraction = fraction;
    normalize(text, k, inFraction, fixed);
    std::string sg = carry ? (negativeSide ? "-" : "+") : (positive ? "" : "-");
    if (text.empty()) return std::string("0.0");
    if (inFraction) {
      const int e = sum - k - u;
      return sg + "0." + text + (e != 0 ? "e" + std::to_string(e) : "");
    }
    return sg + text;
  };
  lo = offset(rl, true);
  hi = offset(ru, false);
  if (base.size() < 18) base.append(18 - base.size(), ' ');
  return true;
}

}  // namespace

std::ostream& QacZTRFormatInterval(double a, double b, std::ostream& out, int fixed) {
  if (a == b) {
    std::string s = downwardText(a, 19, fixed);
    if (fixed && s.find('.') != std::string::npos) {
      while (s.size() > 1 && s.back() == '0') s.pop_back();
      if (s.size() > 1 && s.back() == '.') s.pop_back();
    }
    return out << "[" << s << "]";
  }
  std::string sign, base, lo, hi;
  if (a >= -DBL_MAX && b <= DBL_MAX && formatBased(a, b, sign, base, lo, hi, fixed))
    return out << "[" << sign << base << " + [" << lo << ".." << hi << "]]";
  return QacZTRFormatEasy(a, b, out, fixed);
}

void QacZTRDisplayFloatRange(std::ostream& out, double min, double max, int mode) {
  switch (mode) {
    case 0:
      if (min == max) {
        out << "[" << min << "]";
        return;
      }
      out << (min < -DBL_MAX ? "(" : "[") << min << ".." << max << (max > DBL_MAX ? ")" : "]");
      return;
    case 1:
    case 2:
      QacZTRFormatEasy(min, max, out, mode - 1);
      return;
    case 3:
    case 4:
      QacZTRFormatInterval(min, max, out, mode - 3);
      return;
    default:
      return;
  }
}
