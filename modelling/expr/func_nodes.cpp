#include "modelling/expr/func_nodes.h"

#include <cmath>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/numeric.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/env_services.h"

// Construction, destruction, cloning and visit of every one-operand node.
#define QOR_FUNC_NODE_COMMON(X, ExprT)                                         \
  QOR_CP_HOOKS_IMPL(X)                                                         \
  X::X(QorEnvI* env, ExprT* expr) : NodeBase(env), _expr(expr) { _expr->incrExprUsed(); } \
  X::~X() { QorReleaseExpr(_env, _expr); }                                     \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                          \
    return new (env) X(env, QorCloneOf(env, _expr));                           \
  }                                                                            \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                     \
    v->beginVisit(this);                                                       \
    v->visitChildren(this, _expr);                                             \
    v->endVisit(this);                                                         \
  }

// A node with its word, its value rule over v and its integrality answer.
#define QOR_FUNC_NODE_DEF(X, ExprT, Word, Value, Integer)              \
  QOR_FUNC_NODE_COMMON(X, ExprT)                                       \
  void X::display(std::ostream& os) const {                            \
    os << Word;                                                        \
    _expr->display(os);                                                \
    os << ")";                                                         \
  }                                                                    \
  bool X::isInteger() const { return Integer; }                        \
  double X::eval(QorAlgorithm alg) const {                             \
    double v = _expr->eval(alg);                                       \
    return Value;                                                      \
  }

