#include "engine/model/catalog/eval_float.h"

#include <cfenv>
#include <cmath>

#include "engine/core/base/platform.h"
#include "engine/model/catalog/arith_signature.h"
#include "engine/model/catalog/float_interval.h"
#include "engine/presolve/model_evaluator.h"
#include "engine/model/catalog/number_writer.h"
#include "engine/model/catalog/range_rules.h"
#include "engine/model/catalog/signature_table.h"
#include "engine/model/nodes.h"
#include "engine/model/var_nodes.h"

namespace {

using Ev = QacLaModelEvaluator;

// Point operations run in round-to-nearest, whatever mode the caller set.
class NearestGuard {
 public:
  NearestGuard() : _saved(QacZTRGetRoundMode()) { std::fesetround(FE_TONEAREST); }
  ~NearestGuard() { QacZTRSetRoundMode(_saved); }
  NearestGuard(const NearestGuard&) = delete;
  NearestGuard& operator=(const NearestGuard&) = delete;

 private:
  QacZTRRoundMode _saved;
};

template <class F>
double nearest(F f) {
  NearestGuard guard;
  volatile double r = f();
  return r;
}

bool isPoint(QacFloatRange r) { return r.min == r.max; }
QacFloatRange point(double v) { return {v, v}; }
QacFloatRange range(const QacZTRINTERVAL& i) { return {i.lower, i.upper}; }

QacFloatRange operand(const QacLaObject* node, Ev* ev, long i) { return ev->getFloatRange(node->getChild(i)); }

double pointSum(double a, double b) {
  if (std::isinf(a) && std::isinf(b) && a != b) throw Ev::InvalidArithmeticOperation;
  return nearest([=] { volatile double x = a; return x + b; });
}
double pointDiff(double a, double b) {
  if (std::isinf(a) && a == b) throw Ev::InvalidArithmeticOperation;
  return nearest([=] { volatile double x = a; return x - b; });
}
double pointProduct(double a, double b) {
  if (a == 0 || b == 0) return 0;
  return nearest([=] { volatile double x = a; return x * b; });
}
double pointQuotient(double a, double b) {
  if (std::isinf(a) && std::isinf(b)) throw Ev::InvalidArithmeticOperation;
  return nearest([=] { volatile double x = a; return x / b; });
}

QacFloatRange sum(QacFloatRange x, QacFloatRange y) {
  if (isPoint(x) && isPoint(y)) return point(pointSum(x.min, y.min));
  QacZTRINTERVAL r(x.min, x.max);
  r.add(y.min, y.max);
  return range(r);
}
QacFloatRange difference(QacFloatRange x, QacFloatRange y) {
  if (isPoint(x) && isPoint(y)) return point(pointDiff(x.min, y.min));
  QacZTRINTERVAL r(x.min, x.max);
  r.sub(y.min, y.max);
  return range(r);
}
QacFloatRange product(QacFloatRange x, QacFloatRange y) {
  if (isPoint(x) && isPoint(y)) return point(pointProduct(x.min, y.min));
  QacZTRINTERVAL r;
  r.mult(x.min, x.max, y.min, y.max);
  return range(r);
}
QacFloatRange absolute(QacFloatRange x) {
  if (x.min >= 0) return x;
  if (x.max < 0) return {-x.max, -x.min};
  return {0, std::fmax(-x.min, x.max)};
}
QacFloatRange exponential(QacFloatRange x) {
  if (isPoint(x)) return point(nearest([=] { return std::exp(x.min); }));
  QacZTRINTERVAL r(x.min, x.max);
  r.exp();
  return range(r);
}
QacFloatRange logarithm(QacFloatRange x) {
  if (isPoint(x)) return point(nearest([=] { return std::log(x.min); }));
  QacZTRINTERVAL r(x.min, x.max);
  r.logn();
  return range(r);
}

// The evaluation rules, one function each; F stores the value itself.
template <void (*F)(const QacLaObject*, Ev*)>
class EvalSignature final : public QacLaPendingSignature {
 public:
  using QacLaPendingSignature::QacLaPendingSignature;
  void evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const override { F(node, evaluator); }
  void convert(QacLaCPConverter* converter, const QacLaObject* node) const override {
    QacLaSignature::convert(converter, node);
  }
};

enum class Cmp { Eq, Ne, Le, Lt, Ge, Gt };

template <Cmp C>
void compare(const QacLaObject* node, Ev* ev) {
  if (node->getChild(0) == node->getChild(1)) {
    ev->setTruthEval(node, C == Cmp::Eq || C == Cmp::Le || C == Cmp::Ge ? 1 : 0);
    return;
  }
  QacFloatRange x = operand(node, ev, 0), y = operand(node, ev, 1);
  bool samePoint = x.min == x.max && y.min == y.max && x.min == y.min;
  bool apart = x.min > y.max || x.max < y.min;
  bool yes = false, no = false;
  switch (C) {
    case Cmp::Eq: yes = samePoint, no = apart; break;
    case Cmp::Ne: yes = apart, no = samePoint; break;
    case Cmp::Le: yes = y.min >= x.max, no = y.max < x.min; break;
    case Cmp::Lt: yes = y.min > x.max, no = y.max <= x.min; break;
    case Cmp::Ge: yes = x.min >= y.max, no = x.max < y.min; break;
    case Cmp::Gt: yes = x.min > y.max, no = x.max <= y.min; break;
  }
  ev->setTruthEval(node, yes ? 1 : no ? 0 : 2);
}

template <class R, QacLaType T, bool Negated>
void rangeTest(const QacLaObject* node, Ev* ev) {
  if (!node->isType(T)) {
    ev->setDefaultEval(node);
    return;
  }
  const R* r = static_cast<const R*>(node);
  double lb = r->getLB(), ub = r->getUB();
  QacFloatRange x = operand(node, ev, 0);
  int32_t t = 2;
  if (x.min >= lb && x.max <= ub)
    t = 1;
  else if (x.max < lb || x.min > ub || lb > ub)
    t = 0;
  if (Negated && t != 2) t = 1 - t;
  ev->setTruthEval(node, t);
}

enum class ToInt { FloatToInt, Ceil, Floor, Round, Trunc, Sgn };

constexpr double kIntLimit = 9007199254740991.0;

// A rounded bound as an engine integer, clamped to IntMin..IntMax; a bound
// that is not a number is unbounded on its side.
int64_t lowerToInt(double v) {
  if (!(v > -kIntLimit)) return QacIntMin;
  return v >= kIntLimit ? QacIntMax : int64_t(v);
}
int64_t upperToInt(double v) {
  if (!(v < kIntLimit)) return QacIntMax;
  return v <= -kIntLimit ? QacIntMin : int64_t(v);
}
double sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

template <ToInt K>
void toInteger(const QacLaObject* node, Ev* ev) {
  QacFloatRange x = operand(node, ev, 0);
  QacZTRINTERVAL r(x.min, x.max);
  switch (K) {
    case ToInt::FloatToInt:
      r.lower = std::ceil(x.min), r.upper = std::floor(x.max);
      // No representable integer remains beyond the limits.
      if (r.lower > kIntLimit || r.upper < -kIntLimit) {
        ev->setError(node, Ev::EmptyDomain);
        return;
      }
      break;
    case ToInt::Ceil: r.iCeil(); break;
    case ToInt::Floor: r.iFloor(); break;
    case ToInt::Round: r.iRound(); break;
    case ToInt::Trunc: r.lower = std::trunc(x.min), r.upper = std::trunc(x.max); break;
    case ToInt::Sgn: r.lower = sign(x.min), r.upper = sign(x.max); break;
  }
  QacIntRange result{lowerToInt(r.lower), upperToInt(r.upper)};
  if (result.min > result.max) {
    ev->setError(node, Ev::EmptyDomain);
    return;
  }
  ev->setIntEval(node, result);
}

void copy(const QacLaObject* node, Ev* ev) { ev->setEval(node, operand(node, ev, 0)); }

void plus(const QacLaObject* node, Ev* ev) { ev->setEval(node, sum(operand(node, ev, 0), operand(node, ev, 1))); }

void minus(const QacLaObject* node, Ev* ev) {
  if (node->getChild(0) == node->getChild(1)) {
    ev->setEval(node, point(0));
    return;
  }
  ev->setEval(node, difference(operand(node, ev, 0), operand(node, ev, 1)));
}

void unaryMinus(const QacLaObject* node, Ev* ev) {
  QacFloatRange x = operand(node, ev, 0);
  ev->setEval(node, {-x.max, -x.min});
}

void times(const QacLaObject* node, Ev* ev) {
  ev->setEval(node, product(operand(node, ev, 0), operand(node, ev, 1)));
}

void divide(const QacLaObject* node, Ev* ev) {
  QacFloatRange x = operand(node, ev, 0), y = operand(node, ev, 1);
  if (y.min == 0 && y.max == 0) throw Ev::DivisionByZero;
  if (node->getChild(0) == node->getChild(1)) {
    ev->setEval(node, point(1));
    return;
  }
  if (isPoint(x) && isPoint(y)) {
    ev->setEval(node, point(pointQuotient(x.min, y.min)));
    return;
  }
  QacZTRINTERVAL r;
  r.div(x.min, x.max, y.min, y.max);
  ev->setEval(node, range(r));
}

void abs(const QacLaObject* node, Ev* ev) { ev->setEval(node, absolute(operand(node, ev, 0))); }

void min(const QacLaObject* node, Ev* ev) {
  QacFloatRange x = operand(node, ev, 0), y = operand(node, ev, 1);
  ev->setEval(node, {std::fmin(x.min, y.min), std::fmin(x.max, y.max)});
}

void max(const QacLaObject* node, Ev* ev) {
  QacFloatRange x = operand(node, ev, 0), y = operand(node, ev, 1);
  ev->setEval(node, {std::fmax(x.min, y.min), std::fmax(x.max, y.max)});
}

void square(const QacLaObject* node, Ev* ev) {
  QacFloatRange x = operand(node, ev, 0);
  if (isPoint(x)) {
    ev->setEval(node, point(pointProduct(x.min, x.min)));
    return;
  }
  // The range times itself: a range across 0 keeps its negative lower bound.
  ev->setEval(node, product(x, x));
}

void exponent(const QacLaObject* node, Ev* ev) { ev->setEval(node, exponential(operand(node, ev, 0))); }

void log(const QacLaObject* node, Ev* ev) {
  QacFloatRange x = operand(node, ev, 0);
  if (x.max <= 0) throw Ev::NegativeArgument;
  ev->setEval(node, logarithm(x));
}

void power(const QacLaObject* node, Ev* ev) {
  QacFloatRange x = operand(node, ev, 0), y = operand(node, ev, 1);
  if (isPoint(y)) {
    double e = y.min;
    if (isPoint(x)) {
      double r = nearest([=] { return QacZTRPower(x.min, e); });
      if (std::isnan(r)) throw Ev::InvalidArithmeticOperation;
      ev->setEval(node, point(r));
      return;
    }
    if (e == std::trunc(e) && e >= -kIntLimit && e <= kIntLimit) {
      QacZTRINTERVAL r;
      r.power(x.min, x.max, static_cast<long>(std::fabs(e)));
      if (e < 0) r.div(1, 1, r.lower, r.upper);
      ev->setEval(node, range(r));
      return;
    }
  }
  if (x.max < 0) throw Ev::NegativeArgument;
  if (x.min < 0) x.min = 0;
  if (y.min >= 0) {
    QacZTRINTERVAL r;
    r.fltpower(x.min, x.max, y.min, y.max);
    ev->setEval(node, range(r));
    return;
  }
  // A possibly negative exponent: exp(y * log x).
  if (x.max <= 0) throw Ev::NegativeArgument;
  ev->setEval(node, exponential(product(logarithm(x), y)));
}

bool isIntegral(const QacLaObject* x) {
  QacLaFlavor f = x->getFlavor();
  return f == QacLaFlavor::Int || f == QacLaFlavor::IntExpr || f == QacLaFlavor::BoolExpr;
}

// Rounded bounds read back as engine integers read as floats.
void throughInt(QacZTRINTERVAL& r) {
  int64_t lo = lowerToInt(r.lower), hi = upperToInt(r.upper);
  r.lower = lo == QacIntMin ? -INFINITY : double(lo);
  r.upper = hi == QacIntMax ? INFINITY : double(hi);
}

QacFloatRange clampInto(QacFloatRange d, double lo, double hi) {
  return {std::fmin(std::fmax(d.min, lo), hi), std::fmin(std::fmax(d.max, lo), hi)};
}

void distToInt(const QacLaObject* node, Ev* ev) {
  const QacLaObject* child = node->getChild(0);
  if (isIntegral(child)) {
    ev->setEval(node, point(0));
    return;
  }
  QacFloatRange x = ev->getFloatRange(child);
  QacZTRINTERVAL r(x.min, x.max);
  r.iRound();
  throughInt(r);
  ev->setEval(node, clampInto(absolute(difference(range(r), x)), 0, 0.5));
}

void fract(const QacLaObject* node, Ev* ev) {
  const QacLaObject* child = node->getChild(0);
  if (isIntegral(child)) {
    ev->setEval(node, point(0));
    return;
  }
  QacFloatRange a = absolute(ev->getFloatRange(child));
  QacZTRINTERVAL r(a.min, a.max);
  r.iFloor();
  throughInt(r);
  ev->setEval(node, clampInto(difference(a, range(r)), 0, 1));
}

// The old names build nodes only: their nodes evaluate through the new names.
void undeterminedInt(const QacLaObject* node, Ev* ev) { ev->setIntEval(node, {QacIntMin, QacIntMax}); }
void undeterminedFloat(const QacLaObject* node, Ev* ev) { ev->setEval(node, {-INFINITY, INFINITY}); }

using M = QacLaModel;

}  // namespace

