// State and machinery of the engine error reporter: warning levels, per-code
// limits, printing and storing of messages. The fixed messages themselves are
// members of QacLaErrorReporter (reporter.h).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <sstream>

#include "engine/core/base/exception.h"
#include "engine/model/location.h"
#include "engine/core/util/printf.h"
#include "engine/model/errors/message_store.h"

class QacCPI;
class QacLaObject;

class QacLaErrorReporterBase {
 public:
  explicit QacLaErrorReporterBase(QacCPI* cpi = nullptr);
  ~QacLaErrorReporterBase();
  QacLaErrorReporterBase(const QacLaErrorReporterBase&) = delete;
  QacLaErrorReporterBase& operator=(const QacLaErrorReporterBase&) = delete;

  QacCPI* _cpi;
  long _warningLevel = 0;
  long _printErrors = 0;
  long _printWarnings = 1;
  long _printModelDetails = 1;
  long _sameMessageLimit = 20;
  QacLaMessageStore* _errors;
  QacLaMessageStore* _warnings;
  // Streams of the engine instance's model interface; null means standard error.
  std::ostream* _errorStream = nullptr;
  std::ostream* _warningStream = nullptr;
  // The user-level object behind an engine object (the model interface's
  // model data); without a hook messages carry none.
  const void* (*_modelDataHook)(void* context, const QacLaObject* object) = nullptr;
  void* _modelDataContext = nullptr;

  void warning(QacLaLocation location, const QacLaObject* object, const void* extractable, long code,
               std::ostringstream& text);
  void error(QacLaLocation location, const QacLaObject* object, const void* extractable, long code,
             std::ostringstream& text);
  void warning(const QacLaObject* object, long code, std::ostringstream& text);
  void error(const QacLaObject* object, long code, std::ostringstream& text);
  static QacException exception(long code, std::ostringstream& text);

  void checkTooManyWarnings(unsigned long code);
  void checkTooManyErrors(long code);
  void printMessage(std::ostream& out, const char* kind, QacLaLocation location, const QacLaObject* object,
                    long code, std::ostringstream& text);
  // The object's text in store-owned memory, or null.
  char* getModelPart(const QacLaObject* object);

  // Hands every stored error to a QorCPPresolveException and throws it; the
  // reporter goes on with an empty error store.
  [[noreturn]] void throwErrors();
  // Warnings are always stored; storing only (true) stops their printing,
  // going back to printing (false) discards what was stored silently.
  void storeWarningsInternally(bool store);

  // A heading error with its candidate lines, limited as one message under
  // the heading's code: the group appears whole or not at all.
  class MessageGroup {
   public:
    MessageGroup(QacLaErrorReporterBase& reporter, long headingCode);
    ~MessageGroup();
    MessageGroup(const MessageGroup&) = delete;
    MessageGroup& operator=(const MessageGroup&) = delete;

   private:
    QacLaErrorReporterBase& _reporter;
    long _headingCode;
    long _savedLimit;
  };

  std::ostream& errorStream() const;
  std::ostream& warningStream() const;

 protected:
  // The shape of every message function: the level and limit tests first,
  // then the text, then the report and the limit notice.
  bool errorPasses(long code) const { return _errors->getCount(uint64_t(code)) <= _sameMessageLimit; }
  bool warningPasses(unsigned long level, long code) const {
    return static_cast<unsigned long>(_warningLevel) >= level &&
           _warnings->getCount(uint64_t(code)) <= _sameMessageLimit;
  }
  void reportError(QacLaLocation location, long code, std::ostringstream& text);
  void reportError(const QacLaObject* object, long code, std::ostringstream& text);
  void reportWarning(QacLaLocation location, long code, std::ostringstream& text);
  void reportWarning(const QacLaObject* object, long code, std::ostringstream& text);

  template <class... A>
  void locationError(QacLaLocation location, long code, const char* text, A... args) {
    if (!errorPasses(code)) return;
    std::ostringstream os;
    QacPrintf(os, text, args...);
    reportError(location, code, os);
  }
  template <class... A>
  void objectError(const QacLaObject* object, long code, const char* text, A... args) {
    if (!errorPasses(code)) return;
    std::ostringstream os;
    QacPrintf(os, text, args...);
    reportError(object, code, os);
  }
  template <class... A>
  void locationWarning(unsigned long level, QacLaLocation location, long code, const char* text, A... args) {
    if (!warningPasses(level, code)) return;
    std::ostringstream os;
    QacPrintf(os, text, args...);
    reportWarning(location, code, os);
  }
  template <class... A>
  void objectWarning(unsigned long level, const QacLaObject* object, long code, const char* text, A... args) {
    if (!warningPasses(level, code)) return;
    std::ostringstream os;
    QacPrintf(os, text, args...);
    reportWarning(object, code, os);
  }
  template <class... A>
  static QacException buildException(long code, const char* text, A... args) {
    std::ostringstream os;
    QacPrintf(os, text, args...);
    return exception(code, os);
  }

 private:
  QacLaLocation locationOf(const QacLaObject* object) const;
  static void writeObject(std::ostream& out, const QacLaObject* object);
  const void* extractableOf(const QacLaObject* object) const;
  void report(bool isError, QacLaLocation location, const QacLaObject* object, const void* extractable, long code,
              std::ostringstream& text);
};

// New[] copy of the stream's text; the caller owns it.
char* QacGetString(std::ostringstream& text);
