#include "modelling/expr/operators.h"

#include "modelling/env/env.h"

namespace {

inline bool isVar(const QorNumExprI* e) { return e->isType(QorNumVarI::GetTypeInfo()); }
inline bool isExactly(const QorNumExprI* e, QorTypeInfo t) { return e->getTypeInfo() == t; }
inline bool isPlainVar(const QorNumExprI* e) { return isExactly(e, QorNumVarI::GetTypeInfo()); }
inline bool isNumSum(const QorNumExprI* e) { return isExactly(e, QorNumLinTermI::GetTypeInfo()); }
inline bool isIntSum(const QorNumExprI* e) { return isExactly(e, QorIntLinTermI::GetTypeInfo()); }
inline bool isNumQuad(const QorNumExprI* e) { return isExactly(e, QorNumQuadExprI::GetTypeInfo()); }
inline bool isIntQuad(const QorNumExprI* e) { return isExactly(e, QorIntQuadExprI::GetTypeInfo()); }
inline bool isQuad(const QorNumExprI* e) { return isNumQuad(e) || isIntQuad(e); }

inline QorNumLinTermI* numSum(QorNumExprI* e) { return static_cast<QorNumLinTermI*>(e); }
inline QorIntLinTermI* intSum(QorNumExprI* e) { return static_cast<QorIntLinTermI*>(e); }
inline QorNumVarI* var(QorNumExprI* e) { return static_cast<QorNumVarI*>(e); }

bool constNumSum(QorNumExprI* e, double& c) {
  if (!isNumSum(e) || !numSum(e)->isConstantSum()) return false;
  c = numSum(e)->getConstant();
  return true;
}
bool constIntSum(QorNumExprI* e, long& c) {
  if (!isIntSum(e) || !intSum(e)->isConstantSum()) return false;
  c = intSum(e)->getConstant();
  return true;
}

// A sum that others hold is replaced by its copy before any change.
QorNumLinTermI* take(QorNumLinTermI* s) { return s->getExprUsed() > 0 ? numSum(s->copy()) : s; }
QorIntLinTermI* take(QorIntLinTermI* s) { return s->getExprUsed() > 0 ? intSum(s->intCopy()) : s; }
QorNumLinTermI* floatForm(QorIntLinTermI* s) { return s->toNumLinTermI(); }

QorNumLinTermI* newSum(QorEnvI* env, double c = 0.0) { return new (env) QorNumLinTermI(env, c); }
QorIntLinTermI* newISum(QorEnvI* env, long c = 0) { return new (env) QorIntLinTermI(env, c); }

// Links a new cell; the sum's merge state is no longer known.
void appendCell(QorNumLinTermI* s, QorNumVarI* v, double c) {
  s->appendTerm(QorNewTerm(s->getEnv(), v, c));
  s->setNormalized(0);
}
void prependCell(QorNumLinTermI* s, QorNumVarI* v, double c) {
  s->prependTerm(QorNewTerm(s->getEnv(), v, c));
  s->setNormalized(0);
}
void appendCell(QorNumLinTermI* s, QorNumLinExprTermI* t) {
  s->appendTerm(t);
  s->setNormalized(0);
}
void prependCell(QorNumLinTermI* s, QorNumLinExprTermI* t) {
  s->prependTerm(t);
  s->setNormalized(0);
}

QorNumExprArg arg(QorNumExprI* e) { return QorNumExprArg(e); }
QorIntExprArg iarg(QorIntExprI* e) { return QorIntExprArg(e); }

void checkEnv(const QorNumExprI* a, const QorNumExprI* b, const char* msg) {
  if (a->getEnv() != b->getEnv()) throw QorWrongUsage(msg);
}

QorNumExprI* need(const QorNumExprArg& a) {
  if (!a.getImpl()) throw QorEmptyHandleException("Using empty handle.");
  return a.getImpl();
}

const char* kPlusMsg = "QorNumExprArg operator + const QorNumExprArg const QorNumExprArg: mixing mismatch Environments";
const char* kIPlusMsg = "QorIntExprArg operator + const QorIntExprArg const QorIntExprArg: mixing mismatch Environments";

}  // namespace

// ---------------------------------------------------------------------------
// Float rules
// ---------------------------------------------------------------------------

QorNumExprArg operator*(const QorNumExprArg& ea, double c) {
  QorNumExprI* a = need(ea);
  QorEnvI* env = a->getEnv();
  if (isVar(a)) {
    if (c == 0.0) return arg(newSum(env));
    QorNumLinTermI* s = newSum(env);
    appendCell(s, var(a), c);
    return arg(s);
  }
  if (isNumSum(a)) {
    QorNumLinTermI* s = take(numSum(a));
    s->multiply(c);
    return arg(s);
  }
  if (isIntSum(a)) {
    QorNumLinTermI* s = floatForm(intSum(a));
    s->multiply(c);
    return arg(s);
  }
  if (isExactly(a, QorNumTimesCstI::GetTypeInfo())) {
    auto n = static_cast<QorNumTimesCstI*>(a);
    return arg(n->getExpr()) * (c * n->getCst());
  }
  if (isExactly(a, QorIntTimesCstI::GetTypeInfo())) {
    auto n = static_cast<QorIntTimesCstI*>(a);
    return arg(n->getExpr()) * ((double)n->getCst() * c);
  }
  if (isNumQuad(a)) {
    QorNumQuadExprI* q = a->getExprUsed() > 0 ? static_cast<QorNumQuadExprI*>(a->copy()) : static_cast<QorNumQuadExprI*>(a);
    q->scaleBy(c);
    return arg(q);
  }
  if (isIntQuad(a)) {
    QorNumQuadExprI* q = static_cast<QorIntQuadExprI*>(a)->toNumQuadExprI();
    q->scaleBy(c);
    return arg(q);
  }
  if (isExactly(a, QorNumRecDivCstI::GetTypeInfo())) {
    auto n = static_cast<QorNumRecDivCstI*>(a);
    return (c * n->getCst()) / arg(n->getExpr());
  }
  if (isExactly(a, QorNumDivCstI::GetTypeInfo())) {
    auto n = static_cast<QorNumDivCstI*>(a);
    return arg(n->getExpr()) * (c / n->getCst());
  }
  if (c != 0.0) return arg(new (env) QorNumTimesCstI(env, a, c));
  return arg(newSum(env));
}

QorNumExprArg operator*(double c, const QorNumExprArg& a) { return a * c; }

QorNumExprArg operator-(const QorNumExprArg& a) { return a * -1.0; }

QorNumExprArg operator+(const QorNumExprArg& ea, double c) {
  QorNumExprI* a = need(ea);
  QorEnvI* env = a->getEnv();
  if (c == 0.0) return ea;
  if (isVar(a)) {
    QorNumLinTermI* s = newSum(env, c);
    appendCell(s, var(a), 1.0);
    return arg(s);
  }
  if (isNumSum(a)) {
    QorNumLinTermI* s = take(numSum(a));
    s->setConstant(c + s->getConstant());
    return arg(s);
  }
  if (isIntSum(a)) {
    long k = intSum(a)->getConstant();
    QorNumLinTermI* s = floatForm(intSum(a));
    s->setConstant(c + (double)k);
    return arg(s);
  }
  if (isQuad(a)) {
    QorNumLinTermI* s = newSum(env, c);
    s->append(a);
    return arg(s);
  }
  QorNumLinTermI* s = newSum(env);
  s->append(a);
  s->setConstant(c);
  return arg(s);
}

