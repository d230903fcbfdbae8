#include "language/evaluator/set_nodes_aggregate.h"

#include <type_traits>

#include "modelling/collections/set_algebra.h"

#include <cstring>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "language/arrays/map.h"
#include "language/arrays/set_sub_map.h"
#include "language/evaluator/collection_index_nodes.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/homomorphism.h"
#include "language/evaluator/normalizer.h"
#include "language/evaluator/tuple_item_nodes.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/evaluator/tuple_set_nodes.h"
#include "language/tuples/aggregate_set_exprs.h"
#include "language/tuples/set_binary_ops.h"
#include "language/tuples/sorted_tupleset.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/tuple_cells.h"
#include "language/tuples/tuple_expr_pos.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/collection.h"
#include "modelling/collections/set.h"
#include "modelling/collections/sorted_set.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"

// ---- shared parts ----

void QorEvalAggregateSetPart::accept(const QorEvalExprI* owner, QorEvalExprVisitor* visitor) const {
  visitor->visit(owner);
  if (node) visitor->visitChildren(owner, node);
  if (body) visitor->visitChildren(owner, body);
}

namespace {

// Walks the comprehension's instantiations; the iterator is ended on every path.
template <class F>
void forEachInstantiation(QorAdvModelEvaluatorI* ev, QorExtendedComprehensionI* c, F f) {
  QorAdvModelEvaluator::Iterator it(ev, c);
  try {
    for (; it.ok(); ++it) f();
  } catch (...) {
    it.end();
    throw;
  }
  it.end();
}

[[noreturn]] void emptyInter() {
  throw QorWrongUsage("inter of empty aggregates is forbidden: All Universe is not currently supported.");
}

// Whether a computed value can be kept: the part is ground, or evaluation
// did not get far enough to tell.
template <class Node>
bool bound(Node* node) {
  try {
    node->computeUpdateValue();
  } catch (const QorException&) {
    return false;
  }
  return node->value != nullptr;
}

// The integer body's value at the current instantiation.
long intBody(QorEvalExprI* body) {
  auto* b = static_cast<QorEvalIntExprI*>(body);
  if (!b->isBound()) throw QorModelEvaluator::Unbound(b->extractable);
  return b->getMin();
}

double numBody(QorEvalExprI* body) {
  auto* b = static_cast<QorEvalNumExprI*>(body);
  if (!b->isBound()) throw QorModelEvaluator::Unbound(b->extractable);
  return b->getLB();
}

// Union and intersection over a collection-valued body, for the three
// scalar item kinds. add/keep work on the item at a position of the body's set.
template <class Set, class Read>
void foldSets(Set* result, long kind, QorAdvModelEvaluatorI* ev, QorExtendedComprehensionI* c, Read read,
              QorDiscreteDataCollectionI* (*current)(QorEvalExprI*), QorEvalExprI* body) {
  bool first = true;
  forEachInstantiation(ev, c, [&] {
    QorDiscreteDataCollectionI* s = current(body);
    if (!s) throw QorModelEvaluator::Unbound(body->extractable);
    if (kind == QorAggregateUnionForm || first) {
      for (long i = 0, n = s->getSize(); i < n; ++i) result->add(read(s, i));
    } else {
      std::vector<decltype(read(s, 0))> kept;
      for (long i = 0, n = result->getSize(); i < n; ++i) {
        auto v = read(static_cast<QorDiscreteDataCollectionI*>(result), i);
        if (s->getIndex(v) >= 0) kept.push_back(v);
      }
      result->empty();
      for (auto v : kept) result->add(v);
    }
    first = false;
  });
  if (kind == QorAggregateInterForm && first) emptyInter();
}

QorDiscreteDataCollectionI* intSetOf(QorEvalExprI* body) { return body->getSubstitutionAsIntCollection(); }
QorDiscreteDataCollectionI* numSetOf(QorEvalExprI* body) { return body->getSubstitutionAsNumCollection(); }
QorDiscreteDataCollectionI* anySetOf(QorEvalExprI* body) { return body->getSubstitutionAsAnyCollection(); }

QorDataCollection::SortSense senseOf(long sense) {
  return sense == QorDataCollection::Ascending || sense == QorDataCollection::Descending
             ? static_cast<QorDataCollection::SortSense>(sense)
             : QorDataCollection::Unsorted;
}

// Sets of a sorted class keep their order as they grow; this only settles
// the order of sets filled in one piece.
void sortAs(QorDiscreteDataCollectionI* set, long sense) {
  if (senseOf(sense) != QorDataCollection::Unsorted) set->sort(1);
}

// The three scalar kinds: the new set is filled from the body at each
// instantiation, or folded from the body's sets, then sorted once.
template <class Set, class Add, class Read>
void fillScalarAggregate(Set* set, QorEvalAggregateSetPart& part, QorAdvModelEvaluatorI* ev, Add add,
                         Read read, QorDiscreteDataCollectionI* (*current)(QorEvalExprI*)) {
  set->processBeforeFill();
  try {
    if (part.kind == QorAggregateSetForm)
      forEachInstantiation(ev, part.comprehension, [&] { add(set); });
    else
      foldSets(set, part.kind, ev, part.comprehension, read, current, part.body);
  } catch (...) {
    delete set;
    throw;
  }
  set->processAfterFill(false);
  part.computed = 1;
}

}  // namespace

// ---- integers ----

QorEvalIntAggregateSetI::QorEvalIntAggregateSetI(QorAdvModelEvaluatorI* ev, QorExtractableI* object,
                                                 QorEvalAggregateSetPart p)
    : QorEvalIntCollectionExprI(ev, object), part(p) {
  ev->keepNode(this);
}

bool QorEvalIntAggregateSetI::isCollectionBound() { return bound(this); }

void QorEvalIntAggregateSetI::computeValue() {
  if (part.ground && part.computed && value) return;
  releaseResources();
  QorEnvI* env = evaluator->getEnv();
  auto* set = QorAdvCollectionHelper::newIntSet(env, senseOf(sortSense));
  fillScalarAggregate(
      set, part, evaluator, [&](QorIntSetI* to) { to->add(intBody(part.body)); },
      [](QorDiscreteDataCollectionI* s, long i) { return (QorInt)s->getIntValue(i); }, &intSetOf);
  value = set;
}

// ---- floats ----

QorEvalNumAggregateSetI::QorEvalNumAggregateSetI(QorAdvModelEvaluatorI* ev, QorExtractableI* object,
                                                 QorEvalAggregateSetPart p)
    : QorEvalFloatCollectionExprI(ev, object), part(p) {
  ev->keepNode(this);
}

bool QorEvalNumAggregateSetI::isCollectionBound() { return bound(this); }

void QorEvalNumAggregateSetI::computeValue() {
  if (part.ground && part.computed && value) return;
  releaseResources();
  QorEnvI* env = evaluator->getEnv();
  auto* set = QorAdvCollectionHelper::newNumSet(env, senseOf(sortSense));
  fillScalarAggregate(
      set, part, evaluator, [&](QorNumSetI* to) { to->add(numBody(part.body)); },
      [](QorDiscreteDataCollectionI* s, long i) { return (QorNum)s->getNumValue(i); }, &numSetOf);
  value = set;
}

// ---- symbols ----

