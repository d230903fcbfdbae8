// Compiled models: the Blowfish cipher, the stream buffer that enciphers or
// deciphers model text in 1024-byte chunks, and the streams over it.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

#include "modelling/env/exceptions.h"

class QorEnvI;

class CBlowFish {
 public:
  CBlowFish();
  ~CBlowFish();
  CBlowFish(const CBlowFish&) = delete;
  CBlowFish& operator=(const CBlowFish&) = delete;

  void Initialize(const unsigned char* key, int keyLength);
  void Blowfish_encipher(uint32_t* left, uint32_t* right) const;
  void Blowfish_decipher(uint32_t* left, uint32_t* right) const;
  static uint32_t GetOutputLength(uint32_t n) { return (n + 7) & ~uint32_t(7); }
  uint32_t Encode(const unsigned char* input, unsigned char* output, uint32_t n) const;
  void Decode(const unsigned char* input, unsigned char* output, uint32_t n) const;

 private:
  uint32_t F(uint32_t x) const;
  uint32_t* _p;
  uint32_t* _s;
};

// The key text of compiled models. The default is the one the file format has
// always used; a deployment may set its own (12 characters, zero-terminated).
class QorKalCompileKey {
 public:
  static constexpr const char* DEFAULT_KEY = "Gubrenashtok";
  static constexpr int KEY_TEXT_LENGTH = 12;
  static const std::string& Get();
  // A text of another length is refused (QorWrongUsage).
  static void Set(const std::string& key);
  static void Reset();
};

class QorKalCompileStreamBuffer : public std::streambuf {
 public:
  QorKalCompileStreamBuffer(std::streambuf* target, bool compileMode);
  ~QorKalCompileStreamBuffer() override;
  void init();
  // Enciphers and writes the pending text, padded with spaces to whole blocks.
  long writeBuffer();

 protected:
  int sync() override;
  int_type overflow(int_type c) override;
  int_type underflow() override;

 private:
  static constexpr int SIZE = 1024;
  char* _buffer = nullptr;
  std::streambuf* _target;
  bool _compile;
  CBlowFish* _cipher = nullptr;
};

class QorKalCompileStream : public std::ostream {
 public:
  QorKalCompileStream(QorEnvI* env, QorKalCompileStreamBuffer* buffer);
  ~QorKalCompileStream() override;

 private:
  QorEnvI* _env;
  QorKalCompileStreamBuffer* _buffer;
};

class QorKalDecompileStream : public std::istream {
 public:
  QorKalDecompileStream(QorEnvI* env, QorKalCompileStreamBuffer* buffer);
  ~QorKalDecompileStream() override;

 private:
  QorEnvI* _env;
  QorKalCompileStreamBuffer* _buffer;
};
