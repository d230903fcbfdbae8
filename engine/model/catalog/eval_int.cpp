// Integer arithmetic overloads: their nodes from calls, and their values on a
// solution as integer ranges whose infinite ends are IntMin and IntMax.
#include <algorithm>
#include <cmath>

#include "engine/core/base/platform.h"
#include "engine/model/catalog/arith_signature.h"
#include "engine/model/catalog/float_interval.h"
#include "engine/presolve/model_evaluator.h"
#include "engine/model/catalog/number_writer.h"
#include "engine/model/catalog/range_rules.h"
#include "engine/core/util/msort.h"
#include "engine/model/nodes.h"
#include "engine/model/var_nodes.h"
#include "engine/model/catalog/eval_float.h"

#include <cfenv>

namespace {

using Ev = QacLaModelEvaluator;
using R = QacIntRange;

constexpr double kLimit = 9007199254740991.0;

int64_t clamp(int64_t v) { return std::min(std::max(v, QacIntMin), QacIntMax); }

// Bounds stand for infinities at the ends: a sum with one keeps it.
int64_t lowerSum(int64_t a, int64_t b) { return a <= QacIntMin || b <= QacIntMin ? QacIntMin : clamp(a + b); }
int64_t upperSum(int64_t a, int64_t b) { return a >= QacIntMax || b >= QacIntMax ? QacIntMax : clamp(a + b); }
R sum(R x, R y) { return {lowerSum(x.min, y.min), upperSum(x.max, y.max)}; }
R difference(R x, R y) {
  int64_t lo = x.min <= QacIntMin || y.max >= QacIntMax ? QacIntMin : clamp(x.min - y.max);
  int64_t hi = x.max >= QacIntMax || y.min <= QacIntMin ? QacIntMax : clamp(x.max - y.min);
  return {lo, hi};
}

double lowerToFloat(int64_t v) { return v <= QacIntMin ? -INFINITY : double(v); }
double upperToFloat(int64_t v) { return v >= QacIntMax ? INFINITY : double(v); }
int64_t toInt(double v) {
  if (v <= -kLimit) return QacIntMin;
  if (v >= kLimit) return QacIntMax;
  return int64_t(v);
}

// Products through float intervals: exact for points, outward otherwise.
R product(R x, R y) {
  double a = lowerToFloat(x.min), b = upperToFloat(x.max), c = lowerToFloat(y.min), d = upperToFloat(y.max);
  if (a == b && c == d) {
    if (a == 0 || c == 0) return {0, 0};
    // Finite points: exact in integers, saturated at the limits.
    if (x.min > QacIntMin && x.min < QacIntMax && y.min > QacIntMin && y.min < QacIntMax) {
      __int128 p = static_cast<__int128>(x.min) * y.min;
      if (p >= QacIntMax) return {QacIntMax, QacIntMax};
      if (p <= QacIntMin) return {QacIntMin, QacIntMin};
      return {int64_t(p), int64_t(p)};
    }
    QacZTRRoundMode saved = QacZTRGetRoundMode();
    std::fesetround(FE_TONEAREST);
    volatile double p = a;
    p = p * c;
    QacZTRSetRoundMode(saved);
    return {toInt(p), toInt(p)};
  }
  QacZTRINTERVAL r;
  r.mult(a, b, c, d);
  return {toInt(r.lower), toInt(r.upper)};
}

R absolute(R x) {
  if (x.min >= 0) return x;
  if (x.max < 0) return {-x.max, -x.min};
  return {0, std::max(-x.min, x.max)};
}

bool hasIntValue(const QacLaObject* node, Ev* ev) {
  return ev->hasValue(node) && (ev->getKind(node) == Ev::IntRangeKind || ev->getKind(node) == Ev::TruthKind);
}

R operand(const QacLaObject* node, Ev* ev, long i) { return ev->getIntRange(node->getChild(i)); }

void store(const QacLaObject* node, Ev* ev, R r) {
  if (r.min > r.max)
    ev->setError(node, Ev::EmptyDomain);
  else
    ev->setIntEval(node, r);
}

void plus(const QacLaObject* node, Ev* ev) { store(node, ev, sum(operand(node, ev, 0), operand(node, ev, 1))); }

void minus(const QacLaObject* node, Ev* ev) {
  if (node->getChild(0) == node->getChild(1)) {
    store(node, ev, {0, 0});
    return;
  }
  store(node, ev, difference(operand(node, ev, 0), operand(node, ev, 1)));
}

void unaryMinus(const QacLaObject* node, Ev* ev) {
  R x = operand(node, ev, 0);
  store(node, ev, {-x.max, -x.min});
}

void abs(const QacLaObject* node, Ev* ev) {
  const QacLaObject* child = node->getChild(0);
  store(node, ev, hasIntValue(child, ev) ? absolute(ev->getIntRange(child)) : R{0, QacIntMax});
}

void times(const QacLaObject* node, Ev* ev) { store(node, ev, product(operand(node, ev, 0), operand(node, ev, 1))); }

void square(const QacLaObject* node, Ev* ev) {
  R x = operand(node, ev, 0);
  store(node, ev, product(x, x));
}

void min(const QacLaObject* node, Ev* ev) {
  R x = operand(node, ev, 0), y = operand(node, ev, 1);
  store(node, ev, {std::min(x.min, y.min), std::min(x.max, y.max)});
}

void max(const QacLaObject* node, Ev* ev) {
  R x = operand(node, ev, 0), y = operand(node, ev, 1);
  store(node, ev, {std::max(x.min, y.min), std::max(x.max, y.max)});
}

void affine(const QacLaObject* node, Ev* ev) {
  if (!node->isType(QacLaType::Affine)) {
    ev->setDefaultEval(node);
    return;
  }
  const QacLaAffine* a = static_cast<const QacLaAffine*>(node);
  int64_t coef = a->getField(0), offset = a->getField(1);
  store(node, ev, sum(product({coef, coef}, operand(node, ev, 0)), {offset, offset}));
}

void distance(const QacLaObject* node, Ev* ev) {
  store(node, ev, absolute(difference(operand(node, ev, 0), operand(node, ev, 1))));
}

void undetermined(const QacLaObject* node, Ev* ev) { ev->setIntEval(node, {QacIntMin, QacIntMax}); }

// The hull of the values added to it; empty until the first one.
struct Hull {
  int64_t lo = QacIntMax, hi = QacIntMin;
  bool empty = true;
  void add(int64_t v) {
    lo = empty ? v : std::min(lo, v);
    hi = empty ? v : std::max(hi, v);
    empty = false;
  }
};

void intDiv(const QacLaObject* node, Ev* ev) {
  R x = operand(node, ev, 0), y = operand(node, ev, 1);
  if (y.min == 0 && y.max == 0) throw Ev::DivisionByZero;
  if (node->getChild(0) == node->getChild(1)) {
    store(node, ev, {1, 1});
    return;
  }
  Hull h;
  if (y.min <= 1 && 1 <= y.max) h.add(clamp(x.min)), h.add(clamp(x.max));
  if (y.min <= -1 && -1 <= y.max) h.add(-x.max), h.add(-x.min);
  if (y.min != 0) h.add(x.min / y.min), h.add(x.max / y.min);
  if (y.max != 0) h.add(x.min / y.max), h.add(x.max / y.max);
  if (h.empty) {
    ev->setError(node, Ev::EmptyDomain);
    return;
  }
  store(node, ev, {h.lo, h.hi});
}

void mod(const QacLaObject* node, Ev* ev) {
  R x = operand(node, ev, 0), y = operand(node, ev, 1);
  if (y.min == 0 && y.max == 0) throw Ev::DivisionByZero;
  if (node->getChild(0) == node->getChild(1)) {
    store(node, ev, {0, 0});
    return;
  }
  bool infiniteX = x.min == QacIntMin || x.min == QacIntMax;
  if (x.min == x.max && y.min == y.max && !infiniteX && y.min != QacIntMin && y.min != QacIntMax) {
    int64_t r = x.min % y.min;  // truncating: the sign follows x
    store(node, ev, {r, r});
    return;
  }
  if (x.min == x.max && y.min == y.max) {
    int64_t m = std::max(-y.min, y.min);
    if (m == QacIntMax) {
      store(node, ev, {QacIntMin, QacIntMax});
      return;
    }
    int64_t h = std::min(m - 1, QacIntMax);
    store(node, ev, x.min == QacIntMin ? R{-h, 0} : R{0, h});
    return;
  }
  int64_t a = std::max(-x.min, x.max), m = std::max(-y.min, y.max);
  if (a == QacIntMax && m == QacIntMax) {
    store(node, ev, {QacIntMin, QacIntMax});
    return;
  }
  int64_t h = std::min(a, m - 1);
  int64_t lo = x.min >= 0 ? 0 : -h;
  int64_t hi = x.min < 0 && x.max <= 0 ? 0 : h;
  store(node, ev, {lo, hi});
}

// The condition read as a truth value: fixed at 1 or 0, else either branch.
int conditionOf(const QacLaObject* node, Ev* ev) {
  R c = ev->getIntRange(node->getChild(0));
  return c.min == c.max && (c.min == 0 || c.min == 1) ? int(c.min) : 2;
}

void conditional(const QacLaObject* node, Ev* ev) {
  int c = conditionOf(node, ev);
  R a = operand(node, ev, 1), b = operand(node, ev, 2);
  store(node, ev, c == 1 ? a : c == 0 ? b : R{std::min(a.min, b.min), std::max(a.max, b.max)});
}

void floatConditional(const QacLaObject* node, Ev* ev) {
  int c = conditionOf(node, ev);
  QacFloatRange a = ev->getFloatRange(node->getChild(1)), b = ev->getFloatRange(node->getChild(2));
  ev->setEval(node, c == 1 ? a : c == 0 ? b : QacFloatRange{std::fmin(a.min, b.min), std::fmax(a.max, b.max)});
}

using M = QacLaModel;

}  // namespace