QorNumExprArg operator+(double c, const QorNumExprArg& a) { return a + c; }
QorNumExprArg operator-(const QorNumExprArg& a, double c) { return a + (-c); }
QorNumExprArg operator-(double c, const QorNumExprArg& a) { return (-a) + c; }

QorNumExprArg operator+(const QorNumExprArg& ea, const QorNumExprArg& eb) {
  QorNumExprI* a = need(ea);
  QorNumExprI* b = need(eb);
  checkEnv(a, b, kPlusMsg);
  QorEnvI* env = a->getEnv();
  if (a == b) return ea * 2.0;
  if (isVar(a)) {
    if (isVar(b)) {
      QorNumLinTermI* s = newSum(env);
      appendCell(s, var(a), 1.0);
      appendCell(s, var(b), 1.0);
      return arg(s);
    }
    if (isNumSum(b)) {
      QorNumLinTermI* s = take(numSum(b));
      prependCell(s, var(a), 1.0);
      return arg(s);
    }
    if (isIntSum(b)) {
      QorNumLinTermI* s = floatForm(intSum(b));
      prependCell(s, var(a), 1.0);
      return arg(s);
    }
    QorNumLinTermI* s = newSum(env);
    appendCell(s, var(a), 1.0);
    s->append(b);
    return arg(s);
  }
  if (isNumSum(a) || isIntSum(a)) {
    bool wasInt = isIntSum(a);
    QorNumLinTermI* s = wasInt ? floatForm(intSum(a)) : take(numSum(a));
    if (isVar(b)) {
      appendCell(s, var(b), 1.0);
    } else if (isNumSum(b)) {
      QorNumLinTermI* t = take(numSum(b));
      if (wasInt || !t->isConstantSum())
        s->append(t);
      else
        s->setConstant(s->getConstant() + t->getConstant());
    } else if (isIntSum(b)) {
      s->append(floatForm(intSum(b)));
    } else {
      s->append(b);
    }
    return arg(s);
  }
  if (isVar(b)) {
    QorNumLinTermI* s = newSum(env);
    appendCell(s, var(b), 1.0);
    s->append(a);
    return arg(s);
  }
  if (isNumSum(b)) {
    QorNumLinTermI* s = take(numSum(b));
    s->append(a);
    return arg(s);
  }
  if (isIntSum(b)) {
    QorNumLinTermI* s = floatForm(intSum(b));
    s->append(a);
    return arg(s);
  }
  // Folding of scaled expressions: c*e + e, c1*e + c2*e, e + c*e.
  QorTypeInfo ft = QorNumTimesCstI::GetTypeInfo();
  QorTypeInfo it = QorIntTimesCstI::GetTypeInfo();
  if (a->isType(ft)) {
    auto sa = static_cast<QorNumTimesCstI*>(a);
    if (b == sa->getExpr()) return (sa->getCst() + 1.0) * eb;
    if (b->isType(ft) && static_cast<QorNumTimesCstI*>(b)->getExpr() == sa->getExpr())
      return (sa->getCst() + static_cast<QorNumTimesCstI*>(b)->getCst()) * arg(sa->getExpr());
  } else if (b->isType(ft) && static_cast<QorNumTimesCstI*>(b)->getExpr() == a) {
    return (static_cast<QorNumTimesCstI*>(b)->getCst() + 1.0) * ea;
  }
  if (a->isType(it)) {
    auto sa = static_cast<QorIntTimesCstI*>(a);
    if (b == sa->getExpr()) return (double)(sa->getCst() + 1) * eb;
    if (b->isType(it) && static_cast<QorIntTimesCstI*>(b)->getExpr() == sa->getExpr())
      return QorIntExprArg(sa->getExpr()) * (static_cast<QorIntTimesCstI*>(b)->getCst() + sa->getCst());
  } else if (b->isType(it) && static_cast<QorIntTimesCstI*>(b)->getExpr() == a) {
    return (double)(static_cast<QorIntTimesCstI*>(b)->getCst() + 1) * ea;
  }
  QorNumLinTermI* s = newSum(env);
  s->append(a);
  s->append(b);
  return arg(s);
}

QorNumExprArg operator-(const QorNumExprArg& ea, const QorNumExprArg& eb) {
  QorNumExprI* a = need(ea);
  QorNumExprI* b = need(eb);
  if (a == b) return arg(newSum(a->getEnv()));
  QorTypeInfo ft = QorNumTimesCstI::GetTypeInfo();
  QorTypeInfo it = QorIntTimesCstI::GetTypeInfo();
  if (a->getEnv() == b->getEnv()) {
    if (a->isType(ft)) {
      auto sa = static_cast<QorNumTimesCstI*>(a);
      if (b == sa->getExpr()) return (sa->getCst() - 1.0) * eb;
      if (b->isType(ft) && static_cast<QorNumTimesCstI*>(b)->getExpr() == sa->getExpr())
        return (sa->getCst() - static_cast<QorNumTimesCstI*>(b)->getCst()) * arg(sa->getExpr());
    } else if (b->isType(ft) && static_cast<QorNumTimesCstI*>(b)->getExpr() == a) {
      return (1.0 - static_cast<QorNumTimesCstI*>(b)->getCst()) * ea;
    }
    if (a->isType(it)) {
      auto sa = static_cast<QorIntTimesCstI*>(a);
      if (b == sa->getExpr()) return (double)(sa->getCst() - 1) * eb;
      if (b->isType(it) && static_cast<QorIntTimesCstI*>(b)->getExpr() == sa->getExpr())
        return QorIntExprArg(sa->getExpr()) * (sa->getCst() - static_cast<QorIntTimesCstI*>(b)->getCst());
    } else if (b->isType(it) && static_cast<QorIntTimesCstI*>(b)->getExpr() == a) {
      return (double)(1 - static_cast<QorIntTimesCstI*>(b)->getCst()) * ea;
    }
  } else {
    throw QorWrongUsage(kPlusMsg);
  }
  return ea + (eb * -1.0);
}

QorNumExprArg operator*(const QorNumExprArg& ea, const QorNumExprArg& eb) {
  QorNumExprI* a = need(ea);
  QorNumExprI* b = need(eb);
  checkEnv(a, b, "QorNumExprArg operator * const QorNumExprArg const QorNumExprArg: mixing mismatch Environments");
  QorEnvI* env = a->getEnv();
  double c;
  long k;
  if (constNumSum(a, c)) return eb * c;
  if (constIntSum(a, k)) return eb * (double)k;
  if (constNumSum(b, c)) return ea * c;
  if (constIntSum(b, k)) return ea * (double)k;
  if (isPlainVar(b)) {
    if (isPlainVar(a)) return arg(new (env) QorNumQuadExprI(QorNewTerm(env, var(a), var(b), 1.0)));
    if (isNumSum(a) && !numSum(a)->hasExprs()) return arg(QorExpandNum(env, numSum(a), var(b), 1));
    if (isIntSum(a) && !intSum(a)->hasExprs()) {
      QorIntLinTermI* e = QorExpandInt(env, intSum(a), var(b), 1);
      return arg(e->toNumLinTermI());
    }
  }
  if (isPlainVar(a)) {
    if (isNumSum(b) && !numSum(b)->hasExprs()) return arg(QorExpandNum(env, numSum(b), var(a), 0));
    if (isIntSum(b) && !intSum(b)->hasExprs()) {
      QorIntLinTermI* e = QorExpandInt(env, intSum(b), var(a), 0);
      return arg(e->toNumLinTermI());
    }
  }
  return arg(new (env) QorNumTimesI(env, a, b));
}

