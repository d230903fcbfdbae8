#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/model/catalog/signature_table.h"

namespace {

// Flavor of a parameter or result word; "uint", "sint" and "bit" are ints
// whose range the signature checks itself.
uint8_t ruleOf(const std::string& word) {
  if (word == "sint") return QacLaSignature::SignedTime;
  if (word == "uint") return QacLaSignature::NonNegative;
  if (word == "bit") return QacLaSignature::Bit;
  return QacLaSignature::NoRule;
}

bool flavorOf(const std::string& word, QacLaFlavor& flavor) {
  if (word == "uint" || word == "sint" || word == "bit") {
    flavor = QacLaFlavor::Int;
    return true;
  }
  for (int f = 1; f < QacLaNbFlavors; ++f) {
    if (word == QacLaGetFlavorName(QacLaFlavor(f))) {
      flavor = QacLaFlavor(f);
      return true;
    }
  }
  return false;
}

uint8_t specOf(QacLaFlavor f) {
  bool number = f == QacLaFlavor::Int || f == QacLaFlavor::Float;
  return uint8_t(f) | (number ? 0 : QacLaSignature::ChildBit);
}

bool defaultOf(const std::string& text, double& value) {
  if (text == "null") {
    value = 0;
  } else if (text == "inf") {
    value = std::numeric_limits<double>::infinity();
  } else if (text == "-inf") {
    value = -std::numeric_limits<double>::infinity();
  } else {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end) return false;
  }
  return true;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

bool addParam(QacLaPrototype& out, const std::string& text, bool& optionalSeen) {
  std::string p = trim(text);
  std::string value;
  size_t eq = p.find('=');
  bool optional = eq != std::string::npos;
  if (optional) {
    value = trim(p.substr(eq + 1));
    p = trim(p.substr(0, eq));
  }
  std::string word = p.substr(0, p.find(' '));
  QacLaFlavor f;
  if (!flavorOf(word, f)) return false;
  out.specs.push_back(specOf(f));
  out.rangeRules.push_back(ruleOf(word));
  if (optional) {
    double d;
    if (!defaultOf(value, d)) return false;
    out.defaults.push_back(d);
    optionalSeen = true;
  } else {
    if (optionalSeen) return false;  // required parameters come first
    ++out.minParams;
  }
  return true;
}

}  // namespace

bool QacLaParsePrototype(const char* prototype, QacLaPrototype& out) {
  out = QacLaPrototype();
  struct DropEmptyRules {
    QacLaPrototype& p;
    ~DropEmptyRules() {
      bool any = false;
      for (uint8_t r : p.rangeRules) any = any || r != QacLaSignature::NoRule;
      if (!any) p.rangeRules.clear();
    }
  } dropEmptyRules{out};
  std::string t = prototype;
  size_t sp = t.find(' ');
  if (sp == std::string::npos || !flavorOf(t.substr(0, sp), out.resultFlavor)) return false;
  std::string rest = t.substr(sp + 1);
  bool optionalSeen = false;
  if (rest.compare(0, 2, "= ") == 0) {
    // Operator or constant: "= A op B", "= op A", "=  A".
    std::string body = rest.substr(2);
    std::vector<std::string> words;
    for (size_t i = 0; i < body.size();) {
      if (body[i] == ' ') {
        ++i;
        continue;
      }
      size_t j = body.find(' ', i);
      if (j == std::string::npos) j = body.size();
      words.push_back(body.substr(i, j - i));
      i = j;
    }
    QacLaFlavor f;
    if (words.size() == 1 && body[0] == ' ') {
      if (!addParam(out, words[0], optionalSeen)) return false;
    } else if (words.size() == 2 && !flavorOf(words[0], f)) {
      out.name = words[0];
      if (!addParam(out, words[1], optionalSeen)) return false;
    } else if (words.size() == 3) {
      out.name = words[1];
      if (!addParam(out, words[0], optionalSeen) || !addParam(out, words[2], optionalSeen)) return false;
    } else {
      return false;
    }
    return true;
  }
  size_t open = rest.find_first_of("([");
  if (open == std::string::npos || open == 0) return false;
  out.name = rest.substr(0, open);
  if (rest[open] == '[') {
    // "name[E,..]"
    size_t comma = rest.find(",..]", open);
    if (comma == std::string::npos || comma + 4 != rest.size()) return false;
    return flavorOf(rest.substr(open + 1, comma - open - 1), out.elementFlavor);
  }
  if (rest.back() != ')') return false;
  std::string args = rest.substr(open + 1, rest.size() - open - 2);
  if (args == "...") {
    out.freeArguments = true;
    return true;
  }
  if (trim(args).empty()) return true;
  size_t start = 0;
  while (true) {
    size_t comma = args.find(',', start);
    std::string piece = args.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!addParam(out, piece, optionalSeen)) return false;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}