QorEvalSymbolAggregateSetI::QorEvalSymbolAggregateSetI(QorAdvModelEvaluatorI* ev, QorExtractableI* object,
                                                       QorEvalAggregateSetPart p)
    : QorEvalSymbolCollectionExprI(ev, object), part(p) {
  ev->keepNode(this);
}

bool QorEvalSymbolAggregateSetI::isCollectionBound() { return bound(this); }

void QorEvalSymbolAggregateSetI::computeValue() {
  if (part.ground && part.computed && value) return;
  releaseResources();
  QorEnvI* env = evaluator->getEnv();
  auto* set = QorAdvCollectionHelper::newSymbolSet(env, senseOf(sortSense));
  fillScalarAggregate(
      set, part, evaluator,
      [&](QorAnySetI* to) { to->add(static_cast<QorAny>(static_cast<QorEvalAnyExprI*>(part.body)->getValue())); },
      [](QorDiscreteDataCollectionI* s, long i) { return (QorAny)s->getAnyValue(i); }, &anySetOf);
  value = static_cast<QorAnyCollectionI*>(set);
}

void QorEvalSymbolAggregateSetI::setValueInternal(void* v) {
  if (v != value) fail();
}

void QorEvalSymbolAggregateSetI::releaseResources() {
  QorEvalExprI::releaseResources();
  QorEvalReleaseCollection(evaluator->getEnv(), static_cast<QorDataCollectionI*>(value));
  value = nullptr;
  part.computed = 0;
}

// ---- tuples ----

QorEvalTupleAggregateSetI::QorEvalTupleAggregateSetI(QorAdvModelEvaluatorI* ev, QorExtractableI* object,
                                                     QorEvalAggregateSetPart p, const QorTupleSchemaI* s)
    : QorEvalTupleSetExprI(ev, object), part(p), schema(s) {
  ev->keepNode(this);
}

bool QorEvalTupleAggregateSetI::isCollectionBound() {
  try {
    computeUpdateValue();
  } catch (const QorException&) {
    return false;
  }
  return value != nullptr;
}

namespace {
// Adds the rows of from to to (keep all), or drops the rows of to missing from from.
void addAllRows(QorTupleSetI* to, QorTupleSetI* from) {
  for (long row = 0; row < from->getSize(); ++row) {
    QorTupleCellArray cells(from->makeTupleCells(row));
    try {
      if (to->getIndex(cells) < 0) to->commit(cells, 1);
    } catch (...) {
      cells.end();
      throw;
    }
    cells.end();
  }
}

void keepCommonRows(QorTupleSetI*& result, QorTupleSetI* other, QorEnvI* env) {
  auto* kept = new (env) QorTupleSetI(env, result->getSchema());
  try {
    for (long row = 0; row < result->getSize(); ++row) {
      QorTupleCellArray cells(result->makeTupleCells(row));
      try {
        if (other->getIndex(cells) >= 0 && kept->getIndex(cells) < 0) kept->commit(cells, 1);
      } catch (...) {
        cells.end();
        throw;
      }
      cells.end();
    }
  } catch (...) {
    QorTupleSet(kept).end();
    throw;
  }
  QorTupleSet(result).end();
  result = kept;
}
}  // namespace

void QorEvalTupleAggregateSetI::computeValue() {
  if (part.ground && part.computed && value) return;
  // The old set goes once the new one is made (see the set by extension).
  QorEnvI* env = evaluator->getEnv();
  QorTupleSetI* set = nullptr;
  try {
    if (part.kind == QorAggregateSetForm) {
      auto* b = static_cast<QorEvalTupleExprI*>(part.body);
      const QorTupleSchemaI* s = schema;
      if (!s) b->findSchema(s);
      if (!s) throw QorModelEvaluator::Unbound(b->extractable);
      set = QorNewTupleSet(env, s, senseOf(QorEvalSortSenseOf(extractable)));
      set->processBeforeFill();  // sorted once, after the last row
      forEachInstantiation(evaluator, part.comprehension, [&] {
        QorTupleCellArray cells = b->getOrMakeSharedExportedTupleCells();
        long position = 0;
        b->exportSubstitutionAsTupleCellArray(position, cells);
        cells.convertTo(set, static_cast<const QorTupleSchemaI*>(nullptr));
        if (set->getIndex(cells) < 0) set->commit(cells, 1);
      });
      set->processAfterFill(false);
    } else {
      auto* b = static_cast<QorEvalTupleSetExprI*>(part.body);
      bool first = true;
      forEachInstantiation(evaluator, part.comprehension, [&] {
        QorTupleSetI* s = b->getTupleSet();
        if (!s) throw QorModelEvaluator::Unbound(b->extractable);
        if (!set) set = QorNewTupleSet(env, s->getSchema(), senseOf(QorEvalSortSenseOf(extractable)));
        if (part.kind == QorAggregateUnionForm || first)
          addAllRows(set, s);
        else
          keepCommonRows(set, s, env);
        first = false;
      });
      if (first) {
        if (part.kind == QorAggregateInterForm) emptyInter();
        const QorTupleSchemaI* s = schema;
        if (!s) throw QorModelEvaluator::Unbound(extractable);
        set = QorNewTupleSet(env, s, senseOf(QorEvalSortSenseOf(extractable)));
      }
    }
  } catch (...) {
    if (set) QorTupleSet(set).end();
    throw;
  }
  QorEvalRetireTupleSet(evaluator, retired, static_cast<QorTupleSetI*>(value));
  value = set;
  part.computed = 1;
}

void QorEvalTupleAggregateSetI::releaseResources() {
  QorEvalExprI::releaseResources();
  QorEvalEndRetiredTupleSets(evaluator, retired);
  if (value) QorTupleSet(static_cast<QorTupleSetI*>(value)).end();
  value = nullptr;
  part.computed = 0;
}

// ---- accesses into arrays of sets ----

bool QorEvalSetSubMapPart::areIndexesBound() const {
  for (long i = 0; i < count; ++i)
    if (!indexes[i]->isBound()) return false;
  return true;
}

QorDiscreteDataCollectionI* QorEvalSetSubMapPart::item() const {
  QorMapI* level = map;
  for (long i = 0; i < count; ++i) {
    if (!level) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getAtAbsoluteIndex");
    long p = indexes[i]->getAbsoluteIndex(level);
    if (p < 0 || p >= level->getItems()->getSize()) {
      QorDiscreteDataCollectionI* s = level->getIndexer();
      QorKalObject shown = s && p >= 0 && p < s->getSize() ? QorKalObject(s->getMapItem(p)) : QorKalObject(p);
      throw QorMapOutOfBoundException(level, shown);
    }
    if (i + 1 < count) {
      if (level->getNbDim() <= 1) throw QorWrongUsage("Wrong dimension");
      level = level->getSubMap(p);
    } else {
      if (level->getNbDim() != 1) throw QorWrongUsage("Wrong dimension");
      return level->getItems()->at<QorDiscreteDataCollectionI*>(p);
    }
  }
  return nullptr;
}

void QorEvalSetSubMapPart::accept(const QorEvalExprI* owner, QorEvalExprVisitor* visitor) const {
  visitor->visit(owner);
  for (long i = 0; i < count; ++i) visitor->visitChildren(owner, indexes[i]);
}

