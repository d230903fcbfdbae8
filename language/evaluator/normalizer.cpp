#include "language/evaluator/normalizer.h"

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/generators.h"
#include "language/evaluator/tuple_generator.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/iterator.h"
#include "modelling/env/env.h"

QorEvalNormalizer::QorEvalNormalizer(QorAdvModelEvaluatorI* ev)
    : evaluator(ev), extractable(nullptr), indexStack(ev, 8), indexBase(0), patternStack(ev, 8),
      currentFilter(nullptr), filterLevel(0), filterPatternLevel(-1), lenientScope(0), bodyFlag(0), nestedIndex(0) {}

void QorEvalNormalizer::clear() {
  indexStack.setTop(-1);
  patternStack.clear();
  indexBase = 0;
  patternStack.stateLevel = 0;
  extractable = nullptr;
  currentFilter = nullptr;
  filterLevel = 0;
  filterPatternLevel = -1;
  lenientScope = bodyFlag = nestedIndex = 0;
}

void QorEvalNormalizer::reset(const QorExtractableI* e) {
  extractable = e;
  indexStack.setTop(indexBase - 1);
  patternStack.setTop(patternStack.stateLevel - 1);
  currentFilter = nullptr;
  lenientScope = bodyFlag = nestedIndex = 0;
}

QorEvalNormalizer::State QorEvalNormalizer::pushState(QorEvalComprehensionI* c) {
  State s{indexBase, patternStack.stateLevel};
  for (long i = 0; i < c->getSize(); ++i) {
    QorEvalGeneratorI* g = c->getGenerator(i);
    indexStack.push(reinterpret_cast<long>(g->indexKey), g, nullptr);
    if (g->isPatternGenerator()) pushPatternState(static_cast<QorEvalTupleGeneratorI*>(g));
  }
  indexBase = indexStack.getTop() + 1;
  patternStack.stateLevel = patternStack.getTop() + 1;
  return s;
}

QorEvalNormalizer::State QorEvalNormalizer::pushState(QorEvalGeneratorI* g) {
  State s{indexBase, patternStack.stateLevel};
  indexStack.push(reinterpret_cast<long>(g->indexKey), g, nullptr);
  if (g->isPatternGenerator()) pushPatternState(static_cast<QorEvalTupleGeneratorI*>(g));
  indexBase = indexStack.getTop() + 1;
  patternStack.stateLevel = patternStack.getTop() + 1;
  return s;
}

QorEvalNormalizer::State QorEvalNormalizer::pushState(QorAdvModelEvaluatorI*) { return State{0, 0}; }

void QorEvalNormalizer::popState(const State& s) {
  indexBase = s.indexBase;
  patternStack.stateLevel = s.patternBase;
  indexStack.setTop(indexBase - 1);
  patternStack.setTop(patternStack.stateLevel - 1);
}

long QorEvalNormalizer::getInternalLevel(long key) const {
  long level = indexStack.getLevel(key);
  if (level >= 0) return level;
  long p = patternStack.getLevel(key);
  if (p >= 0) return patternStack.getGeneratorLevel(p);
  return -1;
}

bool QorEvalNormalizer::contains(long key) const {
  return indexStack.getLevel(key) >= 0 || patternStack.getLevel(key) >= 0;
}

void QorEvalNormalizer::outOfScope(long key) const {
  throw QorGenerator::OutOfScope(extractable, reinterpret_cast<const QorExtractableI*>(key));
}

long QorEvalNormalizer::getLevel(long key) const {
  long level = getInternalLevel(key);
  if (level >= 0) return level;
  outOfScope(key);
}

long QorEvalNormalizer::accept(long key) {
  long level = indexStack.getLevel(key);
  if (level >= 0) {
    if (filterLevel < level) filterLevel = level;
    return level;
  }
  long p = patternStack.getLevel(key);
  if (p >= 0) {
    filterPatternLevel = p;
    long g = patternStack.getGeneratorLevel(p);
    if (filterLevel < g) filterLevel = g;
    return g;
  }
  if (lenientScope) return -1;
  outOfScope(key);
}

void QorEvalNormalizer::push(QorEvalGeneratorI* g) {
  long key = reinterpret_cast<long>(g->indexKey);
  if (contains(key))
    throw QorGenerator::MultipleDefinition(extractable, reinterpret_cast<const QorExtractableI*>(key));
  indexStack.push(key, g, g->popFilters());
  g->normalize(*this);
  if (g->isPatternGenerator()) pushPattern(static_cast<QorEvalTupleGeneratorI*>(g));
}

// The items of a pattern generator: an index that nothing in scope binds is
// bound here (an entry of the pattern stack at the generator's level); an
// index already in scope and a general expression are normalised, and the
// generator's tuples are checked against their values when it runs.
void QorEvalNormalizer::desugarPattern(QorEvalTupleGeneratorI* g, QorEvalTuplePatternI* p, long depth,
                                       QorEvalAnyCell* parent) {
  long level = indexStack.getTop();
  for (long i = 0; i < p->getCount(); ++i) {
    QorEvalExprI* item = p->getItem(i);
    if (item->isConst()) continue;
    if (item->isType(QorEvalTuplePatternI::GetTypeInfo())) {
      auto* nested = static_cast<QorEvalTuplePatternI*>(item);
      long key = reinterpret_cast<long>(nested->indexKey);
      if (!contains(key)) patternStack.push(key, g, level, depth + 1, i, parent);
      desugarPattern(g, nested, depth + 1, patternStack.getListForSons());
      continue;
    }
    long key = reinterpret_cast<long>(item->indexKey);
    if (key && !contains(key)) {
      patternStack.push(key, g, level, depth + 1, i, parent);
      continue;
    }
    item->normalize(*this);
  }
}

