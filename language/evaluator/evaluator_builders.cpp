// Shared constants and the folding builders of products, quotients and sums.
#include <cmath>
#include <limits>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/constraint_logic.h"
#include "language/evaluator/constraint_num.h"
#include "language/evaluator/float_arith.h"
#include "language/evaluator/float_nodes.h"
#include "language/evaluator/int_nodes.h"
#include "language/evaluator/leaf_nodes.h"
#include "language/evaluator/symbol_nodes.h"
#include "modelling/env/env.h"
#include "modelling/env/hash.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable.h"

namespace {
constexpr double IntInf = 9007199254740991.0;
constexpr double MaxDouble = 1.7976931348623157e308;

typedef QorEnvHashTable<void*, void*> AddressTable;

long AddrHash(void* key, long n) { return QorAddressHashFunction(key, n); }
long AddrComp(void* a, void* b) { return a == b; }

QorExtractableI* mutableSource(const QorExtractableI* x) { return const_cast<QorExtractableI*>(x); }

bool isConst(QorEvalExprI* n) { return n->isConst(); }
long intValue(QorEvalIntExprI* n) { return static_cast<long>(n->getLB()); }
double numValue(QorEvalNumExprI* n) { return n->getLB(); }
}  // namespace

// --- constants ---

QorEvalIntConstI* QorAdvModelEvaluatorI::getOrMakeIntConst(long value, const QorExtractableI* source) {
  if (auto* e = intConstants->lookup(value)) return static_cast<QorEvalIntConstI*>(e->value);
  auto* node = new (nodeAllocator) QorEvalIntConstI(this, mutableSource(source), value);
  intConstants->addWithoutCheck(value, node);
  return node;
}

QorEvalFloatConstI* QorAdvModelEvaluatorI::getOrMakeNumConst(double value, const QorExtractableI* source) {
  if (auto* e = floatConstants->lookup(value)) return static_cast<QorEvalFloatConstI*>(e->value);
  auto* node = new (nodeAllocator) QorEvalFloatConstI(this, mutableSource(source), value);
  floatConstants->addWithoutCheck(value, node);
  return node;
}

QorEvalExprI* QorAdvModelEvaluatorI::getOrMakeSymbolConst(QorSymbolI* symbol, const QorExtractableI* source) {
  if (auto* e = symbolConstants->lookup(symbol)) return static_cast<QorEvalExprI*>(e->value);
  return QorEvalSymbolConstOf(this, symbol, source);
}

// The instantiation counter as an integer node.
class QorEvalCountExprI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalCountExprI, QorEvalIntExprI)
 public:
  QorEvalCountExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* source) : QorEvalIntExprI(ev, source) {}
  void computeRange() override {
    min = max = static_cast<long>(evaluator->instantiationCounter);
  }
  void setRangeInternal(long, long) override {}
  void accept(QorEvalExprVisitor* visitor) const override { visitor->visit(this); }
  void normalize(QorEvalNormalizer&) override {}
};

void QorEvalObserveCount(QorAdvModelEvaluatorI* evaluator, QorEvalExprI* observer) {
  evaluator->getOrMakeCountExpr()->addObserver(observer);
}

QorEvalCountExprI* QorAdvModelEvaluatorI::getOrMakeCountExpr() {
  if (!countNode)
    countNode = new (nodeAllocator) QorEvalCountExprI(this, reinterpret_cast<QorExtractableI*>(getModel()));
  return countNode;
}

QorEvalIntConstI* QorAdvModelEvaluatorI::getOrMakeDummyExpr() {
  if (!dummyNode) dummyNode = getOrMakeIntConst(1, nullptr);
  return dummyNode;
}

// --- memo tables ---

QorEvalExprI* QorAdvModelEvaluatorI::memoGet(AddressTable* table, QorEvalExprI* left, QorEvalExprI* right) const {
  AddressTable::Entry* outer = table->lookup(left);
  if (!outer) return nullptr;
  AddressTable::Entry* inner = static_cast<AddressTable*>(outer->value)->lookup(right);
  return inner ? static_cast<QorEvalExprI*>(inner->value) : nullptr;
}

