#include "engine/model/errors/reporter_base.h"

#include <cstring>
#include <iostream>
#include <limits>
#include <new>

#include "engine/model/errors/presolve_exception.h"

namespace {

const char* const kTooManyWarnings =
    "   Too many warnings of this type. Suppressing further warnings of this type.";
const char* const kTooManyErrors = "   Too many errors of this type. Suppressing further errors of this type.";

}  // namespace

char* QacGetString(std::ostringstream& text) { return QacCopyString(text.str().c_str()); }

QacLaErrorReporterBase::QacLaErrorReporterBase(QacCPI* cpi)
    : _cpi(cpi), _errors(new QacLaMessageStore), _warnings(new QacLaMessageStore) {}

QacLaErrorReporterBase::~QacLaErrorReporterBase() {
  delete _errors;
  delete _warnings;
}

std::ostream& QacLaErrorReporterBase::errorStream() const { return _errorStream ? *_errorStream : std::cerr; }

std::ostream& QacLaErrorReporterBase::warningStream() const {
  return _warningStream ? *_warningStream : std::cerr;
}

void QacLaErrorReporterBase::report(bool isError, QacLaLocation location, const QacLaObject* object,
                                    const void* extractable, long code, std::ostringstream& text) {
  if (isError ? _printErrors : _printWarnings) {
    printMessage(isError ? errorStream() : warningStream(), isError ? "Error" : "Warning", location, object, code,
                 text);
  }
  char* modelPart = getModelPart(object);
  std::string s = text.str();
  (isError ? _errors : _warnings)->addMessage(uint64_t(code), &location, modelPart, extractable, s.c_str());
}

void QacLaErrorReporterBase::warning(QacLaLocation location, const QacLaObject* object, const void* extractable,
                                     long code, std::ostringstream& text) {
  report(false, location, object, extractable, code, text);
}

void QacLaErrorReporterBase::error(QacLaLocation location, const QacLaObject* object, const void* extractable,
                                   long code, std::ostringstream& text) {
  report(true, location, object, extractable, code, text);
}

void QacLaErrorReporterBase::warning(const QacLaObject* object, long code, std::ostringstream& text) {
  report(false, locationOf(object), object, extractableOf(object), code, text);
}

void QacLaErrorReporterBase::error(const QacLaObject* object, long code, std::ostringstream& text) {
  report(true, locationOf(object), object, extractableOf(object), code, text);
}

QacException QacLaErrorReporterBase::exception(long code, std::ostringstream& text) {
  return QacException(code, QacGetString(text), 1);
}

void QacLaErrorReporterBase::checkTooManyWarnings(unsigned long code) {
  if (_warnings->getCount(code) != _sameMessageLimit) return;
  if (_printWarnings) warningStream() << kTooManyWarnings << std::endl;
  _warnings->addMessage(code, nullptr, nullptr, nullptr, kTooManyWarnings);
}

void QacLaErrorReporterBase::checkTooManyErrors(long code) {
  if (_errors->getCount(uint64_t(code)) != _sameMessageLimit) return;
  if (_printErrors) errorStream() << kTooManyErrors << std::endl;
  _errors->addMessage(uint64_t(code), nullptr, nullptr, nullptr, kTooManyErrors);
}

void QacLaErrorReporterBase::printMessage(std::ostream& out, const char* kind, QacLaLocation location,
                                          const QacLaObject* object, long, std::ostringstream& text) {
  std::ostringstream prefix;
  QacLaWriteLocationPart(prefix, location);
  prefix << kind << ": ";
  std::string p = prefix.str();
  out << p << text.str() << std::endl;
  if (_printModelDetails && object) {
    out << std::string(p.size() + 2, ' ');
    writeObject(out, object);
    out << std::endl;
  }
}

void QacLaErrorReporterBase::reportError(QacLaLocation location, long code, std::ostringstream& text) {
  error(location, nullptr, nullptr, code, text);
  checkTooManyErrors(code);
}

void QacLaErrorReporterBase::reportError(const QacLaObject* object, long code, std::ostringstream& text) {
  error(object, code, text);
  checkTooManyErrors(code);
}

void QacLaErrorReporterBase::reportWarning(QacLaLocation location, long code, std::ostringstream& text) {
  warning(location, nullptr, nullptr, code, text);
  checkTooManyWarnings(code);
}

void QacLaErrorReporterBase::reportWarning(const QacLaObject* object, long code, std::ostringstream& text) {
  warning(object, code, text);
  checkTooManyWarnings(code);
}

QacLaErrorReporterBase::MessageGroup::MessageGroup(QacLaErrorReporterBase& reporter, long headingCode)
    : _reporter(reporter), _headingCode(headingCode), _savedLimit(reporter._sameMessageLimit) {
  reporter._sameMessageLimit = reporter._errors->getCount(uint64_t(headingCode)) > _savedLimit
                                   ? 0
                                   : std::numeric_limits<long>::max();
}

QacLaErrorReporterBase::MessageGroup::~MessageGroup() {
  _reporter._sameMessageLimit = _savedLimit;
  _reporter.checkTooManyErrors(_headingCode);
}

void QacLaErrorReporterBase::throwErrors() {
  QacLaMessageStore* taken = _errors;
  _errors = new QacLaMessageStore;
  throw QorCPPresolveException(taken);
}

void QacLaErrorReporterBase::storeWarningsInternally(bool store) {
  if (store) {
    _printWarnings = 0;
  } else if (!_printWarnings) {
    _warnings->reset();
    _printWarnings = 1;
  }
}
