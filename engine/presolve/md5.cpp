#include "engine/presolve/md5.h"

#include <cmath>
#include <algorithm>
#include <cstring>

namespace {

uint32_t rotl(uint32_t x, unsigned s) { return (x << s) | (x >> (32 - s)); }

// The sine table: floor(|sin(i + 1)| * 2^32).
struct SineTable {
  uint32_t k[64];
  SineTable() {
    for (int i = 0; i < 64; ++i) k[i] = uint32_t(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
  }
};
const SineTable kSine;

constexpr unsigned kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

}  // namespace

QacMd5::QacMd5() : _state{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u} {}

void QacMd5::block(const unsigned char* p) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i)
    m[i] = uint32_t(p[4 * i]) | uint32_t(p[4 * i + 1]) << 8 | uint32_t(p[4 * i + 2]) << 16 |
           uint32_t(p[4 * i + 3]) << 24;
  uint32_t a = _state[0], b = _state[1], c = _state[2], d = _state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    f += a + kSine.k[i] + m[g];
    a = d;
    d = c;
    c = b;
    b += rotl(f, kShift[i]);
  }
  _state[0] += a;
  _state[1] += b;
  _state[2] += c;
  _state[3] += d;
}

void QacMd5::update(const unsigned char* bytes, std::size_t n) {
  _length += n;
  while (n > 0) {
    std::size_t take = std::min<std::size_t>(64 - _buffered, n);
    std::memcpy(_buffer + _buffered, bytes, take);
    _buffered += take;
    bytes += take;
    n -= take;
    if (_buffered == 64) {
      block(_buffer);
      _buffered = 0;
    }
  }
}

void QacMd5::finish(unsigned char digest[16]) {
  uint64_t bits = _length * 8;
  unsigned char pad = 0x80;
  update(&pad, 1);
  unsigned char zero = 0;
  while (_buffered != 56) update(&zero, 1);
  unsigned char length[8];
  for (int i = 0; i < 8; ++i) length[i] = (unsigned char)(bits >> (8 * i));
  update(length, 8);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = (unsigned char)(_state[i] >> (8 * j));
}
