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

std::ostream& QacZTRFormatInterval(double a, double b, std::ostream& out, int fixed) {
  if (a != b) return QacZTRFormatEasy(a, b, out, fixed);
  std::ostringstream text;
  text.precision(19);
  QacZTRFormatEasy(a, text, fixed);
  std::string s = text.str();
  if (fixed && s.find('.') != std::string::npos) {
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.size() > 1 && s.back() == '.') s.pop_back();
  }
  return out << "[" << s << "]";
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
