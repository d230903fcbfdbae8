// Extractors of set-valued expressions: constant sets and ranges.
#include "language/evaluator/extract_common.h"
#include "language/evaluator/extract_varfinder.h"
#include "language/evaluator/set_nodes.h"
#include "language/evaluator/set_nodes_aggregate.h"
#include "language/tuples/set_exprs.h"

namespace {

QorEvalExprI* intConstSet(QorAdvModelEvaluatorI* ev, const QorIntCollectionConstI* o) {
  return QorEvalMake<QorEvalIntCollectionConstI>(ev, QorEvalMutable(o), static_cast<void*>(o->getCollection()));
}

QorEvalExprI* numConstSet(QorAdvModelEvaluatorI* ev, const QorNumCollectionConstI* o) {
  return QorEvalMake<QorEvalFloatCollectionConstI>(ev, QorEvalMutable(o), static_cast<void*>(o->getCollection()));
}

// Without a solution getter, a range may not depend on decision variables.
QorEvalExprI* intRange(QorAdvModelEvaluatorI* ev, const QorIntRangeExprI* o) {
  if (!ev->getSolutionGetter()) {
    bool lower = QorEvalHasVariable(o->getLowerBound());
    bool upper = QorEvalHasVariable(o->getUpperBound());
    if (lower || upper) throw QorWrongUsage("Variables are not supported in ranges when not fixed");
  }
  auto* lo = QorEvalIntChild(ev, o->getLowerBound());
  auto* hi = QorEvalIntChild(ev, o->getUpperBound());
  return QorEvalMake<QorEvalIntRangeExprI>(ev, o, lo, hi);
}

QorEvalExprI* intRangeAsSet(QorAdvModelEvaluatorI* ev, const QorIntRangeAsIntSetExprI* o) {
  auto* lo = QorEvalIntChild(ev, o->getLowerBound());
  auto* hi = QorEvalIntChild(ev, o->getUpperBound());
  return QorEvalMake<QorEvalIntRangeAsIntSetExprI>(ev, o, lo, hi);
}

QorEvalExprI* numRange(QorAdvModelEvaluatorI* ev, const QorNumRangeExprI* o) {
  auto* lo = QorEvalNumChild(ev, o->getLowerBound());
  auto* hi = QorEvalNumChild(ev, o->getUpperBound());
  return QorEvalMake<QorEvalNumRangeExprI>(ev, o, lo, hi);
}

}  // namespace

void QorEvalRegisterSetExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorIntCollectionConstI, intConstSet>(t);
  QorEvalRegisterExtractor<QorNumCollectionConstI, numConstSet>(t);
  QorEvalRegisterExtractor<QorIntRangeExprI, intRange>(t);
  QorEvalRegisterExtractor<QorIntRangeAsIntSetExprI, intRangeAsSet>(t);
  QorEvalRegisterExtractor<QorNumRangeExprI, numRange>(t);
  QorEvalRegisterSetAggregateExtractors(t);
}
