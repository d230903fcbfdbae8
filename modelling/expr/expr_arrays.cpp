#include "modelling/expr/expr_arrays.h"

#include <string>

#include "modelling/env/env.h"
#include "modelling/env/properties.h"
#include "modelling/objects/env_services.h"

// --- variable arrays -------------------------------------------------------------------

void QorNumVarArray::addCounted(QorNumExprI* e) {
  if (e) e->incrExprUsed();
  QorExtractableArray::add(QorExtractable(e));
}

void QorNumVarArray::checkCount(const char* cls, long n, long k) {
  if (n == k) return;
  // The one-variable form of the float array writes a blank after "!=".
  std::string msg = std::string(cls) + "::" + cls + ": n !=";
  if (k == 1 && std::string(cls) == "QorNumVarArray") msg += " ";
  msg += std::to_string(k);
  throw QorWrongUsage(msg.c_str(), 1);
}

void QorNumVarArray::checkNoFloat() const {
  long n = getSize();
  for (long i = 0; i < n; ++i) {
    QorNumVarI* v = get(i);
    if (v && v->getType() == QORFLOAT) throw QorBadConversion();
  }
}

QorNumVarArray::QorNumVarArray(const QorEnv& env, QorNumArray lbs, QorNumArray ubs, QorNumVarType type)
    : QorExtractableArray(env, 0) {
  if (!lbs.getImpl() || !ubs.getImpl()) throw QorEmptyHandleException();
  long n = lbs.getSize();
  for (long i = 0; i < n; ++i) addCounted(new (env.getImpl()) QorNumVarI(env.getImpl(), type, lbs[i], ubs[i]));
}

QorNumVarArray::QorNumVarArray(const QorEnv& env, double lb, QorNumArray ubs, QorNumVarType type)
    : QorExtractableArray(env, 0) {
  if (!ubs.getImpl()) throw QorEmptyHandleException();
  long n = ubs.getSize();
  for (long i = 0; i < n; ++i) addCounted(new (env.getImpl()) QorNumVarI(env.getImpl(), type, lb, ubs[i]));
}

QorNumVarArray::QorNumVarArray(const QorEnv& env, QorNumArray lbs, double ub, QorNumVarType type)
    : QorExtractableArray(env, 0) {
  if (!lbs.getImpl()) throw QorEmptyHandleException();
  long n = lbs.getSize();
  for (long i = 0; i < n; ++i) addCounted(new (env.getImpl()) QorNumVarI(env.getImpl(), type, lbs[i], ub));
}

QorNumVarArray::QorNumVarArray(const QorEnv& env, long n, double lb, double ub, QorNumVarType type)
    : QorExtractableArray(env, n) {
  for (long i = 0; i < n; ++i) (*this)[i] = new (env.getImpl()) QorNumVarI(env.getImpl(), type, lb, ub);
}

void QorNumVarArray::setBounds(QorNumArray lbs, QorNumArray ubs) {
  if (!lbs.getImpl() || !ubs.getImpl()) throw QorEmptyHandleException();
  QorEnvI* env = nullptr;
  long n = getSize();
  for (long i = 0; i < n; ++i) {
    QorNumVarI* v = get(i);
    if (!v) continue;
    v->setBounds(lbs[i], ubs[i], 0);
    if (!env) env = v->getEnv();
  }
  if (env) {
    QorSetNumVarArrayBounds notice(_impl, lbs.getImpl(), ubs.getImpl());
    env->change(notice);
  }
}

namespace {

// A new array of the same size in the source's environment, slot i = element i.
template <class To>
To sameElements(const QorExtractableArray& from, bool addUse) {
  long n = from.getSize();
  if (!from.getImpl()) return To();
  To to(QorEnv(from.getEnvI()), n);
  for (long i = 0; i < n; ++i) {
    QorExtractableI* x = from[i];
    if (x && addUse) static_cast<QorNumExprI*>(x)->incrExprUsed();
    to[i] = x;
  }
  return to;
}

template <class To>
To clonedElements(const QorExtractableArray& from, QorEnvI* env) {
  if (!from.getImpl()) return To();
  long n = from.getSize();
  To to(QorEnv(env ? env : from.getEnvI()), n);
  for (long i = 0; i < n; ++i) {
    QorExtractableI* x = from[i];
    to[i] = x ? (env ? env : x->getEnv())->getClone(x) : nullptr;
  }
  return to;
}

}  // namespace

QorNumExprArray QorNumVarArray::toNumExprArray() const { return sameElements<QorNumExprArray>(*this, true); }

QorIntExprArray QorNumVarArray::toIntExprArray() const {
  checkNoFloat();
  return sameElements<QorIntExprArray>(*this, false);
}

QorIntVarArray QorNumVarArray::toIntVarArray() const {
  checkNoFloat();
  return sameElements<QorIntVarArray>(*this, false);
}

QorNumVarArray QorNumVarArray::getClone(QorEnvI* env) const { return clonedElements<QorNumVarArray>(*this, env); }

