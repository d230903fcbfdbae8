#include "modelling/expr/num_var.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/objects/extractable_array.h"

QOR_CP_HOOKS_IMPL(QorNumVarI)
QOR_CHANGE_HOOK_IMPL(QorSetNumVarBounds)
QOR_CHANGE_HOOK_IMPL(QorSetNumVarPossibleValues)
QOR_CHANGE_HOOK_IMPL(QorSetNumVarArrayBounds)

namespace {

const double kInf = std::numeric_limits<double>::infinity();

template <class T>
void extremes(QorArrayI* a, T& lo, T& hi) {
  long n = a->getSize();
  if (n == 0) throw QorWrongUsage("Empty array of values for a variable domain");
  lo = hi = a->at<T>(0);
  for (long i = 1; i < n; ++i) {
    T v = a->at<T>(i);
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
}

template <class T>
void displayValues(std::ostream& os, QorArrayI* a) {
  long n = a->getSize();
  os << "[";
  for (long i = 0; i < n; ++i) {
    os << a->at<T>(i);
    if (i + 1 < n) {
      os << ",";
      if ((i + 1) % 10 == 0)
        os << std::endl;
      else
        os << " ";
    }
  }
  os << "]";
}

void endArray(QorArrayI*& a) {
  if (a) delete a;
  a = nullptr;
}

template <class D>
void freeDomain(QorEnvI* env, D* d) {
  d->~D();
  env->free(d, sizeof(D));
}

}  // namespace

// --- numeric domain -------------------------------------------------------------------

QorNumVarDomainI::QorNumVarDomainI(QorNumArray values) : _values(values.getImpl()) { extremes(_values, _lb, _ub); }

void QorNumVarDomainI::setLB(double x) {
  _lb = x;
  if (_values) throw QorNotSupportedOperation("SetLB is not supported on a discrete floating point variable");
}

void QorNumVarDomainI::setUB(double x) {
  _ub = x;
  if (_values) throw QorNotSupportedOperation("SetLB is not supported on a discrete floating point variable");
}

void QorNumVarDomainI::setNumValues(QorNumArray a) {
  endArray(_values);
  _values = a.getImpl();
  extremes(_values, _lb, _ub);
}

void QorNumVarDomainI::suicide(QorEnvI* env, void*) {
  endArray(_values);
  freeDomain(env, this);
}

void QorNumVarDomainI::display(std::ostream& os) const {
  if (_values)
    displayValues<double>(os, _values);
  else
    os << "[" << _lb << ".." << _ub << "] ";
}

QorVarDomainI* QorNumVarDomainI::makeClone(QorEnvI* env) const {
  if (_values) {
    QorArrayI* copy = new (env->getGeneralAllocator()) QorArrayI(env->getGeneralAllocator(), _values);
    return new (env->alloc(sizeof(QorNumVarDomainI))) QorNumVarDomainI(QorNumArray(copy));
  }
  return new (env->alloc(sizeof(QorNumVarDomainI))) QorNumVarDomainI(_lb, _ub);
}

void QorNumSharedVarDomainI::suicide(QorEnvI* env, void*) { freeDomain(env, this); }

// --- integer domain -------------------------------------------------------------------

QorIntVarDomainI::QorIntVarDomainI(QorIntArray values, long any) : _values(values.getImpl()), _any(any) {
  extremes(_values, _min, _max);
}

void QorIntVarDomainI::cleanArray(long newMin, long newMax) {
  QorIntArray vals(_values);
  if (newMin < _min) {
    for (long v = newMin; v < _min; ++v) vals.add(v);
  } else if (newMin > _min) {
    for (long i = vals.getSize() - 1; i >= 0; --i)
      if (vals[i] < newMin) vals.remove(i, 1);
  }
  if (newMax > _max) {
    for (long v = _max + 1; v <= newMax; ++v) vals.add(v);
  } else if (newMax < _max) {
    for (long i = vals.getSize() - 1; i >= 0; --i)
      if (vals[i] > newMax) vals.remove(i, 1);
  }
}

void QorIntVarDomainI::setLB(double x) {
  long n = QorTrunc(std::ceil(x));
  if (_values) cleanArray(n, _max);
  _min = n;
}

void QorIntVarDomainI::setUB(double x) {
  long n = QorTrunc(std::floor(x));
  if (_values) cleanArray(_min, n);
  _max = n;
}

void QorIntVarDomainI::setIntValues(QorIntArray a) {
  endArray(_values);
  _values = a.getImpl();
  extremes(_values, _min, _max);
}

void QorIntVarDomainI::suicide(QorEnvI* env, void*) {
  endArray(_values);
  freeDomain(env, this);
}

void QorIntVarDomainI::display(std::ostream& os) const {
  if (_values)
    displayValues<long>(os, _values);
  else
    os << "[" << _min << ".." << _max << "] ";
}

QorVarDomainI* QorIntVarDomainI::makeClone(QorEnvI* env) const {
  if (_values) {
    QorArrayI* copy = new (env->getGeneralAllocator()) QorArrayI(env->getGeneralAllocator(), _values);
    return new (env->alloc(sizeof(QorIntVarDomainI))) QorIntVarDomainI(QorIntArray(copy), _any);
  }
  return new (env->alloc(sizeof(QorIntVarDomainI))) QorIntVarDomainI(_min, _max, _any);
}

void QorIntSharedVarDomainI::suicide(QorEnvI* env, void*) { freeDomain(env, this); }

// --- boolean domain ------------------------------------------------------------------

void QorBoolVarDomainI::setLB(double x) { _lb = (long)std::ceil(x); }
void QorBoolVarDomainI::setUB(double x) { _ub = (long)x; }
void QorBoolVarDomainI::suicide(QorEnvI* env, void*) { freeDomain(env, this); }
void QorBoolVarDomainI::display(std::ostream& os) const { os << "[" << _lb << ".." << _ub << "] "; }
QorVarDomainI* QorBoolVarDomainI::makeClone(QorEnvI* env) const {
  return new (env->alloc(sizeof(QorBoolVarDomainI))) QorBoolVarDomainI(_lb, _ub);
}
void QorBoolSharedVarDomainI::suicide(QorEnvI* env, void*) { freeDomain(env, this); }

QorVarDomainI* QorGetOrMakeSharedDomain(QorEnvI* env, double lb, double ub) { return env->getOrMakeSharedDomain(lb, ub); }

QorVarDomainI* QorGetOrMakeSharedDomain(QorEnvI* env, long min, long max) { return env->getOrMakeSharedDomain(min, max); }

// --- variables -----------------------------------------------------------------------

namespace {

QorVarDomainI* intRequest(QorEnvI* env, double lb, double ub) {
  return QorGetOrMakeSharedDomain(env, QorTrunc(std::ceil(lb)), QorTrunc(std::floor(ub)));
}

long boolLow(double lb) { return lb < 0 ? 0 : lb > 1 ? 1 : QorTrunc(lb); }
long boolHigh(double ub) { return ub < 0 ? 0 : ub > 0 ? 1 : QorTrunc(ub); }

}  // namespace

QorNumVarI::QorNumVarI(QorEnvI* env, QorVarDomainI* domain, const char* name)
    : QorIntExprI(env, name), _termMark(nullptr), _domain(domain) {}

QorNumVarI::QorNumVarI(QorEnvI* env, const char* name) : QorIntExprI(env, name), _termMark(nullptr), _domain(nullptr) {}

QorNumVarI::QorNumVarI(QorEnvI* env, double lb, double ub, QorNumVarType type, const char* name)
    : QorIntExprI(env, name), _termMark(nullptr), _domain(nullptr) {
  if (type == QORINT)
    _domain = intRequest(env, lb, ub);
  else if (type == QORFLOAT)
    _domain = QorGetOrMakeSharedDomain(env, lb, ub);
  else
    _domain = QorGetOrMakeSharedDomain(env, boolLow(lb), boolHigh(ub));
}

QorNumVarI::QorNumVarI(QorEnvI* env, QorNumVarType type, double lb, double ub, const char* name)
    : QorIntExprI(env, name), _termMark(nullptr), _domain(nullptr) {
  if (type == QORFLOAT)
    _domain = QorGetOrMakeSharedDomain(env, lb, ub);
  else if (type == QORINT)
    _domain = intRequest(env, lb, ub);
  else {
    long l = std::min(std::max(QorTrunc(lb), 0L), 1L);
    long u = std::min(std::max(QorTrunc(ub), 0L), 1L);
    _domain = QorGetOrMakeSharedDomain(env, l, u);
  }
}

QorNumVarI::QorNumVarI(QorEnvI* env, QorNumArray values, QorNumVarType type, const char* name)
    : QorIntExprI(env, name), _termMark(nullptr), _domain(nullptr) {
  if (type != QORFLOAT) {
    // The half-built variable is ended before the refusal leaves.
    const char* msg = type == QORINT ? "You cannot create a integer variable by giving it an array of double"
                                     : "You cannot create a boolean variable by giving it an array of values";
    env->finit(this);
    throw QorNotSupportedOperation(msg);
  }
  QorArrayI* copy = new (env->getGeneralAllocator()) QorArrayI(env->getGeneralAllocator(), values.getImpl());
  _domain = new (env->alloc(sizeof(QorNumVarDomainI))) QorNumVarDomainI(QorNumArray(copy));
}

QorNumVarI::QorNumVarI(QorEnvI* env, QorIntArray values, QorNumVarType type, const char* name)
    : QorIntExprI(env, name), _termMark(nullptr), _domain(nullptr) {
  if (type == QORFLOAT) {
    QorNumArray nums = values.toNumArray();
    _domain = new (env->alloc(sizeof(QorNumVarDomainI))) QorNumVarDomainI(nums);
  } else if (type == QORINT) {
    QorArrayI* copy = new (env->getGeneralAllocator()) QorArrayI(env->getGeneralAllocator(), values.getImpl());
    _domain = new (env->alloc(sizeof(QorIntVarDomainI))) QorIntVarDomainI(QorIntArray(copy), 0);
  } else {
    env->finit(this);
    throw QorNotImplemented("You cannot create a boolean variable by giving it an array of values");
  }
}

QorNumVarI::~QorNumVarI() { releaseDomain(); }

void QorNumVarI::releaseDomain() {
  if (_domain && !_domain->isShared()) _domain->suicide(_env, _domain);
  _domain = nullptr;
}

void QorNumVarI::setDomain(QorVarDomainI* d) {
  if (d == _domain) return;
  releaseDomain();
  _domain = d;
}

double QorNumVarI::getUB() const { return _domain ? _domain->getUB() : std::numeric_limits<double>::infinity(); }

bool QorNumVarI::isInteger() const { return _domain && _domain->getType() != QORFLOAT; }

QorExtractableI* QorNumVarI::makeClone(QorEnvI* env) const {
  QorVarDomainI* d = _domain ? _domain->makeClone(env) : nullptr;
  return new (env) QorNumVarI(env, d, getName());
}

void QorNumVarI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->endVisit(this);
}

