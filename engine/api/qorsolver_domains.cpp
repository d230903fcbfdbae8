// Domain texts of integer variables, the domain printers and the integer
// domain iterator of the solver handle.
#include "engine/api/qorsolver_domains.h"

#include <ostream>

#include "engine/api/qorsolver_internal.h"
#include "engine/core/instance/cpi.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/node.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"

namespace {

// Writes one run of consecutive values: "a", "a b" or "a..b".
void writeRun(std::ostream& os, long first, long last) {
  if (first == last)
    os << first;
  else if (last == first + 1)
    os << first << ' ' << last;
  else
    os << first << ".." << last;
}

}  // namespace

void QorCPI::printDomain(std::ostream& os, const QacEngineState* state, const QacLaObject* intVar) const {
  if (const char* name = _layerModel->getName(intVar)) os << name;
  os << '[';
  long min, max;
  state->getBounds(intVar, min, max);
  if (min == max) {
    os << min;
  } else if (min + state->getDomainSize(intVar) - 1 == max) {
    os << min << ".." << max;
  } else {
    QacIntDomainIterator it;
    it._setImpl(state->forwardDomainIterator(_persistentAllocator, intVar, min));
    bool first = true;
    while (it._ok()) {
      const long start = it._getValue();
      long last = start;
      for (it._advance(); it._ok() && it._getValue() == last + 1; it._advance()) ++last;
      if (!first) os << ' ';
      first = false;
      writeRun(os, start, last);
    }
  }
  os << ']';
}

void QorCPI::printDomain(std::ostream& os, const QacEngineState* state, const QorNumVar& var) const {
  QorNumVarI* v = var.getImpl();
  if (!v) throw QorCP::EmptyHandle("QorCP::printDomain");
  switch (v->getType()) {
    case QORINT:
    case QORBOOL: printDomain(os, state, getLayerIntVarSafely(v, "QorCP::printDomain")); break;
    // The engine converts no float variable: the lookup refuses it.
    case QORFLOAT: printDomain(os, state, getLayerFloatVarSafely(v, "QorCP::printDomain")); break;
    default: break;
  }
}

void QorCPI::printDomain(std::ostream& os, const QacEngineState* state, const QorNumVarArray& vars) const {
  os << '[';
  for (long i = 0; i < vars.getSize(); ++i) {
    if (i) os << ' ';
    printDomain(os, state, QorNumVar(static_cast<QorNumVarI*>(vars[i])));
  }
  os << ']';
}

// ---------------------------------------------------------------------------
// Handle

namespace {

template <class X>
void printUnderGuard(const QorCPI* cp, std::ostream& os, const X& x) {
  QacCPEngineI* kept = QacCPI::getCurrentThreadEngine();
  QacCPI::setCurrentThreadEngine(nullptr);
  try {
    qorsolver::translated([&] { cp->printDomain(os, QacGetEngineStateSafely(cp), x); });
  } catch (...) {
    QacCPI::setCurrentThreadEngine(kept);
    throw;
  }
  QacCPI::setCurrentThreadEngine(kept);
}

}  // namespace

void QorCP::_printDomain(std::ostream& os, const QorNumVar& var) const { printUnderGuard(checkImpl(), os, var); }
void QorCP::_printDomain(std::ostream& os, const QorNumVarArray& vars) const { printUnderGuard(checkImpl(), os, vars); }
void QorCP::_printDomain(std::ostream& os, const QorIntVarArray& vars) const {
  printUnderGuard(checkImpl(), os, static_cast<const QorNumVarArray&>(vars));
}

// ---------------------------------------------------------------------------
// Printers

QorCP::PrintNumVarDomains::PrintNumVarDomains(const QorCP& cp, const QorNumVar& var) : PrintDomains(cp, true) {
  _vars.push_back(var.getImpl());
}

QorCP::PrintNumVarDomains::PrintNumVarDomains(const QorCP& cp, const QorNumVarArray& vars) : PrintDomains(cp, false) {
  _vars.reserve(size_t(vars.getSize()));
  for (long i = 0; i < vars.getSize(); ++i) _vars.push_back(static_cast<QorNumVarI*>(vars[i]));
}

QorCP::PrintNumVarDomains::PrintNumVarDomains(const QorCP& cp, const QorIntVarArray& vars)
    : PrintNumVarDomains(cp, static_cast<const QorNumVarArray&>(vars)) {}

void QorCP::PrintNumVarDomains::display(std::ostream& os) const {
  static const char* const caller = "QorCP::PrintNumVarDomains::display";
  if (!_single) os << '[';
  const QorCPI* cp = _cp.checkImpl();
  qorsolver::translated([&] {
    const QacEngineState* state = QacGetEngineStateSafely(cp);
    for (size_t i = 0; i < _vars.size(); ++i) {
      const QorNumVarI* v = _vars[i];
      if (i) os << ' ';
      const bool floating = v && v->getType() == QORFLOAT;
      cp->printDomain(os, state,
                      floating ? cp->getLayerFloatVarSafely(v, caller) : cp->getLayerIntVarSafely(v, caller));
    }
  });
  if (!_single) os << ']';
}

std::ostream& operator<<(std::ostream& os, const QorCP::PrintNumVarDomains& printer) {
  printer.display(os);
  return os;
}

// ---------------------------------------------------------------------------
// Iterator

void QorCP::IntVarIterator::_init(const QorCP& cp, const QorNumVarI* var) {
  const QorCPI* impl = cp.checkImpl();
  QacCPI* instance = impl->getEngineInstance();
  const QacEngineState* state = QacGetEngineStateSafely(impl);
  const QacLaObject* node = impl->getLayerIntVarSafely(var, "QorCPEngine::IntVarIterator::IntVarIterator");
  const long min = state->getMin(node);
  _setImpl(state->forwardDomainIterator(instance->getPersistentAllocator(), node, min));
}
