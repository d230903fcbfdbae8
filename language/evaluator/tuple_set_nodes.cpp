#include "language/evaluator/tuple_set_nodes.h"

#include "language/arrays/tuple_cells.h"
#include "language/evaluator/extract_common.h"
#include "language/tuples/navigation.h"
#include "language/tuples/tuple_cells.h"
#include "language/tuples/tuple_expr_ops.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/env.h"

// ---- retired sets ----

void QorEvalRetireTupleSet(QorAdvModelEvaluatorI* evaluator, QorEvalAnyCell*& retired, QorTupleSetI* set) {
  if (set) retired = evaluator->allocateAnyCell(retired, set);
}

void QorEvalEndRetiredTupleSets(QorAdvModelEvaluatorI* evaluator, QorEvalAnyCell*& retired) {
  while (retired) {
    QorEvalAnyCell* next = retired->next;
    QorTupleSet(static_cast<QorTupleSetI*>(retired->value)).end();
    evaluator->freeAnyCell(retired);
    retired = next;
  }
}

// ---- base ----

QorTupleSetI* QorEvalTupleSetExprI::getTupleSet() {
  computeUpdateValue();
  return static_cast<QorTupleSetI*>(value);
}

long QorEvalTupleSetExprI::getCollectionSize() const {
  auto* self = const_cast<QorEvalTupleSetExprI*>(this);
  QorTupleSetI* s = self->getTupleSet();
  if (!s) throw QorModelEvaluator::Unbound(extractable);
  return s->getSize();
}

QorDataIterator* QorEvalTupleSetExprI::makeTupleCollectionIterator_internal() {
  QorGenAlloc* alloc = evaluator->getNodeGenAlloc();
  QorTupleSetI* s = getTupleSet();
  return new (alloc->alloc(sizeof(QorTupleIterator))) QorTupleIterator(alloc, QorTupleSet(s));
}

void* QorEvalTupleSetExprI::getFreeCopyOfValue() {
  QorTupleSetI* s = getTupleSet();
  if (!s) throw QorWrongUsage("QorEvalExprI::getFreeCopyOfValue: null pointer", 0);
  return s->copy();
}

// Sets are compared by identity: another set is a contradiction.
void QorEvalTupleSetExprI::setValueInternal(void* v) {
  if (v != value) fail();
}

// ---- stored set ----

QorEvalTupleSetConstI::QorEvalTupleSetConstI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorTupleSetI* set)
    : QorEvalTupleSetExprI(ev, e) {
  value = set;
  flags |= 1;
}

void QorEvalTupleSetConstI::accept(QorEvalExprVisitor* visitor) const { visitor->visit(this); }

// ---- binary operations ----

QorEvalTupleCollectionBinaryI::QorEvalTupleCollectionBinaryI(QorAdvModelEvaluatorI* ev, QorExtractableI* e,
                                                             QorEvalTupleSetExprI* l, QorEvalTupleSetExprI* r,
                                                             long o)
    : QorEvalTupleSetExprI(ev, e), left(l), right(r), op(o) {
  l->addObserver(this);
  r->addObserver(this);
  ev->keepNode(this);
}

void QorEvalTupleCollectionBinaryI::normalize(QorEvalNormalizer& normalizer) {
  left->normalize(normalizer);
  right->normalize(normalizer);
}

void QorEvalTupleCollectionBinaryI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, left);
  visitor->visitChildren(this, right);
}

namespace {
// Adds the tuples of from that are (keep = true) or are not (keep = false) in
// other, in from's order (a sorted set's order is not its rows').
void addRows(QorTupleSetI* to, QorTupleSetI* from, QorTupleSetI* other, bool keep) {
  for (long position = 0; position < from->getSize(); ++position) {
    QorTupleCellArray cells(from->makeTupleCells(from->getAbsoluteIndexFromTupleIndex(position)));
    try {
      bool in = other && other->getIndex(cells) >= 0;
      if ((!other || in == keep) && to->getIndex(cells) < 0) to->commit(cells, 1);
    } catch (...) {
      cells.end();
      throw;
    }
    cells.end();
  }
}
}  // namespace

