#include "modelling/expr/scal_prod.h"

#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/operators.h"

namespace {

const char* const SizeMessage = "QorScalProd: arrays have different size";
const char* const EnvMessage = "QorScalProd: mixing mismatch environments";

void sameSize(long n, long m) {
  if (n != m) throw QorInvalidScalProdArraysException(SizeMessage);
}

void sameEnv(const QorEnvI* env, const QorExtractableI* x) {
  if (x->getEnv() != env) throw QorWrongUsage(EnvMessage);
}

// The sum kind of each result: float or integer, built with constant 0.
template <class Sum>
Sum* newSum(QorEnvI* env) {
  return new (env) Sum(env, 0);
}

template <class Sum>
using ArgOf = std::conditional_t<std::is_same_v<Sum, QorIntLinTermI>, QorIntExprArg, QorNumExprArg>;

// c[i]·x[i] as term cells, in index order.
template <class Sum, class Coefs>
ArgOf<Sum> coefsTimesVars(const Coefs& c, const QorNumVarArray& x) {
  sameSize(c.getSize(), x.getSize());
  QorEnvI* env = x.getEnvI();
  for (long i = 0; i < x.getSize(); ++i) sameEnv(env, x.get(i));
  Sum* sum = newSum<Sum>(env);
  for (long i = 0; i < x.getSize(); ++i) sum->appendTerm(env->newTerm(x.get(i), double(c[i])));
  return ArgOf<Sum>(sum);
}

// c(i)·x[i]·y[i] as quadratic cells; checkEnvs off for the float
// quadratic product, whose caller passes one environment.
template <class Sum, class Coef>
ArgOf<Sum> quadratic(const QorNumVarArray& x, const QorNumVarArray& y, Coef c, bool checkEnvs) {
  sameSize(x.getSize(), y.getSize());
  QorEnvI* env = x.getEnvI();
  if (checkEnvs)
    for (long i = 0; i < x.getSize(); ++i) sameEnv(env, x.get(i)), sameEnv(env, y.get(i));
  Sum* sum = newSum<Sum>(env);
  for (long i = 0; i < x.getSize(); ++i) sum->append(env->newTerm(x.get(i), y.get(i), c(i)));
  return ArgOf<Sum>(sum);
}

double one(long) { return 1.0; }

template <class Sum, class Exprs>
ArgOf<Sum> exprsTimesExprs(const Exprs& a, const Exprs& b) {
  sameSize(a.getSize(), b.getSize());
  QorEnvI* env = a.getEnvI();
  for (long i = 0; i < a.getSize(); ++i) sameEnv(env, a.get(i)), sameEnv(env, b.get(i));
  Sum* sum = newSum<Sum>(env);
  for (long i = 0; i < a.getSize(); ++i) {
    ArgOf<Sum> product = ArgOf<Sum>(a.get(i)) * ArgOf<Sum>(b.get(i));
    sum->append(product.getImpl());
  }
  return ArgOf<Sum>(sum);
}

template <class R, class A, class B>
R numbers(const A& a, const B& b) {
  sameSize(a.getSize(), b.getSize());
  R total = 0;
  for (long i = 0; i < a.getSize(); ++i) {
    const R product = R(a[i]) * R(b[i]);
    total += product;
  }
  return total;
}

// Adds the elements to a working expression, then hands its node back
// without the working use.
template <class Arg, class Work, class Array>
auto sumOf(const Array& a, Work work) {
  for (long i = 0; i < a.getSize(); ++i) {
    auto* e = a.get(i);
    if (!e) throw QorWrongUsage("using empty handle in QorSum");
    work += Arg(e);
  }
  auto* node = work.getImpl();
  node->decrExprUsed();
  return node;
}

}  // namespace