void QorEvalSetSubMapPart::normalize(QorEvalNormalizer& normalizer) const {
  for (long i = 0; i < count; ++i) indexes[i]->normalize(normalizer);
}

#define QOR_EVAL_SET_SUBMAP_CTOR(X, Base)                                                            \
  X::X(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalSetSubMapPart p) : Base(ev, object), part(p) { \
    for (long i = 0; i < part.count; ++i) part.indexes[i]->addObserver(this);                        \
  }
QOR_EVAL_SET_SUBMAP_CTOR(QorEvalIntCollectionSubMapI, QorEvalIntCollectionExprI)
QOR_EVAL_SET_SUBMAP_CTOR(QorEvalNumCollectionSubMapI, QorEvalFloatCollectionExprI)
QOR_EVAL_SET_SUBMAP_CTOR(QorEvalSymbolCollectionSubMapI, QorEvalSymbolCollectionExprI)
QOR_EVAL_SET_SUBMAP_CTOR(QorEvalTupleSetSubMapI, QorEvalTupleSetExprI)
#undef QOR_EVAL_SET_SUBMAP_CTOR

void QorEvalIntCollectionSubMapI::computeValue() {
  value = nullptr;
  if (!part.areIndexesBound()) return;
  QorDiscreteDataCollectionI* c = part.item();
  if (c && !c->isIntCollection()) throw QorWrongUsage("ASSERT FAILED: Map Item is not a collection of int.");
  value = static_cast<QorIntCollectionI*>(c);
}

void QorEvalIntCollectionSubMapI::releaseResources() {
  QorEvalExprI::releaseResources();
  value = nullptr;
}

void QorEvalNumCollectionSubMapI::computeValue() {
  value = nullptr;
  if (!part.areIndexesBound()) return;
  QorDiscreteDataCollectionI* c = part.item();
  if (c && !c->isNumCollection()) throw QorWrongUsage("ASSERT FAILED: Map Item is not a collection of num.");
  value = c;
}

void QorEvalNumCollectionSubMapI::releaseResources() {
  QorEvalExprI::releaseResources();
  value = nullptr;
}

void QorEvalSymbolCollectionSubMapI::computeValue() {
  value = nullptr;
  if (!part.areIndexesBound()) return;
  QorDiscreteDataCollectionI* c = part.item();
  if (c && !c->isAnyCollection()) throw QorWrongUsage("ASSERT FAILED: Map Item is not a collection of symbols.");
  value = static_cast<QorAnyCollectionI*>(c);
}

void QorEvalSymbolCollectionSubMapI::setValueInternal(void* v) {
  if (v != value) fail();
}

void QorEvalTupleSetSubMapI::computeValue() {
  value = nullptr;
  if (!part.areIndexesBound()) return;
  QorDiscreteDataCollectionI* c = part.item();
  if (c && !c->isTupleSet()) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple set.");
  value = static_cast<QorTupleSetI*>(c);
}

// ---- binary operations ----

void QorEvalSetBinaryPart::accept(const QorEvalExprI* owner, QorEvalExprVisitor* visitor) const {
  visitor->visit(owner);
  visitor->visitChildren(owner, left);
  visitor->visitChildren(owner, right);
}

void QorEvalSetBinaryPart::normalize(QorEvalNormalizer& normalizer) const {
  left->normalize(normalizer);
  right->normalize(normalizer);
}

namespace {
// The items of a (and of b for a union) kept by the operation, then those of
// b for a symmetric difference, each once.
template <class Set, class Read>
void combineInto(Set* result, long op, QorDiscreteDataCollectionI* a, QorDiscreteDataCollectionI* b, Read read) {
  for (long k = 0, n = a->getSize(); k < n; ++k) {
    auto v = read(a, k);
    bool inB = b->getIndex(v) >= 0;
    if (op == 0 || (op == 1 && inB) || (op >= 2 && !inB)) result->add(v);
  }
  if (op == 0 || op == 3)
    for (long k = 0, n = b->getSize(); k < n; ++k) {
      auto v = read(b, k);
      if (op == 0 || a->getIndex(v) < 0) result->add(v);
    }
}
}  // namespace

// Two stored sets of the kind go through the set algebra; null for other
// operands (ranges, sets of another class), which combineInto takes.
template <class SetI>
SetI* setAlgebra(long op, QorDiscreteDataCollectionI* a, QorDiscreteDataCollectionI* b,
                 QorDataCollection::SortSense sense) {
  if (!a || !b || !a->isType(SetI::GetTypeInfo()) || !b->isType(SetI::GetTypeInfo())) return nullptr;
  if constexpr (std::is_same_v<SetI, QorAnySetI>) {
    if (!a->isSymbolSet() || !b->isSymbolSet()) return nullptr;
  }
  auto* x = static_cast<SetI*>(a);
  auto* y = static_cast<SetI*>(b);
  switch (op) {
    case 0: return QorUnion(x, y, sense);
    case 1: return QorInter(x, y, sense);
    case 2: return QorExclude(x, y, sense);
    default: return QorSymExclude(x, y, sense);
  }
}

#define QOR_EVAL_SET_BINARY_CTOR(X, Base)                                                             \
  X::X(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalSetBinaryPart p) : Base(ev, object), part(p) { \
    part.left->addObserver(this);                                                                     \
    part.right->addObserver(this);                                                                    \
    ev->keepNode(this);                                                                               \
  }                                                                                                   \
  bool X::isCollectionBound() { return bound(this); }
QOR_EVAL_SET_BINARY_CTOR(QorEvalIntCollectionBinaryI, QorEvalIntCollectionExprI)
QOR_EVAL_SET_BINARY_CTOR(QorEvalNumCollectionBinaryI, QorEvalFloatCollectionExprI)
QOR_EVAL_SET_BINARY_CTOR(QorEvalSymbolCollectionBinaryI, QorEvalSymbolCollectionExprI)
#undef QOR_EVAL_SET_BINARY_CTOR

void QorEvalIntCollectionBinaryI::computeValue() {
  if (part.ground && part.computed && value) return;
  releaseResources();
  QorDiscreteDataCollectionI* a = part.left->getSubstitutionAsIntCollection();
  QorDiscreteDataCollectionI* b = part.right->getSubstitutionAsIntCollection();
  QorEnvI* env = evaluator->getEnv();
  if (auto* sets = setAlgebra<QorIntSetI>(part.op, a, b, senseOf(sortSense))) {
    value = sets;
    part.computed = 1;
    return;
  }
  auto* set = QorAdvCollectionHelper::newIntSet(env, senseOf(sortSense));
  combineInto(set, part.op, a, b, [](QorDiscreteDataCollectionI* s, long k) { return (QorInt)s->getIntValue(k); });
  sortAs(set, sortSense);
  value = set;
  part.computed = 1;
}

void QorEvalNumCollectionBinaryI::computeValue() {
  if (part.ground && part.computed && value) return;
  releaseResources();
  QorDiscreteDataCollectionI* a = part.left->getSubstitutionAsNumCollection();
  QorDiscreteDataCollectionI* b = part.right->getSubstitutionAsNumCollection();
  QorEnvI* env = evaluator->getEnv();
  if (auto* sets = setAlgebra<QorNumSetI>(part.op, a, b, senseOf(sortSense))) {
    value = sets;
    part.computed = 1;
    return;
  }
  auto* set = QorAdvCollectionHelper::newNumSet(env, senseOf(sortSense));
  combineInto(set, part.op, a, b, [](QorDiscreteDataCollectionI* s, long k) { return (QorNum)s->getNumValue(k); });
  sortAs(set, sortSense);
  value = set;
  part.computed = 1;
}

