// Exceptions of the language runtime: each carries a keyed message and,
// optionally, a source location.
#pragma once

#include <string>

#include "language/messages/location.h"
#include "language/messages/message.h"
#include "modelling/env/exceptions.h"

class QorKalException : public QorException {
public:
  QorKalException() : QorException(nullptr, 0) {}
  QorKalException(const QorKalException& other) = default;
  const char* getMessage() const override;
  virtual const QorKalMessage& getKalMessage() const = 0;
  virtual QorKalLocation getLocation() const { return QorKalLocation::UNKNOWN; }
};

// The concrete exception: an embedded message and a location once one is set.
class QorKalExceptionImpl : public QorKalException {
public:
  explicit QorKalExceptionImpl(const QorKalMessages::Key& key);
  QorKalExceptionImpl(const QorKalMessages::Key& key, const std::string& p0);
  QorKalExceptionImpl(const QorKalMessages::Key& key, const std::string& p0, const std::string& p1);
  QorKalExceptionImpl(const QorKalMessages::Key& key, const std::string& p0, const std::string& p1,
                      const std::string& p2);
  explicit QorKalExceptionImpl(const QorKalMessageImpl& message);
  QorKalExceptionImpl(const QorKalExceptionImpl& other);

  const QorKalMessage& getKalMessage() const override { return _message; }
  QorKalLocation getLocation() const override;
  void setLocation(const QorKalLocationI* location) { _location = location; }
  QorKalMessageImpl& getMessageImpl() { return _message; }

protected:
  QorKalMessageImpl _message;
  const QorKalLocationI* _location = nullptr;
};

class QorKalInternal : public QorKalExceptionImpl {
public:
  explicit QorKalInternal(const std::string& text);
  QorKalInternal(const std::string& text, const std::string& detail);
  QorKalInternal(const std::string& text, const std::string& file, int line);
  QorKalInternal(const std::string& text, const std::string& detail, const std::string& file, int line);

protected:
  explicit QorKalInternal(const QorKalMessageImpl& message) : QorKalExceptionImpl(message) {}
};

class QorKalAssertFailed : public QorKalInternal {
public:
  QorKalAssertFailed(const std::string& file, int line);
};

// A handle of the language runtime was used while empty.
class QorKalImplMissing : public QorKalException {
public:
  QorKalImplMissing(const char* file, int line);
  QorKalImplMissing(const QorKalImplMissing& other);
  QorKalImplMissing& operator=(const QorKalImplMissing&) = delete;
  ~QorKalImplMissing() override;
  const QorKalMessage& getKalMessage() const override;

private:
  QorKalMessageImpl* _message;
};

// Processing was aborted on request; all share one message.
class QorKalAbort : public QorKalException {
public:
  QorKalAbort() = default;
  QorKalAbort(const QorKalAbort& other) = default;
  const QorKalMessage& getKalMessage() const override;
  static const QorKalMessageImpl& GetAbortMessage();
};

// A fatal message was reported: stop.
class QorKalUnhandledError : public QorKalExceptionImpl {
public:
  QorKalUnhandledError();
  QorKalUnhandledError(const QorKalUnhandledError& other) = default;
};

// An error already reported at its location; only unwinds.
class QorKalHandledError : public QorQuietException {
public:
  QorKalHandledError() : QorQuietException(nullptr, 0) {}
};

class QorEncryptedModelException : public QorException {
public:
  QorEncryptedModelException() : QorException("The Model is Encrypted.", 0) {}
};