void QorNumVarI::display(std::ostream& os) const {
  const char* name = getName();
  if (name) {
    os << name;
  } else {
    if (!_domain || _domain->getType() == QORFLOAT)
      os << "QorNumVar(";
    else if (_domain->isAny())
      os << "QorAnyVar(";
    else
      os << "QorIntVar(";
    os << getId() << ")";
  }
  if (_domain)
    _domain->display(os);
  else
    os << "[0 .. " << std::numeric_limits<double>::infinity() << "] ";
}

double QorNumVarI::eval(QorAlgorithm alg) const { return alg.getImpl()->getValue(this); }

void QorNumVarI::setLB(double x) {
  QorVarDomainI* d = _domain;
  if (!d) {
    if (x != 0) _domain = QorGetOrMakeSharedDomain(_env, x, kInf);
  } else if (d->isBoolDomain()) {
    long v = QorTrunc(std::ceil(x));
    if (v == 0 || v == 1) {
      if (d->isShared())
        setDomain(QorGetOrMakeSharedDomain(_env, v, d->getMax()));
      else
        d->setLB(x);
    } else {
      setDomain(QorGetOrMakeSharedDomain(_env, v, d->getMax()));
    }
  } else if (d->isShared()) {
    if (d->isIntDomain())
      setDomain(QorGetOrMakeSharedDomain(_env, QorTrunc(std::ceil(x)), d->getMax()));
    else
      setDomain(QorGetOrMakeSharedDomain(_env, x, d->getUB()));
  } else {
    d->setLB(x);
  }
  QorSetNumVarBounds notice(this, x, getUB());
  notify(notice);
}

