// Overloads over arrays: minimum, maximum and sum, scalar products, counts,
// element and index lookups, and the piecewise-linear functions. Nodes keep a
// canonical shape (coefficients first, array before subscript), so only the
// canonical overloads evaluate; the reversed ones build and stay undetermined.
#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/model/catalog/number_writer.h"
#include "engine/model/catalog/arith_signature.h"
#include "engine/model/catalog/range_rules.h"
#include "engine/model/nodes.h"

namespace {

using Ev = QacLaModelEvaluator;
using R = QacIntRange;
using FR = QacFloatRange;
using A = const QacLaCallArgs&;

void store(const QacLaObject* node, Ev* ev, R r) {
  if (r.min > r.max)
    ev->setError(node, Ev::EmptyDomain);
  else
    ev->setIntEval(node, r);
}

long sizeOf(const QacLaObject* array) { return array ? array->getNbChildren() : 0; }

template <class V, class D>
const V* valuesOf(const QacLaObject* node, QacLaType type, long& n) {
  if (!node || !node->isType(type)) {
    n = 0;
    return nullptr;
  }
  const D* a = static_cast<const D*>(node);
  n = a->getSize();
  return a->getValues();
}
const long* intValues(const QacLaObject* node, long& n) {
  return valuesOf<long, QacLaIntArray>(node, QacLaType::IntArray, n);
}
const double* floatValues(const QacLaObject* node, long& n) {
  return valuesOf<double, QacLaFloatArray>(node, QacLaType::FloatArray, n);
}

// The integer and the float ranges: how to read, combine and store them.
struct IntRanges {
  using Range = R;
  using Value = int64_t;
  static constexpr Value Highest = QacIntMax, Lowest = QacIntMin;
  static Range get(const Ev* ev, const QacLaObject* n) { return ev->getIntRange(n); }
  static Range add(Range a, Range b) { return QacLaIntRangeSum(a, b); }
  static Range multiply(Range a, Range b) { return QacLaIntRangeProduct(a, b); }
  static void put(const QacLaObject* node, Ev* ev, Range r) { store(node, ev, r); }
  static const long* coefficients(const QacLaObject* n, long& size) { return intValues(n, size); }
};
struct FloatRanges {
  using Range = FR;
  using Value = double;
  static constexpr Value Highest = INFINITY, Lowest = -INFINITY;
  static Range get(const Ev* ev, const QacLaObject* n) { return ev->getFloatRange(n); }
  static Range add(Range a, Range b) { return QacLaFloatRangeSum(a, b); }
  static Range multiply(Range a, Range b) { return QacLaFloatRangeProduct(a, b); }
  static void put(const QacLaObject* node, Ev* ev, Range r) { ev->setEval(node, r); }
  static const double* coefficients(const QacLaObject* n, long& size) { return floatValues(n, size); }
};

// Extremes: Smallest picks the smaller bounds (min), else the larger (max).
template <class K, bool Smallest>
void extreme(const QacLaObject* node, Ev* ev) {
  using V = typename K::Value;
  const QacLaObject* array = node->getChild(0);
  long n = sizeOf(array);
  if (n == 0) {
    V v = Smallest ? K::Highest : K::Lowest;
    K::put(node, ev, {v, v});
    return;
  }
  auto pick = [](V a, V b) { return Smallest ? (b < a ? b : a) : (b > a ? b : a); };
  typename K::Range r = K::get(ev, array->getChild(0));
  for (long i = 1; i < n; ++i) {
    typename K::Range x = K::get(ev, array->getChild(i));
    r = {pick(r.min, x.min), pick(r.max, x.max)};
  }
  K::put(node, ev, r);
}

template <class K>
void sum(const QacLaObject* node, Ev* ev) {
  const QacLaObject* array = node->getChild(0);
  typename K::Range r{0, 0};
  for (long i = 0; i < sizeOf(array); ++i) r = K::add(r, K::get(ev, array->getChild(i)));
  K::put(node, ev, r);
}

// Coefficients first; the shorter array bounds the terms.
template <class K>
void scalProd(const QacLaObject* node, Ev* ev) {
  long nc = 0;
  const auto* c = K::coefficients(node->getChild(0), nc);
  const QacLaObject* x = node->getChild(1);
  long n = std::min(nc, sizeOf(x));
  typename K::Range r{0, 0};
  for (long i = 0; i < n; ++i) r = K::add(r, K::multiply({c[i], c[i]}, K::get(ev, x->getChild(i))));
  K::put(node, ev, r);
}

template <class K>
void generalScalProd(const QacLaObject* node, Ev* ev) {
  const QacLaObject* x = node->getChild(0);
  const QacLaObject* y = node->getChild(1);
  long n = std::min(sizeOf(x), sizeOf(y));
  typename K::Range r{0, 0};
  for (long i = 0; i < n; ++i) r = K::add(r, K::multiply(K::get(ev, x->getChild(i)), K::get(ev, y->getChild(i))));
  K::put(node, ev, r);
}

void count(const QacLaObject* node, Ev* ev) {
  if (!node->isType(QacLaType::Count)) {
    ev->setDefaultEval(node);
    return;
  }
  int64_t v = static_cast<const QacLaCount*>(node)->getField(0);
  const QacLaObject* array = node->getChild(0);
  int64_t fixed = 0, possible = 0;
  for (long i = 0; i < sizeOf(array); ++i) {
    R x = ev->getIntRange(array->getChild(i));
    if (x.min == v && x.max == v) ++fixed;
    if (x.min <= v && v <= x.max) ++possible;
  }
  store(node, ev, {fixed, possible});
}

// Distinct values: the fixed ones, plus each unfixed range that meets no
// other range, fixed or not; every unfixed range may add one.
void countDifferent(const QacLaObject* node, Ev* ev) {
  const QacLaObject* array = node->getChild(0);
  long n = sizeOf(array);
  if (n < 2) {
    ev->setIntEval(node, {n, n});
    return;
  }
  long count = 0;
  R* ranges = QacLaSortedIntRanges(array, ev, count);
  size_t size = size_t(count);
  int64_t distinct = 0, unfixed = 0, isolated = 0;
  bool seenFixed = false;
  int64_t lastFixed = 0;
  int64_t end = QacIntMin - 1;
  for (size_t i = 0; i < size; ++i) {
    const R& r = ranges[i];
    if (r.min == r.max) {
      // Sorted by value, so equal fixed values are adjacent among the fixed.
      if (!seenFixed || r.min != lastFixed) ++distinct;
      seenFixed = true;
      lastFixed = r.min;
    } else {
      ++unfixed;
      if (r.min > end && (i + 1 == size || r.max < ranges[i + 1].min)) ++isolated;
    }
    end = std::max(end, r.max);
  }
  ev->freeBlock(ranges, sizeof(R) * size);
  int64_t lower = std::max<int64_t>(distinct + isolated, 1);
  store(node, ev, {lower, distinct + unfixed});
}

// Positions lo..hi of an array of n, from a subscript range; none is error 4.
void positions(R s, long n, long& lo, long& hi) {
  lo = long(std::max<int64_t>(s.min, 0));
  hi = long(std::min<int64_t>(s.max, n - 1));
  if (hi < lo) throw Ev::ParamOutOfRange;
}

// The hull of the array's values at the subscript's valid positions.
template <class K>
void valueElement(const QacLaObject* node, Ev* ev) {
  long n = 0;
  const auto* values = K::coefficients(node->getChild(0), n);
  long lo, hi;
  positions(ev->getIntRange(node->getChild(1)), n, lo, hi);
  auto [a, b] = std::minmax_element(values + lo, values + hi + 1);
  K::put(node, ev, {*a, *b});
}

void objectElement(const QacLaObject* node, Ev* ev) {
  const QacLaObject* array = node->getChild(0);
  long lo, hi;
  positions(ev->getIntRange(node->getChild(1)), sizeOf(array), lo, hi);
  R r{QacIntMax, QacIntMin};
  for (long i = lo; i <= hi; ++i) {
    R x = ev->getIntRange(array->getChild(i));
    r = {std::min(r.min, x.min), std::max(r.max, x.max)};
  }
  store(node, ev, r);
}

void shiftedElement(const QacLaObject* node, Ev* ev) {
  if (!node->isType(QacLaType::ShiftedIntElement)) {
    ev->setDefaultEval(node);
    return;
  }
  int64_t shift = static_cast<const QacLaShiftedIntElement*>(node)->getField(0);
  long n = 0;
  const long* values = intValues(node->getChild(0), n);
  R s = QacLaIntRangeSum(ev->getIntRange(node->getChild(1)), {shift, shift});
  if (s.min <= QacIntMin) s.min = 0;
  long lo, hi;
  positions(s, n, lo, hi);
  auto [a, b] = std::minmax_element(values + lo, values + hi + 1);
  store(node, ev, {*a, *b});
}

void indexOf(const QacLaObject* node, Ev* ev) {
  if (!node->isType(QacLaType::IndexOf)) {
    ev->setDefaultEval(node);
    return;
  }
  const QacLaIndexOf* x = static_cast<const QacLaIndexOf*>(node);
  int64_t monitored = x->getField(0), fallback = x->getField(1);
  const QacLaObject* array = node->getChild(0);
  R r{fallback, fallback};
  for (long i = 0; i < sizeOf(array); ++i) {
    R e = ev->getIntRange(array->getChild(i));
    if (e.min <= monitored && monitored <= e.max) r = {std::min<int64_t>(r.min, i), std::max<int64_t>(r.max, i)};
  }
  store(node, ev, r);
}

// Point arithmetic in round-to-nearest, whatever mode the caller set.
class NearestGuard {
 public:
  NearestGuard() : _saved(std::fegetround()) { std::fesetround(FE_TONEAREST); }
  ~NearestGuard() { std::fesetround(_saved); }
  NearestGuard(const NearestGuard&) = delete;
  NearestGuard& operator=(const NearestGuard&) = delete;