QacFloatRange QacLaFloatRangeSum(QacFloatRange x, QacFloatRange y) { return sum(x, y); }
QacFloatRange QacLaFloatRangeProduct(QacFloatRange x, QacFloatRange y) { return product(x, y); }


void QacLaEvalConstant(const QacLaObject* node, QacLaModelEvaluator* ev) {
  if (!node->isType(QacLaType::Constant)) {
    ev->setDefaultEval(node);
    return;
  }
  double v = static_cast<const QacLaConstant*>(node)->getValue();
  if (node->getFlavor() == QacLaFlavor::Int) {
    ev->setIntEval(node, {lowerToInt(v), upperToInt(v)});
    return;
  }
  // An infinite constant is a half-line beyond the largest double, not a point.
  if (v > QacZTRFloatMax)
    ev->setEval(node, {QacZTRFloatMax, INFINITY});
  else if (v < -QacZTRFloatMax)
    ev->setEval(node, {-INFINITY, -QacZTRFloatMax});
  else
    ev->setEval(node, point(v));
}

void QacLaEvalTruth(const QacLaObject* node, QacLaModelEvaluator* ev, bool value) { ev->setTruthEval(node, value ? 1 : 0); }

void QacLaEvalFloatVar(const QacLaObject* node, QacLaModelEvaluator* ev) {
  if (!node->isType(QacLaType::FloatVar)) {
    ev->setDefaultEval(node);
    return;
  }
  const QacLaFloatVar* var = static_cast<const QacLaFloatVar*>(node);
  const QacLaModelEvaluatorTarget* target = ev->getTarget();
  QacFloatRange r = target && target->isEvaluable(node) ? target->getBounds(var)
                                                        : QacFloatRange{var->getLB(), var->getUB()};
  if (r.max < r.min) throw Ev::EmptyDomain;
  ev->setEval(node, r);
}

