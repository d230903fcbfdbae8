#include "modelling/report/dictionary.h"

#include <cctype>
#include <cstring>

const char* const QordDictionaryBase::MSG_DUPLICATED_KEY = "duplicated key";
const char* const QordDictionaryBase::MSG_MISSING_KEY_FOR_REPLACE = "Missing key for replace";

namespace {
int lowerByte(char c) { return std::tolower(static_cast<unsigned char>(c)); }
}  // namespace

bool QorCompareWithoutCase(const char* a, const char* b) {
  if (!a) return !b;
  if (!b) return false;
  size_t n = std::strlen(a);
  if (n != std::strlen(b)) return false;
  for (size_t i = 0; i < n; ++i)
    if (lowerByte(a[i]) != lowerByte(b[i])) return false;
  return true;
}

bool QorCompareWithoutCaseNChar(const char* a, const char* b, int64_t n) {
  if (!a) return !b;
  if (!b) return false;
  if (n <= 0) return true;
  for (int64_t i = 0; i < n; ++i) {
    // A text shorter than n ends at its terminator, which no character of the other matches.
    if (a[i] == '\0' || b[i] == '\0') return false;
    if (lowerByte(a[i]) != lowerByte(b[i])) return false;
  }
  return true;
}

int64_t QordDictionaryBase::hash(const char* text) {
  uint64_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    h = h * 16 + static_cast<uint64_t>(std::tolower(*p));
    uint64_t g = h & 0xF0000000u;
    if (g != 0) h = (h & ~uint64_t(0xF0000000u)) ^ (g >> 24);
  }
  return static_cast<int64_t>(h);
}

bool QordDictionaryBase::CompareStrings(const char* a, const char* b) {
  return a == b || (a && b && std::strcmp(a, b) == 0);
}

bool QordDictionaryBase::CompareStringsCaseInsensitive(const char* a, const char* b) {
  return a == b || QorCompareWithoutCase(a, b);
}

char* QordDictionaryBase::concatenate(const char* a, const char* b) {
  size_t na = a ? std::strlen(a) : 0, nb = b ? std::strlen(b) : 0;
  char* text = new char[na + nb + 1];
  if (na) std::memcpy(text, a, na);
  if (nb) std::memcpy(text + na, b, nb);
  text[na + nb] = '\0';
  return text;
}
