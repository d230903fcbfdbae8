// MD5 digests of byte streams fed one byte or block at a time.
#pragma once

#include <cstddef>
#include <cstdint>

class QacMd5 {
 public:
  QacMd5();
  void update(const unsigned char* bytes, std::size_t n);
  void update(unsigned char byte) { update(&byte, 1); }
  // The 16 bytes of the digest; the object is spent afterwards.
  void finish(unsigned char digest[16]);

 private:
  void block(const unsigned char* p);
  uint32_t _state[4];
  uint64_t _length = 0;  // bytes fed
  unsigned char _buffer[64];
  std::size_t _buffered = 0;
};