void QorNumVarI::setUB(double x) {
  QorVarDomainI* d = _domain;
  if (!d) {
    _domain = QorGetOrMakeSharedDomain(_env, 0.0, x);
  } else if (d->isBoolDomain()) {
    long v = QorTrunc(std::floor(x));
    if (v == 0 || v == 1) {
      if (d->isShared())
        setDomain(QorGetOrMakeSharedDomain(_env, d->getMin(), v));
      else
        d->setUB(x);
    } else {
      setDomain(QorGetOrMakeSharedDomain(_env, d->getMin(), v));
    }
  } else if (d->isShared()) {
    if (d->isIntDomain())
      setDomain(QorGetOrMakeSharedDomain(_env, d->getMin(), QorTrunc(std::floor(x))));
    else
      setDomain(QorGetOrMakeSharedDomain(_env, d->getLB(), x));
  } else {
    d->setUB(x);
  }
  QorSetNumVarBounds notice(this, getLB(), x);
  notify(notice);
}

void QorNumVarI::makeDomain(double lb, double ub) {
  QorNumVarType t = getType();
  if (t == QORFLOAT) {
    _domain = new (_env->alloc(sizeof(QorNumVarDomainI))) QorNumVarDomainI(lb, ub);
  } else if (t == QORINT) {
    QorIntVarDomainI* d = new (_env->alloc(sizeof(QorIntVarDomainI))) QorIntVarDomainI((-QorMaxInt), QorMaxInt, 0);
    d->setLB(lb);
    d->setUB(ub);
    _domain = d;
  } else {
    _domain = new (_env->alloc(sizeof(QorIntVarDomainI))) QorIntVarDomainI(boolLow(lb), boolHigh(ub), 0);
  }
}

