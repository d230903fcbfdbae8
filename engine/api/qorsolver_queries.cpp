// Value queries of the solver handle: every query clears the calling thread's
// current-engine slot for its length, reads the current engine's state and
// turns engine errors into modelling-layer exceptions.
#include "engine/api/qorsolver_internal.h"
#include "engine/core/engine/engine.h"
#include "engine/core/engine/engine_state.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/errors/reporter.h"
#include "modelling/env/arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"

namespace {

// Clears the calling thread's current-engine slot and puts the kept value
// back on every exit.
class ThreadSlotGuard {
 public:
  ThreadSlotGuard() : _kept(QacCPI::getCurrentThreadEngine()) { QacCPI::setCurrentThreadEngine(nullptr); }
  ~ThreadSlotGuard() { QacCPI::setCurrentThreadEngine(_kept); }
  ThreadSlotGuard(const ThreadSlotGuard&) = delete;
  ThreadSlotGuard& operator=(const ThreadSlotGuard&) = delete;

 private:
  QacCPEngineI* _kept;
};

// Runs one query under the guard: the engine state is fetched first (so an
// undetermined state is reported before any argument), then `read` looks
// its arguments up and asks the state.
template <class F>
auto withState(const QorCPI* cp, F&& read) {
  ThreadSlotGuard slot;
  return qorsolver::translated([&] { return read(QacGetEngineStateSafely(cp)); });
}

// The same guard for the queries that read no engine state.
template <class F>
auto withoutState(F&& read) {
  ThreadSlotGuard slot;
  return qorsolver::translated(read);
}

bool isFloat(const QorNumVar& var) { return var.getType() == QORFLOAT; }

}  // namespace

// --- integer variables ---

void QorCP::_getBounds(const QorIntVar& var, long& min, long& max) const {
  QorCPI* cp = checkImpl();
  withState(cp, [&](const QacEngineState* state) {
    long lo, hi;
    state->getBounds(cp->getLayerIntVarSafely(var.getImpl(), "QorCP::getBounds"), lo, hi);
    min = lo;
    max = hi;
  });
}

long QorCP::_getMin(const QorIntVar& var) const {
  QorCPI* cp = checkImpl();
  return withState(cp, [&](const QacEngineState* s) { return s->getMin(cp->getLayerIntVarSafely(var.getImpl(), "QorCP::getMin")); });
}

long QorCP::_getMax(const QorIntVar& var) const {
  QorCPI* cp = checkImpl();
  return withState(cp, [&](const QacEngineState* s) { return s->getMax(cp->getLayerIntVarSafely(var.getImpl(), "QorCP::getMax")); });
}

long QorCP::_getValue(const QorIntVar& var) const {
  QorCPI* cp = checkImpl();
  return withState(cp,
                   [&](const QacEngineState* s) { return s->getValue(cp->getLayerIntVarSafely(var.getImpl(), "QorCP::getValue")); });
}

bool QorCP::_isFixed(const QorIntVar& var) const {
  QorCPI* cp = checkImpl();
  return withState(cp,
                   [&](const QacEngineState* s) { return s->isFixed(cp->getLayerIntVarSafely(var.getImpl(), "QorCP::isFixed")); });
}

bool QorCP::_isInDomain(const QorIntVar& var, long value) const {
  QorCPI* cp = checkImpl();
  return withState(cp, [&](const QacEngineState* s) {
    return s->isInDomain(cp->getLayerIntVarSafely(var.getImpl(), "QorCP::isInDomain"), value);
  });
}

// Always the integer path, whatever the variable's type.
long QorCP::_getDomainSize(const QorNumVar& var) const {
  QorCPI* cp = checkImpl();
  return withState(cp, [&](const QacEngineState* s) {
    return s->getDomainSize(cp->getLayerIntVarSafely(var.getImpl(), "QorCP::getDomainSize"));
  });
}

// --- numeric variables: float variables by the float lookup, the others as
// integers converted to double. The engine converts no float variable, so
// the float lookup refuses them as not extracted.