void QorAdvModelEvaluatorI::memoSet(AddressTable* table, QorEvalExprI* left, QorEvalExprI* right,
                                    QorEvalExprI* node) {
  AddressTable* inner;
  if (AddressTable::Entry* outer = table->lookup(left)) {
    inner = static_cast<AddressTable*>(outer->value);
  } else {
    QorGenAlloc* alloc = nodeGenAlloc;
    inner = new (alloc->alloc(sizeof(AddressTable))) AddressTable(alloc, 31, &AddrHash, &AddrComp, false);
    table->addWithoutCheck(left, inner);
  }
  inner->addWithoutCheck(right, node);
}

// --- products ---

QorEvalIntExprI* QorAdvModelEvaluatorI::buildIntTimes(QorExtractableI* source, QorEvalIntExprI* a,
                                                      QorEvalIntExprI* b) {
  for (;;) {
    bool ca = isConst(a), cb = isConst(b);
    if (ca && intValue(a) == 0) return getOrMakeIntConst(0, nullptr);
    if (cb && intValue(b) == 0) return getOrMakeIntConst(0, nullptr);
    if (ca && cb) {
      double p = static_cast<double>(intValue(a)) * static_cast<double>(intValue(b));
      if (p > IntInf || p < -IntInf) throw QorAdvModelEvaluator::Overflow();
      return getOrMakeIntConst(static_cast<long>(p), nullptr);
    }
    if (QorEvalExprI* memo = getProd(a, b)) return static_cast<QorEvalIntExprI*>(memo);
    if (ca && b->getTypeIndex() == QorEvalIntTimesI::GetTypeIndex()) {
      auto* t = static_cast<QorEvalIntTimesI*>(b);
      if (isConst(t->left)) {
        a = getOrMakeIntConst(intValue(t->left) * intValue(a), nullptr);
        b = t->right;
        continue;
      }
      if (isConst(t->right)) {
        a = getOrMakeIntConst(intValue(t->right) * intValue(a), nullptr);
        b = t->left;
        continue;
      }
    }
    if (cb && a->getTypeIndex() == QorEvalIntTimesI::GetTypeIndex()) {
      auto* t = static_cast<QorEvalIntTimesI*>(a);
      if (isConst(t->left)) {
        a = getOrMakeIntConst(intValue(t->left) * intValue(b), nullptr);
        b = t->right;
        continue;
      }
      if (isConst(t->right)) {
        a = getOrMakeIntConst(intValue(t->right) * intValue(b), nullptr);
        b = t->left;
        continue;
      }
    }
    auto* node = new (nodeAllocator) QorEvalIntTimesI(this, source, a, b);
    setProd(a, b, node);
    return node;
  }
}

QorEvalNumExprI* QorAdvModelEvaluatorI::buildNumTimes(QorExtractableI* source, QorEvalNumExprI* a,
                                                      QorEvalNumExprI* b) {
  for (;;) {
    bool ca = isConst(a), cb = isConst(b);
    if (ca && numValue(a) == 0) return getOrMakeNumConst(0, nullptr);
    if (cb && numValue(b) == 0) return getOrMakeNumConst(0, nullptr);
    if (ca && cb) return getOrMakeNumConst(numValue(a) * numValue(b), nullptr);
    if (QorEvalExprI* memo = getProd(a, b)) return static_cast<QorEvalNumExprI*>(memo);
    if (ca && b->getTypeIndex() == QorEvalFloatTimesI::GetTypeIndex()) {
      auto* t = static_cast<QorEvalFloatTimesI*>(b);
      if (isConst(t->left)) {
        a = getOrMakeNumConst(numValue(t->left) * numValue(a), nullptr);
        b = t->right;
        continue;
      }
      if (isConst(t->right)) {
        a = getOrMakeNumConst(numValue(t->right) * numValue(a), nullptr);
        b = t->left;
        continue;
      }
    }
    if (cb && a->getTypeIndex() == QorEvalFloatTimesI::GetTypeIndex()) {
      auto* t = static_cast<QorEvalFloatTimesI*>(a);
      if (isConst(t->left)) {
        a = getOrMakeNumConst(numValue(t->left) * numValue(b), nullptr);
        b = t->right;
        continue;
      }
      if (isConst(t->right)) {
        a = getOrMakeNumConst(numValue(t->right) * numValue(b), nullptr);
        b = t->left;
        continue;
      }
    }
    auto* node = new (nodeAllocator) QorEvalFloatTimesI(this, source, a, b);
    setProd(a, b, node);
    return node;
  }
}

