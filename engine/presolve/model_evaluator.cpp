#include "engine/presolve/model_evaluator.h"

#include "engine/core/util/msort.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "engine/model/catalog/number_writer.h"
#include "engine/model/catalog/signature.h"
#include "engine/model/model.h"
#include "engine/model/var_nodes.h"

namespace {

constexpr uint64_t flavorBit(QacLaFlavor f) { return uint64_t(1) << unsigned(f); }
template <class... F>
constexpr uint64_t flavorSet(F... f) {
  return (flavorBit(f) | ...);
}
bool inSet(uint64_t set, QacLaFlavor f) { return (set >> unsigned(f)) & 1u; }

// Flavors whose nodes get a value.
constexpr uint64_t kValued =
    flavorSet(QacLaFlavor::Int, QacLaFlavor::Float, QacLaFlavor::IntExpr, QacLaFlavor::BoolExpr, QacLaFlavor::FloatExpr,
              QacLaFlavor::Constraint, QacLaFlavor::IntervalVar, QacLaFlavor::SequenceVar, QacLaFlavor::Blackbox);
// Children that pass without a value: arrays and functions.
constexpr uint64_t kNeedNoValue = flavorSet(
    QacLaFlavor::IntExprArray, QacLaFlavor::FloatExprArray, QacLaFlavor::BoolExprArray, QacLaFlavor::IntervalVarArray,
    QacLaFlavor::SequenceVarArray, QacLaFlavor::SegmentedFunction, QacLaFlavor::StepFunction,
    QacLaFlavor::TransitionMatrix, QacLaFlavor::IntArray, QacLaFlavor::FloatArray);

double intBoundToFloat(int64_t v) {
  if (v <= QacIntMin) return -INFINITY;
  if (v >= QacIntMax) return INFINITY;
  return double(v);
}

}  // namespace

QacLaModelEvaluator::QacLaModelEvaluator(QacMemoryMeter* meter) : QacMassAllocator(meter, "QacLaModelEvaluator") {}

QacLaModelEvaluator::QacLaModelEvaluator(const QacLaModel* model, const QacLaModelEvaluatorTarget* target,
                                         QacMemoryMeter* meter)
    : QacLaModelEvaluator(meter) {
  evaluate(model, target);
}

int QacLaModelEvaluator::CompareIntRangeMin(const void* a, const void* b) {
  int64_t x = static_cast<const QacIntRange*>(a)->min, y = static_cast<const QacIntRange*>(b)->min;
  return x < y ? -1 : x > y ? 1 : 0;
}

QacLaObject* QacLaModelEvaluator::getModelObject(long id) const { return _model ? _model->getObject(id) : nullptr; }

std::ostream& operator<<(std::ostream& out, const QacIntRange& range) {
  auto bound = [&out](int64_t v) {
    if (v == QacIntMin)
      out << "IntMin";
    else if (v == QacIntMax)
      out << "IntMax";
    else
      out << v;
  };
  bound(range.min);
  out << "..";
  bound(range.max);
  return out;
}

void QacLaModelEvaluator::grow(long n) {
  if (long(_values.size()) >= n) return;
  long cap = n <= 8 ? 8 : 16;
  while (cap < n) cap <<= 1;
  _values.resize(cap, nullptr);
  _kinds.resize(cap, NoValue);
  _fixed.resize((cap + 63) / 64, 0);
}

void QacLaModelEvaluator::prepare(const QacLaModel* model, const QacLaModelEvaluatorTarget* target) {
  _model = model;
  _target = target;
  resize();
}

void QacLaModelEvaluator::resize() {
  if (_model) grow(_model->getNextId() + 1);
}

template <class Walk>
void QacLaModelEvaluator::postfix(const QacLaObject* root, Walk walk) {
  // An explicit stack: deep models do not exhaust the thread's stack.
  _stack.clear();
  _stack.emplace_back(root, 0);
  while (!_stack.empty()) {
    auto& [node, next] = _stack.back();
    if (next < node->getNbChildren()) {
      const QacLaObject* child = node->getChild(next++);
      if (child && walk(child)) _stack.emplace_back(child, 0);
      continue;
    }
    const QacLaObject* done = node;
    _stack.pop_back();
    visit(done);
  }
}

void QacLaModelEvaluator::evaluate(const QacLaModel* model, const QacLaModelEvaluatorTarget* target) {
  prepare(model, target);
  std::vector<bool> walked(_values.size(), false);
  auto walk = [&](const QacLaObject* n) {
    long id = n->getId();
    if (walked[id]) return false;
    walked[id] = true;
    return true;
  };
  for (long id = 0; id < model->getNodeTableSize(); ++id) {
    const QacLaObject* n = model->getObject(id);
    if (n && walk(n)) postfix(n, walk);
  }
}

void QacLaModelEvaluator::evaluate(const QacLaObject* node) {
  auto walk = [&](const QacLaObject* n) {
    long id = n->getId();
    return id >= long(_values.size()) || _values[id] == nullptr;
  };
  if (walk(node)) postfix(node, walk);
}

void QacLaModelEvaluator::visit(const QacLaObject* node) {
  if (!inSet(kValued, node->getFlavor())) return;
  for (long i = 0; i < node->getNbChildren(); ++i) {
    const QacLaObject* child = node->getChild(i);
    if (!child || hasValue(child) || inSet(kNeedNoValue, child->getFlavor())) continue;
    if (QacLaIsCumulLike(child->getFlavor())) {
      evaluateOne(child);
      if (hasValue(child)) continue;
    }
    setDefaultEval(node);
    return;
  }
  evaluateOne(node);
}

