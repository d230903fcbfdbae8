#include "language/evaluator/tuple_item_nodes.h"

#include <sstream>

#include "language/tuples/tuple_expr_pos.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/collection.h"

QorEvalTupleSetExprItemI::QorEvalTupleSetExprItemI(QorAdvModelEvaluatorI* ev, QorExtractableI* object,
                                                   QorEvalTupleSetExprI* s, QorEvalExprI* at, Kind k)
    : QorEvalTupleExprI(ev, object), set(s), position(at), kind(k) {
  set->addObserver(this);
  if (position) position->addObserver(this);
}

void QorEvalTupleSetExprItemI::normalize(QorEvalNormalizer& normalizer) {
  set->normalize(normalizer);
  if (position) position->normalize(normalizer);
}

void QorEvalTupleSetExprItemI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, set);
  if (position) visitor->visitChildren(this, position);
}

void QorEvalTupleSetExprItemI::findSchema(const QorTupleSchemaI*& s) const {
  if (QorTupleSetI* rows = set->getTupleSet()) s = rows->getSchema();
  else QorEvalTupleExprI::findSchema(s);
}

// A binding made before the set is known is kept; once it is known the
// binding must name the same tuple.
void QorEvalTupleSetExprItemI::setValueInternal(void*) {
  auto* bound = static_cast<QorTupleI*>(value);
  computeValue();
  if (!value) value = bound;
  else if (bound && !SameTuple(static_cast<QorTupleI*>(value), bound)) fail();
}

void QorEvalTupleSetExprItemI::computeValue() {
  value = nullptr;
  QorTupleSetI* s = set->getTupleSet();
  if (!s) return;
  const long size = s->getSize();
  long row = 0;
  if (kind == Position) {
    auto* n = static_cast<QorEvalNumExprI*>(position);
    if (!n->isBound()) return;
    row = static_cast<long>(n->getLB());
    if (row < 0 || row >= size) throw QorIndexOutOfBoundsException(s, row);
  } else {
    if (size == 0) throw QorFirstLastElementNotFoundException(kind == First);
    row = kind == First ? 0 : size - 1;
  }
  indexer = s;
  value = aim(&tuple, s, row);
}

QorEvalTupleSetExprItemByKeyI::QorEvalTupleSetExprItemByKeyI(QorAdvModelEvaluatorI* ev, QorExtractableI* object,
                                                             QorEvalTupleSetExprI* s, QorTuplePatternI* k,
                                                             QorEvalTupleExprI* kn)
    : QorEvalTupleExprI(ev, object), set(s), key(k), keyNode(kn) {
  set->addObserver(this);
  if (keyNode) keyNode->addObserver(this);
}

void QorEvalTupleSetExprItemByKeyI::normalize(QorEvalNormalizer& normalizer) {
  set->normalize(normalizer);
  if (keyNode) keyNode->normalize(normalizer);
}

void QorEvalTupleSetExprItemByKeyI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, set);
  if (keyNode) visitor->visitChildren(this, keyNode);
}

// The absolute row of the key's tuple, -1 when none has it: all the cells of
// a tuple, or the key cells through the set's key hash.
long QorEvalTupleSetExprItemByKeyI::rowOfKey(QorTupleSetI* rows) {
  if (rows->getSize() == 0) return -1;
  if (!keyNode) return rows->getIndex(key);
  QorTupleCellArray cells = keyNode->getOrMakeSharedExportedTupleCells();
  long position = 0;
  keyNode->exportSubstitutionAsTupleCellArray(position, cells);
  if (cells.getSize() == rows->getFlatColumnNumber()) return rows->getIndex(cells);
  if (!rows->isKeyEnabled()) return -1;
  rows->createTupleHash();
  if (rows->getKeyHash()->getCount() < rows->getSize()) rows->fillTupleHash();
  auto* entry = rows->getKeyHash()->lookup(cells.getImpl());
  return entry ? entry->value : -1;
}

void QorEvalTupleSetExprItemByKeyI::findSchema(const QorTupleSchemaI*& s) const {
  if (QorTupleSetI* rows = set->getTupleSet()) s = rows->getSchema();
  else QorEvalTupleExprI::findSchema(s);
}