void QorEvalSymbolCollectionBinaryI::computeValue() {
  if (part.ground && part.computed && value) return;
  releaseResources();
  QorDiscreteDataCollectionI* a = part.left->getSubstitutionAsAnyCollection();
  QorDiscreteDataCollectionI* b = part.right->getSubstitutionAsAnyCollection();
  QorEnvI* env = evaluator->getEnv();
  if (auto* sets = setAlgebra<QorAnySetI>(part.op, a, b, senseOf(sortSense))) {
    value = static_cast<QorAnyCollectionI*>(sets);
    part.computed = 1;
    return;
  }
  auto* set = QorAdvCollectionHelper::newSymbolSet(env, senseOf(sortSense));
  combineInto(set, part.op, a, b, [](QorDiscreteDataCollectionI* s, long k) { return (QorAny)s->getAnyValue(k); });
  sortAs(set, sortSense);
  value = static_cast<QorAnyCollectionI*>(set);
  part.computed = 1;
}

void QorEvalSymbolCollectionBinaryI::setValueInternal(void* v) {
  if (v != value) fail();
}

void QorEvalSymbolCollectionBinaryI::releaseResources() {
  QorEvalExprI::releaseResources();
  QorEvalReleaseCollection(evaluator->getEnv(), static_cast<QorDataCollectionI*>(value));
  value = nullptr;
  part.computed = 0;
}

// ---- position of a string in a set ----

QorEvalSymbolSetOrdI::QorEvalSymbolSetOrdI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalAnyExprI* i,
                                           QorDiscreteDataCollectionI* s)
    : QorEvalIntExprI(ev, object, 0, s->getSize() - 1), item(i), set(s) {
  item->addObserver(this);
}

void QorEvalSymbolSetOrdI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, item);
}

// -1 while the string is not known.
long QorEvalSymbolSetOrdI::position() {
  if (!item->isBound()) return -1;
  long p = set->getIndex(static_cast<QorAny>(item->getValue()));
  if (p < 0) throw QorCollectionElementNotFoundException(QorOperatorException::AnyValue,
                                                          reinterpret_cast<long>(item->getValue()), 1, 0);
  return p;
}

void QorEvalSymbolSetOrdI::computeRange() {
  long p = position();
  if (p >= 0) {
    min = max = p;
    return;
  }
  min = 0;
  max = set->getSize() - 1;
}

void QorEvalSymbolSetOrdI::setRangeInternal(long lo, long hi) {
  long p = position();
  if (p >= 0) {
    if (p < lo || p > hi) fail();
    min = max = p;
    return;
  }
  min = lo;
  max = hi;
}

// ---- position of a tuple in a tuple set ----

QorEvalTupleSetOrdI::QorEvalTupleSetOrdI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalExprI* t,
                                         QorEvalTupleSetExprI* s)
    : QorEvalIntExprI(ev, object, 0, QorEvalIntInf), tuple(t), set(s) {
  tuple->addObserver(this);
  set->addObserver(this);
}

void QorEvalTupleSetOrdI::normalize(QorEvalNormalizer& normalizer) {
  tuple->normalize(normalizer);
  set->normalize(normalizer);
}

void QorEvalTupleSetOrdI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, tuple);
  visitor->visitChildren(this, set);
}

long QorEvalTupleSetOrdI::position() {
  QorTupleSetI* s = set->getTupleSet();
  auto* t = static_cast<QorEvalTupleExprI*>(tuple);
  QorTupleI* value = s ? t->getTupleValue() : nullptr;
  if (!value) return -1;
  long p = s->getIndex(value);
  if (p < 0) throw QorCollectionElementNotFoundException(QorOperatorException::AnyValue, reinterpret_cast<long>(value), 1, 0);
  return p;
}

void QorEvalTupleSetOrdI::computeRange() {
  long p = position();
  if (p >= 0) {
    min = max = p;
    return;
  }
  QorTupleSetI* s = set->getTupleSet();
  min = 0;
  max = s ? s->getSize() - 1 : QorEvalIntInf;
}

void QorEvalTupleSetOrdI::setRangeInternal(long lo, long hi) {
  long p = position();
  if (p >= 0) {
    if (p < lo || p > hi) fail();
    min = max = p;
    return;
  }
  min = lo;
  max = hi;
}

// ---- next and previous of a tuple in a tuple set ----

QorEvalTupleSetMoveI::QorEvalTupleSetMoveI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalTupleExprI* t,
                                           QorEvalTupleSetExprI* s, QorEvalExprI* n, bool forward, bool around)
    : QorEvalTupleExprI(ev, object), operand(t), set(s), step(n), next(forward), circular(around) {
  operand->addObserver(this);
  set->addObserver(this);
  if (step) step->addObserver(this);
}

void QorEvalTupleSetMoveI::normalize(QorEvalNormalizer& normalizer) {
  operand->normalize(normalizer);
  set->normalize(normalizer);
  if (step) step->normalize(normalizer);
}

void QorEvalTupleSetMoveI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, operand);
  visitor->visitChildren(this, set);
  if (step) visitor->visitChildren(this, step);
}

void QorEvalTupleSetMoveI::findSchema(const QorTupleSchemaI*& s) const {
  if (QorTupleSetI* rows = set->getTupleSet()) s = rows->getSchema();
  else QorEvalTupleExprI::findSchema(s);
}

// A binding made before the operand is known is kept (the row cannot be
// moved back to the operand); once the operand is known it must agree.
void QorEvalTupleSetMoveI::setValueInternal(void*) {
  auto* bound = static_cast<QorTupleI*>(value);
  computeValue();
  if (!value) value = bound;
  else if (bound && !SameTuple(static_cast<QorTupleI*>(value), bound)) fail();
}

void QorEvalTupleSetMoveI::computeValue() {
  value = nullptr;
  QorTupleSetI* s = set->getTupleSet();
  QorTupleI* t = s ? operand->getTupleValue() : nullptr;
  if (!t) return;
  long places = 1;
  if (step) {
    auto* n = static_cast<QorEvalNumExprI*>(step);
    if (!n->isBound()) return;
    places = static_cast<long>(n->getLB());
  }
  // Errors show the tuple as the symbol of its text, the way string items are kept.
  auto bits = [&] {
    std::ostringstream text;
    t->display(text);
    return reinterpret_cast<long>(evaluator->getEnv()->makeSymbol(text.str().c_str()));
  };
  const long p = s->getIndex(t);
  if (p < 0) throw QorCollectionElementNotFoundException(QorOperatorException::AnyValue, bits(), next, circular);
  const long size = s->getSize();
  long moved = next ? p + places : p - places;
  if (circular) moved = ((moved % size) + size) % size;
  if (moved < 0 || moved >= size)
    throw QorOperatorNextElementNotFoundException(QorOperatorException::AnyValue, bits(), next, circular);
  indexer = s;
  value = aim(&tuple, s, moved);
}

// ---- cardinality ----

