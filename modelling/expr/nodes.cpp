#include "modelling/expr/nodes.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/objects/env_services.h"

namespace {

// Truncation toward zero to 64 bits; out-of-range values and NaN are clamped
// rather than left to the hardware.
long trunc64(double v) {
  if (v != v) return 0;
  if (v >= 9.2233720368547758e18) return std::numeric_limits<long>::max();
  if (v <= -9.2233720368547758e18) return std::numeric_limits<long>::min();
  return (long)v;
}

// Integer quotient and remainder that never trap: a zero divisor gives 0, and
// the most negative integer divided by -1 is computed in double precision.
double intQuotient(long n, long d) {
  if (d == 0) return 0.0;
  if (d == -1) return -(double)n;
  return (double)(n / d);
}

double intRemainder(long n, long d) {
  if (d == 0 || d == -1) return 0.0;
  return (double)(n % d);
}

bool isConstNumSum(const QorNumExprI* e, double& v) {
  if (!e->isType(QorNumLinTermI::GetTypeInfo())) return false;
  auto s = static_cast<const QorNumLinTermI*>(e);
  if (!s->isConstantSum()) return false;
  v = s->getConstant();
  return true;
}

bool isConstIntSum(const QorNumExprI* e, long& v) {
  if (!e->isType(QorIntLinTermI::GetTypeInfo())) return false;
  auto s = static_cast<const QorIntLinTermI*>(e);
  if (!s->isConstantSum()) return false;
  v = s->getConstant();
  return true;
}

}  // namespace

// Construction, destruction and visit shared by every node of the family.
#define QOR_CST_NODE_COMMON(X, ExprT, CstT)                                          \
  QOR_CP_HOOKS_IMPL(X)                                                               \
  X::X(QorEnvI* env, ExprT* expr, CstT cst) : NodeBase(env), _expr(expr), _cst(cst) {    \
    _expr->incrExprUsed();                                                           \
  }                                                                                  \
  X::~X() { QorReleaseExpr(_env, _expr); }                                           \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                           \
    v->beginVisit(this);                                                             \
    v->visitChildren(this, _expr);                                                   \
    v->endVisit(this);                                                               \
  }

#define QOR_CST_NODE_CLONE(X, ExprT)                                                 \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                \
    return new (env) X(env, QorCloneOf(env, _expr), _cst);                           \
  }

#define QOR_EXPR_NODE_COMMON(X, ExprT)                                               \
  QOR_CP_HOOKS_IMPL(X)                                                               \
  X::X(QorEnvI* env, ExprT* left, ExprT* right) : NodeBase(env), _left(left), _right(right) { \
    _left->incrExprUsed();                                                           \
    _right->incrExprUsed();                                                          \
  }                                                                                  \
  X::~X() {                                                                          \
    QorReleaseExpr(_env, _left);                                                     \
    QorReleaseExpr(_env, _right);                                                    \
  }                                                                                  \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                           \
    v->beginVisit(this);                                                             \
    v->visitChildren(this, _left);                                                   \
    v->visitChildren(this, _right);                                                  \
    v->endVisit(this);                                                               \
  }

#define QOR_EXPR_NODE_CLONE(X, ExprT)                                                \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                \
    return new (env) X(env, QorCloneOf(env, _left), QorCloneOf(env, _right));        \
  }

#define QOR_INT_ALWAYS(X) \
  bool X::isInteger() const { return true; }

// --- expression and constant -------------------------------------------------------

QOR_CST_NODE_COMMON(QorNumTimesCstI, QorNumExprI, double)
QorExtractableI* QorNumTimesCstI::makeClone(QorEnvI* env) const {
  QorNumExprI* c = QorCloneOf(env, _expr);
  double v;
  if (isConstNumSum(c, v)) return new (env) QorNumLinTermI(env, v == 0 ? 0.0 : v * _cst);
  return new (env) QorNumTimesCstI(env, c, _cst);
}
void QorNumTimesCstI::display(std::ostream& os) const {
  _expr->display(os);
  os << " * " << _cst;
}
bool QorNumTimesCstI::isInteger() const { return _expr->isInteger() && QorNumIsInteger(_cst); }
double QorNumTimesCstI::eval(QorAlgorithm a) const { return _expr->eval(a) * _cst; }

QOR_CST_NODE_COMMON(QorIntTimesCstI, QorIntExprI, long)
QOR_CST_NODE_CLONE(QorIntTimesCstI, QorIntExprI)
void QorIntTimesCstI::display(std::ostream& os) const {
  _expr->display(os);
  os << " * " << _cst;
}
QOR_INT_ALWAYS(QorIntTimesCstI)
double QorIntTimesCstI::eval(QorAlgorithm a) const { return (double)_cst * _expr->eval(a); }

