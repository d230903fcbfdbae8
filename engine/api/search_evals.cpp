#include "engine/api/search_evals.h"

#include <cstring>
#include <ostream>

#include "engine/api/qorcp_engine.h"
#include "engine/api/qorsolver.h"
#include "engine/core/engine/engine_state.h"
#include "modelling/env/env.h"

// ---------------------------------------------------------------------------
// Engine handle

namespace {
const QacLaObject* engineVar(const QorCPEngine& engine, const QorIntVar& x, const char* function) {
  std::string prefix = std::string("QorCPEngine::") + function + " - ";
  if (!engine.getCP()) throw QorCP::EmptyHandle((prefix + "empty handle: QorCPEngine").c_str());
  if (!x.getImpl()) throw QorCP::EmptyHandle((prefix + "empty handle: QorIntVar").c_str());
  const QacLaObject* node = engine.getCP()->getLayerData(x.getImpl());
  if (!node || !engine.getState() || !engine.getState()->contains(node))
    throw QorCP::ObjectNotExtracted(engine.getCP(), x.getImpl(), (prefix + "QorIntVar not extracted").c_str());
  return node;
}
}  // namespace

long QorCPEngine::getMin(const QorIntVar& x) const { return _state->getMin(engineVar(*this, x, "getMin")); }
long QorCPEngine::getMax(const QorIntVar& x) const { return _state->getMax(engineVar(*this, x, "getMax")); }

// ---------------------------------------------------------------------------
// Handles

void QorIntVarEval::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

void QorIntValueEval::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

void QorVarSelector::end() {
  if (_impl) {
    if (_impl->ownsEvaluator() && _impl->getEvaluator()) delete _impl->getEvaluator();
    delete _impl;
  }
  _impl = nullptr;
}

void QorValueSelector::end() {
  if (_impl) {
    if (_impl->ownsEvaluator() && _impl->getEvaluator()) delete _impl->getEvaluator();
    delete _impl;
  }
  _impl = nullptr;
}

// ---------------------------------------------------------------------------
// Built-in evaluators: descriptions only, the engine computes them.