 private:
  int _saved;
};

// The population standard deviation of fixed elements; otherwise only its
// sign is known: a standard deviation is never negative.
void deviation(const QacLaObject* node, Ev* ev) {
  const QacLaObject* array = node->getChild(0);
  const long n = sizeOf(array);
  double total = 0;
  for (long i = 0; i < n; ++i) {
    const R r = ev->getIntRange(array->getChild(i));
    if (r.min != r.max) {
      ev->setEval(node, {0, INFINITY});
      return;
    }
    total += double(r.min);
  }
  if (n == 0) {
    ev->setEval(node, {0, INFINITY});
    return;
  }
  NearestGuard guard;
  const double mean = total / double(n);
  double squares = 0;
  for (long i = 0; i < n; ++i) {
    const double d = double(ev->getIntRange(array->getChild(i)).min) - mean;
    squares += d * d;
  }
  const double v = std::sqrt(squares / double(n));
  ev->setEval(node, {v, v});
}

void undeterminedFloat(const QacLaObject* node, Ev* ev);

// The piecewise-linear functions have a value at a fixed operand only.
template <double (*F)(const QacLaObject*, double, bool&)>
void piecewise(const QacLaObject* node, Ev* ev) {
  const FR x = ev->getFloatRange(node->getChild(0));
  bool known = x.min == x.max && std::isfinite(x.min);
  double v = 0;
  if (known) {
    NearestGuard guard;
    v = F(node, x.min, known);
  }
  if (known)
    ev->setEval(node, {v, v});
  else
    undeterminedFloat(node, ev);
}

// Through (points, values) with the outer slopes; at a point given twice
// the value after the step.
double coordinateValue(const QacLaObject* node, double x, bool& known) {
  const auto* f = static_cast<const QacLaCoordinatePiecewiseLinear*>(node);
  long n, nv;
  const double* p = floatValues(node->getChild(1), n);
  const double* v = floatValues(node->getChild(2), nv);
  if (n == 0 || nv < n) return known = false, 0;
  if (x < p[0]) return v[0] + f->getField(0) * (x - p[0]);
  long i = 0;
  while (i + 1 < n && p[i + 1] <= x) ++i;
  if (i == n - 1) return v[n - 1] + f->getField(1) * (x - p[n - 1]);
  return v[i] + (x - p[i]) * (v[i + 1] - v[i]) / (p[i + 1] - p[i]);
}

// Slopes between the points, through the reference; where a point is given
// twice its slope is the height of a step. Walks from the reference to x.
double slopeValue(const QacLaObject* node, double x, bool& known) {
  const auto* f = static_cast<const QacLaSlopePiecewiseLinear*>(node);
  long n, ns;
  const double* p = floatValues(node->getChild(1), n);
  const double* s = floatValues(node->getChild(2), ns);
  if (ns != n + 1) return known = false, 0;
  double rx = f->getField(0), ry = f->getField(1);
  long j = 0;
  while (j + 1 < n && p[j + 1] <= rx) ++j;
  const double b = n ? p[j] : INFINITY;
  if (rx < b) {
    if (x < b) return ry + s[0] * (x - rx);
    ry += s[0] * (b - rx);
    rx = b;
  }
  double w = ry + s[j + 1] * (b - rx);
  double at = b;
  if (b <= x) {
    double slope = s[j + 1];
    for (long k = j + 1; k < n && p[k] <= x; ++k) {
      if (p[k] == at) {
        w += s[k];
      } else {
        w += s[k] * (p[k] - at);
        at = p[k];
      }
      slope = s[k + 1];
    }
    return w + slope * (x - at);
  }
  long k = j - 1;
  for (; k >= 0 && p[k] > x; --k) {
    if (p[k] == at) {
      w -= s[k + 1];
    } else {
      w += s[k + 1] * (p[k] - at);
      at = p[k];
    }
  }
  return w + s[k + 1] * (x - at);
}

void undeterminedInt(const QacLaObject* node, Ev* ev) { ev->setIntEval(node, {QacIntMin, QacIntMax}); }
void undeterminedFloat(const QacLaObject* node, Ev* ev) { ev->setEval(node, {-INFINITY, INFINITY}); }

QacLaObject* min(A a) { return a.model()->createMin(a.exprs(0)); }
QacLaObject* max(A a) { return a.model()->createMax(a.exprs(0)); }
QacLaObject* sumOf(A a) { return a.model()->createSum(a.exprs(0)); }
QacLaObject* scalProdIntFirst(A a) { return a.model()->createScalProd(a.node(0), a.exprs(1)); }
QacLaObject* scalProdIntSecond(A a) { return a.model()->createScalProd(a.node(1), a.exprs(0)); }
QacLaObject* scalProdFloatFirst(A a) { return a.model()->createScalProd(a.floats(0), a.exprs(1)); }
QacLaObject* scalProdFloatSecond(A a) { return a.model()->createScalProd(a.floats(1), a.exprs(0)); }
QacLaObject* generalScalProdOf(A a) { return a.model()->createGeneralScalProd(a.exprs(0), a.exprs(1)); }
QacLaObject* countOf(A a) { return a.model()->createCount(a.exprs(0), a.integer(1)); }
QacLaObject* countValueFirst(A a) { return a.model()->createCount(a.exprs(1), a.integer(0)); }
QacLaObject* countDifferentOf(A a) { return a.model()->createCountDifferent(a.exprs(0)); }
QacLaObject* deviationOf(A a) { return a.model()->createStandardDeviation(a.exprs(0), a.number(1), a.number(2)); }
template <QacLaObject* (QacLaModel::*B)(QacLaObject*, QacLaObject*, const char*), int ArrayAt>
QacLaObject* element(A a) {
  QacLaObject* array = ArrayAt == 0 ? a.node(0) : a.node(1);
  QacLaObject* subscript = ArrayAt == 0 ? a.node(1) : a.node(0);
  return (a.model()->*B)(array, subscript, nullptr);
}
template <QacLaObject* (QacLaModel::*B)(QacLaObject*, QacLaObject*, const char*), int ArrayAt>
QacLaObject* exprElement(A a) {
  QacLaObject* array = ArrayAt == 0 ? a.exprs(0) : a.exprs(1);
  QacLaObject* subscript = ArrayAt == 0 ? a.node(1) : a.node(0);
  return (a.model()->*B)(array, subscript, nullptr);
}
template <int ArrayAt>
QacLaObject* floatElementOf(A a) {
  QacLaObject* array = ArrayAt == 0 ? a.floats(0) : a.floats(1);
  QacLaObject* subscript = ArrayAt == 0 ? a.node(1) : a.node(0);
  return a.model()->createFloatElement(array, subscript);
}
QacLaObject* shiftedElementOf(A a) { return a.model()->createShiftedIntElement(a.node(0), a.node(1), a.integer(2)); }
QacLaObject* indexOfOf(A a) { return a.model()->createIndexOf(a.exprs(0), a.integer(1), a.integer(2)); }
QacLaObject* slopePiecewise(A a) {
  return a.model()->createSlopePiecewiseLinear(a.node(0), a.floats(1), a.floats(2), a.number(3), a.number(4));
}
QacLaObject* coordinatePiecewise(A a) {
  return a.model()->createCoordinatePiecewiseLinear(a.node(0), a.number(1), a.floats(2), a.floats(3), a.number(4));
}

using M = QacLaModel;
template <QacLaObject* (*F)(A), QacLaArithEval E>
using S = QacLaCallSignature<F, E>;

}  // namespace