QorNumExprArg operator/(const QorNumExprArg& ea, double c) {
  QorNumExprI* a = need(ea);
  QorEnvI* env = a->getEnv();
  if (c != 0.0) {
    if (isVar(a)) {
      QorNumLinTermI* s = newSum(env);
      appendCell(s, var(a), 1.0 / c);
      return arg(s);
    }
    if (isNumSum(a)) {
      QorNumLinTermI* s = take(numSum(a));
      s->divide(c);
      return arg(s);
    }
    if (isIntSum(a)) {
      QorNumLinTermI* s = floatForm(intSum(a));
      s->divide(c);
      return arg(s);
    }
  }
  return arg(new (env) QorNumDivCstI(env, a, c));
}

QorNumExprArg operator/(double c, const QorNumExprArg& ea) {
  QorNumExprI* a = need(ea);
  QorEnvI* env = a->getEnv();
  double v;
  long k;
  if (constNumSum(a, v)) return arg(newSum(env, c / v));
  if (constIntSum(a, k) && k != 0) return arg(newSum(env, c / (double)k));
  return arg(new (env) QorNumRecDivCstI(env, a, c));
}

QorNumExprArg operator/(const QorNumExprArg& ea, const QorNumExprArg& eb) {
  QorNumExprI* a = need(ea);
  QorNumExprI* b = need(eb);
  checkEnv(a, b, "QorNumExprArg operator / const QorNumExprArg const QorNumExprArg: mixing mismatch Environments");
  double v;
  if (constNumSum(b, v)) return ea / v;
  if (constNumSum(a, v)) return v / eb;
  QorEnvI* env = a->getEnv();
  return arg(new (env) QorNumDivI(env, a, b));
}

// ---------------------------------------------------------------------------
// Integer rules
// ---------------------------------------------------------------------------

QorIntExprArg operator*(const QorIntExprArg& ea, long n) {
  QorIntExprI* a = static_cast<QorIntExprI*>(need(ea));
  QorEnvI* env = a->getEnv();
  if (isPlainVar(a)) {
    QorIntLinTermI* s = newISum(env);
    if (n != 0) s->appendTerm(QorNewTerm(env, var(a), (double)n));
    return iarg(s);
  }
  if (isIntSum(a)) {
    QorIntLinTermI* s = take(intSum(a));
    s->multiply(n);
    return iarg(s);
  }
  if (isExactly(a, QorIntTimesCstI::GetTypeInfo())) {
    auto t = static_cast<QorIntTimesCstI*>(a);
    return iarg(t->getExpr()) * (n * t->getCst());
  }
  if (isIntQuad(a)) {
    QorIntQuadExprI* q = a->getExprUsed() > 0 ? static_cast<QorIntQuadExprI*>(a->intCopy()) : static_cast<QorIntQuadExprI*>(a);
    q->scaleBy((double)n);
    return iarg(q);
  }
  if (n != 0) return iarg(new (env) QorIntTimesCstI(env, a, n));
  return iarg(newISum(env));
}

QorIntExprArg operator*(long n, const QorIntExprArg& a) { return a * n; }
QorIntExprArg operator*(const QorIntExprArg& a, int n) { return a * (long)n; }
QorIntExprArg operator*(int n, const QorIntExprArg& a) { return a * (long)n; }
QorIntExprArg operator-(const QorIntExprArg& a) { return a * -1L; }

QorIntExprArg operator+(const QorIntExprArg& ea, long n) {
  QorIntExprI* a = static_cast<QorIntExprI*>(need(ea));
  QorEnvI* env = a->getEnv();
  if (isPlainVar(a)) {
    QorIntLinTermI* s = newISum(env, n);
    s->appendTerm(QorNewTerm(env, var(a), 1.0));
    return iarg(s);
  }
  if (isIntSum(a)) {
    QorIntLinTermI* s = take(intSum(a));
    s->setConstant(s->getConstant() + n);
    return iarg(s);
  }
  if (isIntQuad(a)) {
    QorIntLinTermI* s = newISum(env, n);
    s->append(a);
    return iarg(s);
  }
  QorIntLinTermI* s = newISum(env);
  s->append(a);
  s->setConstant(n);
  return iarg(s);
}

QorIntExprArg operator+(long n, const QorIntExprArg& a) { return a + n; }
QorIntExprArg operator-(const QorIntExprArg& a, long n) { return a + (-n); }
QorIntExprArg operator-(long n, const QorIntExprArg& a) { return (-a) + n; }
QorIntExprArg operator+(const QorIntExprArg& a, int n) { return a + (long)n; }
QorIntExprArg operator+(int n, const QorIntExprArg& a) { return a + (long)n; }
QorIntExprArg operator-(const QorIntExprArg& a, int n) { return a + (long)-n; }
QorIntExprArg operator-(int n, const QorIntExprArg& a) { return (-a) + (long)n; }

QorIntExprArg operator+(const QorIntExprArg& ea, const QorIntExprArg& eb) {
  QorIntExprI* a = static_cast<QorIntExprI*>(need(ea));
  QorIntExprI* b = static_cast<QorIntExprI*>(need(eb));
  checkEnv(a, b, kIPlusMsg);
  QorEnvI* env = a->getEnv();
  if (a == b) return ea * 2L;
  if (isPlainVar(a)) {
    if (isPlainVar(b)) {
      QorIntLinTermI* s = newISum(env);
      s->appendTerm(QorNewTerm(env, var(a), 1.0));
      s->appendTerm(QorNewTerm(env, var(b), 1.0));
      return iarg(s);
    }
    if (isIntSum(b)) {
      QorIntLinTermI* s = take(intSum(b));
      s->prependTerm(QorNewTerm(env, var(a), 1.0));
      return iarg(s);
    }
    QorIntLinTermI* s = newISum(env);
    s->appendTerm(QorNewTerm(env, var(a), 1.0));
    s->append(b);
    return iarg(s);
  }
  if (isIntSum(a)) {
    QorIntLinTermI* s = take(intSum(a));
    if (isPlainVar(b))
      s->appendTerm(QorNewTerm(env, var(b), 1.0));
    else if (isIntSum(b))
      s->append(take(intSum(b)));
    else
      s->append(b);
    return iarg(s);
  }
  if (isPlainVar(b)) {
    QorIntLinTermI* s = newISum(env);
    s->appendTerm(QorNewTerm(env, var(b), 1.0));
    s->append(a);
    return iarg(s);
  }
  if (isIntSum(b)) {
    QorIntLinTermI* s = take(intSum(b));
    s->append(a);
    return iarg(s);
  }
  QorTypeInfo it = QorIntTimesCstI::GetTypeInfo();
  if (a->isType(it)) {
    auto sa = static_cast<QorIntTimesCstI*>(a);
    if (b == sa->getExpr()) return eb * (sa->getCst() + 1);
    if (b->isType(it) && static_cast<QorIntTimesCstI*>(b)->getExpr() == sa->getExpr())
      return iarg(sa->getExpr()) * (static_cast<QorIntTimesCstI*>(b)->getCst() + sa->getCst());
  } else if (b->isType(it) && static_cast<QorIntTimesCstI*>(b)->getExpr() == a) {
    return ea * (static_cast<QorIntTimesCstI*>(b)->getCst() + 1);
  }
  QorIntLinTermI* s = newISum(env);
  s->append(a);
  s->append(b);
  return iarg(s);
}