void QorEvalTupleCollectionBinaryI::computeValue() {
  QorTupleSetI* a = left->getTupleSet();
  QorTupleSetI* b = right->getTupleSet();
  if (!a || !b) {
    value = nullptr;
    return;
  }
  if (built && a == builtFromLeft && b == builtFromRight) {
    value = built;
    return;
  }
  if (built) QorEvalRetireTupleSet(evaluator, retired, built);
  built = new (evaluator->getEnv()) QorTupleSetI(evaluator->getEnv(), a->getSchema());
  builtFromLeft = a;
  builtFromRight = b;
  switch (op) {
    case 0:
      addRows(built, a, nullptr, true);
      addRows(built, b, nullptr, true);
      break;
    case 1:
      addRows(built, a, b, true);
      break;
    case 2:
      addRows(built, a, b, false);
      break;
    default:
      addRows(built, a, b, false);
      addRows(built, b, a, false);
      break;
  }
  value = built;
}

void QorEvalTupleCollectionBinaryI::releaseResources() {
  QorEvalExprI::releaseResources();
  QorEvalEndRetiredTupleSets(evaluator, retired);
  if (built) QorTupleSet(built).end();
  built = builtFromLeft = builtFromRight = nullptr;
  value = nullptr;
}

// ---- cardinality ----

QorEvalTupleCollectionCardI::QorEvalTupleCollectionCardI(QorAdvModelEvaluatorI* ev, QorExtractableI* e,
                                                         QorEvalTupleSetExprI* s)
    : QorEvalIntExprI(ev, e, 0, QorEvalIntInf), set(s) {
  s->addObserver(this);
}

void QorEvalTupleCollectionCardI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, set);
}

void QorEvalTupleCollectionCardI::computeRange() {
  QorTupleSetI* s = set->getTupleSet();
  if (s) {
    min = max = s->getSize();
    return;
  }
  min = 0;
  max = QorEvalIntInf;
}

void QorEvalTupleCollectionCardI::setRangeInternal(long lo, long hi) {
  QorTupleSetI* s = set->getTupleSet();
  if (s) {
    long n = s->getSize();
    if (n < lo || n > hi) fail();
    min = max = n;
    return;
  }
  min = lo;
  max = hi;
}

// ---- extractors ----

namespace {

QorEvalTupleSetExprI* setChild(QorAdvModelEvaluatorI* ev, const QorExtractableI* child) {
  QorEvalExprI* node = QorEvalChild(ev, child);
  if (!node || !node->isType(QorEvalTupleSetExprI::GetTypeInfo())) throw QorWrongUsage("can not extract", 0);
  return static_cast<QorEvalTupleSetExprI*>(node);
}

QorEvalExprI* tupleSetConst(QorAdvModelEvaluatorI* ev, const QorTupleSetConstI* o) {
  return QorEvalMake<QorEvalTupleSetConstI>(ev, QorEvalMutable(o), o->getTupleSet());
}

template <long Op, class Model>
QorEvalExprI* binary(QorAdvModelEvaluatorI* ev, const Model* o) {
  QorEvalTupleSetExprI* l = setChild(ev, o->getLeft());
  QorEvalTupleSetExprI* r = setChild(ev, o->getRight());
  return QorEvalMake<QorEvalTupleCollectionBinaryI>(ev, QorEvalMutable(o), l, r, Op);
}

QorEvalExprI* card(QorAdvModelEvaluatorI* ev, const QorTupleCollectionCardI* o) {
  return QorEvalMake<QorEvalTupleCollectionCardI>(ev, QorEvalMutable(o), setChild(ev, o->getSet()));
}

}  // namespace

void QorEvalRegisterTupleSetExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorTupleSetConstI, tupleSetConst>(t);
  QorEvalRegisterExtractor<QorTupleCollectionUnionI, binary<0, QorTupleCollectionUnionI>>(t);
  QorEvalRegisterExtractor<QorTupleCollectionInterI, binary<1, QorTupleCollectionInterI>>(t);
  QorEvalRegisterExtractor<QorTupleCollectionExcludeI, binary<2, QorTupleCollectionExcludeI>>(t);
  QorEvalRegisterExtractor<QorTupleCollectionSymExcludeI, binary<3, QorTupleCollectionSymExcludeI>>(t);
  QorEvalRegisterExtractor<QorTupleCollectionCardI, card>(t);
}
