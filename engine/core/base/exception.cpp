#include "engine/core/base/exception.h"

#include <cstring>
#include <new>

const QacException _QacNoMoreMemoryException(QacNoMoreMemoryCode, "No more memory.", 0);

char* QacCopyString(const char* text) {
  if (!text) return nullptr;
  size_t length = std::strlen(text) + 1;
  char* copy = new (std::nothrow) char[length];
  if (!copy) QacThrowExceptionNoMoreMemory();
  std::memcpy(copy, text, length);
  return copy;
}

QacException::QacException(const QacException& other)
    : _code(other._code), _message(other._owned ? QacCopyString(other._message) : other._message),
      _owned(other._owned) {}

QacException& QacException::operator=(const QacException& other) {
  if (this == &other) return *this;
  // Copy first: a failed copy leaves this exception as it was.
  const char* message = (other._owned && other._message) ? QacCopyString(other._message) : other._message;
  if (_owned && _message) delete[] _message;
  _code = other._code;
  _owned = other._owned;
  _message = message;
  return *this;
}

QacException::~QacException() {
  if (_message && _owned) delete[] _message;
}

void QacThrowExceptionNoMoreMemory() { throw QacException(_QacNoMoreMemoryException); }

void QacThrowExceptionTooLargeBlock() {
  throw QacException(QacTooLargeBlockCode, "Cannot allocate such a large single memory block.", 0);
}

extern "C" void* qac_exception_stop_here(void* pointer) { return pointer; }
