#include "language/evaluator/generators.h"

#include <iostream>

#include "language/arrays/map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/data_iterators.h"
#include "language/evaluator/homomorphism.h"
#include "language/evaluator/substitution.h"
#include "modelling/collections/iterator.h"
#include "modelling/env/symbol.h"
#include "modelling/constraints/logical.h"
#include "modelling/expr/generator.h"
#include "language/tuples/comprehension.h"
#include "modelling/objects/extractable.h"

namespace {
QorDataIterator* checkedIterator(QorDataIterator* it) {
  if (!it) throw QorWrongUsage("QorEvalGeneratorI::QorEvalGeneratorI", 0);
  return it;
}
const QorGeneratorI* checkedGenerator(const QorGeneratorI* g) {
  if (!g) throw QorWrongUsage("QorEvalGeneratorI::QorEvalGeneratorI", 0);
  return g;
}
}  // namespace

QorEvalGeneratorI::QorEvalGeneratorI(QorAdvModelEvaluatorI* ev, QorDataIterator* it)
    : QorEvalExprI(ev, nullptr), iterator(checkedIterator(it)), filters(nullptr), lastFilter(nullptr),
      setNode(nullptr), homomorphism(nullptr) {
  indexKey = this;
}

QorEvalGeneratorI::QorEvalGeneratorI(QorAdvModelEvaluatorI* ev, QorDataIterator* it, const QorGeneratorI* g)
    : QorEvalExprI(ev, const_cast<QorGeneratorI*>(checkedGenerator(g))), iterator(checkedIterator(it)),
      filters(nullptr), lastFilter(nullptr), setNode(nullptr), homomorphism(nullptr) {
  flattenFilters();
  indexKey = g->getIndexKey();
}

const QorGeneratorI* QorEvalGeneratorI::getGenerator() const {
  if (extractable && extractable->isType(QorGeneratorI::GetTypeInfo()))
    return static_cast<const QorGeneratorI*>(extractable);
  return nullptr;
}

void QorEvalGeneratorI::pushSlicer(QorEvalAnyCell*) { throw QorNotImplemented("Slicer for non-tuple generators."); }

void QorEvalGeneratorI::attachHomomorphism(QorEvalHomomorphismI* h) { homomorphism = h; }

void QorEvalGeneratorI::trace(std::ostream&) const {
  const char* name = extractable ? extractable->getName() : nullptr;
  if (name) std::cout << name;
  std::cout << " = ???" << std::endl;
}

bool QorEvalGeneratorI::getIndexIntRange(long&, long&) const { return false; }

bool QorEvalGeneratorI::collectionGeneratesDuplicates() const {
  const QorGeneratorI* g = getGenerator();
  return g ? g->generatesDuplicates() : true;
}

bool QorEvalGeneratorI::generatesDuplicates(QorEvalComprehensionI* comprehension) const {
  return QorEvalExprI::generatesDuplicates(comprehension);
}

void QorEvalGeneratorI::normalize(QorEvalNormalizer& normalizer) {
  if (setNode) setNode->normalize(normalizer);
}

bool QorEvalGeneratorI::next() { return iterator->next(); }

void QorEvalGeneratorI::flattenFilters() {
  const QorGeneratorI* g = getGenerator();
  if (!g) return;
  for (QorGeneratorI::FilterCell* c = g->getFirstFilter(); c; c = c->next) flattenFilter(evaluator, c->filter);
}

void QorEvalGeneratorI::flattenFilter(QorAdvModelEvaluatorI* ev, QorConstraintI* filter) {
  if (filter->getTypeIndex() == QorAndI::GetTypeIndex()) {
    auto* conjunction = static_cast<QorAndI*>(filter);
    for (QorExtractableList::Cell* c = conjunction->getList().getFirst(); c; c = c->next)
      flattenFilter(ev, static_cast<QorConstraintI*>(c->elem));
    return;
  }
  QorEvalExprI* node = ev->getExpr(filter);
  if (!node) throw QorAlgorithm::NotExtractedException(ev, filter);
  addFilter(node);
}