#define QOR_SIMPLE_VAR_EVAL_BODY(Name)                                                       \
  double Name##I::eval(QorCPEngine, QorIntVar) { return 0.0; }                               \
  QorIntVarEval Name(QorEnv env) { return new (env.getImpl()) Name##I(env.getImpl()); }

QOR_SIMPLE_VAR_EVAL_BODY(QorDomainMin)
QOR_SIMPLE_VAR_EVAL_BODY(QorDomainMax)
QOR_SIMPLE_VAR_EVAL_BODY(QorDomainSize)
QOR_SIMPLE_VAR_EVAL_BODY(QorDegree)
QOR_SIMPLE_VAR_EVAL_BODY(QorSizeOverDegree)
QOR_SIMPLE_VAR_EVAL_BODY(QorRegretOnMin)
QOR_SIMPLE_VAR_EVAL_BODY(QorRegretOnMax)
QOR_SIMPLE_VAR_EVAL_BODY(QorVarImpact)
QOR_SIMPLE_VAR_EVAL_BODY(QorVarSuccessRate)
QOR_SIMPLE_VAR_EVAL_BODY(QorImpactOfLastBranch)
QOR_SIMPLE_VAR_EVAL_BODY(QorVarLowerObjVariation)
QOR_SIMPLE_VAR_EVAL_BODY(QorVarUpperObjVariation)
QOR_SIMPLE_VAR_EVAL_BODY(QorValuePruning)
QOR_SIMPLE_VAR_EVAL_BODY(QorBoundPruning)
QOR_SIMPLE_VAR_EVAL_BODY(QorRandomVar)
#undef QOR_SIMPLE_VAR_EVAL_BODY

#define QOR_PARAM_VAR_EVAL_BODY(Name)                                                                     \
  double Name##I::eval(QorCPEngine, QorIntVar) { return 0.0; }                                           \
  QorIntVarEval Name(QorEnv env, long value) { return new (env.getImpl()) Name##I(env.getImpl(), value); }

QOR_PARAM_VAR_EVAL_BODY(QorVarLocalImpact)
QOR_PARAM_VAR_EVAL_BODY(QorDichotomy)
QOR_PARAM_VAR_EVAL_BODY(QorMaxSizeVarEvaluator)
#undef QOR_PARAM_VAR_EVAL_BODY

#define QOR_SIMPLE_VALUE_EVAL_BODY(Name)                                                       \
  double Name##I::eval(QorCPEngine, QorIntVar, long) { return 0.0; }                          \
  QorIntValueEval Name(QorEnv env) { return new (env.getImpl()) Name##I(env.getImpl()); }

QOR_SIMPLE_VALUE_EVAL_BODY(QorValue)
QOR_SIMPLE_VALUE_EVAL_BODY(QorValueImpact)
QOR_SIMPLE_VALUE_EVAL_BODY(QorValueSuccessRate)
QOR_SIMPLE_VALUE_EVAL_BODY(QorValueLocalImpact)
QOR_SIMPLE_VALUE_EVAL_BODY(QorValueLowerObjVariation)
QOR_SIMPLE_VALUE_EVAL_BODY(QorValueUpperObjVariation)
QOR_SIMPLE_VALUE_EVAL_BODY(QorRandomValue)
QOR_SIMPLE_VALUE_EVAL_BODY(QorValueWithBoolNegation)
#undef QOR_SIMPLE_VALUE_EVAL_BODY

// ---------------------------------------------------------------------------
// Explicit evaluations and indexes

QorExplicitVarRootI::~QorExplicitVarRootI() { _vars.end(); }
double QorExplicitVarRootI::eval(QorCPEngine, QorIntVar) { return 0.0; }
QorExplicitVarEvalNumI::~QorExplicitVarEvalNumI() { _evals.end(); }
QorExplicitVarEvalIntI::~QorExplicitVarEvalIntI() { _evals.end(); }

QorExplicitValueEvalI::~QorExplicitValueEvalI() {
  _values.end();
  _numEvals.end();
  _intEvals.end();
}
double QorExplicitValueEvalI::eval(QorCPEngine, QorIntVar, long) { return 0.0; }

QorValueIndexI::~QorValueIndexI() { _values.end(); }
double QorValueIndexI::eval(QorCPEngine, QorIntVar, long) { return 0.0; }

namespace {

// Elements first, so that an empty element is told even when the sizes
// differ too.
void checkVars(const QorIntVarArray& vars) {
  if (!vars.getImpl()) throw QorCP::EmptyHandle("QorIntVarArray is a empty handle");
  for (long i = 0; i < vars.getSize(); ++i)
    if (!vars[i]) throw QorCP::EmptyHandle("Empty handle in QorIntVarArray");
}

void checkEvals(const QorNumArray& evals) {
  if (!evals.getImpl()) throw QorCP::EmptyHandle("QorNumArray is a empty handle");
}
void checkEvals(const QorIntArray& evals) {
  if (!evals.getImpl()) throw QorCP::EmptyHandle("QorIntArray is a empty handle");
}

QorExtractableArray copyVars(const QorEnv& env, const QorIntVarArray& vars) {
  QorExtractableArray copy(env, 0);
  copy.add(vars);
  return copy;
}

template <class A>
A copyArray(const QorEnv& env, const A& source) {
  A copy(env, 0);
  copy.add(source);
  return copy;
}

template <class Evals, class Impl>
QorIntVarEval explicitVarEval(QorEnv env, QorIntVarArray vars, Evals evals, double defaultEval) {
  checkVars(vars);
  checkEvals(evals);
  if (vars.getSize() != evals.getSize())
    throw QorCP::Exception(-1, "Explicit variable evaluator: arrays sizes do not match");
  return new (env.getImpl()) Impl(env.getImpl(), copyVars(env, vars), copyArray(env, evals), defaultEval);
}

}  // namespace

QorIntVarEval QorExplicitVarEval(QorEnv env, QorIntVarArray vars, QorNumArray evalArray, double defaultEval) {
  return explicitVarEval<QorNumArray, QorExplicitVarEvalNumI>(env, vars, evalArray, defaultEval);
}

QorIntVarEval QorExplicitVarEval(QorEnv env, QorIntVarArray vars, QorIntArray evalArray, double defaultEval) {
  return explicitVarEval<QorIntArray, QorExplicitVarEvalIntI>(env, vars, evalArray, defaultEval);
}

QorIntVarEval QorVarIndex(QorEnv env, QorIntVarArray vars, long defaultEval) {
  checkVars(vars);
  return new (env.getImpl()) QorVarIndexI(env.getImpl(), copyVars(env, vars), defaultEval);
}

namespace {
void checkValues(const QorIntArray& values) {
  if (!values.getImpl()) throw QorCP::EmptyHandle("QorIntArray is a empty handle");
}

template <class Evals>
void checkExplicitValues(const QorIntArray& values, const Evals& evals) {
  checkValues(values);
  checkEvals(evals);
  if (values.getSize() != evals.getSize())
    throw QorCP::Exception(-1, "Explicit value evaluator: arrays sizes do not match");
}
}  // namespace

QorIntValueEval QorExplicitValueEval(QorEnv env, QorIntArray valueArray, QorNumArray evalArray, double defaultEval) {
  checkExplicitValues(valueArray, evalArray);
  return new (env.getImpl()) QorExplicitValueEvalI(env.getImpl(), copyArray(env, valueArray),
                                                   copyArray(env, evalArray), QorIntArray(), defaultEval);
}

QorIntValueEval QorExplicitValueEval(QorEnv env, QorIntArray valueArray, QorIntArray evalArray, double defaultEval) {
  checkExplicitValues(valueArray, evalArray);
  return new (env.getImpl()) QorExplicitValueEvalI(env.getImpl(), copyArray(env, valueArray), QorNumArray(),
                                                   copyArray(env, evalArray), defaultEval);
}

QorIntValueEval QorValueIndex(QorEnv env, QorIntArray valueArray, long defaultEval) {
  checkValues(valueArray);
  return new (env.getImpl()) QorValueIndexI(env.getImpl(), copyArray(env, valueArray), defaultEval);
}

// ---------------------------------------------------------------------------
// Selectors

namespace {
char* copyName(QorEnvI* env, const char* name) {
  const size_t n = std::strlen(name) + 1;
  char* copy = static_cast<char*>(env->alloc(n));
  std::memcpy(copy, name, n);
  return copy;
}
void freeName(QorEnvI* env, char* name) {
  if (name) env->free(name, std::strlen(name) + 1);
}
}  // namespace

QorVarValueSelectorI::QorVarValueSelectorI(QorEnvI* env, long smallest, double parameter, QorSelectionType type,
                                           const char* name)
    : QorExtensibleRttiEnvObjectI(env),
      _smallest(smallest),
      _parameter(parameter),
      _type(type),
      _name(name ? copyName(env, name) : nullptr) {}

QorVarValueSelectorI::~QorVarValueSelectorI() { freeName(_env, _name); }

void QorVarValueSelectorI::setName(const char* name) {
  if (!name) return;
  char* copy = copyName(_env, name);
  freeName(_env, _name);
  _name = copy;
}

void QorVarValueSelectorI::print(std::ostream& os) const {
  if (_type < AbsoluteTolerance || _type > RelativeMinNumber) return;
  os << (_smallest ? "QorSelectSmallest(" : "QorSelectLargest(");
  auto name = [&]() -> std::ostream& {
    if (_name) return os << _name;
    return os << static_cast<const void*>(this);
  };
  switch (_type) {
    case AbsoluteTolerance:
      name() << ", " << _parameter << ")";
      break;
    case RelativeTolerance:
      name() << ", " << _parameter * 100 << "%)";
      break;
    case MinNumber:
      os << _parameter << ", ";
      name() << ")";
      break;
    case RelativeMinNumber:
      os << _parameter * 100 << "%, ";
      name() << ")";
      break;
  }
}

namespace {

// Evaluator handle first, then the parameter.
template <class Selector, class Eval>
Selector makeSelector(const char* builder, const char* evalClass, Eval eval, long smallest, bool countForm,
                      double parameter) {
  std::string prefix = std::string(builder) + " - ";
  if (!eval.getImpl()) throw QorCP::Exception(-1, (prefix + "empty " + evalClass + " handle").c_str());
  if (countForm && parameter < 1) throw QorCP::Exception(-1, (prefix + "minNumber must be greater than 0").c_str());
  if (!countForm && parameter < 0) throw QorCP::Exception(-1, (prefix + "tolerance must be positive").c_str());
  QorEnvI* env = eval.getImpl()->getEnv();
  using Impl = std::remove_pointer_t<decltype(Selector().getImpl())>;
  return new (env) Impl(env, eval.getImpl(), 0, smallest, parameter, countForm ? MinNumber : AbsoluteTolerance);
}

}  // namespace

// The six builders of one side: by tolerance (0 when not given) or by a
// minimum number of candidates.
#define QOR_SELECTOR_BUILDERS(Selector, Eval)                                                   \
  Selector QorSelectSmallest(Eval eval) {                                                      \
    return makeSelector<Selector>("QorSelectSmallest", #Eval, eval, 1, false, 0);              \
  }                                                                                            \
  Selector QorSelectSmallest(double minNumber, Eval eval) {                                    \
    return makeSelector<Selector>("QorSelectSmallest", #Eval, eval, 1, true, minNumber);       \
  }                                                                                            \
  Selector QorSelectSmallest(Eval eval, double tolerance) {                                    \
    return makeSelector<Selector>("QorSelectSmallest", #Eval, eval, 1, false, tolerance);      \
  }                                                                                            \
  Selector QorSelectLargest(Eval eval) {                                                       \
    return makeSelector<Selector>("QorSelectLargest", #Eval, eval, 0, false, 0);               \
  }                                                                                            \
  Selector QorSelectLargest(double minNumber, Eval eval) {                                     \
    return makeSelector<Selector>("QorSelectLargest", #Eval, eval, 0, true, minNumber);        \
  }                                                                                            \
  Selector QorSelectLargest(Eval eval, double tolerance) {                                     \
    return makeSelector<Selector>("QorSelectLargest", #Eval, eval, 0, false, tolerance);       \
  }

QOR_SELECTOR_BUILDERS(QorVarSelector, QorIntVarEval)
QOR_SELECTOR_BUILDERS(QorValueSelector, QorIntValueEval)
#undef QOR_SELECTOR_BUILDERS

QorVarSelector QorSelectRandomVar(QorEnv env) {
  QorRandomVarI* eval = new (env.getImpl()) QorRandomVarI(env.getImpl());
  return new (env.getImpl()) QorVarSelectorI(env.getImpl(), eval, 1, 0, 0.0, AbsoluteTolerance);
}

QorValueSelector QorSelectRandomValue(QorEnv env) {
  QorRandomValueI* eval = new (env.getImpl()) QorRandomValueI(env.getImpl());
  return new (env.getImpl()) QorValueSelectorI(env.getImpl(), eval, 1, 0, 0.0, AbsoluteTolerance);
}
