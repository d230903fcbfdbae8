// Parameters and infos of the solver object, by identifier and by name, and
// the command-line form of parameters.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/api/qorsolver_internal.h"
#include "engine/core/base/exception.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/params/catalog.h"
#include "engine/model/errors/reporter.h"

namespace {

// A parameter of the instance's set by identifier; with `publicOnly`, a
// hidden one counts as unknown. Raises 1114 for an unknown one.
QacParameterSet::Iterator findById(const QacCPI* cpi, long id, bool publicOnly) {
  QacParameterSet::Iterator it(cpi, cpi->findParameterIndex(id));
  if (!it.ok() || (publicOnly && it.getDescriptor()->hidden)) throw QacLaErrorReporter::exceptionUnknownParameterId(id);
  return it;
}

// The same by name (without regard to case); 1082 for an unknown one.
QacParameterSet::Iterator findByName(const QacCPI* cpi, const char* name) {
  QacParameterSet::Iterator it(cpi, name ? cpi->findParameterIndex(name) : -1);
  if (!it.ok() || it.getDescriptor()->hidden)
    throw QacLaErrorReporter::exceptionUnknownParameterName(name ? name : "(null)");
  return it;
}

double currentValue(const QacCPI* cpi, const QacParameterSet::Iterator& it) {
  if (it.getType() == QacCommon::Int) return double(cpi->getFastIntParameter(it.getId()));
  return cpi->getFastNumParameter(it.getId());
}

}  // namespace

using qorsolver::translated;

QacParameterSet* QorCPI::getPointedParameterSet() const { return _engineInstance; }

void QorCPI::setParameter(long id, double value) { findById(_engineInstance, id, true).setNumValue(value); }

void QorCPI::setParameter(const char* name, double value) { findByName(_engineInstance, name).setNumValue(value); }

void QorCPI::setHiddenParameter(long id, double value) { findById(_engineInstance, id, false).setNumValue(value); }

double QorCPI::getParameter(long id) const { return currentValue(_engineInstance, findById(_engineInstance, id, true)); }

double QorCPI::getParameter(const char* name) const {
  return currentValue(_engineInstance, findByName(_engineInstance, name));
}

double QorCPI::getParameterDefault(long id) const { return findById(_engineInstance, id, true).getDescriptor()->defaultValue; }

long QorCPI::getFastIntParameter(long id) const {
  return translated([&] { return _engineInstance->getFastIntParameter(id); });
}

double QorCPI::getFastNumParameter(long id) const {
  return translated([&] { return _engineInstance->getFastNumParameter(id); });
}

long QorCPI::getParameterId(const char* name) const {
  if (!name) throw QorCP::NoSuchParameterException("(null)");
  if (!*name) throw QorCP::NoSuchParameterException("(empty name)");
  QacParameterSet::Iterator it(_engineInstance, _engineInstance->findParameterIndex(name));
  if (!it.ok()) throw QorCP::NoSuchParameterException(name);
  return it.getId();
}

long QorCPI::getInfoId(const char* name) const {
  const long index = name ? _engineInstance->getInfoIndex(name) : -1;
  if (index < 0) throw QorCP::NoSuchInfoException(name);
  return _engineInstance->getNthInfoId(index);
}

double QorCPI::getInfo(long id) const {
  return translated([&] {
    const long index = _engineInstance->getInfoIndex(id);
    if (index < 0) throw QacLaErrorReporter::exceptionUnknownInfoSetElement(id);
    return QacInfoSet::Iterator(_engineInstance, index).getNumValue();
  });
}

double QorCPI::getInfo(const char* name) const { return getInfo(getInfoId(name)); }

bool QorCPI::getValue(const char* name, double& value) const {
  if (!name) return false;
  const QacSymbolicValueCatalog* symbols = _catalog->getSymbolicValueCatalog();
  const long index = symbols->valueIndex(name);
  if (index < 0) return false;
  value = symbols->getDescriptor(index)->number;
  return true;
}

const char* QorCPI::getSymbolicValueName(long value) const {
  return _catalog->getSymbolicValueCatalog()->getSymbolicValueName(double(value));
}

void QorCPI::setParametersToDefault() { _engineInstance->resetParameterValues(); }

// ---------------------------------------------------------------------------
// Handle

void QorCP::_setParameter(const char* name, double value) const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->setParameter(name, value); });
}

void QorCP::_setParameter(const char* name, const char* text) const {
  QorCPI* cp = checkImpl();
  translated([&] {
    if (!text) throw QacLaErrorReporter::exceptionUnknownParameterValueName("(null)");
    if (!*text) throw QacLaErrorReporter::exceptionUnknownParameterValueName("(empty value)");
    double value;
    if (!cp->getValue(text, value)) {
      char* end = nullptr;
      value = std::strtod(text, &end);
      if (end == text || *end || std::isnan(value)) throw QacLaErrorReporter::exceptionUnknownParameterValueName(text);
    }
    cp->setParameter(name, value);
  });
}

void QorCP::_setParameter(long id, double value) const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->setParameter(id, value); });
}

double QorCP::_getParameter(long id) const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->getParameter(id); });
}

double QorCP::_getParameter(const char* name) const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->getParameter(name); });
}

double QorCP::_getParameterDefault(long id) const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->getParameterDefault(id); });
}

double QorCP::_getInfo(long id) const { return checkImpl()->getInfo(id); }

double QorCP::_getInfo(const char* name) const { return checkImpl()->getInfo(name); }

const char* QorCP::_getSymbolicValueName(long value) const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->getSymbolicValueName(value); });
}

void QorCP::_resetParameterValues() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->setParametersToDefault(); });
}

// ---------------------------------------------------------------------------
// Command line

QorCPParseParameterStatus QorCPParseParameter(QorCP cp, long argc, const char** argv, long* index) {
  QorCPI* impl = cp.getImpl();
  if (!impl) throw QorCP::EmptyHandle("QorCP is an empty handle");
  return static_cast<QorCPParseParameterStatus>(impl->getEngineInstance()->parseParameter(argc, argv, index));
}

int QorCPWriteParameterParsingErrorMessage(std::ostream& os, QorCPParseParameterStatus status, int unused,
                                           const char** argv, long index) {
  return static_cast<int>(QacCPI::WriteParameterParsingErrorMessage(os, status, unused, argv, index));
}

void QorCPUsage(QorCP cp, const char* program) {
  if (!cp.getImpl()) throw QorCP::EmptyHandle("QorCP is an empty handle");
  std::cerr << "Usage: " << (program ? program : "") << " [-Parameter value | +Parameter value]..." << std::endl;
}

bool QacEqualWithoutCase(const char* a, const char* b) {
  if (!a || !b) return a == b;
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}
