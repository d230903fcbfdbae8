#include "language/evaluator/leaf_nodes.h"

#include <cmath>

#include "language/evaluator/normalizer.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/collection.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/num_var.h"

namespace {
// The discrete set of the generator that binds an index, or null.
QorDiscreteDataCollectionI* BindingCollection(QorAdvModelEvaluatorI* ev, void* key) {
  QorEvalGeneratorI* g = ev->indexStack.findGeneratorByKey(reinterpret_cast<long>(key));
  if (!g || !g->extractable || !g->extractable->isType(QorGeneratorI::GetTypeInfo())) return nullptr;
  auto* mg = static_cast<QorGeneratorI*>(g->extractable);
  if (!mg->hasDiscreteDataCollection()) return nullptr;
  return static_cast<QorDiscreteDataCollectionI*>(mg->getDiscreteDataCollection());
}
}  // namespace

// --- integer index ---

QorEvalIntIndexI::QorEvalIntIndexI(QorAdvModelEvaluatorI* ev, const QorIntIndexI* index)
    : QorEvalIntExprI(ev, const_cast<QorIntIndexI*>(index)) {
  indexKey = const_cast<QorIntIndexI*>(index);
}

void QorEvalIntIndexI::accept(QorEvalExprVisitor* visitor) const { visitor->visitIndex(this); }

void QorEvalIntIndexI::normalize(QorEvalNormalizer& normalizer) {
  if (isBound()) return;
  normalizer.accept(indexKey);
}

void QorEvalIntIndexI::computeRange() {
  QorEvalGeneratorI* g = evaluator->indexStack.findGeneratorByKey(reinterpret_cast<long>(indexKey));
  long lo, hi;
  if (g && g->getIndexIntRange(lo, hi)) {
    min = lo;
    max = hi;
    return;
  }
  min = -QorEvalIntInf;
  max = QorEvalIntInf;
}

void QorEvalIntIndexI::setRangeInternal(long lo, long hi) {
  min = lo;
  max = hi;
  if (lo != hi) return;
  QorDiscreteDataCollectionI* c = BindingCollection(evaluator, indexKey);
  if (c && c->isType(QorIntCollectionI::GetTypeInfo()) && !static_cast<QorIntCollectionI*>(c)->contains(lo))
    fail();
}

void QorEvalIntIndexI::substituteTo(long v) {
  QorEvalExprI::updateStamp();
  if (min == v && max == v) return;
  min = max = v;
  notifyObservers();
}

void QorEvalIntIndexI::updateStamp(unsigned long s) {
  if (s != evaluator->currentStamp) throw QorWrongUsage("QorEvalIntIndexI::updateStamp", 0);
  stamp = s;
}

long QorEvalIntIndexI::getSubstitution() {
  if (!isBound()) throw QorIndex::NotSubstituted(extractable);
  return min;
}

// --- integer constant ---

void QorEvalIntConstI::accept(QorEvalExprVisitor* visitor) const { visitor->visit(this); }

void QorEvalIntConstI::updateStamp(unsigned long s) {
  if (s != evaluator->currentStamp) throw QorWrongUsage("QorEvalIntConstI::updateStamp", 0);
  stamp = s;
}

// --- integer variable ---

static long DomainMin(const QorNumVarI* var) {
  QorVarDomainI* d = var->getDomain();
  return d ? d->getMin() : static_cast<long>(std::ceil(var->getLB()));
}

static long DomainMax(const QorNumVarI* var) {
  QorVarDomainI* d = var->getDomain();
  return d ? d->getMax() : static_cast<long>(std::floor(var->getUB()));
}

QorEvalIntVarI::QorEvalIntVarI(QorAdvModelEvaluatorI* ev, const QorNumVarI* var)
    : QorEvalIntExprI(ev, const_cast<QorNumVarI*>(var), DomainMin(var), DomainMax(var)),
      initialMin(min),
      initialMax(max) {}

QorNumVarI* QorEvalIntVarI::getVar() const { return static_cast<QorNumVarI*>(extractable); }

QorIntExprI* QorEvalIntVarI::getSubstitutionAsIntExpr() const { return getVar(); }

QorNumExprI* QorEvalIntVarI::getSubstitutionAsNumExpr() const { return getVar(); }

void QorEvalIntVarI::accept(QorEvalExprVisitor* visitor) const { visitor->visit(this); }

void QorEvalIntVarI::computeRange() {
  min = initialMin;
  max = initialMax;
}

// --- float index ---

QorEvalNumIndexI::QorEvalNumIndexI(QorAdvModelEvaluatorI* ev, const QorNumIndexI* index)
    : QorEvalFloatExprI(ev, const_cast<QorNumIndexI*>(index)) {
  indexKey = const_cast<QorNumIndexI*>(index);
}

void QorEvalNumIndexI::normalize(QorEvalNormalizer& normalizer) {
  if (isBound()) return;
  normalizer.accept(indexKey);
}

void QorEvalNumIndexI::accept(QorEvalExprVisitor* visitor) const { visitor->visitIndex(this); }

void QorEvalNumIndexI::computeRange() {
  // An enumerated float index gets its values by substitution only.
  lb = -INFINITY;
  ub = INFINITY;
}

void QorEvalNumIndexI::setRangeInternal(double lo, double hi) {
  lb = lo;
  ub = hi;
  if (lo != hi) return;
  QorDiscreteDataCollectionI* c = BindingCollection(evaluator, indexKey);
  if (c && c->isType(QorNumCollectionI::GetTypeInfo()) && !static_cast<QorNumCollectionI*>(c)->contains(lo))
    fail();
}

void QorEvalNumIndexI::substituteTo(double v) {
  QorEvalExprI::updateStamp();
  if (lb == v && ub == v) return;
  lb = ub = v;
  notifyObservers();
}

void QorEvalNumIndexI::updateStamp(unsigned long s) {
  if (s != evaluator->currentStamp) throw QorWrongUsage("QorEvalNumIndexI::updateStamp", 0);
  stamp = s;
}

double QorEvalNumIndexI::getSubstitution() {
  if (!isBound()) throw QorIndex::NotSubstituted(extractable);
  return lb;
}

// --- float constant ---

void QorEvalFloatConstI::accept(QorEvalExprVisitor* visitor) const { visitor->visit(this); }

void QorEvalFloatConstI::updateStamp(unsigned long s) {
  if (s != evaluator->currentStamp) throw QorWrongUsage("QorEvalFloatConstI::updateStamp", 0);
  stamp = s;
}

// --- float variable ---

QorEvalFloatVarI::QorEvalFloatVarI(QorAdvModelEvaluatorI* ev, const QorNumVarI* var)
    : QorEvalFloatExprI(ev, const_cast<QorNumVarI*>(var), var->getLB(), var->getUB()),
      initialLB(lb),
      initialUB(ub) {}

QorNumVarI* QorEvalFloatVarI::getVar() const { return static_cast<QorNumVarI*>(extractable); }

QorNumExprI* QorEvalFloatVarI::getSubstitutionAsNumExpr() const { return getVar(); }

void QorEvalFloatVarI::accept(QorEvalExprVisitor* visitor) const { visitor->visit(this); }

void QorEvalFloatVarI::computeRange() {
  lb = initialLB;
  ub = initialUB;
}