namespace {
// Whether a set node can give its value now; nodes that cannot tell are asked
// for the value itself.
bool setKnown(QorEvalExprI* set) {
  try {
    return set->isCollectionBound();
  } catch (const QorWrongUsage&) {
    return true;
  }
}
}  // namespace

QorEvalSetCardI::QorEvalSetCardI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalExprI* s, long k)
    : QorEvalIntExprI(ev, object, 0, QorEvalIntInf), set(s), kind(k) {
  set->addObserver(this);
}

void QorEvalSetCardI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, set);
}

// -1 while the set's value is not known.
long QorEvalSetCardI::count() {
  QorDiscreteDataCollectionI* c = nullptr;
  if (!setKnown(set)) return -1;
  try {
    if (kind == 0) c = set->getSubstitutionAsIntCollection();
    else if (kind == 1) c = set->getSubstitutionAsNumCollection();
    else c = set->getSubstitutionAsAnyCollection();
  } catch (const QorModelEvaluator::Unbound&) {
    return -1;
  } catch (const QorIndex::NotSubstituted&) {
    return -1;
  }
  return c ? c->getSize() : -1;
}

void QorEvalSetCardI::computeRange() {
  long n = count();
  if (n >= 0) {
    min = max = n;
    return;
  }
  min = 0;
  max = QorEvalIntInf;
}

void QorEvalSetCardI::setRangeInternal(long lo, long hi) {
  long n = count();
  if (n >= 0) {
    if (n < lo || n > hi) fail();
    min = max = n;
    return;
  }
  min = lo;
  max = hi;
}

// ---- membership ----

QorEvalSetMemberI::QorEvalSetMemberI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalExprI* e,
                                     QorEvalExprI* s, long k)
    : QorEvalIntExprI(ev, object, 0, 1), element(e), set(s), kind(k) {
  element->addObserver(this);
  set->addObserver(this);
}

void QorEvalSetMemberI::normalize(QorEvalNormalizer& normalizer) {
  element->normalize(normalizer);
  set->normalize(normalizer);
}

void QorEvalSetMemberI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, element);
  visitor->visitChildren(this, set);
}

// -1 while the element or the set is not known.
long QorEvalSetMemberI::truth() {
  // The answer for position p of the element in the set (-1: not in it).
  auto found = [this](long p) -> long {
    if (!position) return p >= 0 ? 1 : 0;
    if (p < 0) throw QorCollectionElementNotFoundException(QorOperatorException::AnyValue, 0, 1, 0);
    return p;
  };
  QorDiscreteDataCollectionI* c = nullptr;
  if (!setKnown(set)) return -1;
  try {
    if (kind == 3) {
      // Tuples: the row of equal cells, whatever set the tuple comes from.
      auto* e = static_cast<QorEvalTupleExprI*>(element);
      if (!e->isBound()) return -1;
      QorTupleSetI* s = static_cast<QorEvalTupleSetExprI*>(set)->getTupleSet();
      QorTupleI* value = e->getTupleValue();
      if (!s || !value) return -1;
      return found(s->getIndex(value));
    }
    if (kind == 2) {
      auto* e = static_cast<QorEvalAnyExprI*>(element);
      if (!e->isBound()) return -1;
      c = set->getSubstitutionAsAnyCollection();
      if (!c) return 0;
      auto* symbol = static_cast<QorSymbolI*>(e->getValue());
      long p = c->getIndex(static_cast<QorAny>(symbol));
      // Strings of another environment are other symbols of the same text.
      for (long k = 0, n = c->getSize(); p < 0 && symbol && k < n; ++k) {
        auto* item = static_cast<QorSymbolI*>(c->getAnyValue(k));
        if (item && std::strcmp(item->getName(), symbol->getName()) == 0) p = k;
      }
      return found(p);
    }
    auto* e = static_cast<QorEvalNumExprI*>(element);
    if (!e->isBound()) return -1;
    double v = e->getLB();
    if (kind == 0) {
      c = set->getSubstitutionAsIntCollection();
      if (!c || v != static_cast<double>(static_cast<long>(v))) return found(-1);
      return found(c->getIndex(static_cast<QorInt>(v)));
    }
    c = set->getSubstitutionAsNumCollection();
    return found(c ? c->getIndex(static_cast<QorNum>(v)) : -1);
  } catch (const QorModelEvaluator::Unbound&) {
    return -1;
  } catch (const QorIndex::NotSubstituted&) {
    return -1;
  }
}

void QorEvalSetMemberI::computeRange() {
  long t = truth();
  if (t >= 0) {
    min = max = t;
    return;
  }
  min = 0;
  max = position ? QorEvalIntInf : 1;
}

void QorEvalSetMemberI::setRangeInternal(long lo, long hi) {
  long t = truth();
  if (t >= 0) {
    if (t < lo || t > hi) fail();
    min = max = t;
    return;
  }
  min = lo < 0 ? 0 : lo;
  max = position ? hi : (hi > 1 ? 1 : hi);
}

// ---- sets by extension ----

void QorEvalSetExtensionPart::accept(const QorEvalExprI* owner, QorEvalExprVisitor* visitor) const {
  visitor->visit(owner);
  for (long k = 0; k < count; ++k) visitor->visitChildren(owner, items[k]);
}

void QorEvalSetExtensionPart::normalize(QorEvalNormalizer& normalizer) const {
  for (long k = 0; k < count; ++k) items[k]->normalize(normalizer);
}

bool QorEvalSetExtensionPart::bound() const {
  for (long k = 0; k < count; ++k)
    if (!static_cast<QorEvalIndexExprI*>(items[k])->isBound()) return false;
  return true;
}

#define QOR_EVAL_SET_EXTENSION_CTOR(X, Base)                                                          \
  X::X(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalSetExtensionPart p) : Base(ev, object), part(p) { \
    for (long k = 0; k < part.count; ++k) part.items[k]->addObserver(this);                           \
    ev->keepNode(this);                                                                               \
  }
QOR_EVAL_SET_EXTENSION_CTOR(QorEvalIntSetExtensionI, QorEvalIntCollectionExprI)
QOR_EVAL_SET_EXTENSION_CTOR(QorEvalNumSetExtensionI, QorEvalFloatCollectionExprI)
QOR_EVAL_SET_EXTENSION_CTOR(QorEvalSymbolSetExtensionI, QorEvalSymbolCollectionExprI)
#undef QOR_EVAL_SET_EXTENSION_CTOR

void QorEvalIntSetExtensionI::computeValue() {
  if (part.ground && part.computed && value) return;
  releaseResources();
  if (!part.bound()) return;
  QorEnvI* env = evaluator->getEnv();
  auto* set = QorAdvCollectionHelper::newIntSet(env, senseOf(sortSense));
  for (long k = 0; k < part.count; ++k) set->add(intBody(part.items[k]));
  sortAs(set, sortSense);
  value = set;
  part.computed = 1;
}

void QorEvalNumSetExtensionI::computeValue() {
  if (part.ground && part.computed && value) return;
  releaseResources();
  if (!part.bound()) return;
  QorEnvI* env = evaluator->getEnv();
  auto* set = QorAdvCollectionHelper::newNumSet(env, senseOf(sortSense));
  for (long k = 0; k < part.count; ++k) set->add(numBody(part.items[k]));
  sortAs(set, sortSense);
  value = set;
  part.computed = 1;
}