QorIntExprArg operator-(const QorIntExprArg& ea, const QorIntExprArg& eb) {
  QorIntExprI* a = static_cast<QorIntExprI*>(need(ea));
  QorIntExprI* b = static_cast<QorIntExprI*>(need(eb));
  if (a == b) return iarg(newISum(a->getEnv()));
  QorTypeInfo it = QorIntTimesCstI::GetTypeInfo();
  if (a->getEnv() == b->getEnv()) {
    if (a->isType(it)) {
      auto sa = static_cast<QorIntTimesCstI*>(a);
      if (b == sa->getExpr()) return eb * (sa->getCst() - 1);
      if (b->isType(it) && static_cast<QorIntTimesCstI*>(b)->getExpr() == sa->getExpr())
        return iarg(sa->getExpr()) * (sa->getCst() - static_cast<QorIntTimesCstI*>(b)->getCst());
    } else if (b->isType(it) && static_cast<QorIntTimesCstI*>(b)->getExpr() == a) {
      return ea * (1 - static_cast<QorIntTimesCstI*>(b)->getCst());
    }
  } else {
    throw QorWrongUsage(kIPlusMsg);
  }
  return ea + (eb * -1L);
}

QorIntExprArg operator*(const QorIntExprArg& ea, const QorIntExprArg& eb) {
  QorIntExprI* a = static_cast<QorIntExprI*>(need(ea));
  QorIntExprI* b = static_cast<QorIntExprI*>(need(eb));
  checkEnv(a, b, "QorIntExprArg operator * const QorIntExprArg const QorIntExprArg: mixing mismatch Environments");
  QorEnvI* env = a->getEnv();
  long k;
  if (constIntSum(a, k)) return eb * k;
  if (constIntSum(b, k)) return ea * k;
  if (isPlainVar(a) && isPlainVar(b)) return iarg(new (env) QorIntQuadExprI(QorNewTerm(env, var(a), var(b), 1.0)));
  if (isPlainVar(a) && isIntSum(b) && !intSum(b)->hasExprs()) return iarg(QorExpandInt(env, intSum(b), var(a), 0));
  return iarg(new (env) QorIntTimesI(env, a, b));
}

QorIntExprArg operator%(const QorIntExprArg& ea, const QorIntExprArg& eb) {
  QorIntExprI* a = static_cast<QorIntExprI*>(need(ea));
  QorIntExprI* b = static_cast<QorIntExprI*>(need(eb));
  checkEnv(a, b, "QorIntExprArg operator % const QorIntExprArg const QorIntExprArg: mixing mismatch Environments");
  QorEnvI* env = a->getEnv();
  return iarg(new (env) QorIntModuloI(env, a, b));
}

QorIntExprArg operator%(const QorIntExprArg& ea, long n) {
  QorIntExprI* a = static_cast<QorIntExprI*>(need(ea));
  QorEnvI* env = a->getEnv();
  return iarg(new (env) QorIntModuloCstI(env, a, n));
}

QorIntExprArg operator%(long n, const QorIntExprArg& ea) {
  QorIntExprI* a = static_cast<QorIntExprI*>(need(ea));
  QorEnvI* env = a->getEnv();
  return iarg(new (env) QorIntRecModuloCstI(env, a, n));
}

QorNumExprArg operator+(const QorIntExprArg& a, double c) { return static_cast<const QorNumExprArg&>(a) + c; }
QorNumExprArg operator+(double c, const QorIntExprArg& a) { return static_cast<const QorNumExprArg&>(a) + c; }
QorNumExprArg operator-(const QorIntExprArg& a, double c) { return static_cast<const QorNumExprArg&>(a) + (-c); }
QorNumExprArg operator-(double c, const QorIntExprArg& a) { return c - static_cast<const QorNumExprArg&>(a); }
QorNumExprArg operator*(const QorIntExprArg& a, double c) { return static_cast<const QorNumExprArg&>(a) * c; }
QorNumExprArg operator*(double c, const QorIntExprArg& a) { return static_cast<const QorNumExprArg&>(a) * c; }
QorNumExprArg operator/(const QorIntExprArg& a, double c) { return static_cast<const QorNumExprArg&>(a) / c; }
QorNumExprArg operator/(double c, const QorIntExprArg& a) { return c / static_cast<const QorNumExprArg&>(a); }

// ---------------------------------------------------------------------------
// Term handles
// ---------------------------------------------------------------------------

QorNumLinExprTerm::operator QorNumExprArg() const { return QorNumExprArg(new (_cell->_var->getEnv()) QorNumLinTermI(_cell)); }
QorIntLinExprTerm::operator QorIntExprArg() const { return QorIntExprArg(new (_cell->_var->getEnv()) QorIntLinTermI(_cell)); }
QorNumQuadExprTerm::operator QorNumExprArg() const { return QorNumExprArg(new (_cell->_var1->getEnv()) QorNumQuadExprI(_cell)); }
QorIntQuadExprTerm::operator QorIntExprArg() const { return QorIntExprArg(new (_cell->_var1->getEnv()) QorIntQuadExprI(_cell)); }

static QorNumVarI* needVar(const QorNumExprArg& v) {
  if (!v.getImpl()) throw QorEmptyHandleException("Using empty QorNumVar handle.");
  return static_cast<QorNumVarI*>(v.getImpl());
}

QorNumLinExprTerm operator*(const QorNumVar& v, long n) {
  QorNumVarI* x = needVar(v);
  return QorNumLinExprTerm(QorNewTerm(x->getEnv(), x, (double)n));
}
QorNumLinExprTerm operator*(long n, const QorNumVar& v) { return v * n; }
QorNumLinExprTerm operator*(const QorNumVar& v, int n) { return v * (long)n; }
QorNumLinExprTerm operator*(int n, const QorNumVar& v) { return v * (long)n; }
QorNumExprArg operator*(const QorNumVar& v, double c) { return static_cast<const QorNumExprArg&>(v) * c; }
QorNumExprArg operator*(double c, const QorNumVar& v) { return static_cast<const QorNumExprArg&>(v) * c; }
QorNumLinExprTerm operator*(const QorIntVar& v, double c) {
  QorNumVarI* x = needVar(v);
  return QorNumLinExprTerm(QorNewTerm(x->getEnv(), x, c));
}
QorNumLinExprTerm operator*(double c, const QorIntVar& v) { return v * c; }
QorIntLinExprTerm operator*(const QorIntVar& v, long n) {
  QorNumVarI* x = needVar(v);
  return QorIntLinExprTerm(QorNewTerm(x->getEnv(), x, (double)n));
}
QorIntLinExprTerm operator*(long n, const QorIntVar& v) { return v * n; }
QorIntLinExprTerm operator*(const QorIntVar& v, int n) { return v * (long)n; }
QorIntLinExprTerm operator*(int n, const QorIntVar& v) { return v * (long)n; }
QorNumLinExprTerm operator-(const QorNumVar& v) { return v * -1L; }
QorIntLinExprTerm operator-(const QorIntVar& v) { return v * -1L; }

