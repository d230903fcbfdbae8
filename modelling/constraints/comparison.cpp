#include "modelling/constraints/comparison.h"

#include <limits>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorBinaryNumConstraintI)
QOR_CP_HOOKS_IMPL(QorNumEqI)
QOR_CP_HOOKS_IMPL(QorNumLeI)
QOR_CP_HOOKS_IMPL(QorNumGeI)
QOR_CP_HOOKS_IMPL(QorNumLTI)
QOR_CP_HOOKS_IMPL(QorNumGTI)

namespace {

const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

QorBinaryNumConstraintI::QorBinaryNumConstraintI(QorEnvI* env, QorNumExprI* left, QorNumExprI* right,
                                                 const char* name)
    : QorConstraintI(env, name), _left(nullptr), _right(nullptr), _flags(0) {
  if (!left->isNumVar()) {
    left = left->toNumLinTermI();
    _flags += 1;
  }
  left->incrExprUsed();
  _left = left;
  if (!right->isNumVar()) {
    right = right->toNumLinTermI();
    _flags += 2;
  }
  right->incrExprUsed();
  _right = right;
}

QorBinaryNumConstraintI::~QorBinaryNumConstraintI() {
  if (_flags & 1) QorReleaseExpr(_env, _left);
  if (_flags & 2) QorReleaseExpr(_env, _right);
}

QorExtractableI* QorBinaryNumConstraintI::makeClone(QorEnvI*) const {
  throw QorNotImplemented("This code should never be called");
}

void QorBinaryNumConstraintI::display(std::ostream&) const { throw QorNotImplemented("This code should never be called"); }

void QorBinaryNumConstraintI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _left);
  v->visitChildren(this, _right);
  v->endVisit(this);
}

double QorBinaryNumConstraintI::sideValue(QorAlgorithmI* evaluator, QorNumExprI* side, double fallback) const {
  try {
    return side->eval(QorAlgorithm(evaluator));
  } catch (QorException&) {
    return fallback;
  }
}

#define QOR_BINARY_NUM_IMPL(X, Text, Op, Lb, Ub)                                               \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                          \
    QorNumExprI* l = QorCloneOf(env, _left);                                                   \
    QorNumExprI* r = QorCloneOf(env, _right);                                                  \
    return new (env) X(env, l, r);                                                             \
  }                                                                                            \
  void X::display(std::ostream& os) const {                                                    \
    _left->display(os);                                                                        \
    os << Text;                                                                                \
    _right->display(os);                                                                       \
  }                                                                                            \
  double X::eval(QorAlgorithm alg) const {                                                     \
    double l = _left->eval(alg);                                                               \
    double r = _right->eval(alg);                                                              \
    return (l Op r) ? 1.0 : 0.0;                                                               \
  }                                                                                            \
  double X::getLb(QorAlgorithmI* evaluator) { return Lb; }                                     \
  double X::getUb(QorAlgorithmI* evaluator) { return Ub; }

QOR_BINARY_NUM_IMPL(QorNumEqI, " == ", ==, sideValue(evaluator, _left, -kInf), sideValue(evaluator, _right, kInf))
QOR_BINARY_NUM_IMPL(QorNumLeI, " <= ", <=, -kInf, sideValue(evaluator, _right, kInf))
QOR_BINARY_NUM_IMPL(QorNumGeI, " >= ", >=, sideValue(evaluator, _right, -kInf), kInf)
QOR_BINARY_NUM_IMPL(QorNumLTI, " < ", <, -kInf, sideValue(evaluator, _right, kInf))
QOR_BINARY_NUM_IMPL(QorNumGTI, " > ", >, sideValue(evaluator, _left, -kInf), kInf)

// --- operators with a constant ------------------------------------------------------------

namespace {

QorRangeI* makeRange(const QorNumExprArg& e, double lb, double ub) {
  QorNumExprI* n = e.getImpl();
  QorEnvI* env = n->getEnv();
  return new (env) QorRangeI(env, lb, n, ub);
}

void needExpr(const QorNumExprArg& e) {
  if (!e.getImpl()) throw QorWrongUsage("Using empty handle");
}

void strict(const QorNumExprArg& e, double c) {
  if (!e.getImpl()->isInteger() || !QorNumIsInteger(c)) throw QorInvalidInequalityException();
}

}  // namespace

