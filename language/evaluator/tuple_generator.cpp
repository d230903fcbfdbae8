#include "language/evaluator/tuple_generator.h"

#include <iostream>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/eval_trail.h"
#include "language/evaluator/homomorphism.h"
#include "language/evaluator/substitution.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/evaluator/tuple_set_nodes.h"
#include "language/tuples/navigation.h"
#include "language/tuples/query.h"
#include "language/tuples/tuple_cells.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/env.h"
#include "modelling/objects/extractable.h"

QorEvalTupleGeneratorI::QorEvalTupleGeneratorI(QorAdvModelEvaluatorI* ev, QorEvalTupleExprI* idx, QorTupleIterator* it,
                                               const QorGeneratorI* g)
    : QorEvalGeneratorI(ev, it, g), index(idx), slicers(nullptr), request(nullptr) {
  if (QorTupleSetI* set = getTupleSet()) index->useIndexer(set);
  ev->keepNode(this);
}

QorEvalTupleGeneratorI::~QorEvalTupleGeneratorI() { releaseAllResources(); }

QorTupleIterator* QorEvalTupleGeneratorI::tupleIterator() const { return static_cast<QorTupleIterator*>(iterator); }

QorTupleSetI* QorEvalTupleGeneratorI::getTupleSet() const { return tupleIterator()->getTupleSet().getImpl(); }

const QorTupleSchemaI* QorEvalTupleGeneratorI::getSchema() const {
  if (const QorTupleSchemaI* s = tupleIterator()->getSchema()) return s;
  if (index->isPattern()) return static_cast<QorEvalTuplePatternI*>(index)->getSchema();
  return nullptr;
}

bool QorEvalTupleGeneratorI::isPatternGenerator() const {
  QorExtractableI* e = index->extractable;
  return e && e->isType(QorTupleExprI::GetTypeInfo()) && static_cast<QorTupleExprI*>(e)->isTuplePattern();
}

QorEvalExprI* QorEvalTupleGeneratorI::getIndexNode() const { return index; }

void QorEvalTupleGeneratorI::pushSlicer(QorEvalAnyCell* cell) {
  cell->next = slicers;
  slicers = cell;
}

QorTupleRequestI* QorEvalTupleGeneratorI::makeSlicingRequest() {
  if (request) return request;
  QorEnvI* env = evaluator->targetEnv ? evaluator->targetEnv : evaluator->getEnv();
  QorTupleSetI* set = getTupleSet();
  if (set) {
    request = new (env) QorTupleRequestI(env, set);
  } else {
    request = new (env) QorTupleRequestI(env, getSchema());
  }
  tupleIterator()->initRequest(QorTupleRequest(request), 0);
  return request;
}

// The request and its slicers are made by normalisation and stay with the
// node; only its answer is let go. They go when the evaluator is cleared.
void QorEvalTupleGeneratorI::releaseResources() { tupleIterator()->clearReqResult(); }

void QorEvalTupleGeneratorI::releaseAllResources() {
  QorEvalGeneratorI::releaseAllResources();
  if (request) {
    tupleIterator()->initRequest(QorTupleRequest(nullptr), 0);
    delete request;
    request = nullptr;
  }
  slicers = nullptr;
}

void QorEvalTupleGeneratorI::attachHomomorphism(QorEvalHomomorphismI* h) { homomorphism = h; }

void QorEvalTupleGeneratorI::trace(std::ostream& os) const {
  const char* name = index->extractable ? index->extractable->getName() : nullptr;
  if (name) std::cout << name;
  std::cout << " = ";
  if (index->isBound() && index->value)
    static_cast<QorTupleI*>(index->value)->display(os);
  else
    std::cout << "???";
  std::cout << std::endl;
}

void QorEvalTupleGeneratorI::updateIndexStamp(unsigned long s) { index->updateStamp(s); }

bool QorEvalTupleGeneratorI::accepts(void* t) {
  QorEvalIndexAssignment a;
  a.node = index;
  a.value.pointer = t;
  a.type = QorEvalIndexAssignment::Tuple;
  return evaluator->check(a);
}

namespace {
// Items of the pattern (nested patterns included) that g binds; out may be
// null to count them all.
long collectOwnItems(QorAdvModelEvaluatorI* ev, QorEvalGeneratorI* g, QorEvalTuplePatternI* p, QorEvalExprI** out,
                     bool all) {
  long n = 0;
  for (long i = 0; i < p->getCount(); ++i) {
    QorEvalExprI* item = p->getItem(i);
    if (!item->indexKey || item->isConst()) continue;
    if (item->isType(QorEvalTuplePatternI::GetTypeInfo())) {
      if (out) out[n] = item;
      ++n;
      n += collectOwnItems(ev, g, static_cast<QorEvalTuplePatternI*>(item), out ? out + n : nullptr, all);
      continue;
    }
    if (all || ev->indexStack.findGeneratorByKey(reinterpret_cast<long>(item->indexKey)) == g) {
      if (out) out[n] = item;
      ++n;
    }
  }
  return n;
}
}  // namespace

void QorEvalTupleGeneratorI::findOwnItems() {
  ownCount = 0;
  if (!index->isPattern()) return;
  auto* p = static_cast<QorEvalTuplePatternI*>(index);
  if (!ownItems) {
    ownCapacity = collectOwnItems(evaluator, this, p, nullptr, true);
    if (ownCapacity == 0) return;
    ownItems = static_cast<QorEvalExprI**>(evaluator->nodeAllocator->allocate(sizeof(QorEvalExprI*) * ownCapacity));
  }
  ownCount = collectOwnItems(evaluator, this, p, ownItems, false);
}

