// Objective and value queries of the solver object, numeric conversions and
// random numbers.
#include <cmath>

#include "engine/api/qorsolver_internal.h"
#include "engine/core/engine/engine_state.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "modelling/env/arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/extractable_array.h"

using qorsolver::translated;

namespace {

constexpr double kMaxExactInt = 9007199254740991.0;

// Fills `values` with one figure per criterion.
template <class F>
void fillPerCriterion(QorNumArray values, long count, F&& figure) {
  values.clear();
  for (long i = 0; i < count; ++i) values.add(figure(i));
}

}  // namespace

const QacEngineState* QorCPI::getCurrentEngineState() const {
  if (!_serviceEngine) throw QacLaErrorReporter::exceptionNoSolveEngine();
  return QacGetEngineStateSafely(this);
}

// --- objective ---

double QorCPI::getObjValue() const {
  return translated([&] { return _engineInstance->getObjValue(0); });
}

double QorCPI::getObjValue(long i) const {
  return translated([&] { return _engineInstance->getObjValue(i); });
}

void QorCPI::getObjValues(const QacEngineState* state, QorNumArray values) const {
  if (!hasObjective()) throw QacLaErrorReporter::exceptionModelHasNoObjective();
  fillPerCriterion(values, state->getNumberOfCriteria(), [&](long i) { return state->getObjValue(i); });
}

double QorCPI::getObjBound(long i) const {
  return translated([&] { return _engineInstance->getObjBound(i); });
}

double QorCPI::getObjGap(long i) const {
  return translated([&] { return _engineInstance->getObjGap(i); });
}

void QorCPI::getObjBounds(QorNumArray values) const {
  translated([&] {
    if (!hasObjective()) throw QacLaErrorReporter::exceptionModelHasNoObjective();
    fillPerCriterion(values, getNumberOfCriteria(), [&](long i) { return _engineInstance->getObjBound(i); });
  });
}

void QorCPI::getObjGaps(QorNumArray values) const {
  translated([&] {
    if (!hasObjective()) throw QacLaErrorReporter::exceptionModelHasNoObjective();
    fillPerCriterion(values, getNumberOfCriteria(), [&](long i) { return _engineInstance->getObjGap(i); });
  });
}

long QorCPI::getNumberOfCriteria() const {
  return _serviceEngine->hasObjective() ? _serviceEngine->getNumberOfCriteria() : 0;
}

bool QorCPI::hasObjective() const { return _serviceEngine->hasObjective(); }

long QorCPI::getObjSense() const {
  if (!hasObjective()) throw QorAlgorithm::NoObjectiveException(this);
  return _serviceEngine->isMinimizing() ? 1 : -1;
}

// --- values ---

double QorCPI::getValue(const QorNumVarI* v) const { return double(getIntValue(v)); }

long QorCPI::getIntValue(const QorNumVarI* v) const {
  const QacLaObject* node = getLayerData(v);
  if (!node) throw QorAlgorithm::NotExtractedException(this, v);
  return translated([&] { return getCurrentEngineState()->getValue(node); });
}

double QorCPI::getValue(const QorObjectiveI* o) const {
  if (!getLayerData(o)) throw QorCP::ObjectNotExtracted(this, o, nullptr);
  return translated([&] { return getCurrentEngineState()->getObjValue(0); });
}

double QorCPI::getValue(const QorConstraintI*) const {
  throw QorNotImplemented("QorCPI::getValue(const QorConstraintI*)");
}

long QorCPI::getUseCount(const QorExtractableI* object) const {
  if (_dataVector) return 4503599627370495l;
  return QorAlgorithmI::getUseCount(object->getId());
}

bool QorCPI::IsAllValid(const QorExtractableArray& objects) {
  for (long i = 0; i < objects.getSize(); ++i)
    if (!objects[i]) return false;
  return true;
}

bool QorCPI::isAllExtracted(const QorExtractableArray& objects) const {
  for (long i = 0; i < objects.getSize(); ++i)
    if (!objects[i] || !uses(objects[i]->getId())) return false;
  return true;
}

// --- numeric conversions ---

bool QorCPI::isInteger(double x) { return x == std::trunc(x) && !isOverflow(x); }

bool QorCPI::isOverflow(double x) { return !(x >= -kMaxExactInt && x <= kMaxExactInt); }

long QorCPI::getInt(double x) {
  if (!(x >= -9223372036854775808.0 && x <= 9223372036854775808.0)) throw QorCP::IntegerOverflow();
  if (!isInteger(x)) throw QorCP::NumIsNotInteger();
  return static_cast<long>(x);
}

// --- random numbers ---

QacZTRRandomI* QorCPI::getRandom() const { return _serviceEngine->getRandom(); }

QacZTRRandomI* QorCP::getRandom() const { return checkImpl()->getRandom(); }

long QorCP::_getRandomInt(long n) const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->getServiceEngine()->getRandomInt(n); });
}

double QorCP::_getRandomNum() const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->getServiceEngine()->getRandomNum(); });
}