void QacLaRegisterFloatEvaluations(QacLaSignatureFamilies& f) {
  f.add<QacLaBinarySignature<&M::createVerbatimEqual, compare<Cmp::Eq>>>("QacLaEqual2Signature");
  f.add<QacLaBinarySignature<&M::createVerbatimDiff, compare<Cmp::Ne>>>("QacLaDiff2Signature");
  f.add<QacLaBinarySignature<&M::createLessOrEqual, compare<Cmp::Le>>>("QacLaLessOrEqual2Signature");
  f.add<QacLaBinarySignature<&M::createLess, compare<Cmp::Lt>>>("QacLaLess2Signature");
  f.add<QacLaBinarySignature<&M::createGreaterOrEqual, compare<Cmp::Ge>>>("QacLaGreaterOrEqual2Signature");
  f.add<QacLaBinarySignature<&M::createGreater, compare<Cmp::Gt>>>("QacLaGreater2Signature");
  f.add<QacLaArithSignature<QacLaBuildRange<&M::createRange>, rangeTest<QacLaRange, QacLaType::Range, false>>>(
      "QacLaRangeSignature");
  f.add<QacLaArithSignature<QacLaBuildRange<&M::createNotRange>, rangeTest<QacLaNotRange, QacLaType::NotRange, true>>>(
      "QacLaInternalNotRangeSignature");
  f.add<QacLaUnarySignature<&M::createFloatToInt, toInteger<ToInt::FloatToInt>>>("QacLaInternalFloatToIntSignature");
  f.add<QacLaUnarySignature<&M::createCeil, toInteger<ToInt::Ceil>>>("QacLaInternalCeilSignature");
  f.add<QacLaUnarySignature<&M::createFloor, toInteger<ToInt::Floor>>>("QacLaInternalFloorSignature");
  f.add<QacLaUnarySignature<&M::createRound, toInteger<ToInt::Round>>>("QacLaInternalRoundSignature");
  f.add<QacLaUnarySignature<&M::createTrunc, toInteger<ToInt::Trunc>>>("QacLaInternalTruncSignature");
  f.add<QacLaUnarySignature<&M::createSgn, toInteger<ToInt::Sgn>>>("QacLaInternalSgnSignature");
  f.add<QacLaUnarySignature<&M::createDistToInt, distToInt>>("QacLaInternalDistToIntSignature");
  f.add<QacLaUnarySignature<&M::createFract, fract>>("QacLaInternalFractSignature");
  f.add<QacLaUnarySignature<&M::createFloatToInt, undeterminedInt>>("QacLaFloatToIntSignature");
  f.add<QacLaUnarySignature<&M::createCeil, undeterminedInt>>("QacLaCeilSignature");
  f.add<QacLaUnarySignature<&M::createFloor, undeterminedInt>>("QacLaFloorSignature");
  f.add<QacLaUnarySignature<&M::createRound, undeterminedInt>>("QacLaRoundSignature");
  f.add<QacLaUnarySignature<&M::createTrunc, undeterminedInt>>("QacLaTruncSignature");
  f.add<QacLaUnarySignature<&M::createSgn, undeterminedInt>>("QacLaSgnSignature");
  f.add<QacLaUnarySignature<&M::createDistToInt, undeterminedFloat>>("QacLaDistToIntSignature");
  f.add<QacLaUnarySignature<&M::createFract, undeterminedFloat>>("QacLaFractSignature");
  f.add<QacLaArithSignature<QacLaBuildConditional, undeterminedInt>>("QacLaConditional1Signature");
  f.add<QacLaArithSignature<QacLaBuildConditional, undeterminedFloat>>("QacLaConditional2Signature");
  f.add<EvalSignature<copy>>("QacLaMutableFloatExpr2Signature");
  f.add<QacLaBinarySignature<&M::createVerbatimPlus, plus>>("QacLaPlus2Signature");
  f.add<QacLaBinarySignature<&M::createMinus, minus>>("QacLaMinus3Signature");
  f.add<QacLaUnarySignature<&M::createUnaryMinus, unaryMinus>>("QacLaUnaryMinus4Signature");
  f.add<QacLaBinarySignature<&M::createVerbatimTimes, times>>("QacLaTimes2Signature");
  f.add<QacLaBinarySignature<&M::createFloatDiv, divide>>("QacLaFloatDivSignature");
  f.add<QacLaUnarySignature<&M::createAbs, abs>>("QacLaAbs2Signature");
  f.add<QacLaBinarySignature<&M::createVerbatimMin, min>>("QacLaMin3Signature");
  f.add<QacLaBinarySignature<&M::createVerbatimMax, max>>("QacLaMax3Signature");
  f.add<QacLaUnarySignature<&M::createSquare, square>>("QacLaSquare2Signature");
  f.add<QacLaUnarySignature<&M::createExponent, exponent>>("QacLaExponentSignature");
  f.add<QacLaUnarySignature<&M::createLog, log>>("QacLaLogSignature");
  f.add<QacLaBinarySignature<&M::createPower, power>>("QacLaPowerSignature");
}
