#include "engine/core/util/random.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/base/exception.h"
#include "engine/core/memory/allocators.h"

namespace {
constexpr int M = 397;
constexpr uint32_t MATRIX_A = 0x9908b0dfU;
constexpr uint32_t UPPER_MASK = 0x80000000U;
constexpr uint32_t LOWER_MASK = 0x7fffffffU;
constexpr int32_t NEVER_SEEDED = QacZTRRandomI::N + 1;
}  // namespace

void* QacZTRRandomI::take(uint64_t bytes) const {
  if (_allocator) return _allocator->allocBlock(bytes);
  void* p = std::malloc(bytes);
  if (!p) QacThrowExceptionNoMoreMemory();
  return p;
}

void QacZTRRandomI::give(void* block, uint64_t bytes) const {
  if (!block) return;
  if (_allocator) _allocator->freeBlock(block, bytes);
  else std::free(block);
}

QacZTRRandomI::QacZTRRandomI(QacAllocator* allocator, int64_t seed)
    : _state(nullptr), _position(NEVER_SEEDED), _reservoir(0), _reservoirCount(0), _allocator(allocator),
      _name(nullptr) {
  _state = static_cast<uint32_t*>(take(N * sizeof(uint32_t)));
  seedFrom(seed);
}

QacZTRRandomI::~QacZTRRandomI() {
  freeName();
  give(_state, N * sizeof(uint32_t));
}

void QacZTRRandomI::seedFrom(int64_t seed) {
  const uint64_t bits = static_cast<uint64_t>(seed);
  const uint32_t key[2] = {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
  init_by_array(key, 2);
  _reservoirCount = 0;
}

void QacZTRRandomI::reSeed(int64_t seed) { seedFrom(seed); }

void QacZTRRandomI::init_genrand(uint32_t s) {
  _state[0] = s;
  for (int i = 1; i < N; ++i)
    _state[i] = 1812433253U * (_state[i - 1] ^ (_state[i - 1] >> 30)) + static_cast<uint32_t>(i);
  _position = N;
}

void QacZTRRandomI::init_by_array(const uint32_t* key, int32_t length) {
  init_genrand(19650218U);
  int i = 1, j = 0;
  for (int k = (N > length ? N : length); k; --k) {
    _state[i] = (_state[i] ^ ((_state[i - 1] ^ (_state[i - 1] >> 30)) * 1664525U)) + key[j] + static_cast<uint32_t>(j);
    ++i;
    ++j;
    if (i >= N) {
      _state[0] = _state[N - 1];
      i = 1;
    }
    if (j >= length) j = 0;
  }
  for (int k = N - 1; k; --k) {
    _state[i] = (_state[i] ^ ((_state[i - 1] ^ (_state[i - 1] >> 30)) * 1566083941U)) - static_cast<uint32_t>(i);
    ++i;
    if (i >= N) {
      _state[0] = _state[N - 1];
      i = 1;
    }
  }
  _state[0] = 0x80000000U;
}

void QacZTRRandomI::regenerate() {
  if (_position == NEVER_SEEDED) init_genrand(5489U);
  int k = 0;
  uint32_t y;
  for (; k < N - M; ++k) {
    y = (_state[k] & UPPER_MASK) | (_state[k + 1] & LOWER_MASK);
    _state[k] = _state[k + M] ^ (y >> 1) ^ ((y & 1U) ? MATRIX_A : 0U);
  }
  for (; k < N - 1; ++k) {
    y = (_state[k] & UPPER_MASK) | (_state[k + 1] & LOWER_MASK);
    _state[k] = _state[k + (M - N)] ^ (y >> 1) ^ ((y & 1U) ? MATRIX_A : 0U);
  }
  y = (_state[N - 1] & UPPER_MASK) | (_state[0] & LOWER_MASK);
  _state[N - 1] = _state[M - 1] ^ (y >> 1) ^ ((y & 1U) ? MATRIX_A : 0U);
  _position = 0;
}

uint32_t QacZTRRandomI::genrand_int32() {
  if (_position >= N) regenerate();
  uint32_t y = _state[_position++];
  y ^= (y >> 11);
  y ^= (y << 7) & 0x9d2c5680U;
  y ^= (y << 15) & 0xefc60000U;
  y ^= (y >> 18);
  return y;
}

double QacZTRRandomI::genrand_res53() {
  const uint32_t a = genrand_int32() >> 5;
  const uint32_t b = genrand_int32() >> 6;
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

uint64_t QacZTRRandomI::getBits(uint64_t k) {
  const uint64_t mask = k >= 64 ? ~uint64_t(0) : (uint64_t(1) << k) - 1;
  if (k > 32) {
    const uint64_t hi = genrand_int32();
    const uint64_t lo = genrand_int32();
    return ((hi << 32) | lo) & mask;
  }
  uint64_t word;
  if (_reservoirCount < k) {
    const uint64_t hi = genrand_int32();
    word = (hi << 32) | genrand_int32();
    _reservoirCount = 64 - k;
  } else {
    word = _reservoir;
    _reservoirCount -= k;
  }
  _reservoir = k == 64 ? 0 : word >> k;
  return word & mask;
}

uint64_t QacZTRRandomI::getInt(uint64_t n) {
  const uint64_t m = n - 1;
  if (m == 0) return 0;
  const uint64_t k = 64 - static_cast<uint64_t>(__builtin_clzll(m));
  for (;;) {
    const uint64_t v = getBits(k);
    if (v <= m) return v;
  }
}

QacZTRRandomI* QacZTRRandomI::makeClone(QacAllocator* allocator) const {
  // On the heap the clone is released with delete; on an allocator, by its
  // destructor and freeBlock of sizeof(QacZTRRandomI).
  QacZTRRandomI* clone;
  if (allocator) {
    void* mem = allocator->allocBlock(sizeof(QacZTRRandomI));
    try {
      clone = new (mem) QacZTRRandomI(allocator, 0);
    } catch (...) {
      allocator->freeBlock(mem, sizeof(QacZTRRandomI));
      throw;
    }
  } else {
    clone = new (std::nothrow) QacZTRRandomI(nullptr, 0);
    if (!clone) QacThrowExceptionNoMoreMemory();
  }
  std::memcpy(clone->_state, _state, N * sizeof(uint32_t));
  clone->_position = _position;
  return clone;
}

void QacZTRRandomI::setName(const char* name) {
  freeName();
  if (!name) return;
  const uint64_t bytes = std::strlen(name) + 1;
  _name = static_cast<char*>(take(bytes));
  std::memcpy(_name, name, bytes);
}

void QacZTRRandomI::freeName() {
  if (!_name) return;
  give(_name, std::strlen(_name) + 1);
  _name = nullptr;
}
