// MD5 digests of byte streams fed one byte or block at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "modelling/env/md5.h"

class QacMd5 {
 public:
  QacMd5();
  void update(const unsigned char* bytes, std::size_t n);
  void update(unsigned char byte) { update(&byte, 1); }
  // The 16 bytes of the digest; the object is spent afterwards.
  void finish(unsigned char digest[16]);

 private:
  md5_state_s _state;
};