QorNumQuadExprTerm operator*(const QorNumVar& a, const QorNumVar& b) {
  QorNumVarI* x = needVar(a);
  QorNumVarI* y = needVar(b);
  return QorNumQuadExprTerm(QorNewTerm(y->getEnv(), x, y, 1.0));
}
QorNumQuadExprTerm operator*(const QorNumVar& a, const QorIntVar& b) { return a * QorNumVar(b.getImpl()); }
QorNumQuadExprTerm operator*(const QorIntVar& a, const QorNumVar& b) { return QorNumVar(a.getImpl()) * b; }
QorIntQuadExprTerm operator*(const QorIntVar& a, const QorIntVar& b) {
  QorNumVarI* x = needVar(a);
  QorNumVarI* y = needVar(b);
  return QorIntQuadExprTerm(QorNewTerm(y->getEnv(), x, y, 1.0));
}
QorNumQuadExprTerm operator*(const QorNumLinExprTerm& t, const QorNumVar& v) {
  return QorNumQuadExprTerm(prod(t.getImpl(), needVar(v)));
}
QorNumQuadExprTerm operator*(const QorNumVar& v, const QorNumLinExprTerm& t) { return t * v; }
QorNumQuadExprTerm operator*(const QorNumLinExprTerm& a, const QorNumLinExprTerm& b) {
  QorNumLinExprTermI* x = a.getImpl();
  QorNumLinExprTermI* y = b.getImpl();
  QorEnvI* env = x->_var->getEnv();
  QorNumQuadExprTermI* q = QorNewTerm(env, x->_var, y->_var, x->_coef * y->_coef);
  QorRecycleTerm(env, x);
  if (y != x) QorRecycleTerm(y->_var->getEnv(), y);
  return QorNumQuadExprTerm(q);
}

QorNumLinExprTerm operator*(const QorNumLinExprTerm& t, long n) {
  t.getImpl()->_coef *= (double)n;
  return t;
}
QorNumLinExprTerm operator*(long n, const QorNumLinExprTerm& t) { return t * n; }
QorNumLinExprTerm operator*(const QorNumLinExprTerm& t, int n) { return t * (long)n; }
QorNumLinExprTerm operator*(int n, const QorNumLinExprTerm& t) { return t * (long)n; }
QorNumLinExprTerm operator*(const QorNumLinExprTerm& t, double c) {
  QorNumLinExprTermI* x = t.getImpl();
  return QorNumLinExprTerm(QorNewTerm(x->_var->getEnv(), x->_var, c * x->_coef));
}
QorNumLinExprTerm operator*(double c, const QorNumLinExprTerm& t) { return t * c; }
QorNumLinExprTerm operator-(const QorNumLinExprTerm& t) {
  t.getImpl()->_coef = -t.getImpl()->_coef;
  return t;
}

QorNumExprArg operator+(const QorNumLinExprTerm& t, double c) {
  QorNumLinExprTermI* x = t.getImpl();
  QorNumLinTermI* s = newSum(x->_var->getEnv(), c);
  appendCell(s, x);
  return arg(s);
}
QorNumExprArg operator+(double c, const QorNumLinExprTerm& t) { return t + c; }
QorNumExprArg operator-(const QorNumLinExprTerm& t, double c) { return t + (-c); }
QorNumExprArg operator-(double c, const QorNumLinExprTerm& t) { return (-t) + c; }

QorNumExprArg operator+(const QorNumLinExprTerm& a, const QorNumLinExprTerm& b) {
  QorNumLinExprTermI* x = a.getImpl();
  QorNumLinExprTermI* y = b.getImpl();
  if (x->_var->getEnv() != y->_var->getEnv())
    throw QorWrongUsage(
        "QorNumExprArg operator + const QorNumLinExprTerm const QorNumLinExprTerm: mixing mismatch Environments");
  QorNumLinTermI* s = newSum(x->_var->getEnv());
  appendCell(s, x);
  appendCell(s, y);
  return arg(s);
}
QorNumExprArg operator-(const QorNumLinExprTerm& a, const QorNumLinExprTerm& b) { return a + (-b); }

QorNumExprArg operator+(const QorNumExprArg& ea, const QorNumLinExprTerm& t) {
  QorNumExprI* a = need(ea);
  QorNumLinExprTermI* x = t.getImpl();
  if (x->_var->getEnv() != a->getEnv())
    throw QorWrongUsage("QorNumExprArg operator + const QorNumExprArg const QorNumLinExprTerm: mixing mismatch Environments");
  QorEnvI* env = a->getEnv();
  if (isVar(a)) {
    QorNumLinTermI* s = newSum(env);
    appendCell(s, var(a), 1.0);
    appendCell(s, x);
    return arg(s);
  }
  if (isNumSum(a) || isIntSum(a)) {
    QorNumLinTermI* s = isNumSum(a) ? take(numSum(a)) : floatForm(intSum(a));
    appendCell(s, x);
    return arg(s);
  }
  if (isQuad(a)) {
    QorNumLinTermI* s = newSum(env);
    appendCell(s, x);
    s->append(a);
    return arg(s);
  }
  QorNumLinTermI* s = newSum(env);
  s->append(a);
  appendCell(s, x);
  return arg(s);
}

QorNumExprArg operator+(const QorNumLinExprTerm& t, const QorNumExprArg& ea) {
  QorNumExprI* a = need(ea);
  QorNumLinExprTermI* x = t.getImpl();
  if (x->_var->getEnv() != a->getEnv())
    throw QorWrongUsage("QorNumExprArg operator + const QorNumLinExprTerm const QorNumExprArg: mixing mismatch Environments");
  QorEnvI* env = a->getEnv();
  if (isVar(a)) {
    QorNumLinTermI* s = newSum(env);
    appendCell(s, x);
    appendCell(s, var(a), 1.0);
    return arg(s);
  }
  if (isNumSum(a) || isIntSum(a)) {
    QorNumLinTermI* s = isNumSum(a) ? take(numSum(a)) : floatForm(intSum(a));
    prependCell(s, x);
    return arg(s);
  }
  QorNumLinTermI* s = newSum(env);
  appendCell(s, x);
  s->append(a);
  return arg(s);
}

QorNumExprArg operator-(const QorNumExprArg& a, const QorNumLinExprTerm& t) { return a + (-t); }
QorNumExprArg operator-(const QorNumLinExprTerm& t, const QorNumExprArg& a) { return t + (-a); }

QorIntExprArg operator+(const QorIntLinExprTerm& t, long n) {
  QorNumLinExprTermI* x = t.getImpl();
  QorIntLinTermI* s = newISum(x->_var->getEnv(), n);
  s->appendTerm(x);
  return iarg(s);
}