void QorNumVarI::setBounds(double lb, double ub, long notifyFlag) {
  if (!_domain) {
    _domain = QorGetOrMakeSharedDomain(_env, lb, ub);
  } else {
    if (_domain->isShared()) {
      QorVarDomainI* own = _domain->makeClone(_env);
      _domain = own;
    }
    _domain->setLB(lb);
    _domain->setUB(ub);
  }
  if (notifyFlag) {
    QorSetNumVarBounds notice(this, lb, ub);
    notify(notice);
  }
}

void QorNumVarI::setPossibleValues(QorNumArray values) {
  if (getType() != QORFLOAT)
    throw QorNotSupportedOperation(
        "You cannot change the domain of an integer variable by giving it a floating point variable");
  QorArrayI* copy = new (_env->getGeneralAllocator()) QorArrayI(_env->getGeneralAllocator(), values.getImpl());
  if (!_domain || _domain->isShared()) {
    QorVarDomainI* own = new (_env->alloc(sizeof(QorNumVarDomainI))) QorNumVarDomainI(QorNumArray(copy));
    _domain = own;
  } else {
    _domain->setNumValues(QorNumArray(copy));
  }
  QorSetNumVarPossibleValues notice(this, copy, nullptr);
  notify(notice);
}

void QorNumVarI::setPossibleValues(QorIntArray values) {
  QorArrayI* copy = new (_env->getGeneralAllocator()) QorArrayI(_env->getGeneralAllocator(), values.getImpl());
  if (getType() == QORFLOAT) {
    QorNumArray nums = QorIntArray(copy).toNumArray();
    delete copy;
    if (!_domain || _domain->isShared())
      _domain = new (_env->alloc(sizeof(QorNumVarDomainI))) QorNumVarDomainI(nums);
    else
      _domain->setNumValues(nums);
    QorSetNumVarPossibleValues notice(this, nums.getImpl(), nullptr);
    notify(notice);
    return;
  }
  if (!_domain || _domain->isShared() || !_domain->isIntDomain()) {
    QorVarDomainI* old = _domain;
    _domain = new (_env->alloc(sizeof(QorIntVarDomainI))) QorIntVarDomainI(QorIntArray(copy), 0);
    if (old && !old->isShared()) old->suicide(_env, old);
  } else {
    _domain->setIntValues(QorIntArray(copy));
  }
  QorSetNumVarPossibleValues notice(this, nullptr, copy);
  notify(notice);
}

QorNumLinTermI* QorNumVarI::toNumLinTermI() {
  return new (_env) QorNumLinTermI(QorNewTerm(_env, this, 1.0));
}

QorIntLinTermI* QorNumVarI::toIntLinTermI() {
  return new (_env) QorIntLinTermI(QorNewTerm(_env, this, 1.0));
}

