// The language error handler: counts errors and warnings against limits,
// hands messages to its reporting hooks, and runs guarded actions.
#pragma once

#include <iosfwd>
#include <vector>

#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/messages/message.h"
#include "modelling/env/rtti.h"

class QorStringArray;
class QorMapIndexArray;
class QorException;
class EnvBridge;
class QorKalErrorHandlerI;
class QorExtractableI;
class QorAlgorithmI;

// A converter of one exception class into a located message; it answers false
// for exceptions it does not know. Layers that own such exception classes
// register theirs, in the order in which they must be tried.
typedef bool (*QorKalExceptionConverter)(QorKalErrorHandlerI& handler, const QorException& exception,
                                         const QorKalLocationI& location, long asWarning);

class QorKalErrorHandlerI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalErrorHandlerI, QorRttiEnvObjectI)
public:
  // One unit of guarded work.
  class TryCatchAction : public QorEnvObjectI {
  public:
    explicit TryCatchAction(QorEnvI* env) : QorEnvObjectI(env) {}
    ~TryCatchAction() override = default;
    virtual void doTry() {}
    virtual void doFinally(QorKalErrorHandlerI& handler) {}
    virtual bool handleAsWarning() const { return false; }
    virtual bool handleAsFatal() const { return false; }
    virtual const QorKalLocationI& getLocation() const { return QorKalLocationI::UNKNOWN; }
    long isCaught() const { return _caught; }
    void setCaught() { _caught = 1; }

  protected:
    long _caught = 0;
  };

  explicit QorKalErrorHandlerI(QorEnvI* env);
  ~QorKalErrorHandlerI() override;

  virtual bool ok() const;
  virtual bool handleFatal(const QorKalMessage& message, const QorKalLocationI& location) = 0;
  virtual bool handleError(const QorKalMessage& message, const QorKalLocationI& location) = 0;
  virtual bool handleWarning(const QorKalMessage& message, const QorKalLocationI& location) = 0;
  virtual bool handleAssertFail(const char* label, const QorStringArray* names,
                                const QorMapIndexArray* indexValues, const QorKalLocationI& location);

  void error(const QorKalMessage& message, const QorKalLocationI& location);
  void warning(const QorKalMessage& message, const QorKalLocationI& location);
  void fatal(const QorKalMessage& message, const QorKalLocationI& location);
  void assertFail(const char* label, const QorStringArray* names, const QorMapIndexArray* indexValues,
                  const QorKalLocationI& location);
  void throwAborted();

  // A modelling-layer exception reported as "Exception from ... Korvel: <text>.",
  // or through the converter registered for its class.
  void error(const QorException& exception, const QorKalLocationI& location, long asWarning);

  // "<algorithm> cannot extract expression: <object>." at the object's location;
  // nothing for a null object. A null algorithm name stands for "KAL".
  void error(const QorExtractableI* extractable, const char* algorithmName, long asWarning);

  // Display name of an algorithm kind: "KAL", "VORAX(default)", "VORAX", "CP".
  static const char* GetAlgorithmName(long kind);

  // Services of the model builder and the value printer, installed by them;
  // until then objects print with their own display, sit at the unknown
  // location, and every algorithm is of the language's own kind.
  typedef void (*ExtractablePrinter)(std::ostream& out, const QorExtractableI* extractable);
  typedef const QorKalLocationI& (*ExtractableLocator)(const QorExtractableI* extractable);
  typedef long (*AlgorithmKind)(const QorAlgorithmI* algorithm);
  static ExtractablePrinter _extractablePrinter;
  static ExtractableLocator _extractableLocator;
  static AlgorithmKind _algorithmKind;

  bool incrementErrors() { return ++_errorCount < _errorLimit; }
  bool incrementWarnings() { return ++_warningCount < _warningLimit; }
  long getCount() const { return _errorCount + _warningCount + 1; }
  long getErrorCount() const { return _errorCount; }
  long getWarningCount() const { return _warningCount; }
  long getErrorLimit() const { return _errorLimit; }
  long getWarningLimit() const { return _warningLimit; }
  void setErrorLimit(long limit) { _errorLimit = limit; }
  void setWarningLimit(long limit) { _warningLimit = limit; }
  short getAbortLevel() const { return _abortLevel; }
  void setAbortLevel(short level) { _abortLevel = level; }
  // The runner's abort request.
  void incrementAbortLevel() { ++_abortLevel; }

  bool tryCatch(TryCatchAction* action);

  void createBridgeTo(QorEnvI* env);
  size_t getBridgeCount() const;

  static void RegisterConverter(QorKalExceptionConverter converter);

  // Writes " name=value, name=value" for an assertion; installed by the value printer.
  typedef void (*AssertFailFormatter)(std::ostream& out, const QorStringArray& names,
                                      const QorMapIndexArray& indexValues);
  static AssertFailFormatter _assertFailFormatter;