void QacLaRegisterAggregateSignatures(QacLaSignatureFamilies& f) {
  f.add<S<min, extreme<IntRanges, true>>>("QacLaMin2Signature");
  f.add<S<min, extreme<FloatRanges, true>>>("QacLaMin4Signature");
  f.add<S<max, extreme<IntRanges, false>>>("QacLaMax2Signature");
  f.add<S<max, extreme<FloatRanges, false>>>("QacLaMax4Signature");
  f.add<S<sumOf, sum<IntRanges>>>("QacLaSum1Signature");
  f.add<S<sumOf, sum<FloatRanges>>>("QacLaSum2Signature");
  f.add<S<scalProdIntFirst, scalProd<IntRanges>>>("QacLaScalProd1Signature");
  f.add<S<scalProdIntSecond, undeterminedInt>>("QacLaScalProd2Signature");
  f.add<S<generalScalProdOf, generalScalProd<IntRanges>>>("QacLaScalProd3Signature");
  f.add<S<scalProdFloatFirst, scalProd<FloatRanges>>>("QacLaScalProd4Signature");
  f.add<S<scalProdFloatSecond, undeterminedFloat>>("QacLaScalProd5Signature");
  f.add<S<generalScalProdOf, generalScalProd<FloatRanges>>>("QacLaScalProd6Signature");
  f.add<S<countOf, count>>("QacLaCount1Signature");
  f.add<S<countValueFirst, undeterminedInt>>("QacLaCount2Signature");
  f.add<S<countDifferentOf, countDifferent>>("QacLaCountDifferentSignature");
  f.add<S<deviationOf, deviation>>("QacLaStandardDeviationSignature");
  f.add<S<element<&M::createIntElement, 0>, valueElement<IntRanges>>>("QacLaElement1Signature");
  f.add<S<exprElement<&M::createObjectElement, 0>, objectElement>>("QacLaElement2Signature");
  f.add<S<floatElementOf<0>, valueElement<FloatRanges>>>("QacLaElement3Signature");
  f.add<S<element<&M::createIntElement, 1>, undeterminedInt>>("QacLaElement4Signature");
  f.add<S<exprElement<&M::createObjectElement, 1>, undeterminedInt>>("QacLaElement5Signature");
  f.add<S<floatElementOf<1>, undeterminedFloat>>("QacLaElement6Signature");
  f.add<S<shiftedElementOf, shiftedElement>>("QacLaInternalShiftedElementSignature");
  f.add<S<indexOfOf, indexOf>>("QacLaInternalIndexOfSignature");
  f.add<S<slopePiecewise, piecewise<slopeValue>>>("QacLaSlopePiecewiseLinearSignature");
  f.add<S<coordinatePiecewise, piecewise<coordinateValue>>>("QacLaCoordinatePiecewiseLinearSignature");
}