void QacLaEvalIntVar(const QacLaObject* node, QacLaModelEvaluator* ev) {
  if (!node->isType(QacLaType::IntVar)) {
    ev->setDefaultEval(node);
    return;
  }
  const QacLaIntVar* var = static_cast<const QacLaIntVar*>(node);
  const QacLaModelEvaluatorTarget* target = ev->getTarget();
  R r = target && target->isEvaluable(node) ? target->getIntVarBounds(var) : R{var->getLB(), var->getUB()};
  if (r.max < r.min) throw Ev::EmptyDomain;
  // A Boolean variable's value is a truth value.
  if (node->getFlavor() == QacLaFlavor::BoolExpr)
    ev->setTruthEval(node, r.min >= 1 ? 1 : r.max <= 0 ? 0 : 2);
  else
    ev->setIntEval(node, r);
}

QacIntRange QacLaIntRangeSum(QacIntRange x, QacIntRange y) { return sum(x, y); }

QacIntRange* QacLaSortedIntRanges(const QacLaObject* array, QacLaModelEvaluator* ev, long& n) {
  n = array ? array->getNbChildren() : 0;
  if (n == 0) return nullptr;
  static_assert(sizeof(R) == 2 * sizeof(uint64_t), "a range is two words");
  R* ranges = static_cast<R*>(ev->allocBlock(sizeof(R) * static_cast<unsigned long>(n)));
  for (long i = 0; i < n; ++i) ranges[i] = ev->getIntRange(array->getChild(i));
  QacMsortWords(ranges, uint64_t(n), 2, &QacLaModelEvaluator::CompareIntRangeMin);
  return ranges;
}
QacIntRange QacLaIntRangeProduct(QacIntRange x, QacIntRange y) { return product(x, y); }

