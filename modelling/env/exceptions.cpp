#include "modelling/env/exceptions.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>
#include <string>

extern "C" void qor_exception_stop_here() {}

char* QorCopyString(const char* text, long copy) {
  if (!text || !copy) return const_cast<char*>(text);
  size_t n = std::strlen(text) + 1;
  char* c = new (std::nothrow) char[n];
  if (!c) throw QorMemoryException();
  std::memcpy(c, text, n);
  return c;
}

char* QorGetString(std::ostringstream& os) {
  std::string s = os.str();
  char* c = new (std::nothrow) char[s.size() + 1];
  if (!c) throw QorMemoryException();
  std::memcpy(c, s.data(), s.size());
  c[s.size()] = 0;
  return c;
}

QorQuietException::QorQuietException(const char* message, long copy)
    : _message(QorCopyString(message, copy)), _copy(copy && message ? copy : 0) {}

QorQuietException::QorQuietException(const QorQuietException& other)
    : _message(QorCopyString(other._message, other._copy)), _copy(other._copy) {}

QorQuietException& QorQuietException::operator=(const QorQuietException& other) {
  if (this == &other) return *this;
  const char* m = QorCopyString(other._message, other._copy);
  if (_copy) delete[] const_cast<char*>(_message);
  _message = m;
  _copy = other._copy;
  return *this;
}

QorQuietException::~QorQuietException() {
  if (_copy) delete[] const_cast<char*>(_message);
}

const char* QorQuietException::getMessage() const { return _message ? _message : ""; }

void QorQuietException::print(std::ostream& os) const { os << getMessage(); }

void QorQuietException::end() {}

std::ostream& operator<<(std::ostream& os, const QorQuietException& e) {
  e.print(os);
  return os;
}

QorException::QorException(const char* message, long copy) : QorQuietException(message, copy) {
  qor_exception_stop_here();
}

QorException::QorException(const QorException& other) : QorQuietException(other) { qor_exception_stop_here(); }

QorAgentError::QorAgentError(const QorAgentError& other) : QorException(other) {
  std::memcpy(_buffer, other._buffer, sizeof _buffer);
  if (other._message == other._buffer) _message = _buffer;
}

QorAgentError& QorAgentError::operator=(const QorAgentError& other) {
  QorException::operator=(other);
  std::memcpy(_buffer, other._buffer, sizeof _buffer);
  if (other._message == other._buffer) _message = _buffer;
  return *this;
}

void QorAgentError::format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(_buffer, sizeof _buffer - 1, fmt, ap);
  va_end(ap);
  _buffer[sizeof _buffer - 1] = 0;
  _message = _buffer;
}

QorAgentFailure::QorAgentFailure() { format("%s", "Could not create the QorAgent object"); }
QorAgentFailure::QorAgentFailure(int err) { format("Could not create the QorAgent object: %d", err); }
QorAgentFailure::QorAgentFailure(const char* step, int err) {
  format("Could not create the QorAgent object: %s: %d", step, err);
}

QorMutexProblem::QorMutexProblem(const char* fmt, int err) {
  // fmt comes from this layer only and holds %d then %s.
  char text[64];
  std::snprintf(text, sizeof text, "%s", std::strerror(err));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  format(fmt, err, text);
#pragma GCC diagnostic pop
}

QorMutexDeadlock::QorMutexDeadlock() { format("%s", "Mutex already locked"); }
QorMutexNotOwner::QorMutexNotOwner() { format("%s", "Not owner of the mutex"); }

bool QorForwardAsQorException::IsForward(const QorException& e) {
  const char* m = e.getMessage();
  return m && std::strcmp(m, "__FORWARD") == 0;
}
