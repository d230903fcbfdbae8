#include "language/evaluator/normalizer.h"

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/generators.h"
#include "language/evaluator/tuple_generator.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/evaluator/leaf_nodes.h"
#include "language/tuples/query.h"
#include "language/tuples/tuple_cells.h"
#include "modelling/env/symbol.h"

#include <cmath>
#include <vector>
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
    // An index bound by an enclosing generator selects the tuples by its value.
    if (key && depth == 0 && !item->isType(QorEvalTupleExprI::GetTypeInfo()) && g->getTupleSet()) {
      long at = getInternalLevel(key);
      if (at >= 0 && at < level) {
        QorEvalPathArray* path = g->index->buildPathArray(1);
        path->data[0] = i;
        g->addSlicer(item, path);
        givePathArray(path);
      }
    }
  }
}

// Constant items of a pattern generator over a set become equality
// conditions of its request (the items still check each tuple).
void QorEvalNormalizer::addConstantConditions(QorEvalTupleGeneratorI* g, QorEvalTuplePatternI* p,
                                              std::vector<long>& path) {
  for (long i = 0; i < p->getCount(); ++i) {
    QorEvalExprI* item = p->getItem(i);
    path.push_back(i);
    if (item->isType(QorEvalTuplePatternI::GetTypeInfo())) {
      addConstantConditions(g, static_cast<QorEvalTuplePatternI*>(item), path);
    } else if (item->isConst()) {
      long n = static_cast<long>(path.size());
      const long* at = path.data();
      try {
        if (item->isType(QorEvalIntConstI::GetTypeInfo())) {
          long v = static_cast<QorEvalIntConstI*>(item)->getMin();
          QorTupleRequestI* r = g->makeSlicingRequest();
          if (!r->contains(n, at, v)) r->add(n, at, v);
        } else if (item->isType(QorEvalFloatConstI::GetTypeInfo())) {
          double v = static_cast<QorEvalFloatConstI*>(item)->getLB();
          QorTupleRequestI* r = g->makeSlicingRequest();
          if (!r->contains(n, at, v)) r->add(n, at, v);
        } else if (item->isType(QorEvalSymbolConstI::GetTypeInfo())) {
          void* v = static_cast<QorEvalSymbolConstI*>(item)->value;
          QorTupleRequestI* r = g->makeSlicingRequest();
          if (!r->contains(n, at, v)) r->add(n, at, QorSymbol(static_cast<QorSymbolI*>(v)));
        }
      } catch (const QorException&) {
        // A condition the request refuses: the item's check still filters.
      }
    }
    path.pop_back();
  }
}