QOR_CST_NODE_COMMON(QorNumDivCstI, QorNumExprI, double)
QorExtractableI* QorNumDivCstI::makeClone(QorEnvI* env) const {
  QorNumExprI* c = QorCloneOf(env, _expr);
  double v;
  if (isConstNumSum(c, v) && v == 0) return new (env) QorNumLinTermI(env, 0.0);
  return new (env) QorNumDivCstI(env, c, _cst);
}
void QorNumDivCstI::display(std::ostream& os) const {
  _expr->display(os);
  os << "/ " << _cst;
}
bool QorNumDivCstI::isInteger() const { return false; }
double QorNumDivCstI::eval(QorAlgorithm a) const { return _expr->eval(a) / _cst; }

QOR_CST_NODE_COMMON(QorIntDivCstI, QorIntExprI, long)
QOR_CST_NODE_CLONE(QorIntDivCstI, QorIntExprI)
void QorIntDivCstI::display(std::ostream& os) const {
  _expr->display(os);
  os << " / " << _cst;
}
QOR_INT_ALWAYS(QorIntDivCstI)
double QorIntDivCstI::eval(QorAlgorithm a) const {
  return intQuotient(trunc64(_expr->eval(a)), _cst);
}

QOR_CST_NODE_COMMON(QorNumRecDivCstI, QorNumExprI, double)
QOR_CST_NODE_CLONE(QorNumRecDivCstI, QorNumExprI)
void QorNumRecDivCstI::display(std::ostream& os) const {
  os << _cst << " / ";
  _expr->display(os);
}
bool QorNumRecDivCstI::isInteger() const { return false; }
double QorNumRecDivCstI::eval(QorAlgorithm a) const { return _cst / _expr->eval(a); }

QOR_CST_NODE_COMMON(QorIntRecDivCstI, QorIntExprI, long)
QOR_CST_NODE_CLONE(QorIntRecDivCstI, QorIntExprI)
void QorIntRecDivCstI::display(std::ostream& os) const {
  os << _cst << " / ";
  _expr->display(os);
}
QOR_INT_ALWAYS(QorIntRecDivCstI)
double QorIntRecDivCstI::eval(QorAlgorithm a) const {
  return intQuotient(_cst, trunc64(_expr->eval(a)));
}

QOR_CST_NODE_COMMON(QorIntModuloCstI, QorIntExprI, long)
QOR_CST_NODE_CLONE(QorIntModuloCstI, QorIntExprI)
void QorIntModuloCstI::display(std::ostream& os) const {
  _expr->display(os);
  os << "% " << _cst;
}
QOR_INT_ALWAYS(QorIntModuloCstI)
double QorIntModuloCstI::eval(QorAlgorithm a) const {
  return intRemainder(trunc64(_expr->eval(a)), _cst);
}

QOR_CST_NODE_COMMON(QorIntRecModuloCstI, QorIntExprI, long)
QOR_CST_NODE_CLONE(QorIntRecModuloCstI, QorIntExprI)
void QorIntRecModuloCstI::display(std::ostream& os) const {
  os << _cst << " % ";
  _expr->display(os);
}
QOR_INT_ALWAYS(QorIntRecModuloCstI)
double QorIntRecModuloCstI::eval(QorAlgorithm a) const {
  return intRemainder(_cst, trunc64(_expr->eval(a)));
}

QOR_CST_NODE_COMMON(QorNumMinCstI, QorNumExprI, double)
QOR_CST_NODE_CLONE(QorNumMinCstI, QorNumExprI)
void QorNumMinCstI::display(std::ostream& os) const {
  os << "min( ";
  _expr->display(os);
  os << ", " << _cst << ")";
}
bool QorNumMinCstI::isInteger() const { return _expr->isInteger() && QorNumIsInteger(_cst); }
double QorNumMinCstI::eval(QorAlgorithm a) const {
  double v = _expr->eval(a);
  return _cst > v ? v : _cst;
}

QOR_CST_NODE_COMMON(QorIntMinCstI, QorIntExprI, long)
QOR_CST_NODE_CLONE(QorIntMinCstI, QorIntExprI)
void QorIntMinCstI::display(std::ostream& os) const {
  os << "min(";
  _expr->display(os);
  os << ", " << _cst << ")";
}
QOR_INT_ALWAYS(QorIntMinCstI)
double QorIntMinCstI::eval(QorAlgorithm a) const {
  double v = _expr->eval(a);
  return (double)_cst > v ? v : (double)_cst;
}