void QacLaRegisterIntEvaluations(QacLaSignatureFamilies& f) {
  f.add<QacLaBinarySignature<&M::createVerbatimPlus, plus>>("QacLaPlus1Signature");
  f.add<QacLaBinarySignature<&M::createMinus, minus>>("QacLaMinus1Signature");
  f.add<QacLaUnarySignature<&M::createUnaryMinus, unaryMinus>>("QacLaUnaryMinus2Signature");
  f.add<QacLaBinarySignature<&M::createVerbatimTimes, times>>("QacLaTimes1Signature");
  f.add<QacLaBinarySignature<&M::createIntDiv, intDiv>>("QacLaIntDivSignature");
  f.add<QacLaBinarySignature<&M::createMod, mod>>("QacLaModSignature");
  f.add<QacLaUnarySignature<&M::createAbs, abs>>("QacLaAbs1Signature");
  f.add<QacLaUnarySignature<&M::createSquare, square>>("QacLaSquare1Signature");
  f.add<QacLaBinarySignature<&M::createVerbatimMin, min>>("QacLaMin1Signature");
  f.add<QacLaBinarySignature<&M::createVerbatimMax, max>>("QacLaMax1Signature");
  f.add<QacLaArithSignature<QacLaBuildAffine, affine>>("QacLaInternalAffineSignature");
  f.add<QacLaBinarySignature<&M::createDistance, distance>>("QacLaInternalDistanceSignature");
  f.add<QacLaBinarySignature<&M::createAsymDistance, undetermined>>("QacLaInternalAsymDistanceSignature");
  f.add<QacLaArithSignature<QacLaBuildConditional, conditional>>("QacLaInternalConditional1Signature");
  f.add<QacLaArithSignature<QacLaBuildConditional, floatConditional>>("QacLaInternalConditional2Signature");
}