QorNumExprArg QorScalProd(const QorNumArray& c, const QorNumVarArray& x) { return coefsTimesVars<QorNumLinTermI>(c, x); }
QorNumExprArg QorScalProd(const QorNumVarArray& x, const QorNumArray& c) { return coefsTimesVars<QorNumLinTermI>(c, x); }
QorNumExprArg QorScalProd(const QorIntArray& c, const QorNumVarArray& x) { return coefsTimesVars<QorNumLinTermI>(c, x); }
QorNumExprArg QorScalProd(const QorNumVarArray& x, const QorIntArray& c) { return coefsTimesVars<QorNumLinTermI>(c, x); }
QorNumExprArg QorScalProd(const QorNumArray& c, const QorIntVarArray& x) { return coefsTimesVars<QorNumLinTermI>(c, x); }
QorNumExprArg QorScalProd(const QorIntVarArray& x, const QorNumArray& c) { return coefsTimesVars<QorNumLinTermI>(c, x); }
QorIntExprArg QorScalProd(const QorIntArray& c, const QorIntVarArray& x) { return coefsTimesVars<QorIntLinTermI>(c, x); }
QorIntExprArg QorScalProd(const QorIntVarArray& x, const QorIntArray& c) { return coefsTimesVars<QorIntLinTermI>(c, x); }

QorNumExprArg QorScalProd(const QorNumVarArray& x, const QorNumVarArray& y) {
  return quadratic<QorNumLinTermI>(x, y, one, true);
}
QorNumExprArg QorScalProd(const QorIntVarArray& x, const QorNumVarArray& y) {
  return QorScalProd(static_cast<const QorNumVarArray&>(x), y);
}
QorNumExprArg QorScalProd(const QorNumVarArray& x, const QorIntVarArray& y) {
  return QorScalProd(x, static_cast<const QorNumVarArray&>(y));
}
QorIntExprArg QorScalProd(const QorIntVarArray& x, const QorIntVarArray& y) {
  return quadratic<QorIntLinTermI>(x, y, one, true);
}

QorNumExprArg QorQuadProd(const QorNumVarArray& x, const QorNumVarArray& y, const QorNumArray& c) {
  return quadratic<QorNumLinTermI>(x, y, [&](long i) { return c[i]; }, false);
}
QorIntExprArg QorQuadProd(const QorIntVarArray& x, const QorIntVarArray& y, const QorIntArray& c) {
  return quadratic<QorIntLinTermI>(x, y, [&](long i) { return double(c[i]); }, true);
}

QorNumExprArg QorScalProd(const QorNumExprArray& a, const QorNumExprArray& b) {
  return exprsTimesExprs<QorNumLinTermI>(a, b);
}
QorIntExprArg QorScalProd(const QorIntExprArray& a, const QorIntExprArray& b) {
  return exprsTimesExprs<QorIntLinTermI>(a, b);
}

double QorScalProd(const QorNumArray& a, const QorNumArray& b) { return numbers<double>(a, b); }
double QorScalProd(const QorIntArray& a, const QorNumArray& b) { return numbers<double>(a, b); }
double QorScalProd(const QorNumArray& a, const QorIntArray& b) { return numbers<double>(a, b); }
long QorScalProd(const QorIntArray& a, const QorIntArray& b) { return numbers<long>(a, b); }

QorNumExprArg QorSum(const QorNumExprArray& a) {
  return QorNumExprArg(sumOf<QorNumExprArg>(a, QorNumExpr(QorEnv(a.getEnvI()), 0.0)));
}
QorNumExprArg QorSum(const QorNumVarArray& a) {
  return QorNumExprArg(sumOf<QorNumExprArg>(a, QorNumExpr(QorEnv(a.getEnvI()), 0.0)));
}
QorIntExprArg QorSum(const QorIntExprArray& a) {
  return QorIntExprArg(sumOf<QorIntExprArg>(a, QorIntExpr(QorEnv(a.getEnvI()), 0L)));
}
QorIntExprArg QorSum(const QorIntVarArray& a) {
  return QorIntExprArg(sumOf<QorIntExprArg>(a, QorIntExpr(QorEnv(a.getEnvI()), 0L)));
}

double QorSum(const QorNumArray& a) {
  double total = 0;
  for (long i = 0; i < a.getSize(); ++i) total += a[i];
  return total;
}

long QorSum(const QorIntArray& a) {
  long total = 0;
  for (long i = 0; i < a.getSize(); ++i) total += a[i];
  return total;
}