QorIntExprArg operator+(const QorIntLinExprTerm& a, const QorIntLinExprTerm& b) {
  QorNumLinExprTermI* x = a.getImpl();
  QorNumLinExprTermI* y = b.getImpl();
  if (x->_var->getEnv() != y->_var->getEnv())
    throw QorWrongUsage(
        "QorIntExprArg operator + const QorIntLinExprTerm const QorIntLinExprTerm: mixing mismatch Environments");
  QorIntLinTermI* s = newISum(x->_var->getEnv());
  s->appendTerm(x);
  s->appendTerm(y);
  return iarg(s);
}

QorIntExprArg operator+(const QorIntExprArg& ea, const QorIntLinExprTerm& t) {
  QorIntExprI* a = static_cast<QorIntExprI*>(need(ea));
  QorNumLinExprTermI* x = t.getImpl();
  if (x->_var->getEnv() != a->getEnv())
    throw QorWrongUsage("QorIntExprArg operator + const QorIntExprArg const QorIntLinExprTerm: mixing mismatch Environments");
  QorEnvI* env = a->getEnv();
  if (isPlainVar(a)) {
    QorIntLinTermI* s = newISum(env);
    s->appendTerm(QorNewTerm(env, var(a), 1.0));
    s->appendTerm(x);
    return iarg(s);
  }
  if (isIntSum(a)) {
    QorIntLinTermI* s = take(intSum(a));
    s->appendTerm(x);
    return iarg(s);
  }
  if (isIntQuad(a)) {
    QorIntLinTermI* s = newISum(env);
    s->appendTerm(x);
    s->append(a);
    return iarg(s);
  }
  QorIntLinTermI* s = newISum(env);
  s->append(a);
  s->appendTerm(x);
  return iarg(s);
}

QorIntExprArg operator+(const QorIntLinExprTerm& t, const QorIntExprArg& ea) {
  QorIntExprI* a = static_cast<QorIntExprI*>(need(ea));
  QorNumLinExprTermI* x = t.getImpl();
  if (x->_var->getEnv() != a->getEnv())
    throw QorWrongUsage("QorIntExprArg operator + const QorIntLinExprTerm const QorIntExprArg: mixing mismatch Environments");
  QorEnvI* env = a->getEnv();
  if (isPlainVar(a)) {
    QorIntLinTermI* s = newISum(env);
    s->appendTerm(x);
    s->appendTerm(QorNewTerm(env, var(a), 1.0));
    return iarg(s);
  }
  if (isIntSum(a)) {
    QorIntLinTermI* s = take(intSum(a));
    s->prependTerm(x);
    return iarg(s);
  }
  QorIntLinTermI* s = newISum(env);
  s->appendTerm(x);
  s->append(a);
  return iarg(s);
}

QorNumQuadExprTerm operator*(const QorNumQuadExprTerm& q, double c) {
  q.getImpl()->_coef *= c;
  return q;
}
QorNumQuadExprTerm operator*(double c, const QorNumQuadExprTerm& q) { return q * c; }
QorNumQuadExprTerm operator-(const QorNumQuadExprTerm& q) {
  q.getImpl()->_coef = -q.getImpl()->_coef;
  return q;
}

QorNumExprArg operator+(const QorNumQuadExprTerm& q, double c) {
  QorNumQuadExprTermI* x = q.getImpl();
  QorNumLinTermI* s = newSum(x->_var1->getEnv(), c);
  s->append(x);
  return arg(s);
}
QorNumExprArg operator+(double c, const QorNumQuadExprTerm& q) { return q + c; }
QorNumExprArg operator-(const QorNumQuadExprTerm& q, double c) { return q + (-c); }

QorNumExprArg operator+(const QorNumQuadExprTerm& a, const QorNumQuadExprTerm& b) {
  QorNumQuadExprTermI* x = a.getImpl();
  QorNumQuadExprTermI* y = b.getImpl();
  if (x->_var1->getEnv() != y->_var1->getEnv())
    throw QorWrongUsage(
        "QorNumExprArg operator + const QorNumQuadExprTerm const QorNumQuadExprTerm: mixing mismatch Environments");
  QorNumLinTermI* s = newSum(x->_var1->getEnv());
  s->append(x);
  s->append(y);
  return arg(s);
}
QorNumExprArg operator-(const QorNumQuadExprTerm& a, const QorNumQuadExprTerm& b) { return a + (-b); }

QorNumExprArg operator+(const QorNumExprArg& a, const QorNumQuadExprTerm& q) { return a + static_cast<QorNumExprArg>(q); }
QorNumExprArg operator+(const QorNumQuadExprTerm& q, const QorNumExprArg& a) { return static_cast<QorNumExprArg>(q) + a; }
QorNumExprArg operator-(const QorNumExprArg& a, const QorNumQuadExprTerm& q) {
  return a + static_cast<QorNumExprArg>(-q);
}
QorNumExprArg operator+(const QorNumLinExprTerm& t, const QorNumQuadExprTerm& q) {
  return (t + 0.0) + static_cast<QorNumExprArg>(q);
}
QorNumExprArg operator+(const QorNumQuadExprTerm& q, const QorNumLinExprTerm& t) {
  return (t + 0.0) + static_cast<QorNumExprArg>(q);
}

// ---------------------------------------------------------------------------
// Expansion of a sum times a variable
// ---------------------------------------------------------------------------

QorNumLinTermI* QorExpandNum(QorEnvI* env, QorNumLinTermI* sum, QorNumVarI* v, long) {
  QorNumLinTermI* s = newSum(env);
  for (QorNumLinExprTermI* t = sum->getFirstTerm(); t; t = t->_next)
    if (t->_coef != 0.0) s->append(QorNewTerm(env, t->_var, v, t->_coef));
  if (sum->getNumConstant() != 0.0) appendCell(s, v, sum->getNumConstant());
  return s;
}

QorIntLinTermI* QorExpandInt(QorEnvI* env, QorIntLinTermI* sum, QorNumVarI* v, long) {
  QorIntLinTermI* s = newISum(env);
  for (QorNumLinExprTermI* t = sum->getFirstTerm(); t; t = t->_next)
    if (t->_coef != 0.0) s->append(QorNewTerm(env, t->_var, v, t->_coef));
  if (sum->getNumConstant() != 0.0) s->appendTerm(QorNewTerm(env, v, sum->getNumConstant()));
  return s;
}

// ---------------------------------------------------------------------------
// Integer term handles
// ---------------------------------------------------------------------------

QorIntQuadExprTerm operator*(const QorIntLinExprTerm& t, const QorIntVar& v) {
  return QorIntQuadExprTerm(prod(t.getImpl(), needVar(v)));
}
QorIntQuadExprTerm operator*(const QorIntVar& v, const QorIntLinExprTerm& t) { return t * v; }
QorNumQuadExprTerm operator*(const QorIntLinExprTerm& t, const QorNumVar& v) {
  return QorNumQuadExprTerm(prod(t.getImpl(), needVar(v)));
}
QorNumQuadExprTerm operator*(const QorNumVar& v, const QorIntLinExprTerm& t) { return t * v; }
QorNumQuadExprTerm operator*(const QorNumLinExprTerm& t, const QorIntVar& v) {
  return QorNumQuadExprTerm(prod(t.getImpl(), needVar(v)));
}
QorNumQuadExprTerm operator*(const QorIntVar& v, const QorNumLinExprTerm& t) { return t * v; }
QorIntQuadExprTerm operator*(const QorIntLinExprTerm& a, const QorIntLinExprTerm& b) {
  return QorIntQuadExprTerm((static_cast<const QorNumLinExprTerm&>(a) * static_cast<const QorNumLinExprTerm&>(b)).getImpl());
}
QorNumQuadExprTerm operator*(const QorIntLinExprTerm& a, const QorNumLinExprTerm& b) {
  return static_cast<const QorNumLinExprTerm&>(a) * b;
}
QorNumQuadExprTerm operator*(const QorNumLinExprTerm& a, const QorIntLinExprTerm& b) {
  return a * static_cast<const QorNumLinExprTerm&>(b);
}