void QorEvalGeneratorI::addFilter(QorEvalExprI* filter) { pushFilter(evaluator->allocateExprCell(nullptr, filter)); }

QorEvalExprCell* QorEvalGeneratorI::popFilters() {
  QorEvalExprCell* f = filters;
  filters = lastFilter = nullptr;
  return f;
}

void QorEvalGeneratorI::pushFilter(QorEvalExprCell* cell) {
  cell->next = nullptr;
  if (lastFilter)
    lastFilter->next = cell;
  else
    filters = cell;
  lastFilter = cell;
}

bool QorEvalGeneratorI::propagateFilters() const {
  for (QorEvalExprCell* c = filters; c; c = c->next) {
    if (!c->node->isConstraint()) continue;
    try {
      if (!evaluator->propagate(static_cast<QorEvalConstraintI*>(c->node))) {
        if (evaluator->status == 6 && evaluator->overflowSeen) continue;
        return false;
      }
    } catch (const QorMapOutOfBoundException&) {
      return true;
    } catch (const QorMapUnboundIndexException&) {
      return true;
    } catch (const QorInvalidExpression&) {
      return true;
    } catch (const QorFailureJump&) {
      return true;
    }
  }
  return true;
}

void QorEvalGeneratorI::postFilters() const {
  for (QorEvalExprCell* c = filters; c; c = c->next) {
    if (!c->node->isConstraint()) continue;
    auto* ct = static_cast<QorEvalConstraintI*>(c->node);
    ct->post();
    ct->posted = 1;
  }
}

void QorEvalGeneratorI::metaPostFilters(QorEvalExprI* observer) {
  for (QorEvalExprCell* c = filters; c; c = c->next) {
    if (c->node->isConstraint())
      static_cast<QorEvalConstraintI*>(c->node)->metaPost(observer);
    else
      c->node->addObserver(observer);
  }
}

void QorEvalGeneratorI::setCollectionExpr(QorEvalExprI* set) {
  setNode = set;
  if (set) set->addObserver(this);
}

void QorEvalGeneratorI::visitFilters(QorEvalExprVisitor* visitor) const {
  for (QorEvalExprCell* c = filters; c; c = c->next) visitor->visitChildren(this, c->node);
}

// --- integer generator ---

QorEvalIntGeneratorI::QorEvalIntGeneratorI(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* index,
                                           QorIntDataIterator* it, const QorIntGeneratorI* g)
    : QorEvalGeneratorI(ev, it, static_cast<const QorGeneratorI*>(g)), index(index) {}

QorEvalIntGeneratorI::QorEvalIntGeneratorI(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* index,
                                           QorIntDataIterator* it)
    : QorEvalGeneratorI(ev, it), index(index) {
  if (index->indexKey) indexKey = index->indexKey;
}

QorIntDataIterator* QorEvalIntGeneratorI::intIterator() const { return static_cast<QorIntDataIterator*>(iterator); }

void QorEvalIntGeneratorI::attachHomomorphism(QorEvalHomomorphismI* h) {
  if (iterator->isOpen()) static_cast<QorEvalOpenIntIterator*>(iterator)->attachHomomorphism(h);
  homomorphism = h;
}

void QorEvalIntGeneratorI::trace(std::ostream&) const {
  const char* name = index->extractable ? index->extractable->getName() : nullptr;
  if (name) std::cout << name;
  std::cout << " = ";
  if (index->isBound())
    std::cout << index->min;
  else
    std::cout << "???";
  std::cout << std::endl;
}

void QorEvalIntGeneratorI::updateIndexStamp(unsigned long s) { index->updateStamp(s); }

bool QorEvalIntGeneratorI::getIndexIntRange(long& lo, long& hi) const {
  QorIntDataIterator* it = intIterator();
  if (!bound || !it->ok) return false;
  lo = hi = it->current;
  return true;
}

void QorEvalIntGeneratorI::getIndexRange(long& lo, long& hi) {
  lo = index->getMin();
  hi = index->getMax();
}

