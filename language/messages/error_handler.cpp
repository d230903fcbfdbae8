#include "language/messages/error_handler.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "language/arrays/map.h"
#include "language/util/mutexes.h"
#include "language/util/scoped_imbue.h"
#include "language/util/utils_mt.h"
#include "modelling/collections/collection.h"
#include "modelling/env/algorithm.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable.h"
#include "language/util/path.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

QorKalErrorHandlerI::AssertFailFormatter QorKalErrorHandlerI::_assertFailFormatter = nullptr;
QorKalErrorHandlerI::ExtractablePrinter QorKalErrorHandlerI::_extractablePrinter = nullptr;
QorKalErrorHandlerI::ExtractableLocator QorKalErrorHandlerI::_extractableLocator = nullptr;
QorKalErrorHandlerI::AlgorithmKind QorKalErrorHandlerI::_algorithmKind = nullptr;

const char* QorKalErrorHandlerI::GetAlgorithmName(long kind) {
  static const char* const names[] = {"KAL", "VORAX(default)", "VORAX", "CP"};
  return kind >= 0 && kind < 4 ? names[kind] : names[0];
}

void QorKalErrorHandlerI::error(const QorExtractableI* extractable, const char* algorithmName,
                                long asWarning) {
  if (!extractable) return;
  std::ostringstream printed;
  if (_extractablePrinter) _extractablePrinter(printed, extractable);
  else extractable->display(printed);
  QorKalMessageImpl message(QorKalMessages::LOADER_CANNOT_EXTRACT, algorithmName ? algorithmName : "KAL",
                            printed.str());
  const QorKalLocationI& where =
      _extractableLocator ? _extractableLocator(extractable) : QorKalLocationI::UNKNOWN;
  if (asWarning) warning(message, where);
  else error(message, where);
}

namespace {

std::vector<QorKalExceptionConverter>& converters() {
  static std::vector<QorKalExceptionConverter> list;
  return list;
}

}  // namespace

void QorKalErrorHandlerI::RegisterConverter(QorKalExceptionConverter converter) {
  qorutil::RecursiveMutexScope lock(QorKalMutexes::GetGlobal());
  for (QorKalExceptionConverter c : converters())
    if (c == converter) return;
  converters().push_back(converter);
}

QorKalErrorHandlerI::QorKalErrorHandlerI(QorEnvI* env) : QorRttiEnvObjectI(env) {}

QorKalErrorHandlerI::~QorKalErrorHandlerI() {
  while (EnvBridge* bridge = _bridges) {
    _bridges = bridge->getNext();
    getEnv()->free(bridge, sizeof(EnvBridge));
  }
}

bool QorKalErrorHandlerI::ok() const {
  if (_abortLevel > 0) const_cast<QorKalErrorHandlerI*>(this)->throwAborted();
  return _errorCount == 0;
}

void QorKalErrorHandlerI::throwAborted() {
  if (_abortLevel > 99) return;
  _abortLevel = 100;
  error(QorKalAbort::GetAbortMessage(), QorKalLocationI::UNKNOWN);
  throw QorKalAbort();
}

void QorKalErrorHandlerI::error(const QorKalMessage& message, const QorKalLocationI& location) {
  abortCheck();
  if (!handleError(message, location))
    fatal(QorKalMessageImpl(QorKalMessages::HANDLER_UNHANDLED), location);
  if (_errorCount <= _errorLimit) {
    if (!incrementErrors()) {
      QorKalMessageImpl tooMany(QorKalMessages::TOO_MANY_ERRORS);
      tooMany.addParameter(static_cast<int>(_errorCount));
      fatal(tooMany, location);
    }
  }
}

void QorKalErrorHandlerI::warning(const QorKalMessage& message, const QorKalLocationI& location) {
  abortCheck();
  if (_warningCount >= _warningLimit) return;
  if (!handleWarning(message, location))
    fatal(QorKalMessageImpl(QorKalMessages::HANDLER_UNHANDLED), location);
  if (!incrementWarnings()) {
    QorKalMessageImpl tooMany(QorKalMessages::TOO_MANY_WARNINGS);
    tooMany.addParameter(static_cast<int>(_warningCount));
    handleWarning(tooMany, location);
  }
}

void QorKalErrorHandlerI::fatal(const QorKalMessage& message, const QorKalLocationI& location) {
  abortCheck();
  ++_errorCount;
  if (!handleFatal(message, location)) throw QorKalUnhandledError();
}