// --- quotients ---

QorEvalIntExprI* QorAdvModelEvaluatorI::buildIntDiv(QorExtractableI* source, QorEvalIntExprI* a,
                                                    QorEvalIntExprI* b) {
  if (isConst(a) && intValue(a) == 0) return getOrMakeIntConst(0, nullptr);
  if (isConst(b) && intValue(b) == 0)
    throw QorInvalidExpression(QorInvalidDivByZero, source,
                               b->extractable ? QorKalObject(QorExtractable(b->extractable)) : QorKalObject(0L),
                               QorKalObject(0L));
  if (isConst(a) && isConst(b)) return getOrMakeIntConst(intValue(a) / intValue(b), nullptr);
  if (QorEvalExprI* memo = getDiv(a, b)) return static_cast<QorEvalIntExprI*>(memo);
  auto* node = new (nodeAllocator) QorEvalIntDivI(this, source, a, b);
  setDiv(a, b, node);
  return node;
}

QorEvalNumExprI* QorAdvModelEvaluatorI::buildNumDiv(QorExtractableI* source, QorEvalNumExprI* a,
                                                    QorEvalNumExprI* b) {
  if (isConst(a) && numValue(a) == 0) return getOrMakeNumConst(0, nullptr);
  if (isConst(b) && numValue(b) == 0)
    throw QorInvalidExpression(QorInvalidDivByZero, source,
                               b->extractable ? QorKalObject(QorExtractable(b->extractable)) : QorKalObject(0L),
                               QorKalObject(0L));
  if (isConst(a) && isConst(b)) return getOrMakeNumConst(numValue(a) / numValue(b), nullptr);
  if (QorEvalExprI* memo = getDiv(a, b)) return static_cast<QorEvalNumExprI*>(memo);
  auto* node = new (nodeAllocator) QorEvalFloatDivI(this, source, a, b);
  setDiv(a, b, node);
  return node;
}

// --- sums ---

QorEvalIntExprI* QorAdvModelEvaluatorI::buildIntSum(QorExtractableI* source, QorEvalIntExprI* a,
                                                    QorEvalIntExprI* b) {
  bool ca = isConst(a), cb = isConst(b);
  if (ca && cb) {
    double s = static_cast<double>(intValue(a)) + static_cast<double>(intValue(b));
    if (s > IntInf || s < -IntInf) throw QorAdvModelEvaluator::Overflow();
    return getOrMakeIntConst(static_cast<long>(s), nullptr);
  }
  if (ca && intValue(a) == 0) return b;
  if (cb && intValue(b) == 0) return a;
  if (QorEvalExprI* memo = getSum(a, b)) return static_cast<QorEvalIntExprI*>(memo);
  long sumIndex = QorEvalIntSumI::GetTypeIndex();
  if (a->getTypeIndex() == sumIndex && b->getTypeIndex() == sumIndex) {
    auto** terms = static_cast<QorEvalIntExprI**>(nodeAllocator->allocate(4 * sizeof(QorEvalIntExprI*)));
    terms[0] = static_cast<QorEvalIntSumI*>(a)->left;
    terms[1] = static_cast<QorEvalIntSumI*>(a)->right;
    terms[2] = static_cast<QorEvalIntSumI*>(b)->left;
    terms[3] = static_cast<QorEvalIntSumI*>(b)->right;
    return buildIntSumArray(source, 4, terms);
  }
  auto* node = new (nodeAllocator) QorEvalIntSumI(this, source, a, b);
  setSum(a, b, node);
  return node;
}