QorRange operator==(const QorNumExprArg& e, double c) {
  needExpr(e);
  return QorRange(makeRange(e, c, c));
}
QorRange operator==(double c, const QorNumExprArg& e) { return e == c; }

QorRange operator<=(const QorNumExprArg& e, double c) {
  needExpr(e);
  return QorRange(makeRange(e, -kInf, c));
}

QorRangeBase operator<=(double c, const QorNumExprArg& e) {
  if (!e.getImpl()) throw QorEmptyHandleException("Using empty QorNumExprArg handle");
  QorRangeI* r = makeRange(e, c, kInf);
  // The constant the expression carried before the range moved it.
  double carried = c - r->getLB();
  if (r->getLB() < -std::numeric_limits<double>::max()) carried = 0;
  return QorRangeBase(r, carried);
}

QorRange operator<=(const QorRangeBase& base, double ub) {
  QorRangeI* r = base.getImpl();
  if (!r) throw QorWrongUsage("Using empty handle");
  double fresh = ub - base.getConstant();
  if (fresh != r->getUB()) r->setBounds(r->getLB(), fresh);
  return QorRange(r);
}

QorRange operator>=(const QorNumExprArg& e, double c) {
  needExpr(e);
  return QorRange(makeRange(e, c, kInf));
}
QorRange operator>=(double c, const QorNumExprArg& e) {
  needExpr(e);
  return QorRange(makeRange(e, -kInf, c));
}

QorRange operator>(const QorNumExprArg& e, double c) {
  needExpr(e);
  strict(e, c);
  return QorRange(makeRange(e, c + 1, kInf));
}
QorRange operator>(double c, const QorNumExprArg& e) {
  needExpr(e);
  strict(e, c);
  return QorRange(makeRange(e, -kInf, c - 1));
}
QorRange operator<(const QorNumExprArg& e, double c) {
  needExpr(e);
  strict(e, c);
  return QorRange(makeRange(e, -kInf, c - 1));
}
QorRange operator<(double c, const QorNumExprArg& e) {
  needExpr(e);
  strict(e, c);
  return QorRange(makeRange(e, c + 1, kInf));
}

QorRange operator>(const QorIntExprArg& e, long c) {
  needExpr(e);
  return QorRange(makeRange(e, (double)c + 1.0, kInf));
}
QorRange operator>(long c, const QorIntExprArg& e) {
  needExpr(e);
  return QorRange(makeRange(e, -kInf, (double)c - 1.0));
}
QorRange operator<(const QorIntExprArg& e, long c) {
  needExpr(e);
  return QorRange(makeRange(e, -kInf, (double)c - 1.0));
}
QorRange operator<(long c, const QorIntExprArg& e) {
  needExpr(e);
  return QorRange(makeRange(e, (double)c + 1.0, kInf));
}
QorRange operator>(const QorIntExprArg& e, int c) { return e > (long)c; }
QorRange operator<(const QorIntExprArg& e, int c) { return e < (long)c; }
QorRange operator>(const QorIntExprArg& e, double c) { return static_cast<const QorNumExprArg&>(e) > c; }
QorRange operator>(double c, const QorIntExprArg& e) { return c > static_cast<const QorNumExprArg&>(e); }
QorRange operator<(const QorIntExprArg& e, double c) { return static_cast<const QorNumExprArg&>(e) < c; }
QorRange operator<(double c, const QorIntExprArg& e) { return c < static_cast<const QorNumExprArg&>(e); }

// --- two expressions ------------------------------------------------------------------------