void QorEvalIntGeneratorI::push() {
  bound = 0;
  reset();
  index->reset();
  QorIntDataIterator* it = intIterator();
  if (!filters) {
    it->reset(false);
    return;
  }
  if (!propagateFilters()) {
    it->ok = 0;
    return;
  }
  long lo = index->getMin();
  long hi = index->getMax();
  it->reset(lo, hi, false);
  while (it->ok) {
    if (evaluator->check(index, it->current)) return;
    evaluator->updateStampsUpToGenerator(this);
    it->next();
    reset();
  }
}

bool QorEvalIntGeneratorI::substitute() {
  QorIntDataIterator* it = intIterator();
  while (it->ok) {
    reset();
    bound = 0;
    if (evaluator->check(index, it->current)) {
      evaluator->getSubstitutionManager()->setIntIndex(reinterpret_cast<long>(indexKey), it->current);
      bound = 1;
      // Nodes over this index that do not observe it recompute at the new stamp.
      evaluator->updateStampsUpToGenerator(this);
      return true;
    }
    evaluator->updateStampsUpToGenerator(this);
    it->next();
  }
  evaluator->updateStampsUpToGenerator(this);
  return false;
}

void QorEvalIntGeneratorI::pop() {
  bound = 0;
  reset();
  index->reset();
}

void QorEvalIntGeneratorI::notifyInternal() {
  bound = 0;
  try {
    iterator->reset(true);
  } catch (const QorException&) {
    iterator->ok = 0;
  }
  index->reset();
}

void QorEvalIntGeneratorI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, index);
  visitFilters(visitor);
}

// --- float generator ---

QorEvalNumGeneratorI::QorEvalNumGeneratorI(QorAdvModelEvaluatorI* ev, QorEvalFloatExprI* index,
                                           QorNumDataIterator* it, const QorNumGeneratorI* g)
    : QorEvalGeneratorI(ev, it, static_cast<const QorGeneratorI*>(g)), index(index) {}

QorEvalNumGeneratorI::QorEvalNumGeneratorI(QorAdvModelEvaluatorI* ev, QorEvalFloatExprI* index,
                                           QorNumDataIterator* it)
    : QorEvalGeneratorI(ev, it), index(index) {
  if (index->indexKey) indexKey = index->indexKey;
}

QorNumDataIterator* QorEvalNumGeneratorI::numIterator() const { return static_cast<QorNumDataIterator*>(iterator); }

void QorEvalNumGeneratorI::attachHomomorphism(QorEvalHomomorphismI* h) {
  if (iterator->isOpen()) static_cast<QorEvalOpenNumIterator*>(iterator)->attachHomomorphism(h);
  homomorphism = h;
}

void QorEvalNumGeneratorI::trace(std::ostream&) const {
  const char* name = index->extractable ? index->extractable->getName() : nullptr;
  if (name) std::cout << name;
  std::cout << " = ";
  if (index->isBound())
    std::cout << index->lb;
  else
    std::cout << "???";
  std::cout << std::endl;
}

void QorEvalNumGeneratorI::updateIndexStamp(unsigned long s) { index->updateStamp(s); }

void QorEvalNumGeneratorI::getIndexRange(double& lo, double& hi) { index->getRange(lo, hi); }

void QorEvalNumGeneratorI::push() {
  reset();
  index->reset();
  QorNumDataIterator* it = numIterator();
  if (!filters) {
    it->reset(false);
    return;
  }
  if (!propagateFilters()) {
    it->ok = 0;
    return;
  }
  double lo, hi;
  index->getRange(lo, hi);
  it->reset(lo, hi, false);
  while (it->ok) {
    if (evaluator->check(index, it->current)) return;
    evaluator->updateStampsUpToGenerator(this);
    it->next();
    reset();
  }
}

bool QorEvalNumGeneratorI::substitute() {
  QorNumDataIterator* it = numIterator();
  while (it->ok) {
    reset();
    if (evaluator->check(index, it->current)) {
      evaluator->getSubstitutionManager()->setNumIndex(reinterpret_cast<long>(indexKey), it->current);
      evaluator->updateStampsUpToGenerator(this);
      index->substituteTo(it->current);
      return true;
    }
    evaluator->updateStampsUpToGenerator(this);
    it->next();
  }
  evaluator->updateStampsUpToGenerator(this);
  return false;
}