namespace {

double fractOf(double v) { return v >= 0 ? v - std::floor(v) : std::ceil(v) - v; }
double sgnOf(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

double numToInt(double v) {
  if (!QorNumIsInteger(v)) throw QorWrongUsage("QorNumToIntI::eval : expr is not IntExpr");
  return (double)(long)v;
}

}  // namespace

QOR_FUNC_NODE_DEF(QorSinI, QorNumExprI, "sin(", std::sin(v), false)
QOR_FUNC_NODE_DEF(QorCosI, QorNumExprI, "cos(", std::cos(v), false)
QOR_FUNC_NODE_DEF(QorTanI, QorNumExprI, "tan(", std::tan(v), false)
QOR_FUNC_NODE_DEF(QorArcSinI, QorNumExprI, "arc-sin(", std::asin(v), false)
QOR_FUNC_NODE_DEF(QorArcCosI, QorNumExprI, "arc-cos(", std::acos(v), false)
QOR_FUNC_NODE_DEF(QorArcTanI, QorNumExprI, "arc-tan(", std::atan(v), false)
QOR_FUNC_NODE_DEF(QorLogI, QorNumExprI, "log(", std::log(v), false)
QOR_FUNC_NODE_DEF(QorExponentI, QorNumExprI, "exp(", std::exp(v), false)
QOR_FUNC_NODE_DEF(QorIntAbsI, QorIntExprI, "abs(", std::fabs(v), true)
QOR_FUNC_NODE_DEF(QorNumAbsI, QorNumExprI, "abs(", std::fabs(v), _expr->isInteger())
QOR_FUNC_NODE_DEF(QorIntSquareI, QorIntExprI, "square(", v * v, true)
QOR_FUNC_NODE_DEF(QorNumSquareI, QorNumExprI, "square(", v * v, _expr->isInteger())
QOR_FUNC_NODE_DEF(QorSgnI, QorNumExprI, "sgn(", sgnOf(v), true)
QOR_FUNC_NODE_DEF(QorNumCeilI, QorNumExprI, "ceil(", std::ceil(v), _expr->isInteger())
QOR_FUNC_NODE_DEF(QorNumFloorI, QorNumExprI, "floor(", std::floor(v), _expr->isInteger())
QOR_FUNC_NODE_DEF(QorNumTruncI, QorNumExprI, "trunc(", (double)::QorTrunc(v), _expr->isInteger())
QOR_FUNC_NODE_DEF(QorNumFractI, QorNumExprI, "fract(", fractOf(v), _expr->isInteger())
QOR_FUNC_NODE_DEF(QorNumRoundI, QorNumExprI, "round(", ::QorKalRound(v), _expr->isInteger())
QOR_FUNC_NODE_DEF(QorNumToIntI, QorNumExprI, "numToInt(", numToInt(v), true)

// The operand is evaluated twice: once for the rounding, once for the difference.
QOR_FUNC_NODE_COMMON(QorDistToIntI, QorNumExprI)
void QorDistToIntI::display(std::ostream& os) const {
  os << "distToInt(";
  _expr->display(os);
  os << ")";
}
bool QorDistToIntI::isInteger() const { return _expr->isInteger(); }
double QorDistToIntI::eval(QorAlgorithm alg) const {
  double r = ::QorRound(_expr->eval(alg));
  return std::fabs(r - _expr->eval(alg));
}

// ---- builders ----

namespace {

template <class Node, class Arg>
auto wrap(const Arg& x) {
  auto* e = x.getImpl();
  if (!e) throw QorEmptyHandleException();
  QorEnvI* env = e->getEnv();
  return new (env) Node(env, e);
}

bool isVariable(const QorNumExprI* e) { return e->isType(QorNumVarI::GetTypeInfo()); }

// A float constant sum of exactly its own class, without terms or parts.
bool plainFloatConstant(const QorNumExprI* e, double& value) {
  if (e->getTypeInfo() != QorNumLinTermI::GetTypeInfo()) return false;
  auto* s = static_cast<const QorNumLinTermI*>(e);
  if (!s->isConstantSum()) return false;
  value = s->getConstant();
  return true;
}

}  // namespace

QorNumExprArg QorSin(const QorNumExprArg& x) { return wrap<QorSinI>(x); }
QorNumExprArg QorCos(const QorNumExprArg& x) { return wrap<QorCosI>(x); }
QorNumExprArg QorTan(const QorNumExprArg& x) { return wrap<QorTanI>(x); }
QorNumExprArg QorArcSin(const QorNumExprArg& x) { return wrap<QorArcSinI>(x); }
QorNumExprArg QorArcCos(const QorNumExprArg& x) { return wrap<QorArcCosI>(x); }
QorNumExprArg QorArcTan(const QorNumExprArg& x) { return wrap<QorArcTanI>(x); }
QorNumExprArg QorLog(const QorNumExprArg& x) { return wrap<QorLogI>(x); }
QorNumExprArg QorLog2(const QorNumExprArg& x) { return QorNumExprArg(wrap<QorLogI>(x)) / std::log(2.0); }
QorNumExprArg QorLog10(const QorNumExprArg& x) { return QorNumExprArg(wrap<QorLogI>(x)) / std::log(10.0); }
QorNumExprArg QorExponent(const QorNumExprArg& x) { return wrap<QorExponentI>(x); }
QorIntExprArg QorAbs(const QorIntExprArg& x) { return wrap<QorIntAbsI>(x); }
QorNumExprArg QorAbs(const QorNumExprArg& x) { return wrap<QorNumAbsI>(x); }

QorIntExprArg QorSquare(const QorIntExprArg& x) {
  if (x.getImpl() && isVariable(x.getImpl())) return x * x;
  return wrap<QorIntSquareI>(x);
}
QorNumExprArg QorSquare(const QorNumExprArg& x) {
  if (x.getImpl() && isVariable(x.getImpl())) {
    if (x->isInteger()) {
      QorIntExprArg i(static_cast<QorIntExprI*>(x.getImpl()));
      return i * i;
    }
    return x * x;
  }
  return wrap<QorNumSquareI>(x);
}

QorIntExprArg QorSgn(const QorNumExprArg& x) { return wrap<QorSgnI>(x); }
QorNumExprArg QorCeil(const QorNumExprArg& x) { return wrap<QorNumCeilI>(x); }
QorNumExprArg QorFloor(const QorNumExprArg& x) { return wrap<QorNumFloorI>(x); }
QorNumExprArg QorTrunc(const QorNumExprArg& x) { return wrap<QorNumTruncI>(x); }
QorNumExprArg QorFract(const QorNumExprArg& x) { return wrap<QorNumFractI>(x); }
QorNumExprArg QorDistToInt(const QorNumExprArg& x) { return wrap<QorDistToIntI>(x); }
QorIntExprArg QorNumToInt(const QorNumExprArg& x) { return wrap<QorNumToIntI>(x); }
QorNumExprArg QorKalRound(const QorNumExprArg& x) { return wrap<QorNumRoundI>(x); }

QorNumExprArg QorPower(const QorNumExprArg& base, const QorNumExprArg& exponent) {
  QorNumExprI* b = base.getImpl();
  QorNumExprI* e = exponent.getImpl();
  if (!b || !e) throw QorEmptyHandleException();
  if (b->getEnv() != e->getEnv()) throw QorWrongUsage("QorPower: mixing mismatch environments");
  double c = 0;
  if (plainFloatConstant(e, c)) {
    if (c == 1.0) return base;
    if (c == 2.0) return QorSquare(base);
  }
  QorEnvI* env = b->getEnv();
  return new (env) QorNumPowerI(env, b, e);
}

QorNumExprArg QorPower(const QorNumExprArg& base, double exponent) {
  QorNumExprI* b = base.getImpl();
  if (!b) throw QorEmptyHandleException();
  if (exponent == 2.0) return QorSquare(base);
  if (exponent == 1.0) return base;
  QorEnvI* env = b->getEnv();
  return new (env) QorNumPowerCstI(env, b, exponent);
}

QorNumExprArg QorPower(double base, const QorNumExprArg& exponent) {
  QorNumExprI* e = exponent.getImpl();
  if (!e) throw QorEmptyHandleException();
  QorEnvI* env = e->getEnv();
  return new (env) QorNumRecPowerCstI(env, e, base);
}