void QorEvalTupleGeneratorI::unbindOwnItems() {
  for (long i = 0; i < ownCount; ++i) ownItems[i]->stamp = 0;
}

bool QorEvalTupleGeneratorI::containsSlicer(QorEvalExprI* key, const QorEvalPathArray* path) const {
  for (QorEvalAnyCell* c = slicers; c; c = c->next) {
    auto* s = static_cast<Slicer*>(c->value);
    if (s->key == key && s->condition->isPath(path->size, path->data)) return true;
  }
  return false;
}

bool QorEvalTupleGeneratorI::addSlicer(QorEvalExprI* key, const QorEvalPathArray* path) {
  if (containsSlicer(key, path)) return true;
  long kind;
  QorTuplePath* condition;
  try {
    QorTupleRequestI* r = makeSlicingRequest();
    if (key->isInteger()) {
      kind = 0;
      condition = r->add(path->size, path->data, 0L);
    } else if (key->isNumeric()) {
      kind = 1;
      condition = r->add(path->size, path->data, 0.0);
    } else if (key->isSymbolic()) {
      kind = 2;
      condition = r->add(path->size, path->data, static_cast<void*>(nullptr));
    } else {
      return false;
    }
  } catch (const QorException&) {
    return false;
  }
  if (!condition) return false;
  auto* s = static_cast<Slicer*>(evaluator->nodeAllocator->allocate(sizeof(Slicer)));
  s->condition = condition;
  s->key = key;
  s->kind = kind;
  pushSlicer(evaluator->allocateAnyCell(nullptr, s));
  return true;
}

void QorEvalTupleGeneratorI::resetSlicers() {
  for (QorEvalAnyCell* c = slicers; c; c = c->next) {
    auto* s = static_cast<Slicer*>(c->value);
    QorEvalExprI* key = s->key;
    if (s->kind == 0) {
      auto* k = static_cast<QorEvalIntExprI*>(key);
      if (!k->isBound()) throw QorAdvModelEvaluator::UnboundSlicer(key->extractable);
      s->condition->setCell(QorTuplePath::MakeIntCell(k->getMin()));
    } else if (s->kind == 1) {
      auto* k = static_cast<QorEvalNumExprI*>(key);
      if (!k->isBound()) throw QorAdvModelEvaluator::UnboundSlicer(key->extractable);
      s->condition->setCell(QorTuplePath::MakeNumCell(k->getLB()));
    } else {
      auto* k = static_cast<QorEvalAnyExprI*>(key);
      if (!k->isBound()) throw QorAdvModelEvaluator::UnboundSlicer(key->extractable);
      s->condition->setCell(QorTuplePath::MakeAnyCell(k->value));
    }
  }
}

void QorEvalTupleGeneratorI::push() {
  resetSlicers();
  reset();
  index->reset();
  findOwnItems();
  unbindOwnItems();
  QorTupleIterator* it = tupleIterator();
  if (setNode) {
    // The set expression's current set.
    QorTupleSetI* s = static_cast<QorEvalTupleSetExprI*>(setNode)->getTupleSet();
    if (!s) {
      it->ok = 0;
      return;
    }
    if (s != getTupleSet()) {
      it->initCollection(s);
      index->useIndexer(s);
    }
  }
  it->reset(false);
  if (!filters) return;
  if (!propagateFilters()) {
    it->ok = 0;
    return;
  }
  while (it->ok) {
    if (accepts(it->current)) return;
    evaluator->updateStampsUpToGenerator(this);
    it->next();
    it->current = (**it).getImpl();
    reset();
    unbindOwnItems();
  }
}

void QorEvalTupleGeneratorI::bind(void* t) {
  evaluator->getSubstitutionManager()->setAnyIndex(reinterpret_cast<long>(indexKey), t);
  evaluator->updateStampsUpToGenerator(this);
  index->substituteTo(t);
}

bool QorEvalTupleGeneratorI::substitute() {
  QorTupleIterator* it = tupleIterator();
  while (it->ok) {
    reset();
    unbindOwnItems();
    it->current = (**it).getImpl();
    if (accepts(it->current)) {
      bind(it->current);
      return true;
    }
    evaluator->updateStampsUpToGenerator(this);
    it->next();
  }
  evaluator->updateStampsUpToGenerator(this);
  return false;
}

void QorEvalTupleGeneratorI::pop() {
  reset();
  index->reset();
  tupleIterator()->clearReqResult();
}

void QorEvalTupleGeneratorI::close() {}

void QorEvalTupleGeneratorI::notifyInternal() {
  try {
    iterator->reset(true);
  } catch (const QorException&) {
    iterator->ok = 0;
  }
  index->reset();
}

void QorEvalTupleGeneratorI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, index);
  visitFilters(visitor);
}

namespace {
void pushPatternItems(QorEvaluatorIndexStack& stack, QorEvalTupleGeneratorI* g, QorEvalTuplePatternI* p) {
  for (long i = 0; i < p->getCount(); ++i) {
    QorEvalExprI* item = p->getItem(i);
    if (!item->indexKey || item->isConst()) continue;
    if (item->isType(QorEvalTuplePatternI::GetTypeInfo())) {
      pushPatternItems(stack, g, static_cast<QorEvalTuplePatternI*>(item));
      continue;
    }
    long key = reinterpret_cast<long>(item->indexKey);
    if (stack.getLevel(key) < 0) stack.push(key, g);
  }
}
}  // namespace

void QorEvalTupleGeneratorI::pushItemKeys(QorEvaluatorIndexStack& stack) {
  if (index->isPattern()) pushPatternItems(stack, this, static_cast<QorEvalTuplePatternI*>(index));
}