void QorEvalNormalizer::pushPattern(QorEvalTupleGeneratorI* g) {
  auto* p = static_cast<QorEvalTuplePatternI*>(g->index);
  long key = reinterpret_cast<long>(p->indexKey);
  if (patternStack.getLevel(key) < 0) patternStack.push(key, g, indexStack.getTop(), 0, 0, nullptr);
  desugarPattern(g, p, 0, patternStack.getListForSons());
  if (g->getTupleSet()) {
    std::vector<long> path;
    addConstantConditions(g, p, path);
  }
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

namespace {
// g, unless path reads through a reference column (those rows are another set's): then no slicing.
QorEvalTupleGeneratorI* keepSliceable(QorEvalNormalizer& n, QorEvalTupleGeneratorI* g, QorEvalPathArray*& path) {
  if (!QorEvalPathCrossesReference(g->getTupleSet(), path->data, path->size)) return g;
  n.givePathArray(path);
  path = nullptr;
  return nullptr;
}
}  // namespace

// The tuple generator whose request can take a condition on e: e is a
// field of that generator's own tuple index, at the filter level of the
// whole filter ct. The column path is answered in path (given back by the caller).
QorEvalTupleGeneratorI* QorEvalNormalizer::slicedGenerator(const QorEvalConstraintI* ct, QorEvalExprI* e,
                                                           QorEvalPathArray*& path) {
  path = nullptr;
  if (!currentFilter || currentFilter->node != ct) return nullptr;
  if (!slicingTarget()) return nullptr;
  auto* g = static_cast<QorEvalTupleGeneratorI*>(indexStack.getEntry(filterLevel).generator);
  if (!g->getTupleSet()) return nullptr;
  // An item of the generator's own pattern: its column path in the pattern.
  if (e->indexKey && !e->isType(QorEvalTupleExprI::GetTypeInfo())) {
    long p = patternStack.getLevel(reinterpret_cast<long>(e->indexKey));
    if (p < 0 || patternStack.getEntry(p).generator != g) return nullptr;
    path = patternStack.buildPathArray(p);
    return keepSliceable(*this, g, path);
  }
  if (g->index->isPattern()) return nullptr;
  const QorEvalTupleCellLink* link = nullptr;
  if (e->isType(QorEvalIntTupleCellExprI::GetTypeInfo()))
    link = &static_cast<QorEvalIntTupleCellExprI*>(e)->link;
  else if (e->isType(QorEvalNumTupleCellExprI::GetTypeInfo()))
    link = &static_cast<QorEvalNumTupleCellExprI*>(e)->link;
  else if (e->isType(QorEvalSymbolTupleCellExprI::GetTypeInfo()))
    link = &static_cast<QorEvalSymbolTupleCellExprI*>(e)->link;
  if (!link || link->column < 0) return nullptr;
  QorEvalTupleExprI* root = link->tupleExpr->getTupleIndex();
  if (!root || root != g->index) return nullptr;
  path = link->buildPathArray(0);
  return keepSliceable(*this, g, path);
}

namespace {
// Adds one condition; a condition the request refuses leaves the filter.
template <class Add>
bool addCondition(QorEvalNormalizer& n, QorEvalPathArray* path, Add add) {
  bool done = false;
  try {
    add();
    done = true;
  } catch (const QorException&) {
    done = false;
  }
  n.givePathArray(path);
  if (done) n.currentFilter = nullptr;
  return done;
}
}  // namespace

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalIntExprI* e, long value, long kind) {
  e->normalize(*this);
  QorEvalPathArray* path;
  QorEvalTupleGeneratorI* g = slicedGenerator(ct, e, path);
  if (!g) return false;
  return addCondition(*this, path, [&] {
    g->makeSlicingRequest()->add(path->size, path->data, value, static_cast<QorTuplePath::QorTupleRequestType>(kind));
  });
}

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalNumExprI* e, double value, long kind) {
  e->normalize(*this);
  QorEvalPathArray* path;
  QorEvalTupleGeneratorI* g = slicedGenerator(ct, e, path);
  if (!g) return false;
  bool integer = e->isInteger();
  return addCondition(*this, path, [&] {
    auto type = static_cast<QorTuplePath::QorTupleRequestType>(kind);
    if (integer) {
      // An integer column compared with a float bound: the bound rounded inwards.
      long v = type == QorTuplePath::LessOrEqual ? static_cast<long>(std::floor(value))
                                                  : static_cast<long>(std::ceil(value));
      if (type == QorTuplePath::Equal && static_cast<double>(v) != value) throw QorWrongUsage("no integer value");
      g->makeSlicingRequest()->add(path->size, path->data, v, type);
    } else {
      g->makeSlicingRequest()->add(path->size, path->data, value, type);
    }
  });
}

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalAnyExprI* e, void* value) {
  e->normalize(*this);
  QorEvalPathArray* path;
  QorEvalTupleGeneratorI* g = slicedGenerator(ct, e, path);
  if (!g) return false;
  return addCondition(*this, path, [&] {
    g->makeSlicingRequest()->add(path->size, path->data, QorSymbol(static_cast<QorSymbolI*>(value)));
  });
}

namespace {
// A field of a tuple generator's own tuple equal to an expression of
// enclosing indexes: the generator enumerates only the tuples whose field
// equals the expression's current value (a slicer rewrites the condition
// before each enumeration).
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
  if (la == lb) return false;
  N* sliced = la > lb ? a : b;
  N* key = la > lb ? b : a;
  long keyLevel = la > lb ? lb : la;
  if (keyLevel < 0 && !key->isBound()) return false;
  QorEvalPathArray* path;
  QorEvalTupleGeneratorI* g = n.slicedGenerator(ct, sliced, path);
  if (!g) return false;
  // A float key cannot fill an integer column's condition.
  bool ok = !(sliced->isInteger() && key->isNumeric() && !key->isInteger()) && g->addSlicer(key, path);
  n.givePathArray(path);
  if (ok) n.currentFilter = nullptr;
  return ok;
}
}  // namespace

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalIntExprI* a, QorEvalIntExprI* b) {
  return acceptEquality(*this, ct, a, b);
}

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalNumExprI* a, QorEvalNumExprI* b) {
  return acceptEquality(*this, ct, a, b);
}

bool QorEvalNormalizer::acceptSlicer(const QorEvalConstraintI* ct, QorEvalAnyExprI* a, QorEvalAnyExprI* b) {
  // A string field compared with a constant string is a request condition.
  if (b->isConst() && b->isSymbolic() && a->isSymbolic()) {
    b->normalize(*this);
    return acceptSlicer(ct, a, b->value);
  }
  if (a->isConst() && a->isSymbolic() && b->isSymbolic()) {
    a->normalize(*this);
    return acceptSlicer(ct, b, a->value);
  }
  return acceptEquality(*this, ct, a, b);
}

QorEvalPathArray* QorEvalNormalizer::takePathArray() { return evaluator->takePathArray(0); }

void QorEvalNormalizer::givePathArray(QorEvalPathArray* path) {
  if (path) evaluator->releasePathArray(path);
}
