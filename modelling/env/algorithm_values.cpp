// Parts of the algorithm base that reach into expressions and variables:
// the checks before extraction, values, and the handle.
#include <cmath>

#include "modelling/env/algorithm.h"
#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/env/numeric.h"
#include "modelling/env/solution.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {
class QorCheckEnvVisitor : public QorExtractableVisitor {
 public:
  explicit QorCheckEnvVisitor(QorEnvI* env) : _env(env) {}
  void visitChildren(QorExtractableI*, QorExtractableI* child) override {
    if (child && child->getEnv() != _env) throw QorWrongUsage("mixing mismatch environments");
  }

 private:
  QorEnvI* _env;
};

class QorFindLinTermVisitor : public QorExtractableVisitor {
 public:
  explicit QorFindLinTermVisitor(QorEnvI* env) : _env(env) {}
  void visitChildren(QorExtractableI*, QorExtractableI* child) override {
    if (!child) return;
    QorTypeInfo t = child->getTypeInfo();
    if (t == QorNumLinTermI::GetTypeInfo()) {
      QorNumLinTermI* s = static_cast<QorNumLinTermI*>(child);
      if (s->getQuad()) s->getQuad()->getList().normalize(_env);
      s->normalize();
    } else if (t == QorIntLinTermI::GetTypeInfo()) {
      QorIntLinTermI* s = static_cast<QorIntLinTermI*>(child);
      if (s->getQuad()) s->getQuad()->getList().normalize(_env);
    }
  }

 private:
  QorEnvI* _env;
};
}  // namespace

void QorRunExtractionVisitors(QorEnvI* env, QorExtractableI* e) {
  QorCheckEnvVisitor check(env);
  e->visitSubExtractables(&check);
  if (!env->isNormalizationOff()) {
    QorFindLinTermVisitor lin(env);
    e->visitSubExtractables(&lin);
  }
}

// --- values ---

double QorAlgorithmI::getValue(const QorConstraintI*) const {
  throw QorNotImplemented("QorAlgorithm::getValue(QorConstraint) is not implemented");
}

long QorAlgorithmI::getIntValue(const QorNumVarI* v) const {
  double r = QorRound(getValue(v));
  if (r >= static_cast<double>(QorMaxInt)) return QorMaxInt;
  if (r <= -static_cast<double>(QorMaxInt)) return -QorMaxInt;
  return static_cast<long>(r);
}

void QorAlgorithmI::getValues(QorNumVarArray vars, QorNumArray vals) const {
  long n = vars.getSize();
  vals.getImpl()->setSize(0);
  for (long i = 0; i < n; ++i) vals.add(getValue(static_cast<const QorNumVarI*>(vars[i])));
}

void QorAlgorithmI::getValues(QorIntVarArray vars, QorNumArray vals) const {
  long n = vars.getSize();
  vals.getImpl()->setSize(0);
  for (long i = 0; i < n; ++i) vals.add(getValue(static_cast<const QorNumVarI*>(vars[i])));
}

void QorAlgorithmI::getIntValues(QorIntVarArray vars, QorIntArray vals) const {
  long n = vars.getSize();
  vals.getImpl()->setSize(0);
  for (long i = 0; i < n; ++i) vals.add(getIntValue(static_cast<const QorNumVarI*>(vars[i])));
}

double QorAlgorithmI::getExprValue(const QorNumExprI* e) const {
  return e->eval(QorAlgorithm(const_cast<QorAlgorithmI*>(this)));
}

// --- handle ---

namespace {
const char* const ZeroHandle = "accessing QorAlgorithm through 0 handle";
const char* const EmptyHandle = "QorAlgorithm: Using empty handle";
}  // namespace

QorAlgorithmI* QorAlgorithm::check() const {
  if (!_impl) throw QorEmptyHandleException(EmptyHandle);
  return _impl;
}

static QorAlgorithmI* wrongUsageCheck(QorAlgorithmI* a) {
  if (!a) throw QorWrongUsage(ZeroHandle);
  return a;
}

