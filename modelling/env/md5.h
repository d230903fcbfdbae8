// MD5 message digest (RFC 1321), used to shorten long generated names.
#pragma once

#include <cstdint>

struct md5_state_s {
  uint32_t count[2];  // message length in bits, low word first
  uint32_t abcd[4];
  unsigned char buf[64];
};

void md5_init(md5_state_s* state);
void md5_append(md5_state_s* state, const unsigned char* data, int nbytes);
void md5_finish(md5_state_s* state, unsigned char digest[16]);

namespace qorkalutil {
struct MD5Digest {
  char text[33];  // 32 lowercase hexadecimal digits and a NUL
};
// Raises QorWrongUsage "ASSERT FAILED: String too long" past 2147483646 bytes.
void computeMD5Digest(const char* text, MD5Digest* digest);
}  // namespace qorkalutil
