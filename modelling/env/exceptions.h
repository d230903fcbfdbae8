// Exception family of the modelling layer.
#pragma once

#include <iosfwd>
#include <sstream>

extern "C" void qor_exception_stop_here();

// Copy of text (new[]) when copy is non-zero and text non-null, else text itself.
char* QorCopyString(const char* text, long copy);
// New[] copy of the stream's contents; the caller frees it with delete[].
char* QorGetString(std::ostringstream& os);

class QorQuietException {
 public:
  QorQuietException(const char* message = nullptr, long copy = 0);
  QorQuietException(const QorQuietException& other);
  QorQuietException& operator=(const QorQuietException& other);
  virtual ~QorQuietException();
  virtual const char* getMessage() const;
  virtual void print(std::ostream& os) const;
  virtual void end();
  long ownsMessage() const { return _copy; }

 protected:
  const char* _message;
  long _copy;
};

class QorException : public QorQuietException {
 public:
  QorException(const char* message = nullptr, long copy = 0);
  QorException(const QorException& other);
  QorException& operator=(const QorException& other) = default;
};

std::ostream& operator<<(std::ostream& os, const QorQuietException& e);

// Exceptions whose default text is static.
#define QOR_SIMPLE_EXCEPTION(Name, Text)                           \
  class Name : public QorException {                               \
   public:                                                         \
    Name() : QorException(Text, 0) {}                              \
    explicit Name(const char* message) : QorException(message, 0) {} \
  };

class QorWrongUsage : public QorException {
 public:
  QorWrongUsage(const char* message = nullptr, long copy = 0) : QorException(message, copy) {}
};

class QorMemoryException : public QorException {
 public:
  QorMemoryException() : QorException("not enough memory", 0) {}
};

QOR_SIMPLE_EXCEPTION(QorEmptyHandleException, "Using empty handle.")
QOR_SIMPLE_EXCEPTION(QorNotImplemented, "Feature Not Implemented.")
QOR_SIMPLE_EXCEPTION(QorNotSupportedOperation, "Operation Not Supported.")
QOR_SIMPLE_EXCEPTION(QorBadConversion, "Bad Conversion between an integer object and a numeric object.")
QOR_SIMPLE_EXCEPTION(QorEnvironmentMismatch, "Environment mismatch")
QOR_SIMPLE_EXCEPTION(QorEnvAllocationDisabled, "env allocation disabled.")
QOR_SIMPLE_EXCEPTION(QorEnvAllocatorThreadMismatch, "env allocator thread mismatch.")

class QorNoChangeDuringSearchException : public QorException {
 public:
  QorNoChangeDuringSearchException() : QorException("This change is not allowed during a search.", 0) {}
};

// Raised by the number parsers; the text is referenced, not copied.
class QorParsingNumberMismatch : public QorException {
 public:
  enum { NotAnInteger = 0, NotANumber = 1, OutOfRange = 2 };
  QorParsingNumberMismatch(const char* text, long type)
      : QorException("Problem parsing this string", 0), _text(text), _type(type) {}
  const char* getText() const { return _text; }
  long getType() const { return _type; }

 private:
  const char* _text;
  long _type;
};

// Thread layer failures; the text is formatted into a buffer of the exception.
class QorAgentError : public QorException {
 public:
  QorAgentError() : QorException(nullptr, 0) { _buffer[0] = 0; }
  QorAgentError(const QorAgentError& other);
  QorAgentError& operator=(const QorAgentError& other);

 protected:
  void format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  char _buffer[128];
};

class QorAgentFailure : public QorAgentError {
 public:
  QorAgentFailure();
  explicit QorAgentFailure(int err);
  QorAgentFailure(const char* step, int err);
};

class QorMutexProblem : public QorAgentError {
 public:
  QorMutexProblem() {}
  // fmt holds one %d and one %s: the error number and its strerror text.
  QorMutexProblem(const char* fmt, int err);
};

class QorMutexDeadlock : public QorMutexProblem {
 public:
  QorMutexDeadlock();
};

class QorMutexNotOwner : public QorMutexProblem {
 public:
  QorMutexNotOwner();
};

class QorForwardAsQorException {
 public:
  static bool IsForward(const QorException& e);
};
