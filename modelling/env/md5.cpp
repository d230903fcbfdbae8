#include "modelling/env/md5.h"

#include <cstring>

#include "modelling/env/exceptions.h"

namespace {

inline uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

const uint32_t K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
const int R[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,
                   14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                   4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

void md5_process(md5_state_s* state, const unsigned char* data) {
  uint32_t X[16];
  for (int i = 0; i < 16; ++i)
    X[i] = uint32_t(data[4 * i]) | uint32_t(data[4 * i + 1]) << 8 | uint32_t(data[4 * i + 2]) << 16 |
           uint32_t(data[4 * i + 3]) << 24;
  uint32_t a = state->abcd[0], b = state->abcd[1], c = state->abcd[2], d = state->abcd[3];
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
    uint32_t t = d;
    d = c;
    c = b;
    b = b + rotl(a + f + K[i] + X[g], R[i]);
    a = t;
  }
  state->abcd[0] += a;
  state->abcd[1] += b;
  state->abcd[2] += c;
  state->abcd[3] += d;
}

}  // namespace

void md5_init(md5_state_s* state) {
  state->count[0] = state->count[1] = 0;
  state->abcd[0] = 0x67452301;
  state->abcd[1] = 0xefcdab89;
  state->abcd[2] = 0x98badcfe;
  state->abcd[3] = 0x10325476;
}

void md5_append(md5_state_s* state, const unsigned char* data, int nbytes) {
  if (nbytes <= 0) return;
  const unsigned char* p = data;
  int left = nbytes;
  int offset = (state->count[0] >> 3) & 63;
  uint32_t nbits = uint32_t(nbytes) << 3;
  state->count[1] += uint32_t(nbytes) >> 29;
  state->count[0] += nbits;
  if (state->count[0] < nbits) state->count[1]++;
  if (offset) {
    int copy = offset + nbytes > 64 ? 64 - offset : nbytes;
    std::memcpy(state->buf + offset, p, size_t(copy));
    if (offset + copy < 64) return;
    p += copy;
    left -= copy;
    md5_process(state, state->buf);
  }
  for (; left >= 64; p += 64, left -= 64) md5_process(state, p);
  if (left) std::memcpy(state->buf, p, size_t(left));
}

void md5_finish(md5_state_s* state, unsigned char digest[16]) {
  static const unsigned char pad[64] = {0x80};
  unsigned char data[8];
  for (int i = 0; i < 8; ++i) data[i] = (unsigned char)(state->count[i >> 2] >> ((i & 3) << 3));
  md5_append(state, pad, int(((55 - (state->count[0] >> 3)) & 63) + 1));
  md5_append(state, data, 8);
  for (int i = 0; i < 16; ++i) digest[i] = (unsigned char)(state->abcd[i >> 2] >> ((i & 3) << 3));
}

void qorkalutil::computeMD5Digest(const char* text, MD5Digest* digest) {
  size_t n = std::strlen(text);
  if (n > 2147483646u) throw QorWrongUsage("ASSERT FAILED: String too long");
  md5_state_s state;
  md5_init(&state);
  md5_append(&state, reinterpret_cast<const unsigned char*>(text), int(n));
  unsigned char bytes[16];
  md5_finish(&state, bytes);
  static const char hex[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) {
    digest->text[2 * i] = hex[bytes[i] >> 4];
    digest->text[2 * i + 1] = hex[bytes[i] & 15];
  }
  digest->text[32] = 0;
}