QOR_CST_NODE_COMMON(QorNumMaxCstI, QorNumExprI, double)
QOR_CST_NODE_CLONE(QorNumMaxCstI, QorNumExprI)
void QorNumMaxCstI::display(std::ostream& os) const {
  os << "max(";
  _expr->display(os);
  os << ", " << _cst << ")";
}
bool QorNumMaxCstI::isInteger() const { return _expr->isInteger() && QorNumIsInteger(_cst); }
double QorNumMaxCstI::eval(QorAlgorithm a) const {
  double v = _expr->eval(a);
  return _cst < v ? v : _cst;
}

QOR_CST_NODE_COMMON(QorIntMaxCstI, QorIntExprI, long)
QOR_CST_NODE_CLONE(QorIntMaxCstI, QorIntExprI)
void QorIntMaxCstI::display(std::ostream& os) const {
  os << "max(";
  _expr->display(os);
  os << ", " << _cst << ")";
}
QOR_INT_ALWAYS(QorIntMaxCstI)
double QorIntMaxCstI::eval(QorAlgorithm a) const {
  double v = _expr->eval(a);
  return (double)_cst < v ? v : (double)_cst;
}

QOR_CST_NODE_COMMON(QorNumPowerCstI, QorNumExprI, double)
QOR_CST_NODE_CLONE(QorNumPowerCstI, QorNumExprI)
void QorNumPowerCstI::display(std::ostream& os) const {
  _expr->display(os);
  os << " ^ " << _cst;
}
bool QorNumPowerCstI::isInteger() const { return _expr->isInteger() && QorNumIsInteger(_cst); }
double QorNumPowerCstI::eval(QorAlgorithm a) const { return std::pow(_expr->eval(a), _cst); }

QOR_CST_NODE_COMMON(QorNumRecPowerCstI, QorNumExprI, double)
QOR_CST_NODE_CLONE(QorNumRecPowerCstI, QorNumExprI)
void QorNumRecPowerCstI::display(std::ostream& os) const {
  os << _cst << " ^ ";
  _expr->display(os);
}
bool QorNumRecPowerCstI::isInteger() const { return _expr->isInteger() && QorNumIsInteger(_cst); }
double QorNumRecPowerCstI::eval(QorAlgorithm a) const { return std::pow(_cst, _expr->eval(a)); }

// --- two expressions ------------------------------------------------------------------

QOR_EXPR_NODE_COMMON(QorNumTimesI, QorNumExprI)
QorExtractableI* QorNumTimesI::makeClone(QorEnvI* env) const {
  QorNumExprI* l = QorCloneOf(env, _left);
  double v;
  if (isConstNumSum(l, v) && v == 0) return new (env) QorNumLinTermI(env, 0.0);
  QorNumExprI* r = QorCloneOf(env, _right);
  if (isConstNumSum(r, v) && v == 0) return new (env) QorNumLinTermI(env, 0.0);
  return new (env) QorNumTimesI(env, l, r);
}
void QorNumTimesI::display(std::ostream& os) const {
  _left->display(os);
  os << " * ";
  _right->display(os);
}
bool QorNumTimesI::isInteger() const { return _left->isInteger() && _right->isInteger(); }
double QorNumTimesI::eval(QorAlgorithm a) const { return _left->eval(a) * _right->eval(a); }

QOR_EXPR_NODE_COMMON(QorIntTimesI, QorIntExprI)
QorExtractableI* QorIntTimesI::makeClone(QorEnvI* env) const {
  QorIntExprI* l = QorCloneOf(env, _left);
  long v;
  if (isConstIntSum(l, v) && v == 0) return new (env) QorIntLinTermI(env, 0);
  QorIntExprI* r = QorCloneOf(env, _right);
  if (isConstIntSum(r, v) && v == 0) return new (env) QorIntLinTermI(env, 0);
  return new (env) QorIntTimesI(env, l, r);
}
void QorIntTimesI::display(std::ostream& os) const {
  _left->display(os);
  os << " * ";
  _right->display(os);
}
QOR_INT_ALWAYS(QorIntTimesI)
double QorIntTimesI::eval(QorAlgorithm a) const { return _left->eval(a) * _right->eval(a); }

