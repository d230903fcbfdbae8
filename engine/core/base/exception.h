// The engine's error value: a code and a message, owned or borrowed.
#pragma once

class QacException {
 public:
  // With owned non-zero the exception takes over message, a new[] array.
  QacException(long code, const char* message, long owned = 0) : _code(code), _message(message), _owned(owned) {}
  QacException(const QacException& other);
  QacException& operator=(const QacException& other);
  ~QacException();

  long getCode() const { return _code; }
  const char* getMessage() const { return _message; }
  long isOwned() const { return _owned; }

 private:
  long _code;
  const char* _message;
  long _owned;
};

// Codes the engine raises from its memory layer.
enum : long { QacNoMoreMemoryCode = 1046, QacTooLargeBlockCode = 1054 };

// New[] copy of text, null for null; a failed copy raises the out-of-memory exception.
char* QacCopyString(const char* text);

// The process-wide out-of-memory exception; its message is borrowed.
extern const QacException _QacNoMoreMemoryException;

// Throws a copy of _QacNoMoreMemoryException.
[[noreturn]] void QacThrowExceptionNoMoreMemory();
// Throws the 1054 exception of a block above the largest size class.
[[noreturn]] void QacThrowExceptionTooLargeBlock();

// Empty place for a debugger to stop; answers its argument.
extern "C" void* qac_exception_stop_here(void* pointer);