QorIntVarArray::QorIntVarArray(const QorEnv& env, QorIntArray lbs, QorIntArray ubs) : QorNumVarArray(env, 0) {
  if (!lbs.getImpl() || !ubs.getImpl()) throw QorEmptyHandleException();
  long n = lbs.getSize();
  for (long i = 0; i < n; ++i)
    addCounted(new (env.getImpl()) QorNumVarI(env.getImpl(), (double)lbs[i], (double)ubs[i], QORINT));
}

QorIntVarArray::QorIntVarArray(const QorEnv& env, long lb, QorIntArray ubs) : QorNumVarArray(env, 0) {
  if (!ubs.getImpl()) throw QorEmptyHandleException();
  long n = ubs.getSize();
  for (long i = 0; i < n; ++i)
    addCounted(new (env.getImpl()) QorNumVarI(env.getImpl(), (double)lb, (double)ubs[i], QORINT));
}

QorIntVarArray::QorIntVarArray(const QorEnv& env, QorIntArray lbs, long ub) : QorNumVarArray(env, 0) {
  if (!lbs.getImpl()) throw QorEmptyHandleException();
  long n = lbs.getSize();
  for (long i = 0; i < n; ++i)
    addCounted(new (env.getImpl()) QorNumVarI(env.getImpl(), (double)lbs[i], (double)ub, QORINT));
}

QorIntVarArray::QorIntVarArray(const QorEnv& env, long n, long lb, long ub) : QorNumVarArray(env, n) {
  QorEnvI* e = env.getImpl();
  QorVarDomainI* domain = QorGetOrMakeSharedDomain(e, lb, ub);
  for (long i = 0; i < n; ++i) (*this)[i] = new (e) QorNumVarI(e, domain);
}

QorIntVarArray::QorIntVarArray(const QorEnv& env, long n, QorAnyArray values, const char*) : QorNumVarArray(env, 0) {
  QorEnvI* e = env.getImpl();
  QorGenAlloc* alloc = e->getGeneralAllocator();
  auto* prop = new (alloc) QorNamedAnyPropertyI(alloc, QorIntVarAnyDomainProperty, values.getImpl());
  double m = (double)values.getSize();
  for (long i = 0; i < n; ++i) {
    QorNumVarI* v = new (e) QorNumVarI(e, 0.0, m, QORINT);
    v->addProperty(prop);
    addCounted(v);
  }
}

QorIntExprArray QorIntVarArray::toIntExprArray() const { return sameElements<QorIntExprArray>(*this, true); }

QorNumVarArray QorIntVarArray::toNumVarArray() const { return sameElements<QorNumVarArray>(*this, false); }

QorIntVarArray QorIntVarArray::getClone(QorEnvI* env) const { return clonedElements<QorIntVarArray>(*this, env); }

QorBoolVarArray::QorBoolVarArray(const QorIntVarArray& a) : QorIntVarArray(a.getImpl()) {
  long n = getSize();
  for (long i = 0; i < n; ++i) {
    QorNumVarI* v = get(i);
    if (!v) throw QorEmptyHandleException("Using empty variable");
    switch (v->getType()) {
      case QORFLOAT:
        throw QorWrongUsage("Try to add a float variable to QorBoolVarArray");
      case QORINT: {
        double lb = v->getLB(), ub = v->getUB();
        if ((lb != 0.0 && lb != 1.0) || (ub != 0.0 && ub != 1.0)) throw QorBadConversion();
        break;
      }
      default:
        break;
    }
  }
}

QorBoolVarArray QorBoolVarArray::getClone(QorEnvI* env) const { return clonedElements<QorBoolVarArray>(*this, env); }

// --- expression arrays -----------------------------------------------------------------

QorNumExprArray QorNumExprArray::lockExprs() const {
  long n = getSize();
  for (long i = 0; i < n; ++i)
    if (get(i)) get(i)->incrExprUsed();
  return *this;
}

QorIntExprArray QorIntExprArray::lockExprs() const {
  QorNumExprArray::lockExprs();
  return *this;
}

void QorNumExprArray::releaseExprs() const {
  long n = getSize();
  for (long i = 0; i < n; ++i)
    if (get(i)) QorReleaseExpr(get(i)->getEnv(), get(i));
}

QorIntExprArray QorIntExprArray::getClone(QorEnvI* env) const { return clonedElements<QorIntExprArray>(*this, env); }

// --- the array form of number arrays ---------------------------------------------------

std::ostream& operator<<(std::ostream& os, const QorNumArray& a) {
  if (!a.getImpl()) return os;
  QorPrintArrayItems(os, a.getSize(), [&](long i) { os << a[i]; });
  return os;
}

std::ostream& operator<<(std::ostream& os, const QorIntArray& a) {
  if (!a.getImpl()) return os;
  QorPrintArrayItems(os, a.getSize(), [&](long i) { os << a[i]; });
  return os;
}
