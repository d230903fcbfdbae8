#include "language/compiler/compile_stream.h"

#include <bit>
#include <cstring>
#include <exception>
#include <mutex>

#include "language/compiler/blowfish_tables.h"
#include "language/messages/exceptions.h"

// ---- cipher ----

CBlowFish::CBlowFish() : _p(new uint32_t[18]), _s(new uint32_t[1024]) {}

CBlowFish::~CBlowFish() {
  delete[] _p;
  delete[] _s;
}

uint32_t CBlowFish::F(uint32_t x) const {
  uint32_t a = _s[(x >> 24) & 0xff], b = _s[256 + ((x >> 16) & 0xff)];
  uint32_t c = _s[512 + ((x >> 8) & 0xff)], d = _s[768 + (x & 0xff)];
  return ((a + b) ^ c) + d;
}

void CBlowFish::Blowfish_encipher(uint32_t* left, uint32_t* right) const {
  uint32_t l = *left, r = *right;
  for (int i = 0; i < 16; ++i) {
    l ^= _p[i];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= _p[16];
  l ^= _p[17];
  *left = l;
  *right = r;
}

void CBlowFish::Blowfish_decipher(uint32_t* left, uint32_t* right) const {
  uint32_t l = *left, r = *right;
  for (int i = 17; i > 1; --i) {
    l ^= _p[i];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= _p[1];
  l ^= _p[0];
  *left = l;
  *right = r;
}

void CBlowFish::Initialize(const unsigned char* key, int keyLength) {
  std::memcpy(_p, kBlowfishP, sizeof(kBlowfishP));
  std::memcpy(_s, kBlowfishS, sizeof(kBlowfishS));
  int j = 0;
  for (int i = 0; i < 18; ++i) {
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
      word = (word << 8) | key[j];
      j = (j + 1) % keyLength;
    }
    _p[i] ^= word;
  }
  uint32_t l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    Blowfish_encipher(&l, &r);
    _p[i] = l;
    _p[i + 1] = r;
  }
  for (int i = 0; i < 1024; i += 2) {
    Blowfish_encipher(&l, &r);
    _s[i] = l;
    _s[i + 1] = r;
  }
}

uint32_t CBlowFish::Encode(const unsigned char* input, unsigned char* output, uint32_t n) const {
  uint32_t m = GetOutputLength(n);
  for (uint32_t off = 0; off < m; off += 8) {
    unsigned char* block = output + off;
    if (output != input) {
      for (uint32_t k = 0; k < 8; ++k) block[k] = off + k < n ? input[off + k] : 0;
    }
    uint32_t w[2];
    std::memcpy(w, block, 8);
    Blowfish_encipher(&w[0], &w[1]);
    std::memcpy(block, w, 8);
  }
  return m;
}

void CBlowFish::Decode(const unsigned char* input, unsigned char* output, uint32_t n) const {
  for (uint32_t off = 0; off < n; off += 8) {
    unsigned char* block = output + off;
    if (output != input) std::memcpy(block, input + off, 8);
    uint32_t w[2];
    std::memcpy(w, block, 8);
    Blowfish_decipher(&w[0], &w[1]);
    std::memcpy(block, w, 8);
  }
}

// ---- key setting ----

namespace {
std::mutex& keyMutex() {
  static std::mutex m;
  return m;
}
std::string& keyText() {
  static std::string k = QorKalCompileKey::DEFAULT_KEY;
  return k;
}
}  // namespace

const std::string& QorKalCompileKey::Get() {
  std::lock_guard<std::mutex> lock(keyMutex());
  return keyText();
}

void QorKalCompileKey::Set(const std::string& key) {
  if (key.size() != size_t(KEY_TEXT_LENGTH) || key.find('\0') != std::string::npos)
    throw QorWrongUsage("the compiled-model key must have 12 characters");
  std::lock_guard<std::mutex> lock(keyMutex());
  keyText() = key;
}

void QorKalCompileKey::Reset() {
  std::lock_guard<std::mutex> lock(keyMutex());
  keyText() = DEFAULT_KEY;
}

