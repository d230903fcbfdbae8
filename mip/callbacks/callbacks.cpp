// Callback classes, per-kind managers and the conversion of constraints into rows.
#include "mip/callbacks/callbacks.h"

#include <cstdlib>
#include <new>

#include "mip/callbacks/callback_manager.h"
#include "mip/solver/evaluator.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"

namespace {

// Every callback block starts with its environment, so that deletion finds it.
constexpr size_t kHeader = 16;

void* allocBlock(size_t size, QorEnvI* env) {
  void* raw = env ? env->alloc(size + kHeader) : std::malloc(size + kHeader);
  if (!raw) throw QorMemoryException();
  *static_cast<QorEnvI**>(raw) = env;
  return static_cast<char*>(raw) + kHeader;
}

void freeBlock(void* p, size_t size) {
  if (!p) return;
  void* raw = static_cast<char*>(p) - kHeader;
  QorEnvI* env = *static_cast<QorEnvI**>(raw);
  if (env)
    env->free(raw, size + kHeader);
  else
    std::free(raw);
}

constexpr double kInfinity = 1e20;

}  // namespace

// ---- Callback handle and base ----

void QorVorax::Callback::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

QorVorax::CallbackI::CallbackI(QorEnv e) : env(e.getImpl()) {}
QorVorax::CallbackI::CallbackI(QorEnvI* e) : env(e) {}

QorVorax::CallbackI::~CallbackI() {
  if (manager) manager->remove(this);
}

void* QorVorax::CallbackI::operator new(size_t size, QorEnvI* e) { return allocBlock(size, e); }
void* QorVorax::CallbackI::operator new(size_t size, QorEnv e) { return allocBlock(size, e.getImpl()); }
void* QorVorax::CallbackI::operator new(size_t size) { return allocBlock(size, nullptr); }
void QorVorax::CallbackI::operator delete(void* p, size_t size) { freeBlock(p, size); }
void QorVorax::CallbackI::operator delete(void* p, QorEnvI*) { freeBlock(p, 0); }
void QorVorax::CallbackI::operator delete(void* p, QorEnv) { freeBlock(p, 0); }

QorCallbackManager* QorVorax::CallbackI::inUseManager() const {
  if (!manager) throw QorWrongUsage("callback is not in use");
  return manager;
}

QorVoraxI* QorVorax::CallbackI::getSolver() const { return inUseManager()->getSolver(); }

void QorVorax::CallbackI::abort() { inUseManager()->abort(); }

QorNamedPropertySetI* QorVorax::CallbackI::getProperties() const { return getSolver()->getProperties(); }
QorNamedPropertyI* QorVorax::CallbackI::getProperty(const char* name) const {
  return getSolver()->getProperty(name);
}
bool QorVorax::CallbackI::hasProperty(const char* name) const { return getSolver()->hasProperty(name); }

double QorVorax::CallbackI::getVoraxTime() const { return inUseManager()->getVoraxTime(); }
double QorVorax::CallbackI::getDetTime() const { return inUseManager()->getDetTime(); }
double QorVorax::CallbackI::getStartTime() const { return inUseManager()->getStartTime(); }
double QorVorax::CallbackI::getStartDetTime() const { return inUseManager()->getStartDetTime(); }
double QorVorax::CallbackI::getEndTime() const { return inUseManager()->getEndTime(); }
double QorVorax::CallbackI::getEndDetTime() const { return inUseManager()->getEndDetTime(); }

void QorVorax::CallbackI::calldelete() {
  CallbackI* c = this;
  while (c) {
    CallbackI* n = c->next;
    c->manager = nullptr;  // copies are deleted, not unregistered
    delete c;
    c = n;
  }
}

long long QorVorax::MIPCallbackI::getCurrentNodeDepth() const {
  return static_cast<QorMIPCallbackManager*>(inUseManager())->getCurrentNodeDepth();
}
long long QorVorax::NodeCallbackI::getCurrentNodeDepth() const {
  return static_cast<QorMIPCallbackManager*>(inUseManager())->getCurrentNodeDepth();
}