void QorKalErrorHandlerI::assertFail(const char* label, const QorStringArray* names,
                                     const QorMapIndexArray* indexValues,
                                     const QorKalLocationI& location) {
  abortCheck();
  if (!handleAssertFail(label, names, indexValues, location))
    fatal(QorKalMessageImpl(QorKalMessages::HANDLER_UNHANDLED), location);
}

bool QorKalErrorHandlerI::handleAssertFail(const char* label, const QorStringArray* names,
                                           const QorMapIndexArray* indexValues,
                                           const QorKalLocationI& location) {
  std::ostringstream text;
  if (names && indexValues && _assertFailFormatter) _assertFailFormatter(text, *names, *indexValues);
  QorKalMessageImpl message(QorKalMessages::LOADER_NAMED_ASSERT_FAIL, label ? label : "", text.str());
  error(message, location);
  return true;
}

namespace {

std::string classicElement(const QorOperatorException& e) {
  std::ostringstream out;
  QorKalScopedImbue imbue(out, "C");
  if (e.getValueKind() == QorOperatorException::IntValue) out << e.getIntValue();
  else if (e.getValueKind() == QorOperatorException::NumValue) out << e.getNumValue();
  else if (auto* s = static_cast<const QorSymbolI*>(e.getAnyValue())) out << (s->getName() ? s->getName() : "");
  return out.str();
}

// A string item is carried as its symbol; other items (tuples, unknown values)
// are left to the converters of their printers.
bool isSymbolElement(const QorOperatorException& e) {
  if (e.getValueKind() != QorOperatorException::AnyValue) return true;
  auto* object = static_cast<const QorKalBaseObjectI*>(e.getAnyValue());
  return object && object->isSymbol();
}

}  // namespace

bool QorKalErrorHandlerI::convert(const QorException& exception, const QorKalLocationI& location,
                                  long asWarning, bool fromLadder) {
  for (QorKalExceptionConverter c : converters())
    if (c(*this, exception, location, asWarning)) return true;
  if (auto* e = dynamic_cast<const QorAlgorithm::ListException*>(&exception)) {
    if (!dynamic_cast<const QorAlgorithm::CannotExtractException*>(e) &&
        !dynamic_cast<const QorAlgorithm::CannotChangeException*>(e))
      return false;
    // A list without objects still says what failed: an extraction must never fail silently.
    if (e->getCount() == 0) {
      QorKalMessageImpl message(exception);
      if (asWarning) warning(message, location);
      else error(message, location);
      return true;
    }
    // One report per object, in the order of first appearance.
    const char* name = GetAlgorithmName(_algorithmKind && e->getAlgorithm() ? _algorithmKind(e->getAlgorithm()) : 0);
    std::vector<const QorExtractableI*> seen;
    for (long i = 0; i < e->getCount(); ++i) {
      const QorExtractableI* object = e->getObject(i);
      if (std::find(seen.begin(), seen.end(), object) != seen.end()) continue;
      seen.push_back(object);
      error(object, name, asWarning);
    }
    return true;
  }
  QorKalMessageImpl* message = nullptr;
  QorKalMessageImpl made(QorKalMessages::MISSING);
  if (auto* e = dynamic_cast<const QorCollectionElementNotFoundException*>(&exception)) {
    // Items other than numbers need the value printer, which registers its own converter.
    if (!isSymbolElement(*e)) return false;
    made = QorKalMessageImpl(QorKalMessages::LOADER_COLLECTION_ELEMENT_NOT_FOUND, e->getOperatorName(),
                             classicElement(*e));
    message = &made;
  } else if (auto* e = dynamic_cast<const QorOperatorNextElementNotFoundException*>(&exception)) {
    if (!isSymbolElement(*e)) return false;
    made = QorKalMessageImpl(QorKalMessages::LOADER_COLLECTION_NEXT_ELEMENT_NOT_FOUND, classicElement(*e),
                             e->getOperatorName());
    message = &made;
  } else if (auto* e = dynamic_cast<const QorMapsDimensionException*>(&exception)) {
    made = QorKalMessageImpl(QorKalMessages::LOADER_MAPS_SIZES_MISMATCH, e->getName1() ? e->getName1() : "");
    made.addParameter(e->getSize1());
    made.addParameter(e->getName2() ? e->getName2() : "");
    made.addParameter(e->getSize2());
    message = &made;
  } else if (auto* e = dynamic_cast<const QorIndexOutOfBoundsException*>(&exception)) {
    made = QorKalMessageImpl(QorKalMessages::LOADER_INDEX_OUT_OF_BOUNDS, e->getName() ? e->getName() : "?");
    made.addParameter(static_cast<long>(e->getIndex()));
    message = &made;
  } else if (dynamic_cast<const QorIntExpr::QorOverflowOccurred*>(&exception)) {
    made = QorKalMessageImpl(QorKalMessages::MODEL_OVERFLOW, "");
    message = &made;
  } else if (auto* e = dynamic_cast<const QorParsingNumberMismatch*>(&exception)) {
    const QorKalMessages::Key& key = e->getType() == 0   ? QorKalMessages::LOADER_PARSING_INT
                                     : e->getType() == 1 ? QorKalMessages::LOADER_PARSING_FLOAT
                                                         : QorKalMessages::LOADER_PARSING_OVERFLOW;
    made = QorKalMessageImpl(key, e->getText() ? e->getText() : "");
    message = &made;
  } else if (auto* e = dynamic_cast<const QorFirstLastElementNotFoundException*>(&exception)) {
    // The guarded actions see this one as a plain modelling exception.
    if (fromLadder) return false;
    made = QorKalMessageImpl(QorKalMessages::LOADER_COLLECTION_FIRST_LAST_ELEMENT_NOT_FOUND,
                             e->getOperatorName());
    message = &made;
  }
  if (!message) return false;
  if (asWarning) warning(*message, location);
  else error(*message, location);
  return true;
}