void QorEvalNumGeneratorI::pop() {
  reset();
  index->reset();
}

void QorEvalNumGeneratorI::notifyInternal() {
  try {
    iterator->reset(true);
  } catch (const QorException&) {
    iterator->ok = 0;
  }
  index->reset();
}

void QorEvalNumGeneratorI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, index);
  visitFilters(visitor);
}

// --- symbol generator ---

QorEvalSymbolGeneratorI::QorEvalSymbolGeneratorI(QorAdvModelEvaluatorI* ev, QorEvalAnyExprI* index,
                                                 QorAnyDataIterator* it, const QorGeneratorI* g)
    : QorEvalGeneratorI(ev, it, g), index(index) {}

QorAnyDataIterator* QorEvalSymbolGeneratorI::anyIterator() const { return static_cast<QorAnyDataIterator*>(iterator); }

void QorEvalSymbolGeneratorI::attachHomomorphism(QorEvalHomomorphismI* h) {
  if (iterator->isOpen()) static_cast<QorEvalOpenAnyIterator*>(iterator)->attachHomomorphism(h);
  homomorphism = h;
}

void QorEvalSymbolGeneratorI::trace(std::ostream&) const {
  const char* name = index->extractable ? index->extractable->getName() : nullptr;
  if (name) std::cout << name;
  std::cout << " = ";
  if (index->isBound() && index->value)
    static_cast<QorSymbolI*>(index->value)->display(std::cout);
  else
    std::cout << "???";
  std::cout << std::endl;
}

void QorEvalSymbolGeneratorI::updateIndexStamp(unsigned long s) { index->updateStamp(s); }

void QorEvalSymbolGeneratorI::push() {
  reset();
  index->reset();
  QorAnyDataIterator* it = anyIterator();
  if (!filters) {
    it->reset(false);
    return;
  }
  if (!propagateFilters()) {
    it->ok = 0;
    return;
  }
  if (index->isBound())
    it->reset(index->value, false);
  else
    it->reset(false);
  while (it->ok) {
    if (evaluator->check(index, static_cast<QorSymbolI*>(it->current))) return;
    evaluator->updateStampsUpToGenerator(this);
    it->next();
    reset();
  }
}

bool QorEvalSymbolGeneratorI::substitute() {
  QorAnyDataIterator* it = anyIterator();
  while (it->ok) {
    reset();
    if (evaluator->check(index, static_cast<QorSymbolI*>(it->current))) {
      evaluator->getSubstitutionManager()->setAnyIndex(reinterpret_cast<long>(indexKey), it->current);
      evaluator->updateStampsUpToGenerator(this);
      index->substituteTo(it->current);
      return true;
    }
    evaluator->updateStampsUpToGenerator(this);
    it->next();
  }
  evaluator->updateStampsUpToGenerator(this);
  return false;
}

void QorEvalSymbolGeneratorI::pop() {
  reset();
  index->reset();
}

void QorEvalSymbolGeneratorI::notifyInternal() {
  try {
    iterator->reset(true);
  } catch (const QorException&) {
    iterator->ok = 0;
  }
  index->reset();
}

void QorEvalSymbolGeneratorI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, index);
  visitFilters(visitor);
}

// --- dummy generator ---

QorEvalDummyGeneratorI::QorEvalDummyGeneratorI(QorAdvModelEvaluatorI* ev, QorDataIterator* it, QorEvalExprI* extent)
    : QorEvalGeneratorI(ev, it), extent(extent), done(0) {
  if (extent && extent->indexKey) indexKey = extent->indexKey;
}

void QorEvalDummyGeneratorI::push() {
  if (filters) propagateFilters();
  done = 0;
}

bool QorEvalDummyGeneratorI::substitute() {
  if (done) return false;
  done = 1;
  return true;
}

void QorEvalDummyGeneratorI::pop() {
  done = 0;
  if (extent) extent->reset();
}

void QorEvalDummyGeneratorI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  if (extent) visitor->visitChildren(this, extent);
}