QorIntLinExprTerm operator*(const QorIntLinExprTerm& t, long n) {
  QorNumLinExprTermI* x = t.getImpl();
  return QorIntLinExprTerm(QorNewTerm(x->_var->getEnv(), x->_var, (double)n * x->_coef));
}
QorIntLinExprTerm operator*(long n, const QorIntLinExprTerm& t) { return t * n; }
QorIntLinExprTerm operator*(const QorIntLinExprTerm& t, int n) { return t * (long)n; }
QorIntLinExprTerm operator*(int n, const QorIntLinExprTerm& t) { return t * (long)n; }
QorNumLinExprTerm operator*(const QorIntLinExprTerm& t, double c) {
  QorNumLinExprTermI* x = t.getImpl();
  return QorNumLinExprTerm(QorNewTerm(x->_var->getEnv(), x->_var, c * x->_coef));
}
QorNumLinExprTerm operator*(double c, const QorIntLinExprTerm& t) { return t * c; }
QorIntLinExprTerm operator-(const QorIntLinExprTerm& t) {
  t.getImpl()->_coef = -t.getImpl()->_coef;
  return t;
}

QorNumExprArg operator+(const QorIntLinExprTerm& t, double c) { return static_cast<const QorNumLinExprTerm&>(t) + c; }
QorNumExprArg operator+(double c, const QorIntLinExprTerm& t) { return t + c; }
QorNumExprArg operator-(const QorIntLinExprTerm& t, double c) { return t + (-c); }
QorNumExprArg operator-(double c, const QorIntLinExprTerm& t) { return (-t) + c; }
QorIntExprArg operator+(long n, const QorIntLinExprTerm& t) { return t + n; }
QorIntExprArg operator+(const QorIntLinExprTerm& t, int n) { return t + (long)n; }
QorIntExprArg operator+(int n, const QorIntLinExprTerm& t) { return t + (long)n; }
QorIntExprArg operator-(const QorIntLinExprTerm& t, long n) { return t + (-n); }
QorIntExprArg operator-(const QorIntLinExprTerm& t, int n) { return t + (-(long)n); }
QorIntExprArg operator-(long n, const QorIntLinExprTerm& t) { return (-t) + n; }
QorIntExprArg operator-(int n, const QorIntLinExprTerm& t) { return (-t) + (long)n; }
QorIntExprArg operator-(const QorIntLinExprTerm& a, const QorIntLinExprTerm& b) { return a + (-b); }

namespace {

QorNumExprArg sumOfCells(QorNumLinExprTermI* x, QorNumLinExprTermI* y, const char* msg) {
  if (x->_var->getEnv() != y->_var->getEnv()) throw QorWrongUsage(msg);
  QorNumLinTermI* s = newSum(x->_var->getEnv());
  appendCell(s, x);
  appendCell(s, y);
  return arg(s);
}

}  // namespace

QorNumExprArg operator+(const QorIntLinExprTerm& a, const QorNumLinExprTerm& b) {
  return sumOfCells(a.getImpl(), b.getImpl(),
                    "QorNumExprArg operator + const QorIntLinExprTerm const QorNumLinExprTerm: mixing mismatch Environments");
}
QorNumExprArg operator+(const QorNumLinExprTerm& a, const QorIntLinExprTerm& b) {
  return sumOfCells(a.getImpl(), b.getImpl(),
                    "QorNumExprArg operator + const QorNumLinExprTerm const QorIntLinExprTerm: mixing mismatch Environments");
}
QorNumExprArg operator-(const QorIntLinExprTerm& a, const QorNumLinExprTerm& b) { return a + (-b); }
QorNumExprArg operator-(const QorNumLinExprTerm& a, const QorIntLinExprTerm& b) { return a + (-b); }

QorNumExprArg operator+(const QorNumExprArg& a, const QorIntLinExprTerm& t) {
  QorNumExprI* e = need(a);
  if (t.getImpl()->_var->getEnv() != e->getEnv())
    throw QorWrongUsage("QorNumExprArg operator + const QorNumExprArg const QorIntLinExprTerm: mixing mismatch Environments");
  return a + static_cast<const QorNumLinExprTerm&>(t);
}
QorNumExprArg operator+(const QorIntLinExprTerm& t, const QorNumExprArg& a) {
  QorNumExprI* e = need(a);
  if (t.getImpl()->_var->getEnv() != e->getEnv())
    throw QorWrongUsage("QorNumExprArg operator + const QorIntLinExprTerm const QorNumExprArg: mixing mismatch Environments");
  return static_cast<const QorNumLinExprTerm&>(t) + a;
}
QorNumExprArg operator-(const QorNumExprArg& a, const QorIntLinExprTerm& t) { return a + (-t); }
QorNumExprArg operator-(const QorIntLinExprTerm& t, const QorNumExprArg& a) { return t + (-a); }
QorIntExprArg operator-(const QorIntExprArg& a, const QorIntLinExprTerm& t) { return a + (-t); }
QorIntExprArg operator-(const QorIntLinExprTerm& t, const QorIntExprArg& a) { return t + (-a); }

// ---------------------------------------------------------------------------
// Quadratic term handles with integer constants and integer kinds
// ---------------------------------------------------------------------------

namespace {

QorNumQuadExprTermI* scaled(QorNumQuadExprTermI* q, double c) {
  q->_coef *= c;
  return q;
}
QorNumQuadExprTermI* negated(QorNumQuadExprTermI* q) {
  q->_coef = -q->_coef;
  return q;
}
QorEnvI* envOf(QorNumQuadExprTermI* q) { return q->_var1->getEnv(); }

QorNumExprArg numSumWith(QorNumQuadExprTermI* q, double c) {
  QorNumLinTermI* s = newSum(envOf(q), c);
  s->append(q);
  return arg(s);
}
QorIntExprArg intSumWith(QorNumQuadExprTermI* q, long n) {
  QorIntLinTermI* s = newISum(envOf(q), n);
  s->append(q);
  return iarg(s);
}
QorNumExprArg numSumOfQuads(QorNumQuadExprTermI* x, QorNumQuadExprTermI* y) {
  if (envOf(x) != envOf(y))
    throw QorWrongUsage(
        "QorNumExprArg operator + const QorNumQuadExprTerm const QorNumQuadExprTerm: mixing mismatch Environments");
  QorNumLinTermI* s = newSum(envOf(x));
  s->append(x);
  s->append(y);
  return arg(s);
}
QorIntExprArg intSumOfTerms(QorEnvI* env, QorNumLinExprTermI* t, QorNumQuadExprTermI* q) {
  QorIntLinTermI* s = newISum(env);
  s->appendTerm(t);
  s->append(q);
  return iarg(s);
}

}  // namespace