void QorKalErrorHandlerI::error(const QorException& exception, const QorKalLocationI& location,
                                long asWarning) {
  if (convert(exception, location, asWarning, false)) return;
  QorKalMessageImpl message(exception);
  if (asWarning) warning(message, location);
  else error(message, location);
}

namespace {

// Destroys the action on every way out of tryCatch.
struct ActionGuard {
  QorKalErrorHandlerI::TryCatchAction* action;
  ~ActionGuard() { delete action; }
};

}  // namespace

bool QorKalErrorHandlerI::tryCatch(TryCatchAction* action) {
  if (!action) return false;
  ActionGuard guard{action};
  const bool asWarning = action->handleAsWarning();
  try {
    action->doTry();
  } catch (const QorKalHandledError&) {
    action->setCaught();
  } catch (const QorKalUnhandledError&) {
    action->setCaught();
    action->doFinally(*this);
    throw;
  } catch (const QorKalAbort&) {
    if (_abortLevel <= 99) _abortLevel = 1313;
    action->setCaught();
    action->doFinally(*this);
    throw;
  } catch (const QorKalException& e) {
    QorKalLocation where = e.getLocation();
    const QorKalLocationI& location =
        where.getImpl() && !where.getImpl()->isUnknown() ? *where.getImpl() : action->getLocation();
    if (asWarning) warning(e.getKalMessage(), location);
    else error(e.getKalMessage(), location);
    action->setCaught();
  } catch (const QorException& e) {
    if (convert(e, action->getLocation(), asWarning, true)) {
      action->setCaught();
    } else if (dynamic_cast<const QorBadConversion*>(&e)) {
      QorKalMessageImpl message(e);
      if (asWarning) warning(message, action->getLocation());
      else error(message, action->getLocation());
      action->setCaught();
    } else {
      const char* text = e.getMessage();
      if (text && std::string(text) == "__FORWARD") {
        std::string javaText = QorKalUtilsMT::QorCatchAndThrowFromJVM();
        error(QorKalMessageImpl(QorKalMessages::SCRIPTING_EXCEPTION_IN_JAVA_CALL, javaText),
              action->getLocation());
      } else {
        QorKalMessageImpl message(e);
        if (asWarning) warning(message, action->getLocation());
        else error(message, action->getLocation());
      }
      action->setCaught();
      // Reported here, at the action's location: what goes on only unwinds, so
      // no enclosing action nor the runner reports it a second time.
      if (!action->handleAsFatal()) throw QorKalHandledError();
    }
  } catch (...) {
    action->setCaught();
    action->doFinally(*this);
    throw;
  }
  action->doFinally(*this);
  if (action->isCaught() && action->handleAsFatal()) throw QorKalUnhandledError();
  return !action->isCaught();
}