void QacLaModelEvaluator::evaluateOne(const QacLaObject* node) {
  const QacLaSignature* signature = node->getSignature();
  if (!signature) {
    setError(node, NoSignature);
    return;
  }
  try {
    signature->evaluate(node, this);
  } catch (ErrorCode code) {
    setError(node, code);
  }
}

template <class V>
void QacLaModelEvaluator::store(const QacLaObject* node, int32_t kind, const V& value, bool fixed) {
  V* block = static_cast<V*>(allocBlock(sizeof(V)));
  *block = value;
  long id = node->getId();
  _values[id] = block;
  _kinds[id] = kind;
  setFixed(id, fixed);
}

void QacLaModelEvaluator::setDefaultEval(const QacLaObject* node) {
  setFixed(node->getId(), false);
  switch (node->getFlavor()) {
    case QacLaFlavor::IntExpr:
      setIntEval(node, {QacIntMin, QacIntMax});
      break;
    case QacLaFlavor::BoolExpr:
    case QacLaFlavor::Constraint:
      setTruthEval(node, 2);
      break;
    case QacLaFlavor::FloatExpr: {
      QacFloatRange r{-INFINITY, INFINITY};
      store(node, FloatRangeKind, r, false);
      break;
    }
    default:
      break;
  }
}

void QacLaModelEvaluator::setError(const QacLaObject* node, ErrorCode code) {
  _errors.push_back({node, code});
  setDefaultEval(node);
}

void QacLaModelEvaluator::setEval(const QacLaObject* node, QacFloatRange range) {
  if (range.max < range.min) {
    setError(node, EmptyDomain);
    return;
  }
  store(node, FloatRangeKind, range, range.min == range.max);
}

void QacLaModelEvaluator::setIntEval(const QacLaObject* node, QacIntRange range) {
  store(node, IntRangeKind, range, range.min == range.max);
}

void QacLaModelEvaluator::setTruthEval(const QacLaObject* node, int32_t truth) {
  store(node, TruthKind, truth, truth == 0 || truth == 1);
}

QacFloatRange QacLaModelEvaluator::getFloatRange(const QacLaObject* node) const {
  long id = node->getId();
  const void* v = _values[id];
  if (v) {
    switch (_kinds[id]) {
      case FloatRangeKind:
        return *static_cast<const QacFloatRange*>(v);
      case IntRangeKind: {
        const QacIntRange* r = static_cast<const QacIntRange*>(v);
        return {intBoundToFloat(r->min), intBoundToFloat(r->max)};
      }
      case TruthKind: {
        int32_t t = *static_cast<const int32_t*>(v);
        return {t == 1 ? 1.0 : 0.0, t != 0 ? 1.0 : 0.0};
      }
      default:
        break;
    }
  }
  return {-INFINITY, INFINITY};
}

QacIntRange QacLaModelEvaluator::getIntRange(const QacLaObject* node) const {
  long id = node->getId();
  const void* v = _values[id];
  if (v) {
    if (_kinds[id] == IntRangeKind) return *static_cast<const QacIntRange*>(v);
    if (_kinds[id] == TruthKind) {
      int32_t t = *static_cast<const int32_t*>(v);
      return {t == 1 ? 1 : 0, t != 0 ? 1 : 0};
    }
  }
  return {QacIntMin, QacIntMax};
}

namespace {

int compareLongs(const void* a, const void* b) {
  const long x = *static_cast<const long*>(a), y = *static_cast<const long*>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

int32_t QacLaModelEvaluator::intMember(const QacLaObject* node, long n, const long* values) {
  const QacIntRange x = getIntRange(node);
  long first = 0;
  while (first < n && (values[first] < x.min || values[first] > x.max)) ++first;
  if (first == n) return 0;
  if (x.min == x.max) return 1;
  if (!_target && node->isType(QacLaType::IntVar) && static_cast<const QacLaIntVar*>(node)->getValueCount() > 0) {
    // An explicit domain: merge it with the sorted values.
    const QacLaIntVar* var = static_cast<const QacLaIntVar*>(node);
    _scratch.assign(values, values + n);
    QacMsortWords(_scratch.data(), uint64_t(n), 1, compareLongs);
    const long* d = var->getValues();
    const long m = var->getValueCount();
    long in = 0;
    for (long i = 0, j = 0; i < m; ++i) {
      while (j < n && _scratch[size_t(j)] < d[i]) ++j;
      if (j < n && _scratch[size_t(j)] == d[i]) ++in;
    }
    return in == m ? 1 : in == 0 ? 0 : 2;
  }
  // Every value of [min, max] must be among the values.
  const uint64_t width = uint64_t(x.max) - uint64_t(x.min) + 1;
  if (uint64_t(n) < width) return 2;
  const long size = QacLaPow2AtLeast(long(width));
  _scratch.assign(size_t(size), 0);
  long marked = 0;
  for (long i = first; i < n; ++i) {
    if (values[i] < x.min || values[i] > x.max) continue;
    long& flag = _scratch[size_t(values[i] - x.min)];
    if (!flag) flag = 1, ++marked;
  }
  return uint64_t(marked) == width ? 1 : 2;
}

int32_t QacLaModelEvaluator::getTruth(const QacLaObject* node) const {
  long id = node->getId();
  if (_values[id] && _kinds[id] == TruthKind) return *static_cast<const int32_t*>(_values[id]);
  return 2;
}