void QorEvalTupleSetExprItemByKeyI::setValueInternal(void*) {
  auto* bound = static_cast<QorTupleI*>(value);
  computeValue();
  if (!value) value = bound;
  else if (bound && !SameTuple(static_cast<QorTupleI*>(value), bound)) fail();
}

void QorEvalTupleSetExprItemByKeyI::computeValue() {
  value = nullptr;
  QorTupleSetI* s = set->getTupleSet();
  if (!s) return;
  if (keyNode && !keyNode->isBound()) return;
  const long absolute = rowOfKey(s);
  if (absolute < 0) {
    std::ostringstream text;
    text << "item(): no tuple of the set has the key ";
    if (keyNode) keyNode->getTupleValue()->display(text);
    else key->display(text);
    throw QorWrongUsage(text.str().c_str(), 1);
  }
  indexer = s;
  value = aim(&tuple, s, s->getTupleIndexFromAbsoluteIndex(absolute));
}

namespace {

QorEvalTupleSetExprI* tupleSetChild(QorAdvModelEvaluatorI* ev, const QorExtractableI* object) {
  QorEvalExprI* set = QorEvalChild(ev, object);
  if (!set || !set->isType(QorEvalTupleSetExprI::GetTypeInfo())) throw QorAlgorithm::ExtractFailure(nullptr);
  return static_cast<QorEvalTupleSetExprI*>(set);
}

template <class X, QorEvalTupleSetExprItemI::Kind K>
QorEvalExprI* tupleSetEnd(QorAdvModelEvaluatorI* ev, const X* o) {
  return QorEvalMake<QorEvalTupleSetExprItemI>(ev, QorEvalMutable(o), tupleSetChild(ev, o->getSet()), nullptr, K);
}

QorEvalExprI* tupleSetItem(QorAdvModelEvaluatorI* ev, const QorTupleSetExprItemI* o) {
  QorEvalTupleSetExprI* set = tupleSetChild(ev, o->getSet());
  if (!o->getPosition())
    return QorEvalMake<QorEvalTupleSetExprItemI>(ev, QorEvalMutable(o), set, nullptr, QorEvalTupleSetExprItemI::First);
  QorEvalExprI* at = QorEvalChild(ev, o->getPosition());
  if (!at || at->isAny()) throw QorAlgorithm::ExtractFailure(nullptr);
  return QorEvalMake<QorEvalTupleSetExprItemI>(ev, QorEvalMutable(o), set, at, QorEvalTupleSetExprItemI::Position);
}

QorEvalExprI* tupleSetItemByKey(QorAdvModelEvaluatorI* ev, const QorTupleSetExprItemByKeyI* o) {
  QorEvalTupleSetExprI* set = tupleSetChild(ev, o->getSet());
  QorTupleExprI* key = o->getKey();
  if (!key) throw QorAlgorithm::ExtractFailure(nullptr);
  if (key->isType(QorTuplePatternI::GetTypeInfo()) && static_cast<QorTuplePatternI*>(key)->isPatternConst())
    return QorEvalMake<QorEvalTupleSetExprItemByKeyI>(ev, QorEvalMutable(o), set, static_cast<QorTuplePatternI*>(key),
                                                      nullptr);
  QorEvalExprI* keyNode = QorEvalChild(ev, key);
  if (!keyNode || !keyNode->isType(QorEvalTupleExprI::GetTypeInfo())) throw QorAlgorithm::ExtractFailure(nullptr);
  return QorEvalMake<QorEvalTupleSetExprItemByKeyI>(ev, QorEvalMutable(o), set, nullptr,
                                                    static_cast<QorEvalTupleExprI*>(keyNode));
}

}  // namespace

void QorEvalRegisterTupleItemExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorTupleSetExprItemByKeyI, tupleSetItemByKey>(t);
  QorEvalRegisterExtractor<QorTupleCollectionFirstI, tupleSetEnd<QorTupleCollectionFirstI, QorEvalTupleSetExprItemI::First>>(t);
  QorEvalRegisterExtractor<QorTupleCollectionLastI, tupleSetEnd<QorTupleCollectionLastI, QorEvalTupleSetExprItemI::Last>>(t);
  QorEvalRegisterExtractor<QorTupleSetExprItemI, tupleSetItem>(t);
}