void QorEvalSymbolSetExtensionI::computeValue() {
  if (part.ground && part.computed && value) return;
  releaseResources();
  if (!part.bound()) return;
  QorEnvI* env = evaluator->getEnv();
  auto* set = QorAdvCollectionHelper::newSymbolSet(env, senseOf(sortSense));
  for (long k = 0; k < part.count; ++k) set->add(static_cast<QorAny>(static_cast<QorEvalAnyExprI*>(part.items[k])->getValue()));
  sortAs(set, sortSense);
  value = static_cast<QorAnyCollectionI*>(set);
  part.computed = 1;
}

void QorEvalSymbolSetExtensionI::setValueInternal(void* v) {
  if (v != value) fail();
}

void QorEvalSymbolSetExtensionI::releaseResources() {
  QorEvalExprI::releaseResources();
  QorEvalReleaseCollection(evaluator->getEnv(), static_cast<QorDataCollectionI*>(value));
  value = nullptr;
  part.computed = 0;
}

QorEvalTupleSetExtensionI::QorEvalTupleSetExtensionI(QorAdvModelEvaluatorI* ev, QorExtractableI* object,
                                                     QorEvalSetExtensionPart p, const QorTupleSchemaI* s)
    : QorEvalTupleSetExprI(ev, object), part(p), schema(s) {
  for (long k = 0; k < part.count; ++k) part.items[k]->addObserver(this);
  ev->keepNode(this);
}

bool QorEvalTupleSetExtensionI::isCollectionBound() {
  try {
    computeUpdateValue();
  } catch (const QorException&) {
    return false;
  }
  return value != nullptr;
}

void QorEvalTupleSetExtensionI::computeValue() {
  if (part.ground && part.computed && value) return;
  // The new set is made before the old one goes: nodes that keep the last
  // set they read compare addresses.
  if (!schema || !part.bound()) {
    releaseResources();
    return;
  }
  QorEnvI* env = evaluator->getEnv();
  QorTupleSetI* set = QorNewTupleSet(env, schema, senseOf(QorEvalSortSenseOf(extractable)));
  set->processBeforeFill();  // sorted once, after the last item
  try {
    for (long k = 0; k < part.count; ++k) {
      auto* item = static_cast<QorEvalTupleExprI*>(part.items[k]);
      QorTupleCellArray cells = item->getOrMakeSharedExportedTupleCells();
      long position = 0;
      item->exportSubstitutionAsTupleCellArray(position, cells);
      cells.convertTo(set, static_cast<const QorTupleSchemaI*>(nullptr));
      if (set->getIndex(cells) < 0) set->commit(cells, 1);
    }
    set->processAfterFill(false);
  } catch (...) {
    QorTupleSet(set).end();
    throw;
  }
  QorEvalRetireTupleSet(evaluator, retired, static_cast<QorTupleSetI*>(value));
  value = set;
  part.computed = 1;
}

void QorEvalTupleSetExtensionI::releaseResources() {
  QorEvalExprI::releaseResources();
  QorEvalEndRetiredTupleSets(evaluator, retired);
  if (value) QorTupleSet(static_cast<QorTupleSetI*>(value)).end();
  value = nullptr;
  part.computed = 0;
}

// ---- extractors ----