QorEnv QorAlgorithm::getEnv() const { return QorEnv(wrongUsageCheck(_impl)->getEnv()); }
QorModel QorAlgorithm::getModel() const { return QorModel(wrongUsageCheck(_impl)->getModel()); }

void QorAlgorithm::extract(const QorModel& model) const {
  if (!_impl) throw QorEmptyHandleException(ZeroHandle);
  if (!model.getImpl()) throw QorEmptyHandleException("cannot extract empty model");
  _impl->load(static_cast<QorModelI*>(model.getImpl()));
}

long QorAlgorithm::solve() const {
  if (!_impl) throw QorEmptyHandleException(ZeroHandle);
  return _impl->callSolve();
}

QorAlgorithm::Status QorAlgorithm::getStatus() const {
  QorAlgorithmI* a = wrongUsageCheck(_impl);
  a->initTime();
  return a->getStatus();
}

double QorAlgorithm::getObjValue() const { return wrongUsageCheck(_impl)->getObjValue(); }

double QorAlgorithm::getValue(const QorNumVar& v) const {
  QorAlgorithmI* a = wrongUsageCheck(_impl);
  if (!v.getImpl()) throw QorWrongUsage("Using empty QorNumVar handle.");
  return a->getValue(static_cast<const QorNumVarI*>(v.getImpl()));
}

double QorAlgorithm::getValue(const QorIntVar& v) const {
  QorAlgorithmI* a = wrongUsageCheck(_impl);
  if (!v.getImpl()) throw QorWrongUsage("Using empty QorNumVar handle.");
  return a->getValue(static_cast<const QorNumVarI*>(v.getImpl()));
}

long QorAlgorithm::getIntValue(const QorIntVar& v) const {
  QorAlgorithmI* a = wrongUsageCheck(_impl);
  if (!v.getImpl()) throw QorWrongUsage("Using empty QorNumVar handle.");
  return a->getIntValue(static_cast<const QorNumVarI*>(v.getImpl()));
}

double QorAlgorithm::getValue(const QorObjective& o) const {
  QorAlgorithmI* a = wrongUsageCheck(_impl);
  if (!o.getImpl()) throw QorWrongUsage("Using empty QorExtractable handle.");
  return a->getValue(static_cast<const QorObjectiveI*>(o.getImpl()));
}

namespace {
template <class Vars, class Vals>
void checkArrays(QorAlgorithmI* a, const Vars& vars, const Vals& vals, const char* valsText) {
  wrongUsageCheck(a);
  if (!vars.getImpl()) throw QorWrongUsage("Using empty QorNumVarArray.");
  if (!vals.getImpl()) throw QorWrongUsage(valsText);
}
}  // namespace

void QorAlgorithm::getValues(const QorNumVarArray& vars, const QorNumArray& vals) const {
  checkArrays(_impl, vars, vals, "Using empty QorNumArray.");
  _impl->getValues(vars, vals);
}

void QorAlgorithm::getValues(const QorIntVarArray& vars, const QorNumArray& vals) const {
  checkArrays(_impl, vars, vals, "Using empty QorNumArray.");
  _impl->getValues(vars, vals);
}

void QorAlgorithm::getIntValues(const QorIntVarArray& vars, const QorIntArray& vals) const {
  checkArrays(_impl, vars, vals, "Using empty QorNumArray.");
  _impl->getIntValues(vars, vals);
}

double QorAlgorithm::getValue(const QorNumExprArg& e) const {
  if (!_impl) throw QorWrongUsage("Using empty QorAlgorithm.");
  if (!e.getImpl()) throw QorWrongUsage("Using empty QorExprArg.");
  return _impl->getExprValue(static_cast<const QorNumExprI*>(e.getImpl()));
}

bool QorAlgorithm::isExtracted(const QorExtractable& e) const {
  QorAlgorithmI* a = wrongUsageCheck(_impl);
  if (!e.getImpl()) throw QorWrongUsage("Using empty QorExtractable handle.");
  return a->uses(e.getImpl()->getId());
}