// --- handles ---------------------------------------------------------------------------

QorNumVar::QorNumVar(const QorEnv& env, double lb, double ub, Type type, const char* name)
    : QorNumExprArg(new (env.getImpl()) QorNumVarI(env.getImpl(), lb, ub, type, name)) {}

QorNumVar::QorNumVar(const QorEnv& env, double lb, double ub, const char* name)
    : QorNumExprArg(new (env.getImpl()) QorNumVarI(env.getImpl(), lb, ub, QORFLOAT, name)) {}

QorNumVar::QorNumVar(const QorEnv& env, QorNumArray values, Type type, const char* name)
    : QorNumExprArg(new (env.getImpl()) QorNumVarI(env.getImpl(), values, type, name)) {}

static QorNumVarI* checkVar(QorNumVarI* v, const char* msg = "Using empty QorNumVar handle.") {
  if (!v) throw QorEmptyHandleException(msg);
  return v;
}

QorNumVar::Type QorNumVar::getType() const {
  return checkVar(getImpl(), "Using empty handle QorNumVar::getType")->getType();
}
double QorNumVar::getLB() const { return checkVar(getImpl())->getLB(); }
double QorNumVar::getUB() const { return checkVar(getImpl())->getUB(); }
void QorNumVar::setLB(double lb) const { checkVar(getImpl())->setLB(lb); }
void QorNumVar::setUB(double ub) const { checkVar(getImpl())->setUB(ub); }
void QorNumVar::setBounds(double lb, double ub) const { checkVar(getImpl())->setBounds(lb, ub); }

void QorNumVar::setPossibleValues(QorNumArray values) const {
  checkVar(getImpl());
  if (!values.getImpl()) throw QorEmptyHandleException("Using empty QorNumArray handle.");
  getImpl()->setPossibleValues(values);
}

void QorNumVar::getPossibleValues(QorNumArray out) const {
  checkVar(getImpl(), "Using empty handle QorNumVar");
  if (!out.getImpl()) throw QorEmptyHandleException("Using empty QorNumArray handle.");
  QorNumArray vals = getImpl()->getNumValues();
  for (long i = 0; i < vals.getSize(); ++i) out.add(vals[i]);
}

QorIntVar::QorIntVar(const QorEnv& env, const char* name)
    : QorIntExprArg(new (env.getImpl()) QorNumVarI(env.getImpl(), 0.0, (double)QorMaxInt, QORINT, name)) {}

QorIntVar::QorIntVar(const QorEnv& env, long lb, long ub, const char* name)
    : QorIntExprArg(new (env.getImpl()) QorNumVarI(env.getImpl(), (double)lb, (double)ub, QORINT, name)) {}

QorIntVar::QorIntVar(const QorEnv& env, QorIntArray values, const char* name)
    : QorIntExprArg(new (env.getImpl()) QorNumVarI(env.getImpl(), values, QORINT, name)) {}

QorIntVar::QorIntVar(const QorNumVar& v) : QorIntExprArg(v.getImpl()) {
  if (v.getImpl() && v.getImpl()->getType() == QORFLOAT) throw QorBadConversion();
}

QorNumVarType QorIntVar::getType() const { return checkVar(getImpl())->getType(); }
long QorIntVar::getMin() const { return (long)checkVar(getImpl())->getLB(); }
long QorIntVar::getMax() const { return (long)checkVar(getImpl())->getUB(); }
void QorIntVar::setMin(long v) const { checkVar(getImpl())->setLB((double)v); }
void QorIntVar::setMax(long v) const { checkVar(getImpl())->setUB((double)v); }
void QorIntVar::setBounds(long lb, long ub) const { checkVar(getImpl())->setBounds((double)lb, (double)ub); }

QorBoolVar::QorBoolVar(const QorEnv& env, const char* name)
    : QorIntVar(new (env.getImpl()) QorNumVarI(env.getImpl(), QorGetOrMakeSharedDomain(env.getImpl(), 0L, 1L), name)) {}

QorBoolVar::QorBoolVar(const QorEnv& env, long lb, long ub, const char* name)
    : QorIntVar(new (env.getImpl()) QorNumVarI(env.getImpl(), QorGetOrMakeSharedDomain(env.getImpl(), lb, ub), name)) {}
