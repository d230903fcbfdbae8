#include "language/messages/exceptions.h"

#include <new>
#include <sstream>

#include "language/util/scoped_imbue.h"

namespace {

std::string classicInt(int value) {
  std::ostringstream os;
  QorKalScopedImbue imbue(os, "C");
  os << value;
  return os.str();
}

// Internal errors name the check's file relative to the source tree: the
// build's own folder means nothing to a user and differs between machines.
std::string sourceRelative(const std::string& file) {
  static const std::string root = [] {
    const std::string self = __FILE__;
    const std::string tail = "language/messages/exceptions.cpp";
    return self.size() >= tail.size() && self.compare(self.size() - tail.size(), tail.size(), tail) == 0
               ? self.substr(0, self.size() - tail.size())
               : std::string();
  }();
  if (!root.empty() && file.compare(0, root.size(), root) == 0) return file.substr(root.size());
  // Sources named relative to the build folder.
  std::size_t start = 0;
  while (file.compare(start, 3, "../") == 0) start += 3;
  return file.substr(start);
}

}  // namespace

const char* QorKalException::getMessage() const { return getKalMessage().getLocalized(); }

QorKalExceptionImpl::QorKalExceptionImpl(const QorKalMessages::Key& key) : _message(key) {}

QorKalExceptionImpl::QorKalExceptionImpl(const QorKalMessages::Key& key, const std::string& p0)
    : _message(key, p0) {}

QorKalExceptionImpl::QorKalExceptionImpl(const QorKalMessages::Key& key, const std::string& p0,
                                         const std::string& p1)
    : _message(key, p0, p1) {}

QorKalExceptionImpl::QorKalExceptionImpl(const QorKalMessages::Key& key, const std::string& p0,
                                         const std::string& p1, const std::string& p2)
    : _message(key, p0, p1, p2) {}

QorKalExceptionImpl::QorKalExceptionImpl(const QorKalMessageImpl& message) : _message(message) {}

QorKalExceptionImpl::QorKalExceptionImpl(const QorKalExceptionImpl& other)
    : QorKalException(other), _message(other._message), _location(other._location) {}

QorKalLocation QorKalExceptionImpl::getLocation() const {
  return _location ? QorKalLocation(_location) : QorKalLocation::UNKNOWN;
}

QorKalInternal::QorKalInternal(const std::string& text)
    : QorKalExceptionImpl(QorKalMessages::INTERNAL_ERROR, text) {}

QorKalInternal::QorKalInternal(const std::string& text, const std::string& detail)
    : QorKalExceptionImpl(QorKalMessages::INTERNAL_ERROR1, text, detail) {}

QorKalInternal::QorKalInternal(const std::string& text, const std::string& file, int line)
    : QorKalExceptionImpl(QorKalMessages::INTERNAL_ERROR_LOC, text, sourceRelative(file), classicInt(line)) {}

QorKalInternal::QorKalInternal(const std::string& text, const std::string& detail,
                               const std::string& file, int line)
    : QorKalExceptionImpl(QorKalMessages::INTERNAL_ERROR1_LOC, text, detail, sourceRelative(file)) {
  _message.addParameter(classicInt(line));
}

QorKalAssertFailed::QorKalAssertFailed(const std::string& file, int line)
    : QorKalInternal(std::string("ASSERTION FAILED"), file, line) {}

QorKalImplMissing::QorKalImplMissing(const char* file, int line) : _message(nullptr) {
  QorKalMessageImpl* message = new (std::nothrow) QorKalMessageImpl(QorKalMessages::IMPL_MISSING);
  if (!message) throw QorMemoryException();
  try {
    message->addParameter(file ? sourceRelative(file) : std::string());
    message->addParameter(line);
  } catch (...) {
    delete message;
    throw QorMemoryException();
  }
  _message = message;
}

QorKalImplMissing::QorKalImplMissing(const QorKalImplMissing& other)
    : QorKalException(other), _message(nullptr) {
  if (other._message) {
    _message = new (std::nothrow) QorKalMessageImpl(*other._message);
    if (!_message) throw QorMemoryException();
  }
}

QorKalImplMissing::~QorKalImplMissing() { delete _message; }

const QorKalMessage& QorKalImplMissing::getKalMessage() const {
  if (!_message) throw QorKalAssertFailed("qorkalerrorhandler", 624);
  return *_message;
}

const QorKalMessageImpl& QorKalAbort::GetAbortMessage() {
  static const QorKalMessageImpl message(QorKalMessages::ABORTED);
  return message;
}

const QorKalMessage& QorKalAbort::getKalMessage() const { return GetAbortMessage(); }

QorKalUnhandledError::QorKalUnhandledError() : QorKalExceptionImpl(QorKalMessages::HANDLER_UNHANDLED) {}
