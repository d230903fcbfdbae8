#include "engine/core/util/hash_table.h"

uint64_t QacCaseIndependentStringHashTraits::hash(const char* key) {
  uint64_t w[3] = {0, 0, 0};
  // Only the first 24 bytes count: stop at the end or there.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(key);
  for (size_t j = 0; j < 3; ++j) {
    for (size_t k = 0; k < 8 && *p; ++k, ++p) w[j] = w[j] * 2 + fold(*p);
    if (!*p) break;
  }
  uint64_t a = w[0], b = w[1], c = w[2];
  a = (a - b - c) ^ (c >> 13);
  b = (b - c - a) ^ (a << 8);
  c = (c - a - b) ^ (b >> 13);
  a = (a - b - c) ^ (c >> 12);
  b = (b - c - a) ^ (a << 16);
  c = (c - a - b) ^ (b >> 5);
  a = (a - b - c) ^ (c >> 3);
  return a;
}

uint64_t QacDefaultHashTraits<int64_t>::hash(int64_t key) { return QacWangHash64(static_cast<uint64_t>(key >> 3)); }

uint64_t QacDefaultHashTraits<double>::hash(double key) {
  uint64_t bits;
  std::memcpy(&bits, &key, sizeof bits);
  uint64_t h = bits & 0xFF;
  for (int i = 1; i < 8; ++i) h = ((h << 3) | (h >> 61)) ^ ((bits >> (8 * i)) & 0xFF);
  return h;
}