QOR_EXPR_NODE_COMMON(QorNumDivI, QorNumExprI)
QorExtractableI* QorNumDivI::makeClone(QorEnvI* env) const {
  QorNumExprI* l = QorCloneOf(env, _left);
  double v;
  long iv;
  if (isConstNumSum(l, v) && v == 0) return new (env) QorNumLinTermI(env, 0.0);
  if (isConstIntSum(l, iv) && iv == 0) return new (env) QorIntLinTermI(env, 0);
  return new (env) QorNumDivI(env, l, QorCloneOf(env, _right));
}
void QorNumDivI::display(std::ostream& os) const {
  _left->display(os);
  os << " / ";
  _right->display(os);
}
bool QorNumDivI::isInteger() const { return false; }
double QorNumDivI::eval(QorAlgorithm a) const { return _left->eval(a) / _right->eval(a); }

QOR_EXPR_NODE_COMMON(QorIntDivI, QorIntExprI)
QOR_EXPR_NODE_CLONE(QorIntDivI, QorIntExprI)
void QorIntDivI::display(std::ostream& os) const {
  _left->display(os);
  os << " / ";
  _right->display(os);
}
QOR_INT_ALWAYS(QorIntDivI)
double QorIntDivI::eval(QorAlgorithm a) const {
  long l = trunc64(_left->eval(a));
  return intQuotient(l, trunc64(_right->eval(a)));
}

QOR_EXPR_NODE_COMMON(QorIntModuloI, QorIntExprI)
QOR_EXPR_NODE_CLONE(QorIntModuloI, QorIntExprI)
void QorIntModuloI::display(std::ostream& os) const {
  _left->display(os);
  os << " % ";
  _right->display(os);
}
QOR_INT_ALWAYS(QorIntModuloI)
double QorIntModuloI::eval(QorAlgorithm a) const {
  long l = trunc64(_left->eval(a));
  return intRemainder(l, trunc64(_right->eval(a)));
}

#define QOR_MINMAX_NODE(X, ExprT, Word, Cmp, IsInt)                                  \
  QOR_EXPR_NODE_COMMON(X, ExprT)                                                     \
  QOR_EXPR_NODE_CLONE(X, ExprT)                                                      \
  void X::display(std::ostream& os) const {                                          \
    os << Word;                                                                      \
    _left->display(os);                                                              \
    os << ", ";                                                                      \
    _right->display(os);                                                             \
    os << ")";                                                                       \
  }                                                                                  \
  bool X::isInteger() const { return IsInt; }                                        \
  double X::eval(QorAlgorithm a) const {                                             \
    double l = _left->eval(a), r = _right->eval(a);                                  \
    return l Cmp r ? l : r;                                                          \
  }

QOR_MINMAX_NODE(QorNumMinI, QorNumExprI, "min(", <, _left->isInteger() && _right->isInteger())
QOR_MINMAX_NODE(QorIntMinI, QorIntExprI, "min(", <, true)
QOR_MINMAX_NODE(QorNumMaxI, QorNumExprI, "max(", >, _left->isInteger() && _right->isInteger())
QOR_MINMAX_NODE(QorIntMaxI, QorIntExprI, "max(", >, true)

QOR_EXPR_NODE_COMMON(QorNumPowerI, QorNumExprI)
QOR_EXPR_NODE_CLONE(QorNumPowerI, QorNumExprI)
void QorNumPowerI::display(std::ostream& os) const {
  _left->display(os);
  os << " ^ ";
  _right->display(os);
}
bool QorNumPowerI::isInteger() const { return _left->isInteger() && _right->isInteger(); }
double QorNumPowerI::eval(QorAlgorithm a) const { return std::pow(_left->eval(a), _right->eval(a)); }

// --- builders -----------------------------------------------------------------------------

static void sameEnv(const QorNumExprArg& a, const QorNumExprArg& b, const char* msg) {
  if (a.getImpl()->getEnv() != b.getImpl()->getEnv()) throw QorWrongUsage(msg);
}

QorIntExprArg QorDiv(const QorIntExprArg& a, const QorIntExprArg& b) {
  sameEnv(a, b, "QorDiv: mixing mismatch Environments");
  QorEnvI* env = a.getImpl()->getEnv();
  long n, d;
  if (isConstIntSum(b.getImpl(), d) && d != 0 && isConstIntSum(a.getImpl(), n)) {
    long q = n / d;
    if (q * d == n) return QorIntExprArg(new (env) QorIntLinTermI(env, q));
  }
  return QorIntExprArg(new (env) QorIntDivI(env, a.getImpl(), b.getImpl()));
}

QorIntExprArg QorDiv(const QorIntExprArg& a, long c) {
  if (c == 0) throw QorWrongUsage("can not divide by 0");
  QorEnvI* env = a.getImpl()->getEnv();
  long n;
  if (isConstIntSum(a.getImpl(), n) && (n / c) * c == n) return QorIntExprArg(new (env) QorIntLinTermI(env, n / c));
  return QorIntExprArg(new (env) QorIntDivCstI(env, a.getImpl(), c));
}