QorNumQuadExprTerm operator*(const QorNumQuadExprTerm& q, long n) { return QorNumQuadExprTerm(scaled(q.getImpl(), (double)n)); }
QorNumQuadExprTerm operator*(long n, const QorNumQuadExprTerm& q) { return q * n; }
QorNumQuadExprTerm operator*(const QorNumQuadExprTerm& q, int n) { return q * (long)n; }
QorNumQuadExprTerm operator*(int n, const QorNumQuadExprTerm& q) { return q * (long)n; }
QorNumQuadExprTerm operator*(const QorIntQuadExprTerm& q, double c) { return QorNumQuadExprTerm(scaled(q.getImpl(), c)); }
QorNumQuadExprTerm operator*(double c, const QorIntQuadExprTerm& q) { return q * c; }
QorIntQuadExprTerm operator*(const QorIntQuadExprTerm& q, long n) { return QorIntQuadExprTerm(scaled(q.getImpl(), (double)n)); }
QorIntQuadExprTerm operator*(long n, const QorIntQuadExprTerm& q) { return q * n; }
QorIntQuadExprTerm operator*(const QorIntQuadExprTerm& q, int n) { return q * (long)n; }
QorIntQuadExprTerm operator*(int n, const QorIntQuadExprTerm& q) { return q * (long)n; }
QorIntQuadExprTerm operator-(const QorIntQuadExprTerm& q) { return QorIntQuadExprTerm(negated(q.getImpl())); }

QorNumExprArg operator-(double c, const QorNumQuadExprTerm& q) { return (-q) + c; }
QorNumExprArg operator+(const QorNumQuadExprTerm& q, long n) { return numSumWith(q.getImpl(), (double)n); }
QorNumExprArg operator+(long n, const QorNumQuadExprTerm& q) { return q + n; }
QorNumExprArg operator+(const QorNumQuadExprTerm& q, int n) { return q + (long)n; }
QorNumExprArg operator+(int n, const QorNumQuadExprTerm& q) { return q + (long)n; }
QorNumExprArg operator-(const QorNumQuadExprTerm& q, long n) { return numSumWith(q.getImpl(), (double)-n); }
QorNumExprArg operator-(const QorNumQuadExprTerm& q, int n) { return q - (long)n; }
QorNumExprArg operator-(long n, const QorNumQuadExprTerm& q) { return numSumWith(negated(q.getImpl()), (double)n); }
QorNumExprArg operator-(int n, const QorNumQuadExprTerm& q) { return (long)n - q; }

QorNumExprArg operator+(const QorIntQuadExprTerm& q, double c) { return numSumWith(q.getImpl(), c); }
QorNumExprArg operator+(double c, const QorIntQuadExprTerm& q) { return q + c; }
QorNumExprArg operator-(const QorIntQuadExprTerm& q, double c) { return q + (-c); }
QorNumExprArg operator-(double c, const QorIntQuadExprTerm& q) { return (-q) + c; }
QorIntExprArg operator+(const QorIntQuadExprTerm& q, long n) { return intSumWith(q.getImpl(), n); }
QorIntExprArg operator+(long n, const QorIntQuadExprTerm& q) { return q + n; }
QorIntExprArg operator+(const QorIntQuadExprTerm& q, int n) { return q + (long)n; }
QorIntExprArg operator+(int n, const QorIntQuadExprTerm& q) { return q + (long)n; }
QorIntExprArg operator-(const QorIntQuadExprTerm& q, long n) { return intSumWith(q.getImpl(), -n); }
QorIntExprArg operator-(const QorIntQuadExprTerm& q, int n) { return q - (long)n; }
QorIntExprArg operator-(long n, const QorIntQuadExprTerm& q) { return intSumWith(negated(q.getImpl()), n); }
QorIntExprArg operator-(int n, const QorIntQuadExprTerm& q) { return (long)n - q; }

QorNumExprArg operator+(const QorNumQuadExprTerm& a, const QorIntQuadExprTerm& b) {
  return numSumOfQuads(a.getImpl(), b.getImpl());
}
QorNumExprArg operator+(const QorIntQuadExprTerm& a, const QorNumQuadExprTerm& b) {
  return numSumOfQuads(a.getImpl(), b.getImpl());
}
QorNumExprArg operator-(const QorNumQuadExprTerm& a, const QorIntQuadExprTerm& b) {
  return numSumOfQuads(a.getImpl(), negated(b.getImpl()));
}
QorNumExprArg operator-(const QorIntQuadExprTerm& a, const QorNumQuadExprTerm& b) {
  return numSumOfQuads(a.getImpl(), negated(b.getImpl()));
}
QorIntExprArg operator+(const QorIntQuadExprTerm& a, const QorIntQuadExprTerm& b) {
  QorNumQuadExprTermI* x = a.getImpl();
  QorNumQuadExprTermI* y = b.getImpl();
  if (envOf(x) != envOf(y))
    throw QorWrongUsage(
        "QorIntExprArg operator + const QorIntQuadExprTerm const QorIntQuadExprTerm: mixing mismatch Environments");
  QorIntLinTermI* s = newISum(envOf(x));
  s->append(x);
  s->append(y);
  return iarg(s);
}
QorIntExprArg operator-(const QorIntQuadExprTerm& a, const QorIntQuadExprTerm& b) { return a + (-b); }

QorIntExprArg operator+(const QorIntLinExprTerm& t, const QorIntQuadExprTerm& q) {
  return intSumOfTerms(envOf(q.getImpl()), t.getImpl(), q.getImpl());
}
QorIntExprArg operator+(const QorIntQuadExprTerm& q, const QorIntLinExprTerm& t) {
  return intSumOfTerms(envOf(q.getImpl()), t.getImpl(), q.getImpl());
}
QorIntExprArg operator-(const QorIntLinExprTerm& t, const QorIntQuadExprTerm& q) {
  QorNumLinExprTermI* x = t.getImpl();
  return intSumOfTerms(x->_var->getEnv(), x, negated(q.getImpl()));
}
QorIntExprArg operator-(const QorIntQuadExprTerm& q, const QorIntLinExprTerm& t) {
  QorNumLinExprTermI* x = t.getImpl();
  x->_coef = -x->_coef;
  return intSumOfTerms(x->_var->getEnv(), x, q.getImpl());
}

QorNumExprArg operator-(const QorNumLinExprTerm& t, const QorNumQuadExprTerm& q) { return (t + 0.0) - q; }
QorNumExprArg operator-(const QorNumQuadExprTerm& q, const QorNumLinExprTerm& t) { return (q + 0L) - t; }

QorIntExprArg operator+(const QorIntQuadExprTerm& q, const QorIntExprArg& a) { return (0L + q) + a; }
QorIntExprArg operator+(const QorIntExprArg& a, const QorIntQuadExprTerm& q) { return a + (0L + q); }
QorIntExprArg operator-(const QorIntQuadExprTerm& q, const QorIntExprArg& a) { return (0L + q) - a; }
QorIntExprArg operator-(const QorIntExprArg& a, const QorIntQuadExprTerm& q) { return a + (0L - q); }
QorNumExprArg operator-(const QorNumQuadExprTerm& q, const QorNumExprArg& a) { return static_cast<QorNumExprArg>(q) - a; }