namespace {

// Collects the indexes an expression reads and those its own generators bind.
class GroundVisitor : public QorExtractableVisitor {
 public:
  void beginVisit(QorExtractableI* x) override {
    if (x->isGenerator()) {
      bound.insert(static_cast<QorGeneratorI*>(x)->getIndexKey());
    } else if (x->isType(QorIntIndexI::GetTypeInfo()) || x->isType(QorNumIndexI::GetTypeInfo()) ||
               x->isType(QorSymbolIndexI::GetTypeInfo()) || x->isType(QorTupleIndexI::GetTypeInfo())) {
      read.insert(x);
    }
  }
  void visitChildren(QorExtractableI*, QorExtractableI* child) override {
    if (child && seen.insert(child).second) child->visitSubExtractables(this);
  }
  void visitChildren(QorExtractableI*, QorExtractableArray children) override {
    for (long i = 0; i < children.getSize(); ++i) visitChildren(nullptr, children[i]);
  }
  bool ground() const {
    for (const void* x : read)
      if (!bound.count(x)) return false;
    return true;
  }
  std::unordered_set<const void*> read;
  std::unordered_set<const void*> bound;
  std::unordered_set<QorExtractableI*> seen;
};

bool isGroundSet(QorExtractableI* x) {
  GroundVisitor v;
  v.seen.insert(x);
  x->visitSubExtractables(&v);
  return v.ground();
}

// The comprehension's node, then its body under the comprehension's scope.
QorEvalAggregateSetPart partOf(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorExtendedComprehensionI* c,
                               long kind) {
  QorEvalAggregateSetPart part{c, nullptr, nullptr, kind, 0, 0};
  part.node = static_cast<QorEvalComprehensionNodeI*>(QorEvalChild(ev, c));
  QorEvalNormalizer* normalizer = ev->getNormalizer();
  QorEvalNormalizer::State state = normalizer->pushState(part.node);
  try {
    if (c->getBody()) ev->extract(c->getBody());
  } catch (...) {
    normalizer->popState(state);
    throw;
  }
  normalizer->popState(state);
  part.body = c->getBody() ? ev->getExpr(c->getBody()) : nullptr;
  if (!part.body) throw QorAlgorithm::NotExtractedException(ev, c->getBody());
  part.ground = isGroundSet(object) ? 1 : 0;
  return part;
}

template <class Node, class Model>
QorEvalExprI* aggregateSet(QorAdvModelEvaluatorI* ev, const Model* o) {
  QorExtractableI* object = QorEvalMutable(o);
  return QorEvalMake<Node>(ev, object, partOf(ev, object, o->getComprehension(), Model::kind));
}

template <class Node, class Model>
QorEvalExprI* setBinary(QorAdvModelEvaluatorI* ev, const Model* o) {
  QorExtractableI* object = QorEvalMutable(o);
  QorEvalSetBinaryPart part{QorEvalChild(ev, o->getFirst()), QorEvalChild(ev, o->getSecond()), Model::op, 0, 0};
  if (!part.left || !part.right) throw QorAlgorithm::ExtractFailure(nullptr);
  part.ground = isGroundSet(object) ? 1 : 0;
  return QorEvalMake<Node>(ev, object, part);
}

QorEvalExprI* symbolSetOrd(QorAdvModelEvaluatorI* ev, const QorSymbolSetOrdI* o) {
  QorEvalExprI* item = QorEvalChild(ev, o->getItem());
  if (!item || !item->isAny()) throw QorAlgorithm::ExtractFailure(nullptr);
  return QorEvalMake<QorEvalSymbolSetOrdI>(ev, QorEvalMutable(o), static_cast<QorEvalAnyExprI*>(item),
                                           static_cast<QorDiscreteDataCollectionI*>(o->getSet()));
}

QorEvalExprI* tupleSetOrd(QorAdvModelEvaluatorI* ev, const QorTupleSetOrdI* o) {
  QorEvalExprI* tuple = QorEvalChild(ev, o->getTuple());
  QorEvalExprI* set = QorEvalChild(ev, o->getSet());
  if (!tuple || !tuple->isType(QorEvalTupleExprI::GetTypeInfo()) || !set ||
      !set->isType(QorEvalTupleSetExprI::GetTypeInfo()))
    throw QorAlgorithm::ExtractFailure(nullptr);
  return QorEvalMake<QorEvalTupleSetOrdI>(ev, QorEvalMutable(o), tuple, static_cast<QorEvalTupleSetExprI*>(set));
}

QorEvalExprI* tupleSetMove(QorAdvModelEvaluatorI* ev, const QorTupleSetExprOperatorI* o) {
  QorEvalExprI* tuple = QorEvalChild(ev, o->getTuple());
  QorEvalExprI* set = QorEvalChild(ev, o->getSet());
  QorEvalExprI* step = o->getOffset() ? QorEvalChild(ev, o->getOffset()) : nullptr;
  if (!tuple || !tuple->isType(QorEvalTupleExprI::GetTypeInfo()) || !set ||
      !set->isType(QorEvalTupleSetExprI::GetTypeInfo()) || (o->getOffset() && (!step || step->isAny())))
    throw QorAlgorithm::ExtractFailure(nullptr);
  return QorEvalMake<QorEvalTupleSetMoveI>(ev, QorEvalMutable(o), static_cast<QorEvalTupleExprI*>(tuple),
                                           static_cast<QorEvalTupleSetExprI*>(set), step, o->isNext() != 0,
                                           o->isCircular() != 0);
}

template <class Model, long Kind>
QorEvalExprI* setCard(QorAdvModelEvaluatorI* ev, const Model* o) {
  QorEvalExprI* set = QorEvalChild(ev, o->getSet());
  if (!set) throw QorAlgorithm::ExtractFailure(nullptr);
  return QorEvalMake<QorEvalSetCardI>(ev, QorEvalMutable(o), set, Kind);
}

QorEvalExprI* setMember(QorAdvModelEvaluatorI* ev, const QorSetMembershipIndicatorI* o) {
  QorEvalExprI* element = QorEvalChild(ev, o->getElement());
  QorEvalExprI* set = QorEvalChild(ev, o->getSet());
  if (!element || !set) throw QorAlgorithm::ExtractFailure(nullptr);
  QorExtractableI* s = o->getSet();
  if (set->isType(QorEvalTupleSetExprI::GetTypeInfo())) {
    if (!element->isType(QorEvalTupleExprI::GetTypeInfo())) throw QorAlgorithm::ExtractFailure(nullptr);
    return QorEvalMake<QorEvalSetMemberI>(ev, QorEvalMutable(o), element, set, 3);
  }
  long kind = s->isType(QorIntCollectionExprI::GetTypeInfo()) ? 0 : s->isType(QorNumCollectionExprI::GetTypeInfo()) ? 1 : 2;
  if ((kind == 2) != element->isAny()) throw QorAlgorithm::ExtractFailure(nullptr);
  return QorEvalMake<QorEvalSetMemberI>(ev, QorEvalMutable(o), element, set, kind);
}

template <class Node, class Model, long Kind>
QorEvalExprI* setExtension(QorAdvModelEvaluatorI* ev, const Model* o) {
  QorExtractableI* object = QorEvalMutable(o);
  QorEvalSetExtensionPart part{QorEvalNodeArray<QorEvalExprI>(ev, o->getCount()), o->getCount(), Kind, 0, 0};
  for (long k = 0; k < part.count; ++k) {
    part.items[k] = QorEvalChild(ev, o->getItem(k));
    if (!part.items[k]) throw QorAlgorithm::ExtractFailure(nullptr);
  }
  part.ground = isGroundSet(object) ? 1 : 0;
  return QorEvalMake<Node>(ev, object, part);
}

QorEvalExprI* setPosition(QorAdvModelEvaluatorI* ev, const QorSetPositionI* o) {
  QorEvalExprI* element = QorEvalChild(ev, o->getElement());
  QorEvalExprI* set = QorEvalChild(ev, o->getSet());
  if (!element || !set) throw QorAlgorithm::ExtractFailure(nullptr);
  QorExtractableI* s = o->getSet();
  long kind = s->isType(QorIntCollectionExprI::GetTypeInfo()) ? 0 : s->isType(QorNumCollectionExprI::GetTypeInfo()) ? 1 : 2;
  if ((kind == 2) != element->isAny()) throw QorAlgorithm::ExtractFailure(nullptr);
  auto* node = QorEvalMake<QorEvalSetMemberI>(ev, QorEvalMutable(o), element, set, kind);
  node->position = 1;
  node->max = QorEvalIntInf;
  return node;
}

QorEvalExprI* tupleSetExtension(QorAdvModelEvaluatorI* ev, const QorTupleSetByExtensionExprI* o) {
  QorExtractableI* object = QorEvalMutable(o);
  QorEvalSetExtensionPart part{QorEvalNodeArray<QorEvalExprI>(ev, o->getCount()), o->getCount(), 3, 0, 0};
  for (long k = 0; k < part.count; ++k) {
    part.items[k] = QorEvalChild(ev, o->getItem(k));
    if (!part.items[k] || !part.items[k]->isType(QorEvalTupleExprI::GetTypeInfo()))
      throw QorAlgorithm::ExtractFailure(nullptr);
  }
  part.ground = isGroundSet(object) ? 1 : 0;
  return QorEvalMake<QorEvalTupleSetExtensionI>(ev, object, part, o->getSchema());
}

template <class Model>
QorEvalExprI* tupleAggregateSet(QorAdvModelEvaluatorI* ev, const Model* o) {
  QorExtractableI* object = QorEvalMutable(o);
  return QorEvalMake<QorEvalTupleAggregateSetI>(ev, object, partOf(ev, object, o->getComprehension(), Model::kind),
                                                o->getSchema());
}

// A comprehension with a body: its node covers the generators only.
QorEvalExprI* extendedComprehension(QorAdvModelEvaluatorI* ev, const QorExtendedComprehensionI* c) {
  long n = c->getCount();
  QorEvalGeneratorI** generators = QorEvalNodeArray<QorEvalGeneratorI>(ev, n + 1);
  for (long i = 0; i < n; ++i) generators[i] = static_cast<QorEvalGeneratorI*>(QorEvalChild(ev, c->getGenerator(i)));
  auto* node = QorEvalMake<QorEvalComprehensionNodeI>(ev, QorEvalMutable(c), n, generators);
  QorEvalNormalizer* normalizer = ev->getNormalizer();
  normalizer->reset(c);
  node->normalize(*normalizer);
  return node;
}

// The chain's index nodes, outermost first, from its last level.
template <class Abstract, class Sub>
QorEvalSetSubMapPart chainOf(QorAdvModelEvaluatorI* ev, const Abstract* last) {
  QorMapI* map = last->getMap();
  if (!map) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");
  long count = last->getLevel();
  if (count != map->getNbDim()) throw QorWrongUsage("Wrong dimension");
  QorEvalIndexExprI** indexes = QorEvalNodeArray<QorEvalIndexExprI>(ev, count);
  const Abstract* level = last;
  for (long i = count - 1; i >= 0; --i) {
    auto* index = static_cast<QorEvalIndexExprI*>(QorEvalChild(ev, level->getIndex()));
    index->useIndexer(level->getIndexer());
    indexes[i] = index;
    if (i > 0) {
      if (!level->isType(Sub::GetTypeInfo())) throw QorWrongUsage("Wrong dimension");
      level = static_cast<const Sub*>(level)->getParent();
    }
  }
  return QorEvalSetSubMapPart{indexes, count, map};
}

template <class Node, class Expr, class Abstract, class Sub>
QorEvalExprI* setSubMap(QorAdvModelEvaluatorI* ev, const Expr* o) {
  return QorEvalMake<Node>(ev, QorEvalMutable(o), chainOf<Abstract, Sub>(ev, o));
}

}  // namespace

void QorEvalRegisterSetAggregateExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterTupleItemExtractors(t);
  QorEvalRegisterCollectionIndexExtractors(t);
  QorEvalRegisterExtractor<QorExtendedComprehensionI, extendedComprehension>(t);
  QorEvalRegisterExtractor<QorIntAggregateSetExprI, aggregateSet<QorEvalIntAggregateSetI, QorIntAggregateSetExprI>>(t);
  QorEvalRegisterExtractor<QorIntAggregateUnionSetExprI,
                           aggregateSet<QorEvalIntAggregateSetI, QorIntAggregateUnionSetExprI>>(t);
  QorEvalRegisterExtractor<QorIntAggregateInterSetExprI,
                           aggregateSet<QorEvalIntAggregateSetI, QorIntAggregateInterSetExprI>>(t);
  QorEvalRegisterExtractor<QorNumAggregateSetExprI, aggregateSet<QorEvalNumAggregateSetI, QorNumAggregateSetExprI>>(t);
  QorEvalRegisterExtractor<QorNumAggregateUnionSetExprI,
                           aggregateSet<QorEvalNumAggregateSetI, QorNumAggregateUnionSetExprI>>(t);
  QorEvalRegisterExtractor<QorNumAggregateInterSetExprI,
                           aggregateSet<QorEvalNumAggregateSetI, QorNumAggregateInterSetExprI>>(t);
  QorEvalRegisterExtractor<QorSymbolAggregateSetExprI,
                           aggregateSet<QorEvalSymbolAggregateSetI, QorSymbolAggregateSetExprI>>(t);
  QorEvalRegisterExtractor<QorSymbolAggregateUnionSetExprI,
                           aggregateSet<QorEvalSymbolAggregateSetI, QorSymbolAggregateUnionSetExprI>>(t);
  QorEvalRegisterExtractor<QorSymbolAggregateInterSetExprI,
                           aggregateSet<QorEvalSymbolAggregateSetI, QorSymbolAggregateInterSetExprI>>(t);
  QorEvalRegisterExtractor<QorTupleAggregateSetExprI, tupleAggregateSet<QorTupleAggregateSetExprI>>(t);
  QorEvalRegisterExtractor<QorTupleAggregateUnionSetExprI, tupleAggregateSet<QorTupleAggregateUnionSetExprI>>(t);
  QorEvalRegisterExtractor<QorTupleAggregateInterSetExprI, tupleAggregateSet<QorTupleAggregateInterSetExprI>>(t);

  QorEvalRegisterExtractor<QorSymbolSetOrdI, symbolSetOrd>(t);
  QorEvalRegisterExtractor<QorIntSetByExtensionExprI,
                           setExtension<QorEvalIntSetExtensionI, QorIntSetByExtensionExprI, 0>>(t);
  QorEvalRegisterExtractor<QorNumSetByExtensionExprI,
                           setExtension<QorEvalNumSetExtensionI, QorNumSetByExtensionExprI, 1>>(t);
  QorEvalRegisterExtractor<QorTupleSetByExtensionExprI, tupleSetExtension>(t);
  QorEvalRegisterExtractor<QorSymbolSetByExtensionExprI,
                           setExtension<QorEvalSymbolSetExtensionI, QorSymbolSetByExtensionExprI, 2>>(t);
  QorEvalRegisterExtractor<QorSetMembershipIndicatorI, setMember>(t);
  QorEvalRegisterExtractor<QorSetPositionI, setPosition>(t);
  QorEvalRegisterExtractor<QorIntCollectionCardI, setCard<QorIntCollectionCardI, 0>>(t);
  QorEvalRegisterExtractor<QorNumCollectionCardI, setCard<QorNumCollectionCardI, 1>>(t);
  QorEvalRegisterExtractor<QorSymbolCollectionCardI, setCard<QorSymbolCollectionCardI, 2>>(t);
  QorEvalRegisterExtractor<QorTupleSetOrdI, tupleSetOrd>(t);
  QorEvalRegisterExtractor<QorTupleSetExprOperatorI, tupleSetMove>(t);
#define QOR_REGISTER_SET_BINARY(Node, X) QorEvalRegisterExtractor<X, setBinary<Node, X>>(t);
  QOR_REGISTER_SET_BINARY(QorEvalIntCollectionBinaryI, QorIntCollectionUnionI)
  QOR_REGISTER_SET_BINARY(QorEvalIntCollectionBinaryI, QorIntCollectionInterI)
  QOR_REGISTER_SET_BINARY(QorEvalIntCollectionBinaryI, QorIntCollectionExcludeI)
  QOR_REGISTER_SET_BINARY(QorEvalIntCollectionBinaryI, QorIntCollectionSymExcludeI)
  QOR_REGISTER_SET_BINARY(QorEvalNumCollectionBinaryI, QorNumCollectionUnionI)
  QOR_REGISTER_SET_BINARY(QorEvalNumCollectionBinaryI, QorNumCollectionInterI)
  QOR_REGISTER_SET_BINARY(QorEvalNumCollectionBinaryI, QorNumCollectionExcludeI)
  QOR_REGISTER_SET_BINARY(QorEvalNumCollectionBinaryI, QorNumCollectionSymExcludeI)
  QOR_REGISTER_SET_BINARY(QorEvalSymbolCollectionBinaryI, QorSymbolCollectionUnionI)
  QOR_REGISTER_SET_BINARY(QorEvalSymbolCollectionBinaryI, QorSymbolCollectionInterI)
  QOR_REGISTER_SET_BINARY(QorEvalSymbolCollectionBinaryI, QorSymbolCollectionExcludeI)
  QOR_REGISTER_SET_BINARY(QorEvalSymbolCollectionBinaryI, QorSymbolCollectionSymExcludeI)
#undef QOR_REGISTER_SET_BINARY

#define QOR_REGISTER_SET_SUBMAP(Node, P)                                                          \
  QorEvalRegisterExtractor<P##SubMapRootI, setSubMap<Node, P##SubMapRootI, P##SubMapExprI, P##SubMapSubI>>(t); \
  QorEvalRegisterExtractor<P##SubMapSubI, setSubMap<Node, P##SubMapSubI, P##SubMapExprI, P##SubMapSubI>>(t);
  QOR_REGISTER_SET_SUBMAP(QorEvalIntCollectionSubMapI, QorIntCollection)
  QOR_REGISTER_SET_SUBMAP(QorEvalNumCollectionSubMapI, QorNumCollection)
  QOR_REGISTER_SET_SUBMAP(QorEvalSymbolCollectionSubMapI, QorSymbolCollection)
  QOR_REGISTER_SET_SUBMAP(QorEvalTupleSetSubMapI, QorTupleSet)
#undef QOR_REGISTER_SET_SUBMAP
}