QorIntExprArg QorDiv(long c, const QorIntExprArg& a) {
  QorEnvI* env = a.getImpl()->getEnv();
  long d;
  if (isConstIntSum(a.getImpl(), d) && d != 0 && (c / d) * d == c) return QorIntExprArg(new (env) QorIntLinTermI(env, c / d));
  return QorIntExprArg(new (env) QorIntRecDivCstI(env, a.getImpl(), c));
}

QorNumExprArg QorMin(const QorNumExprArg& a, const QorNumExprArg& b) {
  sameEnv(a, b, "QorMin: mixing mismatch Environments");
  QorEnvI* env = a.getImpl()->getEnv();
  return QorNumExprArg(new (env) QorNumMinI(env, a.getImpl(), b.getImpl()));
}
QorNumExprArg QorMax(const QorNumExprArg& a, const QorNumExprArg& b) {
  sameEnv(a, b, "QorMax: mixing mismatch Environments");
  QorEnvI* env = a.getImpl()->getEnv();
  return QorNumExprArg(new (env) QorNumMaxI(env, a.getImpl(), b.getImpl()));
}
QorNumExprArg QorMin(const QorNumExprArg& a, double c) {
  QorEnvI* env = a.getImpl()->getEnv();
  return QorNumExprArg(new (env) QorNumMinCstI(env, a.getImpl(), c));
}
QorNumExprArg QorMin(double c, const QorNumExprArg& a) { return QorMin(a, c); }
QorNumExprArg QorMax(const QorNumExprArg& a, double c) {
  QorEnvI* env = a.getImpl()->getEnv();
  return QorNumExprArg(new (env) QorNumMaxCstI(env, a.getImpl(), c));
}
QorNumExprArg QorMax(double c, const QorNumExprArg& a) { return QorMax(a, c); }
QorIntExprArg QorMin(const QorIntExprArg& a, const QorIntExprArg& b) {
  sameEnv(a, b, "QorMin: mixing mismatch Environments");
  QorEnvI* env = a.getImpl()->getEnv();
  return QorIntExprArg(new (env) QorIntMinI(env, a.getImpl(), b.getImpl()));
}
QorIntExprArg QorMax(const QorIntExprArg& a, const QorIntExprArg& b) {
  sameEnv(a, b, "QorMax: mixing mismatch Environments");
  QorEnvI* env = a.getImpl()->getEnv();
  return QorIntExprArg(new (env) QorIntMaxI(env, a.getImpl(), b.getImpl()));
}
QorIntExprArg QorMin(const QorIntExprArg& a, long c) {
  QorEnvI* env = a.getImpl()->getEnv();
  return QorIntExprArg(new (env) QorIntMinCstI(env, a.getImpl(), c));
}
QorIntExprArg QorMin(long c, const QorIntExprArg& a) { return QorMin(a, c); }
QorIntExprArg QorMin(const QorIntExprArg& a, int c) { return QorMin(a, (long)c); }
QorIntExprArg QorMin(int c, const QorIntExprArg& a) { return QorMin(a, (long)c); }
QorIntExprArg QorMax(const QorIntExprArg& a, long c) {
  QorEnvI* env = a.getImpl()->getEnv();
  return QorIntExprArg(new (env) QorIntMaxCstI(env, a.getImpl(), c));
}
QorIntExprArg QorMax(long c, const QorIntExprArg& a) { return QorMax(a, c); }
QorIntExprArg QorMax(const QorIntExprArg& a, int c) { return QorMax(a, (long)c); }
QorIntExprArg QorMax(int c, const QorIntExprArg& a) { return QorMax(a, (long)c); }

template <class A, class T>
static T arrayExtreme(const A& a, bool wantMin, const char* msg) {
  long n = a.getSize();
  if (n == 0) throw QorArrayError(msg);
  T v = a[0];
  for (long i = 1; i < n; ++i)
    if (wantMin ? a[i] < v : a[i] > v) v = a[i];
  return v;
}

double QorMin(const QorNumArray& a) { return arrayExtreme<QorNumArray, double>(a, true, "Array of size 0 in call to QorMin"); }
double QorMax(const QorNumArray& a) { return arrayExtreme<QorNumArray, double>(a, false, "Array of size 0 in call to QorMax"); }
long QorMin(const QorIntArray& a) { return arrayExtreme<QorIntArray, long>(a, true, "Array of size 0 in call to QorMin"); }
long QorMax(const QorIntArray& a) { return arrayExtreme<QorIntArray, long>(a, false, "Array of size 0 in call to QorMax"); }