// ---- Per-kind managers ----

void QorCallbackManager::resetCall() {
  status = 0;
  stopRequested = 0;
  env = nullptr;
  cbdata = nullptr;
  site = 0;
  owner = nullptr;
  userAction = nullptr;
  for (Word& w : data) w.value = 0;
}

void QorCallbackManager::abort() {
  status = 0;
  stopRequested = 1;
  if (userAction)
    *userAction = 1;
  else
    status = 1;
}

void QorCallbackManager::getInfo(int which, void* result) const {
  int s = VRXLgetcallbackinfo(env, cbdata, site, which, result);
  if (s) solver->vrxthrow(s);
}

double QorCallbackManager::getVoraxTime() const {
  double t = 0;
  int s = VRXLgettime(env ? env : solver->getVoraxEnv(), &t);
  if (s) solver->vrxthrow(s);
  return t;
}
double QorCallbackManager::getDetTime() const {
  double t = 0;
  int s = VRXLgetdettime(env ? env : solver->getVoraxEnv(), &t);
  if (s) solver->vrxthrow(s);
  return t;
}
double QorCallbackManager::getStartTime() const {
  double t = 0;
  getInfo(28, &t);
  return t;
}
double QorCallbackManager::getStartDetTime() const {
  double t = 0;
  getInfo(29, &t);
  return t;
}
double QorCallbackManager::getEndTime() const {
  double t = 0;
  getInfo(19, &t);
  return t;
}
double QorCallbackManager::getEndDetTime() const {
  double t = 0;
  getInfo(27, &t);
  return t;
}

void QorCallbackManager::remove(QorVorax::CallbackI* cb) { solver->getCallbackManager()->remove(cb); }

const vrxlp* QorOptimizationCallbackManager::getRedLP() const {
  const vrxlp* red = nullptr;
  int s = VRXLgetredlp(solver->getVoraxEnv(), solver->getVoraxLP(), &red);
  if (s) solver->vrxthrow(s);
  return red;
}

QorMIPInfoCallbackManager::~QorMIPInfoCallbackManager() { delete evaluator; }

// A manager without an evaluator still runs its callbacks.
void QorMIPInfoCallbackManager::init() {
  try {
    evaluator = new (solver->getEnv()) VrxEvaluatorI(solver->getEnv(), solver, nullptr, 0);
  } catch (...) {
    evaluator = nullptr;
  }
}

void QorMIPInfoCallbackManager::finit() {
  delete evaluator;
  evaluator = nullptr;
}

long long QorMIPCallbackManager::getCurrentNodeDepth() const {
  long long depth = 0;
  int s = VRXSgetcallbacknodeinfo(env, cbdata, site, 0, 222, &depth);
  if (s) solver->vrxthrow(s);
  return depth;
}

long long QorNodeCallbackManager::getCurrentNodeDepth() const {
  throw QorVorax::Exception("Not in a node context", 1811);
}

void QorControlCallbackManager::call(QorVorax::CallbackI* cb) {
  int s = VRXLgetcallbacknodelp(env, cbdata, site, &nodeLP);
  if (s) solver->vrxthrow(s);
  cb->main();
}

// ---- Constraints into rows ----

namespace {

const QorVoraxI* solverOf(const QorVoraxI* m) { return m; }
const QorVoraxI* solverOf(const QorCutCallbackManager* m) { return m->getSolver(); }
const QorVoraxI* solverOf(const QorBranchCallbackManager* m) { return m->getSolver(); }

// Non-variable parts other than the term cells make a sum unusable as a row.
bool isPlainLinear(const QorNumLinTermI* t) { return !t->hasExprs() && !t->getQuad(); }

}  // namespace

void QorOptimizationCallbackManager::addCoef(int column, double coef, QorCarray<int>& position,
                                             QorCarray<int>& indices, QorCarray<double>& values) {
  int& at = position[column];
  if (at < 0) {
    at = static_cast<int>(indices.getSize());
    indices.add(column);
    values.add(coef);
  } else {
    values[at] += coef;
  }
}