namespace {

template <class IntRead>
double numQuery(const QorCPI* cp, const QorNumVar& var, const char* caller, IntRead&& intRead) {
  ThreadSlotGuard slot;
  const bool floating = isFloat(var);
  return qorsolver::translated([&] {
    const QacEngineState* state = QacGetEngineStateSafely(cp);
    const QacLaObject* node = floating ? cp->getLayerFloatVarSafely(var.getImpl(), caller)
                                       : cp->getLayerIntVarSafely(var.getImpl(), caller);
    return double(intRead(state, node));
  });
}

}  // namespace

double QorCP::_getMin(const QorNumVar& var) const {
  return numQuery(checkImpl(), var, "QorCP::getMin", [](const QacEngineState* s, const QacLaObject* n) { return s->getMin(n); });
}

double QorCP::_getMax(const QorNumVar& var) const {
  return numQuery(checkImpl(), var, "QorCP::getMax", [](const QacEngineState* s, const QacLaObject* n) { return s->getMax(n); });
}

double QorCP::_getValue(const QorNumVar& var) const {
  return numQuery(checkImpl(), var, "QorCP::getValue",
                  [](const QacEngineState* s, const QacLaObject* n) { return s->getValue(n); });
}

bool QorCP::_isFixed(const QorNumVar& var) const {
  return numQuery(checkImpl(), var, "QorCP::isFixed",
                  [](const QacEngineState* s, const QacLaObject* n) { return s->isFixed(n) ? 1 : 0; }) != 0;
}

// --- by name ---

long QorCP::_getValue(const char* name) const {
  QorCPI* cp = checkImpl();
  return withState(cp, [&](const QacEngineState* s) { return s->getValue(cp->getLayerIntVarSafely(name, "QorCP::getValue")); });
}

// --- objective ---

void QorCP::_getObjValues(const QorNumArray& values) const {
  QorCPI* cp = checkImpl();
  withState(cp, [&](const QacEngineState* s) { cp->getObjValues(s, values); });
}

double QorCP::_getObjValue(long i) const {
  return withState(checkImpl(), [&](const QacEngineState* s) { return s->getObjValue(i); });
}

double QorCP::_getObjMin(long i) const {
  return withState(checkImpl(), [&](const QacEngineState* s) { return s->getObjMin(i); });
}

double QorCP::_getObjMax(long i) const {
  return withState(checkImpl(), [&](const QacEngineState* s) { return s->getObjMax(i); });
}

double QorCP::_getObjMin() const { return _getObjMin(0); }
double QorCP::_getObjMax() const { return _getObjMax(0); }

void QorCP::_getObjBounds(const QorNumArray& values) const {
  QorCPI* cp = checkImpl();
  withoutState([&] { cp->getObjBounds(values); });
}

void QorCP::_getObjGaps(const QorNumArray& values) const {
  QorCPI* cp = checkImpl();
  withoutState([&] { cp->getObjGaps(values); });
}

double QorCP::_getObjBound(long i) const {
  QorCPI* cp = checkImpl();
  return withoutState([&] { return cp->getObjBound(i); });
}

double QorCP::_getObjGap(long i) const {
  QorCPI* cp = checkImpl();
  return withoutState([&] { return cp->getObjGap(i); });
}

long QorCP::_getNumberOfCriteria() const {
  QorCPI* cp = checkImpl();
  return withoutState([&] { return cp->getNumberOfCriteria(); });
}

bool QorCP::_hasObjective() const {
  QorCPI* cp = checkImpl();
  return withoutState([&] { return cp->hasObjective(); });
}

// --- whole model ---

bool QorCP::_isAllFixed() const {
  QorCPI* cp = checkImpl();
  ThreadSlotGuard slot;
  return qorsolver::translated([&] {
    // A missing engine is still an error; an undetermined state is not.
    QacCPEngineI* engine = cp->getEngineInstance()->getCurrentEngine();
    const QacEngineState* state = engine == cp->getServiceEngine() ? cp->getSolutionState() : engine->getEngineState();
    return state && state->isAllFixed();
  });
}

bool QorCP::_uses(const QorExtractableI* object) const {
  QorCPI* cp = checkImpl();
  return object && cp->uses(object->getId());
}

bool QorCP::_isAllValid(const QorExtractableArray& objects) const {
  checkImpl();
  return QorCPI::IsAllValid(objects);
}

bool QorCP::_isAllExtracted(const QorExtractableArray& objects) const { return checkImpl()->isAllExtracted(objects); }