void QorEvalNormalizer::pushPattern(QorEvalTupleGeneratorI* g) {
  auto* p = static_cast<QorEvalTuplePatternI*>(g->index);
  long key = reinterpret_cast<long>(p->indexKey);
  if (patternStack.getLevel(key) < 0) patternStack.push(key, g, indexStack.getTop(), 0, 0, nullptr);
  desugarPattern(g, p, 0, patternStack.getListForSons());
}

// Re-entering a pattern generator's scope: its items are bound again.
void QorEvalNormalizer::pushPatternState(QorEvalTupleGeneratorI* g) {
  auto* p = static_cast<QorEvalTuplePatternI*>(g->index);
  long key = reinterpret_cast<long>(p->indexKey);
  if (patternStack.getLevel(key) >= 0) return;
  long saved = lenientScope;
  lenientScope = 1;
  try {
    pushPattern(g);
  } catch (...) {
    lenientScope = saved;
    throw;
  }
  lenientScope = saved;
}

QorEvalDummyGeneratorI* QorEvalNormalizer::pushExtent(QorEvalExprI* e) {
  long key = reinterpret_cast<long>(e->indexKey);
  if (key && contains(key)) return nullptr;
  QorGenAlloc* alloc = evaluator->getNodeGenAlloc();
  QorDataIterator* it;
  if (e->isInteger())
    it = new (alloc->alloc(sizeof(QorDummyIntDataIterator))) QorDummyIntDataIterator(alloc);
  else if (e->isNumeric())
    it = new (alloc->alloc(sizeof(QorDummyNumDataIterator))) QorDummyNumDataIterator(alloc);
  else
    it = new (alloc->alloc(sizeof(QorDummyAnyDataIterator))) QorDummyAnyDataIterator(alloc);
  auto* g = new (evaluator->nodeAllocator) QorEvalDummyGeneratorI(evaluator, it, e);
  indexStack.push(key, g, nullptr);
  return g;
}

void QorEvalNormalizer::process() {
  for (long level = indexStack.getTop(); level >= indexBase; --level) {
    QorEvalExprCell* f = indexStack.getFilters(level);
    indexStack.items[level].third = nullptr;
    while (f) {
      QorEvalExprCell* next = f->next;
      currentFilter = f;
      filterLevel = 0;
      filterPatternLevel = -1;
      f->node->normalize(*this);
      if (currentFilter) {
        long target = filterLevel < indexBase ? indexBase : filterLevel;
        indexStack.getEntry(target).generator->pushFilter(f);
      }
      f = next;
    }
  }
  currentFilter = nullptr;
  if (indexStack.getTop() > indexBase - 1) indexStack.setTop(indexBase - 1);
}

// Without tuple generators no column can be sliced: each filter side is
// normalised (so its indexes are accepted) and the filter stays a filter.
bool QorEvalNormalizer::slicingTarget() const {
  if (filterLevel < indexBase || filterLevel > indexStack.getTop()) return false;
  QorEvalGeneratorI* g = indexStack.getEntry(filterLevel).generator;
  return g && g->isTupleGenerator() && !g->isDummy();
}

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalIntExprI* e, long, long) {
  e->normalize(*this);
  (void)ct;
  return false;
}

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalNumExprI* e, double, long) {
  e->normalize(*this);
  (void)ct;
  return false;
}

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalAnyExprI* e, void*) {
  e->normalize(*this);
  (void)ct;
  return false;
}

namespace {
template <class N>
bool acceptEquality(QorEvalNormalizer& n, const QorEvalConstraintI* ct, N* a, N* b) {
  a->normalize(n);
  b->normalize(n);
  if (!n.currentFilter || n.currentFilter->node != ct) return false;
  // Measure each side alone; the filter level ends at the deeper one.
  n.filterLevel = -1;
  n.filterPatternLevel = -1;
  a->normalize(n);
  long la = n.filterLevel;
  n.filterLevel = -1;
  n.filterPatternLevel = -1;
  b->normalize(n);
  long lb = n.filterLevel;
  if (la > lb) n.filterLevel = la;
  // No side can be a tuple column here: the filter stays.
  return false;
}
}  // namespace

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalIntExprI* a, QorEvalIntExprI* b) {
  return acceptEquality(*this, ct, a, b);
}

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalNumExprI* a, QorEvalNumExprI* b) {
  return acceptEquality(*this, ct, a, b);
}

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalAnyExprI* a, QorEvalAnyExprI* b) {
  return acceptEquality(*this, ct, a, b);
}

QorEvalPathArray* QorEvalNormalizer::takePathArray() {
  if (!evaluator->freePathArrays.empty()) {
    QorEvalPathArray* p = evaluator->freePathArrays.back();
    evaluator->freePathArrays.pop_back();
    p->size = 0;
    return p;
  }
  return new (evaluator->workAllocator->allocate(sizeof(QorEvalPathArray))) QorEvalPathArray(evaluator->workAllocator);
}

void QorEvalNormalizer::givePathArray(QorEvalPathArray* path) {
  if (path) evaluator->releasePathArray(path);
}