protected:
  long _errorCount = 0;
  long _warningCount = 0;
  long _errorLimit = 50;
  long _warningLimit = 100;
  short _abortLevel = 0;
  // In the handler's environment, so that they go with it even when the
  // environment ends without ending the handler.
  EnvBridge* _bridges = nullptr;

private:
  void abortCheck() {
    if (_abortLevel > 0) throwAborted();
  }
  bool convert(const QorException& exception, const QorKalLocationI& location, long asWarning,
               bool fromLadder);
};

// Records, for one environment, that the handler receives its evaluation failures.
class EnvBridge {
public:
  EnvBridge(QorEnvI* env, QorKalErrorHandlerI* handler, QorEnvI* target, EnvBridge* next)
      : _env(env), _handler(handler), _target(target), _next(next) {}
  QorEnvI* getEnv() const { return _env; }
  QorKalErrorHandlerI* getHandler() const { return _handler; }
  QorEnvI* getTargetEnv() const { return _target; }
  EnvBridge* getNext() const { return _next; }

private:
  QorEnvI* _env;
  QorKalErrorHandlerI* _handler;
  QorEnvI* _target;
  EnvBridge* _next;
};

// Handle of an error handler.
class QorKalErrorHandler {
public:
  QorKalErrorHandler(QorKalErrorHandlerI* impl = nullptr) : _impl(impl) {}
  QorKalErrorHandlerI* getImpl() const { return _impl; }
  QorKalErrorHandlerI* impl() const;
  void fatal(const QorKalMessage& message, QorKalLocation location) const;
  void warning(const char* keyName, const char* p0 = nullptr, const char* p1 = nullptr,
               const char* p2 = nullptr) const;

private:
  QorKalErrorHandlerI* _impl;
};

// Writes one "*** ERROR[id] at span file: text" line per message.
class QorKalDefaultErrorHandlerI : public QorKalErrorHandlerI {
  QOR_RTTI_DECL(QorKalDefaultErrorHandlerI, QorKalErrorHandlerI)
public:
  enum ErrorSeverity { Warning = 0, Error = 1, Fatal = 2 };

  explicit QorKalDefaultErrorHandlerI(QorEnvI* env);
  QorKalDefaultErrorHandlerI(QorEnvI* env, std::ostream& out);

  bool handleFatal(const QorKalMessage& message, const QorKalLocationI& location) override;
  bool handleError(const QorKalMessage& message, const QorKalLocationI& location) override;
  bool handleWarning(const QorKalMessage& message, const QorKalLocationI& location) override;
  virtual void print(int severity, const QorKalMessage& message, const QorKalLocationI& location);

protected:
  std::ostream* _out;
};

// Writes one JSON object per message.
class QorKalJSONErrorHandlerI : public QorKalDefaultErrorHandlerI {
public:
  explicit QorKalJSONErrorHandlerI(QorEnvI* env) : QorKalDefaultErrorHandlerI(env) {}
  QorKalJSONErrorHandlerI(QorEnvI* env, std::ostream& out) : QorKalDefaultErrorHandlerI(env, out) {}
  static QorKalJSONErrorHandlerI* New(QorEnvI* env);
  static QorKalJSONErrorHandlerI* New(QorEnvI* env, std::ostream& out);
  void print(int severity, const QorKalMessage& message, const QorKalLocationI& location) override;
};

// Base of error handlers written against handles: only the three handle forms
// need to be written.
class QorKalErrorHandlerBaseI : public QorKalErrorHandlerI {
public:
  explicit QorKalErrorHandlerBaseI(QorEnvI* env) : QorKalErrorHandlerI(env) {}

  bool ok() const override { return QorKalErrorHandlerI::ok(); }
  bool handleFatal(const QorKalMessage& message, const QorKalLocationI& location) override {
    return handleFatal(message, QorKalLocation(&location));
  }
  bool handleError(const QorKalMessage& message, const QorKalLocationI& location) override {
    return handleError(message, QorKalLocation(&location));
  }
  bool handleWarning(const QorKalMessage& message, const QorKalLocationI& location) override {
    return handleWarning(message, QorKalLocation(&location));
  }
  bool handleAssertFail(const char* label, const QorStringArray* names,
                        const QorMapIndexArray* indexValues,
                        const QorKalLocationI& location) override {
    return handleAssertFail(label, names, indexValues, QorKalLocation(&location));
  }

  virtual bool handleFatal(const QorKalMessage& message, QorKalLocation location) = 0;
  virtual bool handleError(const QorKalMessage& message, QorKalLocation location) = 0;
  virtual bool handleWarning(const QorKalMessage& message, QorKalLocation location) = 0;
  virtual bool handleAssertFail(const char* label, const QorStringArray* names,
                                const QorMapIndexArray* indexValues, QorKalLocation location) {
    return QorKalErrorHandlerI::handleAssertFail(label, names, indexValues, *location.impl());
  }
};