QorEvalNumExprI* QorAdvModelEvaluatorI::buildNumSum(QorExtractableI* source, QorEvalNumExprI* a,
                                                    QorEvalNumExprI* b) {
  bool ca = isConst(a), cb = isConst(b);
  if (ca && cb) return getOrMakeNumConst(numValue(a) + numValue(b), nullptr);
  if (ca && numValue(a) == 0) return b;
  if (cb && numValue(b) == 0) return a;
  if (QorEvalExprI* memo = getSum(a, b)) return static_cast<QorEvalNumExprI*>(memo);
  long sumIndex = QorEvalFloatSumI::GetTypeIndex();
  if (a->getTypeIndex() == sumIndex && b->getTypeIndex() == sumIndex) {
    auto** terms = static_cast<QorEvalNumExprI**>(nodeAllocator->allocate(4 * sizeof(QorEvalNumExprI*)));
    terms[0] = static_cast<QorEvalFloatSumI*>(a)->left;
    terms[1] = static_cast<QorEvalFloatSumI*>(a)->right;
    terms[2] = static_cast<QorEvalFloatSumI*>(b)->left;
    terms[3] = static_cast<QorEvalFloatSumI*>(b)->right;
    return buildFloatSumArray(source, 4, terms);
  }
  auto* node = new (nodeAllocator) QorEvalFloatSumI(this, source, a, b);
  setSum(a, b, node);
  return node;
}

long QorAdvModelEvaluatorI::getInt(long n, QorEvalIntExprI** nodes) {
  long total = 0;
  for (long i = 0; i < n; ++i) {
    QorEvalIntExprI* x = nodes[i];
    if (x->isType(QorEvalIntConstI::GetTypeInfo()) || x->isType(QorEvalConstConstraintI::GetTypeInfo()))
      total += static_cast<long>(x->getLB());
  }
  return total;
}

double QorAdvModelEvaluatorI::getNum(long n, QorEvalNumExprI** nodes) {
  double total = 0;
  for (long i = 0; i < n; ++i) {
    QorEvalNumExprI* x = nodes[i];
    if (x->isType(QorEvalFloatConstI::GetTypeInfo()) || x->isType(QorEvalIntConstI::GetTypeInfo()) ||
        x->isType(QorEvalConstConstraintI::GetTypeInfo()))
      total += x->getLB();
  }
  return total;
}

namespace {
template <class T>
void giveBack(QorAllocationStack* stack, long n, T** array) {
  stack->free(array, static_cast<size_t>(n) * sizeof(T*));
}
}  // namespace

