#include "language/evaluator/tuple_map_nodes.h"

#include "language/arrays/sub_map.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/int_nodes.h"
#include "language/tuples/tuple_map.h"
#include "language/tuples/tupleset.h"

QorEvalTupleMapItemI::QorEvalTupleMapItemI(QorAdvModelEvaluatorI* ev, QorEvalIntExprI* r, QorExtractableI* item,
                                           QorTupleCollectionI* c)
    : QorEvalTupleExprI(ev, item), row(r), items(c) {
  indexer = c;
  r->addObserver(this);
}

void QorEvalTupleMapItemI::normalize(QorEvalNormalizer& normalizer) { row->normalize(normalizer); }

void QorEvalTupleMapItemI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, row);
}

void QorEvalTupleMapItemI::computeValue() {
  value = nullptr;
  if (!row->isBound()) return;
  long r = row->getSubstitutionAsInt();
  if (r < 0 || r >= items->getSize()) return;
  value = aim(&tuple, items, items->getTupleIndexFromAbsoluteIndex(r));
}

void QorEvalTupleMapItemI::findSchema(const QorTupleSchemaI*& schema) const { schema = items->getSchema(); }

QorTupleI* QorEvalTupleMapItemI::getSubstitutionAsTuple() {
  computeValue();
  if (!value) throw QorModelEvaluator::Unbound(extractable);
  return static_cast<QorTupleI*>(value);
}

namespace {

QorEvalExprI* tupleMapItem(QorAdvModelEvaluatorI* ev, const QorTupleSubMapExprI* o) {
  QorTupleMapI* array = o->getTupleMap();
  QorIntSubMapExprI* rows = o->getIntSubMap();
  if (!array || !rows) throw QorAlgorithm::ExtractFailure(nullptr);
  QorEvalIntExprI* row = QorEvalIntChild(ev, rows);
  return QorEvalMake<QorEvalTupleMapItemI>(ev, row, QorEvalMutable(o), array->getTupleCollection());
}

QorEvalExprI* tupleMapRoot(QorAdvModelEvaluatorI* ev, const QorTupleSubMapRootI* o) { return tupleMapItem(ev, o); }
QorEvalExprI* tupleMapSub(QorAdvModelEvaluatorI* ev, const QorTupleSubMapSubI* o) { return tupleMapItem(ev, o); }

}  // namespace

void QorEvalRegisterTupleMapExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorTupleSubMapRootI, tupleMapRoot>(t);
  QorEvalRegisterExtractor<QorTupleSubMapSubI, tupleMapSub>(t);
}