void QorKalErrorHandlerI::createBridgeTo(QorEnvI* env) {
  for (EnvBridge* bridge = _bridges; bridge; bridge = bridge->getNext())
    if (bridge->getTargetEnv() == env) return;
  _bridges = new (getEnv()->alloc(sizeof(EnvBridge))) EnvBridge(getEnv(), this, env, _bridges);
}

size_t QorKalErrorHandlerI::getBridgeCount() const {
  size_t n = 0;
  for (EnvBridge* bridge = _bridges; bridge; bridge = bridge->getNext()) ++n;
  return n;
}

QorKalErrorHandlerI* QorKalErrorHandler::impl() const {
  if (!_impl) throw QorKalImplMissing("qorkalerrorhandler", 141);
  return _impl;
}

void QorKalErrorHandler::fatal(const QorKalMessage& message, QorKalLocation location) const {
  QorKalErrorHandlerI* handler = impl();
  handler->fatal(message, *location.impl());
}

void QorKalErrorHandler::warning(const char* keyName, const char* p0, const char* p1,
                                 const char* p2) const {
  QorKalErrorHandlerI* handler = impl();
  QorKalMessages::Key key = QorKalMessages::GetKey(keyName);
  QorKalMessageImpl message(key);
  for (const char* p : {p0, p1, p2})
    if (p) message.addParameter(p);
  handler->warning(message, *QorKalLocationI::GetLocation(handler->getEnv(), 0, 0, 0, 0, ""));
}

QorKalDefaultErrorHandlerI::QorKalDefaultErrorHandlerI(QorEnvI* env)
    : QorKalErrorHandlerI(env), _out(&std::cout) {}

QorKalDefaultErrorHandlerI::QorKalDefaultErrorHandlerI(QorEnvI* env, std::ostream& out)
    : QorKalErrorHandlerI(env), _out(&out) {}

bool QorKalDefaultErrorHandlerI::handleFatal(const QorKalMessage& message,
                                             const QorKalLocationI& location) {
  print(Fatal, message, location);
  return false;
}

bool QorKalDefaultErrorHandlerI::handleError(const QorKalMessage& message,
                                             const QorKalLocationI& location) {
  print(Error, message, location);
  return true;
}

bool QorKalDefaultErrorHandlerI::handleWarning(const QorKalMessage& message,
                                               const QorKalLocationI& location) {
  print(Warning, message, location);
  return true;
}

void QorKalDefaultErrorHandlerI::print(int severity, const QorKalMessage& message,
                                       const QorKalLocationI& location) {
  // Localise first: a missing key must not leave half a line behind.
  const char* text = message.getLocalized();
  qorutil::RecursiveMutexScope lock(QorKalMutexes::GetGlobal());
  std::ostream& out = *_out;
  out << "*** " << (severity == Warning ? "WARNING" : severity == Fatal ? "FATAL" : "ERROR");
  if (const char* id = message.getMessageCatalogId()) out << '[' << id << ']';
  if (location.isUnknown()) {
    out << ": ";
  } else {
    out << " at ";
    location.printOn(out);
    out << ": ";
  }
  out << text << out.widen('\n') << std::flush;
}

QorKalJSONErrorHandlerI* QorKalJSONErrorHandlerI::New(QorEnvI* env) {
  return new (env) QorKalJSONErrorHandlerI(env);
}

QorKalJSONErrorHandlerI* QorKalJSONErrorHandlerI::New(QorEnvI* env, std::ostream& out) {
  return new (env) QorKalJSONErrorHandlerI(env, out);
}

void QorKalJSONErrorHandlerI::print(int severity, const QorKalMessage& message,
                                    const QorKalLocationI& location) {
  const char* text = message.getLocalized();
  std::ostream& out = *_out;
  QorKalJSONUtils::PrintBeginAggregate(out);
  QorKalJSONUtils::PrintField(out, "severity", severity == Warning ? "warning" : "error", true);
  QorKalJSONUtils::PrintField(out, "description", text, false);
  if (!location.isUnknown()) {
    QorKalJSONUtils::PrintField(out, "line", static_cast<int64_t>(location.getFirstLine()), false);
    QorKalJSONUtils::PrintField(out, "start", static_cast<int64_t>(location.getFirstColumn()), false);
    QorKalJSONUtils::PrintField(out, "end", static_cast<int64_t>(location.getLastColumn()), false);
  }
  QorKalJSONUtils::PrintEndAggregate(out);
  out << out.widen('\n') << std::flush;
}