QorSolutionOperationsI* QorAlgorithm::getSolutionOperations(const QorExtractable& e) const {
  QorAlgorithmI* a = wrongUsageCheck(_impl);
  if (!e.getImpl()) throw QorWrongUsage("Using empty QorExtractable handle.");
  return a->getSolutionOperations(e.getImpl());
}

QorSolutionOperationsI* QorAlgorithm::getSolutionOperations(const QorExtractableI* e) const {
  QorAlgorithmI* a = wrongUsageCheck(_impl);
  if (!e) throw QorWrongUsage("Using empty QorExtractable handle.");
  return a->getSolutionOperations(e);
}

std::ostream& QorAlgorithm::out() const { return check()->out(); }
std::ostream& QorAlgorithm::warning() const { return check()->warning(); }
std::ostream& QorAlgorithm::error() const { return check()->error(); }

static QorAlgorithmI* envCheck(QorAlgorithmI* a) {
  if (!a) throw QorWrongUsage("Using empty QorEnv handle.");
  return a;
}

void QorAlgorithm::setOut(std::ostream& os) const { envCheck(_impl)->setOut(os); }
void QorAlgorithm::setWarning(std::ostream& os) const { envCheck(_impl)->setWarning(os); }
void QorAlgorithm::setError(std::ostream& os) const { envCheck(_impl)->setError(os); }
double QorAlgorithm::getTime() const { return check()->getTime(); }
void QorAlgorithm::printTime() const { check()->printTime(); }
void QorAlgorithm::resetTime() const { check()->resetTime(); }
void QorAlgorithm::clear() const { check()->clear(); }
long QorAlgorithm::callSolve() const { return check()->callSolve(); }

void QorAlgorithm::end() {
  if (!_impl) return;
  delete _impl;
  _impl = nullptr;
}

// --- handle: name, object and properties ---

static const char* nameCheck(const char* name) {
  if (!name) throw QorEmptyHandleException("QorAlgorithm: Using empty string");
  return name;
}

void QorAlgorithm::setName(const char* name) const { check()->setName(name); }
const char* QorAlgorithm::getName() const { return check()->getName(); }
void QorAlgorithm::setObject(void* obj) const { check()->setObject(obj); }
void* QorAlgorithm::getObject() const { return check()->getObject(); }
void QorAlgorithm::setLocation(const char* file, int line) const { check()->setLocation(file, line); }
bool QorAlgorithm::hasProperty(const char* name) const {
  QorAlgorithmI* a = check();
  return a->hasProperty(nameCheck(name));
}
long QorAlgorithm::getIntProperty(const char* name) const {
  QorAlgorithmI* a = check();
  return a->getIntProperty(nameCheck(name));
}
double QorAlgorithm::getNumProperty(const char* name) const {
  QorAlgorithmI* a = check();
  return a->getNumProperty(nameCheck(name));
}
void* QorAlgorithm::getAnyProperty(const char* name) const {
  QorAlgorithmI* a = check();
  return a->getAnyProperty(nameCheck(name));
}
const char* QorAlgorithm::getStringProperty(const char* name) const {
  QorAlgorithmI* a = check();
  return a->getStringProperty(nameCheck(name));
}
void QorAlgorithm::setIntProperty(const char* name, long v) const {
  QorAlgorithmI* a = check();
  a->setIntProperty(nameCheck(name), v);
}
void QorAlgorithm::setNumProperty(const char* name, double v) const {
  QorAlgorithmI* a = check();
  a->setNumProperty(nameCheck(name), v);
}
void QorAlgorithm::setAnyProperty(const char* name, void* v) const {
  QorAlgorithmI* a = check();
  a->setAnyProperty(nameCheck(name), v);
}
void QorAlgorithm::setStringProperty(const char* name, const char* v) const {
  QorAlgorithmI* a = check();
  a->setStringProperty(nameCheck(name), v);
}
void QorAlgorithm::removeProperty(const char* name) const {
  QorAlgorithmI* a = check();
  a->removeProperty(nameCheck(name));
}
void QorAlgorithm::removeAllProperties() const { check()->removeAllProperties(); }
