#include "engine/presolve/md5.h"

#include <algorithm>
#include <climits>

QacMd5::QacMd5() { md5_init(&_state); }

void QacMd5::update(const unsigned char* bytes, std::size_t n) {
  while (n > 0) {
    int chunk = static_cast<int>(std::min<std::size_t>(n, INT_MAX));
    md5_append(&_state, bytes, chunk);
    bytes += chunk;
    n -= static_cast<std::size_t>(chunk);
  }
}

void QacMd5::finish(unsigned char digest[16]) { md5_finish(&_state, digest); }
