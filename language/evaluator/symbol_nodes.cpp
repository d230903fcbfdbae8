#include "language/evaluator/symbol_nodes.h"

#include <cstring>

#include "language/arrays/map.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/generators.h"
#include "language/evaluator/normalizer.h"
#include "language/evaluator/substitution.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/collection.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/generator.h"

namespace {

// The discrete set of the generator that binds an index, or null.
QorDiscreteDataCollectionI* bindingCollection(QorAdvModelEvaluatorI* ev, void* key) {
  QorEvalGeneratorI* g = ev->indexStack.findGeneratorByKey(reinterpret_cast<long>(key));
  if (!g || !g->extractable || !g->extractable->isType(QorGeneratorI::GetTypeInfo())) return nullptr;
  auto* mg = static_cast<QorGeneratorI*>(g->extractable);
  if (!mg->hasDiscreteDataCollection()) return nullptr;
  return static_cast<QorDiscreteDataCollectionI*>(mg->getDiscreteDataCollection());
}

long positionOf(QorMapI* map, void* symbol) {
  return map->fastGetAbsoluteIndex(QorKalObject(static_cast<QorKalObject::Type>(QorObjectBase::Symbol), symbol));
}

template <class T>
T* newNode(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalAnyExprI* x, QorEvalAnyExprI* y) {
  return new (ev->nodeAllocator) T(ev, e, x, y);
}

}  // namespace

bool QorEvalSameSymbol(const void* a, const void* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  const char* ta = static_cast<const QorSymbolI*>(a)->getName();
  const char* tb = static_cast<const QorSymbolI*>(b)->getName();
  return ta && tb && std::strcmp(ta, tb) == 0;
}

// ---- string index ----

QorEvalSymbolIndexI::QorEvalSymbolIndexI(QorAdvModelEvaluatorI* ev, const QorSymbolIndexI* index)
    : QorEvalAnyExprI(ev, const_cast<QorSymbolIndexI*>(index)) {
  indexKey = const_cast<QorSymbolIndexI*>(index);
}

void QorEvalSymbolIndexI::normalize(QorEvalNormalizer& normalizer) {
  if (isBound()) return;
  normalizer.accept(indexKey);
}

void QorEvalSymbolIndexI::accept(QorEvalExprVisitor* visitor) const { visitor->visitIndex(this); }

// While a generator enumerates the index, the generator gives the value.
void QorEvalSymbolIndexI::computeValue() {
  if (evaluator->indexStack.findGeneratorByKey(reinterpret_cast<long>(indexKey))) {
    value = nullptr;
    return;
  }
  void* found = nullptr;
  QorSubstitutionManager* substitutions = evaluator->getSubstitutionManager();
  if (substitutions && substitutions->getAnyIndex(reinterpret_cast<long>(indexKey), found)) {
    value = found;
    return;
  }
  value = nullptr;
}

// A string bound by propagation must belong to the set the index runs over.
void QorEvalSymbolIndexI::setValueInternal(void* v) {
  value = v;
  QorDiscreteDataCollectionI* c = bindingCollection(evaluator, indexKey);
  // A string taken from a tuple column is checked by its tuple, not here.
  if (c && c->isType(QorAnyCollectionI::GetTypeInfo()) && !c->isTupleCollection() &&
      !static_cast<QorAnyCollectionI*>(c)->contains(v))
    fail();
}

void QorEvalSymbolIndexI::substituteTo(void* v) {
  QorEvalExprI::updateStamp();
  if (value == v) return;
  value = v;
  notifyObservers();
}

void QorEvalSymbolIndexI::updateStamp(unsigned long s) { stamp = s; }

long QorEvalSymbolIndexI::getAbsoluteIndex(QorMapI* map) { return positionOf(map, getSubstitution()); }

QorSymbolI* QorEvalSymbolIndexI::getSubstitution() {
  if (!isBound()) throw QorIndex::NotSubstituted(extractable);
  return static_cast<QorSymbolI*>(value);
}

// ---- string constant ----

QorEvalSymbolConstI::QorEvalSymbolConstI(QorAdvModelEvaluatorI* ev, QorExtractableI* extractable, QorSymbolI* symbol)
    : QorEvalAnyExprI(ev, extractable) {
  value = symbol;
  flags |= 1;
}

void QorEvalSymbolConstI::accept(QorEvalExprVisitor* visitor) const { visitor->visit(this); }

long QorEvalSymbolConstI::getAbsoluteIndex(QorMapI* map) { return positionOf(map, value); }

QorEvalSymbolConstI* QorEvalSymbolConstOf(QorAdvModelEvaluatorI* ev, QorSymbolI* symbol, const QorExtractableI* owner) {
  if (auto* e = ev->symbolConstants->lookup(symbol)) return static_cast<QorEvalSymbolConstI*>(e->value);
  auto* node = new (ev->nodeAllocator) QorEvalSymbolConstI(ev, const_cast<QorExtractableI*>(owner), symbol);
  ev->symbolConstants->addWithoutCheck(symbol, node);
  return node;
}

// ---- comparisons ----

void QorEvalAnyBinaryCtI::normalize(QorEvalNormalizer& normalizer) {
  x->normalize(normalizer);
  y->normalize(normalizer);
}

void QorEvalAnyBinaryCtI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, x);
  visitor->visitChildren(this, y);
}

void QorEvalAnyBinaryCtI::post() {
  x->addObserver(this);
  y->addObserver(this);
}

void QorEvalAnyBinaryCtI::metaPost(QorEvalExprI* observer) {
  x->addObserver(observer);
  y->addObserver(observer);
}

void QorEvalAnyEqI::normalize(QorEvalNormalizer& normalizer) { normalizer.acceptSlicer(this, x, y); }

void QorEvalAnyEqI::computeRange() {
  min = 0;
  max = 1;
  if (x->isBound() && y->isBound()) min = max = QorEvalSameSymbol(x->value, y->value) ? 1 : 0;
}

void QorEvalAnyEqI::propagate() {
  bool xb = x->isBound(), yb = y->isBound();
  if (xb && yb) {
    if (!QorEvalSameSymbol(x->value, y->value)) fail();
  } else if (xb) {
    y->setValue(x->value);
  } else if (yb) {
    x->setValue(y->value);
  }
}

QorEvalConstraintI* QorEvalAnyEqI::makeOpposite() { return newNode<QorEvalAnyNeqI>(evaluator, extractable, x, y); }

void QorEvalAnyNeqI::computeRange() {
  min = 0;
  max = 1;
  if (x->isBound() && y->isBound()) min = max = QorEvalSameSymbol(x->value, y->value) ? 0 : 1;
}

void QorEvalAnyNeqI::propagate() {
  if (x->isBound() && y->isBound() && QorEvalSameSymbol(x->value, y->value)) fail();
}

QorEvalConstraintI* QorEvalAnyNeqI::makeOpposite() { return newNode<QorEvalAnyEqI>(evaluator, extractable, x, y); }
