#include "modelling/objects/sos.h"

#include <cmath>
#include <ostream>
#include <string>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

namespace {
void sosDisplay(std::ostream& os, const char* kind, const QorExtractableI* set, QorNumVarArray vars,
                QorNumArray vals) {
  os << kind << " (";
  if (set->getName())
    os << set->getName();
  else
    os << set->getId();
  os << ")" << std::endl;
  os << "  _varArray ";
  if (vars.getImpl()) os << static_cast<const QorExtractableArray&>(vars);
  os << std::endl;
  os << "  _valArray ";
  if (vals.getImpl()) os << vals;
  os << std::endl;
}

double sosMaxVal(QorNumArray vals) {
  double m = -HUGE_VAL;
  for (long i = 0; i < vals.getSize(); ++i)
    if (vals[i] > m) m = vals[i];
  return m;
}

// Weight rule of a variable added by a column element.
template <class Set>
void sosAddWithWeight(Set* set, QorNumVarI* var, double w) {
  QorNumArray vals = set->getValArray();
  QorNumVarArray vars = set->getVarArray();
  if (vals.getSize() > 0)
    set->addVal(w > 0 ? w : set->getMaxVal() + 1);
  else if (vars.getSize() == 0 && w > 0)
    set->addVal(w);
  if (var) set->addVar(QorNumVar(var));
}
}  // namespace

#define QOR_SOS_IMPL_BODY(N)                                                                                  \
  QOR_CP_HOOKS_IMPL(QorSOS##N##I)                                                                             \
  QOR_CHANGE_HOOK_IMPL(QorSOS##N##RemoveVar)                                                                  \
  QOR_CHANGE_HOOK_IMPL(QorAddVarToSOS##N)                                                                     \
                                                                                                              \
  QorSOS##N##I::QorSOS##N##I(QorEnvI* env, const char* name)                                                  \
      : QorConstraintI(env, name), _varArray(QorEnv(env), 0), _valArray(QorEnv(env), 0) {}                    \
  QorSOS##N##I::QorSOS##N##I(QorEnvI* env, QorNumVarArray vars, const char* name)                             \
      : QorConstraintI(env, name), _varArray(vars), _valArray(QorEnv(env), 0) {}                              \
  QorSOS##N##I::QorSOS##N##I(QorEnvI* env, QorNumVarArray vars, QorNumArray weights, const char* name)        \
      : QorConstraintI(env, name), _varArray(vars), _valArray(weights) {}                                     \
                                                                                                              \
  QorSOS##N##I::~QorSOS##N##I() {                                                                             \
    if (_varArray.getImpl()) _varArray.end();                                                                 \
    if (_valArray.getImpl()) _valArray.end();                                                                 \
  }                                                                                                           \
                                                                                                              \
  QorExtractableI* QorSOS##N##I::makeClone(QorEnvI* env) const {                                              \
    QorNumVarArray vars(QorEnv(env), 0);                                                                      \
    for (long i = 0; i < _varArray.getSize(); ++i) vars.QorExtractableArray::add(QorExtractable(_varArray.get(i))); \
    vars.replaceByClone(env);                                                                                 \
    QorNumArray vals(QorEnv(env), 0);                                                                         \
    for (long i = 0; i < _valArray.getSize(); ++i) vals.add(_valArray[i]);                                    \
    return new (env) QorSOS##N##I(env, vars, vals);                                                           \
  }                                                                                                           \
                                                                                                              \
  void QorSOS##N##I::atRemove(QorExtractableI*, void*) {                                                      \
    if (_varArray.getImpl()) _varArray.removeMarked();                                                        \
  }                                                                                                           \
                                                                                                              \
  void QorSOS##N##I::visitSubExtractables(QorExtractableVisitor* v) {                                         \
    v->beginVisit(this);                                                                                      \
    v->visitChildren(this, _varArray);                                                                        \
    v->endVisit(this);                                                                                        \
  }                                                                                                           \
                                                                                                              \
  void QorSOS##N##I::display(std::ostream& os) const { sosDisplay(os, "QorSOS" #N "I", this, _varArray, _valArray); } \
  void QorSOS##N##I::addVar(QorNumVar var) { _varArray.add(var); }                                            \
  void QorSOS##N##I::addVal(double weight) { _valArray.add(weight); }                                         \
  double QorSOS##N##I::getMaxVal() const { return sosMaxVal(_valArray); }                                     \
                                                                                                              \
  void QorSOS##N##I::removeVar(QorNumVar var) {                                                               \
    for (long i = _varArray.getSize() - 1; i >= 0; --i) {                                                     \
      if (_varArray.get(i) != var.getImpl()) continue;                                                        \
      _varArray.remove(i, 1);                                                                                 \
      if (i < _valArray.getSize()) _valArray.remove(i, 1);                                                    \
      QorSOS##N##RemoveVar notice(var.getImpl(), this);                                                       \
      notify(notice);                                                                                         \
    }                                                                                                         \
  }                                                                                                           \
                                                                                                              \
  void QorAddVarToSOS##N::visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor* visitor) const {          \
    visitor->addSubExtractable(_set, const_cast<QorExtractableI*>(_obj));                                     \
  }                                                                                                           \
  QorEnvI* QorAddVarToSOS##N::getEnv() const { return _set ? _set->getEnv() : nullptr; }                      \
  QorAddExtractable* QorAddVarToSOS##N::getCopy(QorEnvI* env) const {                                         \
    return new (env) QorAddVarToSOS##N(_set, _weight);                                                        \
  }                                                                                                           \
  void QorAddVarToSOS##N::destroy(QorEnvI* env) {                                                             \
    this->~QorAddVarToSOS##N();                                                                               \
    env->free(this, sizeof(QorAddVarToSOS##N));                                                               \
  }                                                                                                           \
  void QorAddVarToSOS##N::apply() { sosAddWithWeight(_set, getVar(), _weight); }                              \
                                                                                                              \
  QorSOS##N::QorSOS##N(const QorEnv& env, const char* name) : QorConstraint(nullptr) {                        \
    _impl = new (env.getImpl()) QorSOS##N##I(env.getImpl(), name);                                            \
  }                                                                                                           \
  QorSOS##N::QorSOS##N(const QorEnv& env, QorNumVarArray vars, const char* name) : QorConstraint(nullptr) {    \
    _impl = new (env.getImpl()) QorSOS##N##I(env.getImpl(), vars, name);                                      \
  }                                                                                                           \
  QorSOS##N::QorSOS##N(const QorEnv& env, QorNumVarArray vars, QorNumArray weights, const char* name)         \
      : QorConstraint(nullptr) {                                                                              \
    _impl = new (env.getImpl()) QorSOS##N##I(env.getImpl(), vars, weights, name);                             \
  }                                                                                                           \
  QorAddVarToSOS##N* QorSOS##N::operator()(double weight) const {                                             \
    QorSOS##N##I* set = getImpl();                                                                            \
    if (!set) throw QorEmptyHandleException();                                                                \
    return new (set->getEnv()) QorAddVarToSOS##N(set, weight);                                                \
  }                                                                                                           \
                                                                                                              \
  void QorSOS##N##Array::wrongCount(long k) {                                                                 \
    std::string msg = "QorSOS" #N "Array::QorSOS" #N "Array: n !=" + std::to_string(k);                       \
    throw QorWrongUsage(msg.c_str(), 1);                                                                      \
  }

QOR_SOS_IMPL_BODY(1)
QOR_SOS_IMPL_BODY(2)