QorEvalIntExprI* QorAdvModelEvaluatorI::buildIntSumArray(QorExtractableI* source, long n, QorEvalIntExprI** terms) {
  const long arrayIndex = QorEvalIntSumArrayI::GetTypeIndex();
  for (;;) {
    if (n <= 0) {
      giveBack(nodeAllocator, n, terms);
      return getOrMakeIntConst(0, nullptr);
    }
    bool allConst = true, anyArray = false;
    for (long i = 0; i < n; ++i) {
      if (!isConst(terms[i])) allConst = false;
      if (terms[i]->getTypeIndex() == arrayIndex) anyArray = true;
    }
    if (allConst) {
      long v = getInt(n, terms);
      giveBack(nodeAllocator, n, terms);
      return getOrMakeIntConst(v, nullptr);
    }
    if (n == 2) {
      QorEvalIntExprI* a = terms[0];
      QorEvalIntExprI* b = terms[1];
      giveBack(nodeAllocator, n, terms);
      return buildIntSum(source, a, b);
    }
    if (!anyArray) {
      auto* node = new (nodeAllocator) QorEvalIntSumArrayI(this, source, n, terms);
      if (node->count == 1) return node->operands[0];
      return node;
    }
    long m = 0;
    for (long i = 0; i < n; ++i)
      m += terms[i]->getTypeIndex() == arrayIndex ? static_cast<QorEvalIntSumArrayI*>(terms[i])->count : 1;
    auto** flat = static_cast<QorEvalIntExprI**>(nodeAllocator->allocate(static_cast<size_t>(m) * sizeof(void*)));
    long k = 0, j = 0;
    for (long i = 0; i < n; ++i) {
      if (terms[i]->getTypeIndex() == arrayIndex) {
        auto* s = static_cast<QorEvalIntSumArrayI*>(terms[i]);
        for (long t = 0; t < s->count; ++t) flat[j++] = s->operands[t];
      } else {
        flat[j++] = terms[i];
      }
    }
    for (long i = 0; i < m; ++i)
      if (isConst(flat[i])) ++k;
    giveBack(nodeAllocator, n, terms);
    if (m == 2 || k < 2) {
      terms = flat;
      n = m;
      if (m == 2) continue;
      auto* node = new (nodeAllocator) QorEvalIntSumArrayI(this, source, n, terms);
      if (node->count == 1) return node->operands[0];
      return node;
    }
    long constant = getInt(m, flat);
    if (k == m) {
      giveBack(nodeAllocator, m, flat);
      return getOrMakeIntConst(constant, nullptr);
    }
    long rest = m - k + 1;
    auto** packed = static_cast<QorEvalIntExprI**>(nodeAllocator->allocate(static_cast<size_t>(rest) * sizeof(void*)));
    long p = 0;
    for (long i = 0; i < m; ++i)
      if (!isConst(flat[i])) packed[p++] = flat[i];
    packed[p] = getOrMakeIntConst(constant, nullptr);
    giveBack(nodeAllocator, m, flat);
    terms = packed;
    n = rest;
  }
}

QorEvalNumExprI* QorAdvModelEvaluatorI::buildFloatSumArray(QorExtractableI* source, long n, QorEvalNumExprI** terms) {
  const long floatArray = QorEvalFloatSumArrayI::GetTypeIndex();
  const long intArray = QorEvalIntSumArrayI::GetTypeIndex();
  auto isArray = [&](QorEvalNumExprI* x) {
    long t = x->getTypeIndex();
    return t == floatArray || t == intArray;
  };
  auto arrayCount = [&](QorEvalNumExprI* x) -> long {
    if (x->getTypeIndex() == floatArray) return static_cast<QorEvalFloatSumArrayI*>(x)->count;
    return static_cast<QorEvalIntSumArrayI*>(x)->count;
  };
  auto arrayOperand = [&](QorEvalNumExprI* x, long i) -> QorEvalNumExprI* {
    if (x->getTypeIndex() == floatArray) return static_cast<QorEvalFloatSumArrayI*>(x)->operands[i];
    return static_cast<QorEvalIntSumArrayI*>(x)->operands[i];
  };
  for (;;) {
    if (n <= 0) {
      giveBack(nodeAllocator, n, terms);
      return getOrMakeNumConst(0, nullptr);
    }
    bool allConst = true, anyArray = false;
    for (long i = 0; i < n; ++i) {
      if (!isConst(terms[i])) allConst = false;
      if (isArray(terms[i])) anyArray = true;
    }
    if (allConst) {
      double v = getNum(n, terms);
      giveBack(nodeAllocator, n, terms);
      return getOrMakeNumConst(v, nullptr);
    }
    if (n == 2) {
      QorEvalNumExprI* a = terms[0];
      QorEvalNumExprI* b = terms[1];
      giveBack(nodeAllocator, n, terms);
      return buildNumSum(source, a, b);
    }
    if (!anyArray) {
      auto* node = new (nodeAllocator) QorEvalFloatSumArrayI(this, source, n, terms);
      if (node->count == 1) return node->operands[0];
      return node;
    }
    long m = 0;
    for (long i = 0; i < n; ++i) m += isArray(terms[i]) ? arrayCount(terms[i]) : 1;
    auto** flat = static_cast<QorEvalNumExprI**>(nodeAllocator->allocate(static_cast<size_t>(m) * sizeof(void*)));
    long k = 0, j = 0;
    for (long i = 0; i < n; ++i) {
      if (isArray(terms[i])) {
        for (long t = 0, c = arrayCount(terms[i]); t < c; ++t) flat[j++] = arrayOperand(terms[i], t);
      } else {
        flat[j++] = terms[i];
      }
    }
    for (long i = 0; i < m; ++i)
      if (isConst(flat[i])) ++k;
    giveBack(nodeAllocator, n, terms);
    if (m == 2 || k < 2) {
      terms = flat;
      n = m;
      if (m == 2) continue;
      auto* node = new (nodeAllocator) QorEvalFloatSumArrayI(this, source, n, terms);
      if (node->count == 1) return node->operands[0];
      return node;
    }
    double constant = getNum(m, flat);
    if (k == m) {
      giveBack(nodeAllocator, m, flat);
      return getOrMakeNumConst(constant, nullptr);
    }
    long rest = m - k + 1;
    auto** packed = static_cast<QorEvalNumExprI**>(nodeAllocator->allocate(static_cast<size_t>(rest) * sizeof(void*)));
    long p = 0;
    for (long i = 0; i < m; ++i)
      if (!isConst(flat[i])) packed[p++] = flat[i];
    packed[p] = getOrMakeNumConst(constant, nullptr);
    giveBack(nodeAllocator, m, flat);
    terms = packed;
    n = rest;
  }
}