template <class M>
bool QorOptimizationCallbackManager::getLinear(const QorNumLinTermI* term, double factor,
                                               QorCarray<int>& position, QorCarray<int>& indices,
                                               QorCarray<double>& values, const M* m) {
  const QorVoraxI* s = solverOf(m);
  for (QorNumLinExprTermI* t = term->getFirstTerm(); t; t = t->getNext()) {
    int column = *s->getVarIndexOrException(t->getVar());
    if (column < 0) s->throwNotExtracted(t->getVar());
    addCoef(column, t->getCoef() * factor, position, indices, values);
  }
  return true;
}

template <class M>
void QorOptimizationCallbackManager::getConstraint(const QorConstraintI* c, QorCarray<int>& indices,
                                                   QorCarray<double>& values, double& lb, double& ub,
                                                   const M* m) {
  lb = -kInfinity;
  ub = kInfinity;
  if (!c) return;
  const QorVoraxI* s = solverOf(m);
  QorCarray<int> position;
  position.setMinSize(s->getVoraxNcols());
  for (long i = 0; i < position.getSize(); ++i) position[i] = -1;

  if (c->getTypeInfo() == QorRangeI::GetTypeInfo()) {
    const QorRangeI* r = static_cast<const QorRangeI*>(c);
    const QorNumLinTermI* e = r->getExpr();
    if (!e || !isPlainLinear(e)) throw QorVorax::InvalidCutException(c);
    getLinear(e, 1.0, position, indices, values, m);
    lb = r->getLB();
    ub = r->getUB();
    if (lb > -kInfinity) lb -= e->getConstant();
    if (ub < kInfinity) ub -= e->getConstant();
    return;
  }
  const bool eq = c->getTypeInfo() == QorNumEqI::GetTypeInfo();
  const bool le = c->getTypeInfo() == QorNumLeI::GetTypeInfo();
  const bool ge = c->getTypeInfo() == QorNumGeI::GetTypeInfo();
  if (!eq && !le && !ge) throw QorVorax::InvalidCutException(c);
  const QorBinaryNumConstraintI* b = static_cast<const QorBinaryNumConstraintI*>(c);
  double d = 0;
  const QorNumExprI* sides[2] = {b->getLeft(), b->getRight()};
  for (int k = 0; k < 2; ++k) {
    const double factor = k == 0 ? 1.0 : -1.0;
    const QorNumExprI* side = sides[k];
    if (side && side->isType(QorNumLinTermI::GetTypeInfo())) {
      const QorNumLinTermI* t = static_cast<const QorNumLinTermI*>(side);
      if (!isPlainLinear(t)) throw QorVorax::InvalidCutException(c);
      getLinear(t, factor, position, indices, values, m);
      d -= factor * t->getConstant();
    } else if (side && side->isType(QorNumVarI::GetTypeInfo())) {
      int column = *s->getVarIndexOrException(side);
      addCoef(column, factor, position, indices, values);
    } else {
      throw QorVorax::InvalidCutException(c);
    }
  }
  if (eq) lb = ub = d;
  if (le) ub = d;
  if (ge) lb = d;
}

template void QorOptimizationCallbackManager::getConstraint<QorVoraxI>(
    const QorConstraintI*, QorCarray<int>&, QorCarray<double>&, double&, double&, const QorVoraxI*);
template void QorOptimizationCallbackManager::getConstraint<QorCutCallbackManager>(
    const QorConstraintI*, QorCarray<int>&, QorCarray<double>&, double&, double&, const QorCutCallbackManager*);
template void QorOptimizationCallbackManager::getConstraint<QorBranchCallbackManager>(
    const QorConstraintI*, QorCarray<int>&, QorCarray<double>&, double&, double&,
    const QorBranchCallbackManager*);
template bool QorOptimizationCallbackManager::getLinear<QorVoraxI>(const QorNumLinTermI*, double, QorCarray<int>&,
                                                                   QorCarray<int>&, QorCarray<double>&,
                                                                   const QorVoraxI*);