namespace {

bool constInt(const QorNumExprI* e, double& c) {
  if (!e->isType(QorIntLinTermI::GetTypeInfo())) return false;
  auto s = static_cast<const QorIntLinTermI*>(e);
  if (!s->isConstantSum()) return false;
  c = (double)s->getConstant();
  return true;
}

bool constNum(const QorNumExprI* e, double& c) {
  if (!e->isType(QorNumLinTermI::GetTypeInfo())) return false;
  auto s = static_cast<const QorNumLinTermI*>(e);
  if (!s->isConstantSum()) return false;
  c = s->getConstant();
  return true;
}

// Finds the first constant side in the fixed order; side 1 is the left one.
int constSide(const QorNumExprI* a, const QorNumExprI* b, double& c) {
  if (constInt(a, c)) return 1;
  if (constInt(b, c)) return 2;
  if (constNum(a, c)) return 1;
  if (constNum(b, c)) return 2;
  return 0;
}

void checkPair(const QorNumExprArg& a, const QorNumExprArg& b) {
  if (!a.getImpl() || !b.getImpl()) throw QorWrongUsage("Using empty handle");
  if (a.getImpl()->getEnv() != b.getImpl()->getEnv()) throw QorWrongUsage("mixing mismatch Environments");
}

template <class Node>
QorConstraint node(const QorNumExprArg& a, const QorNumExprArg& b) {
  QorEnvI* env = a.getImpl()->getEnv();
  return QorConstraint(new (env) Node(env, a.getImpl(), b.getImpl()));
}

}  // namespace

QorConstraint operator==(const QorNumExprArg& a, const QorNumExprArg& b) {
  checkPair(a, b);
  double c;
  switch (constSide(a.getImpl(), b.getImpl(), c)) {
    case 1: return c == b;
    case 2: return a == c;
  }
  return node<QorNumEqI>(a, b);
}

QorConstraint operator<=(const QorNumExprArg& a, const QorNumExprArg& b) {
  checkPair(a, b);
  double c;
  switch (constSide(a.getImpl(), b.getImpl(), c)) {
    case 1: return QorRange(c <= b);
    case 2: return a <= c;
  }
  return node<QorNumLeI>(a, b);
}

QorConstraint operator>=(const QorNumExprArg& a, const QorNumExprArg& b) {
  checkPair(a, b);
  double c;
  switch (constSide(a.getImpl(), b.getImpl(), c)) {
    case 1: return c >= b;
    case 2: return a >= c;
  }
  return node<QorNumGeI>(a, b);
}

QorConstraint operator>(const QorNumExprArg& a, const QorNumExprArg& b) {
  if (!a.getImpl() || !b.getImpl()) throw QorWrongUsage("Using empty handle");
  if (!a.getImpl()->isInteger() || !b.getImpl()->isInteger()) throw QorInvalidInequalityException();
  if (a.getImpl()->getEnv() != b.getImpl()->getEnv()) throw QorWrongUsage("mixing mismatch Environments");
  double c;
  switch (constSide(a.getImpl(), b.getImpl(), c)) {
    case 1: return c > b;
    case 2: return a > c;
  }
  return node<QorNumGTI>(a, b);
}

QorConstraint operator<(const QorNumExprArg& a, const QorNumExprArg& b) {
  if (!a.getImpl() || !b.getImpl()) throw QorWrongUsage("Using empty handle");
  if (!a.getImpl()->isInteger() || !b.getImpl()->isInteger()) throw QorInvalidInequalityException();
  double c;
  switch (constSide(a.getImpl(), b.getImpl(), c)) {
    case 1: return c < b;
    case 2: return a < c;
  }
  if (a.getImpl()->getEnv() != b.getImpl()->getEnv()) throw QorWrongUsage("mixing mismatch Environments");
  return node<QorNumLTI>(a, b);
}

QorConstraint operator>(const QorIntExprArg& a, const QorIntExprArg& b) {
  checkPair(a, b);
  double c;
  switch (constSide(a.getImpl(), b.getImpl(), c)) {
    case 1: return (long)c > b;
    case 2: return a > (long)c;
  }
  return node<QorNumGTI>(a, b);
}

QorConstraint operator<(const QorIntExprArg& a, const QorIntExprArg& b) {
  checkPair(a, b);
  double c;
  switch (constSide(a.getImpl(), b.getImpl(), c)) {
    case 1: return (long)c < b;
    case 2: return a < (long)c;
  }
  return node<QorNumLTI>(a, b);
}