// --- ranges ---

QorEvalConstraintI* QorAdvModelEvaluatorI::extractRange(const QorExtractableI* source, double lb, double ub,
                                                        const QorNumExprI* expr) {
  if (lb > ub) return getFalse();
  QorEvalExprI* node = extractExpr(expr);
  QorExtractableI* src = mutableSource(source);
  auto* num = static_cast<QorEvalNumExprI*>(node);
  if (node->isInteger()) {
    double L = std::ceil(lb), U = std::floor(ub);
    bool lInf = L < -MaxDouble, uInf = U > MaxDouble;
    auto equality = [&]() -> QorEvalConstraintI* {
      if (U == std::floor(U) && U <= IntInf && U >= -IntInf) {
        long u = static_cast<long>(U);
        if (!node->isConst()) return new (nodeAllocator) QorEvalNumEqI(this, src, num, getOrMakeIntConst(u, nullptr));
        return static_cast<long>(num->getLB()) == static_cast<long>(L) ? static_cast<QorEvalConstraintI*>(getTrue())
                                                                        : getFalse();
      }
      return getFalse();
    };
    if (lInf) {
      if (uInf || U > IntInf) return getTrue();
      if (U < -IntInf) return getFalse();
      return new (nodeAllocator) QorEvalNumLeI(this, src, num, getOrMakeIntConst(static_cast<long>(U), nullptr));
    }
    if (uInf) {
      if (L < -IntInf) return getTrue();
      if (L > IntInf) return getFalse();
      return new (nodeAllocator) QorEvalNumGeI(this, src, num, getOrMakeIntConst(static_cast<long>(L), nullptr));
    }
    if (L < -IntInf) {
      if (U > IntInf) return getTrue();
      if (L != U) return new (nodeAllocator) QorEvalFloatRangeI(this, src, num, L, U);
      return equality();
    }
    if (L == U) return equality();
    return new (nodeAllocator) QorEvalFloatRangeI(this, src, num, L, U);
  }
  bool lInf = lb < -MaxDouble, uInf = ub > MaxDouble;
  if (lInf) {
    if (uInf) return getTrue();
    return new (nodeAllocator) QorEvalNumLeI(this, src, num, getOrMakeNumConst(ub, nullptr));
  }
  if (uInf) return new (nodeAllocator) QorEvalNumGeI(this, src, num, getOrMakeNumConst(lb, nullptr));
  if (lb != ub) return new (nodeAllocator) QorEvalFloatRangeI(this, src, num, lb, ub);
  return new (nodeAllocator) QorEvalNumEqI(this, src, num, getOrMakeNumConst(ub, nullptr));
}