// ---- stream buffer ----

namespace {
// The cipher reads host-order words; swapping each 4-byte group makes the
// stream's blocks big-endian halves on a little-endian host.
void swapGroups(char* data, size_t n) {
  if constexpr (std::endian::native == std::endian::big) return;
  for (size_t i = 0; i + 4 <= n; i += 4) {
    std::swap(data[i], data[i + 3]);
    std::swap(data[i + 1], data[i + 2]);
  }
}
}  // namespace

QorKalCompileStreamBuffer::QorKalCompileStreamBuffer(std::streambuf* target, bool compileMode)
    : _target(target), _compile(compileMode) {}

QorKalCompileStreamBuffer::~QorKalCompileStreamBuffer() {
  if (_buffer) sync();
  delete[] _buffer;
  delete _cipher;
}

void QorKalCompileStreamBuffer::init() {
  _cipher = new CBlowFish;
  const std::string key = QorKalCompileKey::Get();
  _cipher->Initialize(reinterpret_cast<const unsigned char*>(key.c_str()), int(key.size()) + 1);
  _buffer = new char[SIZE]();
  if (_compile) setp(_buffer, _buffer + SIZE - 1);
  else setg(_buffer, _buffer, _buffer);
}

long QorKalCompileStreamBuffer::writeBuffer() {
  long n = long(pptr() - pbase());
  if (n <= 0) return n;
  long count = (n + 7) & ~7L;
  if (count > n) std::memset(_buffer + n, ' ', size_t(count - n));
  try {
    swapGroups(_buffer, size_t(count));
    _cipher->Encode(reinterpret_cast<unsigned char*>(_buffer), reinterpret_cast<unsigned char*>(_buffer),
                    uint32_t(count));
    swapGroups(_buffer, size_t(count));
  } catch (const std::exception& e) {
    throw QorKalInternal("compile failed", e.what(), __FILE__, __LINE__);
  }
  if (_target->sputn(_buffer, count) < count) return -1;
  setp(_buffer, _buffer + SIZE - 1);
  return n;
}

QorKalCompileStreamBuffer::int_type QorKalCompileStreamBuffer::overflow(int_type c) {
  if (!_compile) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof()) || c == 0) return writeBuffer() < 0 ? traits_type::eof() : 0;
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return writeBuffer() < 0 ? traits_type::eof() : c;
}

int QorKalCompileStreamBuffer::sync() {
  if (!_compile) return 0;
  long r = writeBuffer();
  _target->pubsync();
  return r < 0 ? -1 : 0;
}

QorKalCompileStreamBuffer::int_type QorKalCompileStreamBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (_compile) return traits_type::eof();
  std::streamsize n = _target->sgetn(_buffer, SIZE);
  if (n <= 0) return traits_type::eof();
  try {
    size_t groups = (size_t(n) + 3) & ~size_t(3);
    swapGroups(_buffer, groups);
    _cipher->Decode(reinterpret_cast<unsigned char*>(_buffer), reinterpret_cast<unsigned char*>(_buffer),
                    uint32_t(n));
    swapGroups(_buffer, groups);
  } catch (const std::exception& e) {
    throw QorKalInternal("decompile failed", e.what(), __FILE__, __LINE__);
  }
  setg(_buffer, _buffer, _buffer + n);
  return traits_type::to_int_type(*gptr());
}

QorKalCompileStream::QorKalCompileStream(QorEnvI* env, QorKalCompileStreamBuffer* buffer)
    : std::ostream(buffer), _env(env), _buffer(buffer) {}

QorKalCompileStream::~QorKalCompileStream() {
  rdbuf(nullptr);
  delete _buffer;
}

QorKalDecompileStream::QorKalDecompileStream(QorEnvI* env, QorKalCompileStreamBuffer* buffer)
    : std::istream(buffer), _env(env), _buffer(buffer) {}

QorKalDecompileStream::~QorKalDecompileStream() {
  rdbuf(nullptr);
  delete _buffer;
}
