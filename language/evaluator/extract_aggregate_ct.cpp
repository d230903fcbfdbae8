#include "language/evaluator/extract_aggregate_ct.h"

#include "language/arrays/map.h"
#include "language/evaluator/extract_common.h"
#include "language/tuples/aggregate.h"

namespace {

// Decides the truth over the instantiations: an and is false as soon as one
// body is false, an or true as soon as one is true; open bodies change nothing.
class ComputeTruth : public QorEvalHomomorphismOperatorI {
 public:
  ComputeTruth(QorAlgorithmI* algorithm, bool isAnd) : QorEvalHomomorphismOperatorI(algorithm), isAnd(isAnd) {}
  void initialize() override { min = max = isAnd ? 1 : 0; }
  void terminate() override { stop = 0; }
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    auto* b = static_cast<QorEvalConstraintI*>(data);
    b->stamp = 0;
    b->computeRange();
    b->stamp = b->evaluator->currentStamp;
    if (isAnd && b->max == 0) {
      min = max = 0;
      stop = 1;
    } else if (!isAnd && b->min == 1) {
      min = max = 1;
      stop = 1;
    }
  }
  bool isAnd;
  long min = 0;
  long max = 0;
};

long refreshed(QorEvalConstraintI* body, long& max) {
  body->stamp = 0;
  body->computeRange();
  body->stamp = body->evaluator->currentStamp;
  max = body->max;
  return body->min;
}

}  // namespace

QorEvalAggregateConstraintI::QorEvalAggregateConstraintI(QorAdvModelEvaluatorI* ev,
                                                         const QorAggregateConstraintI* object,
                                                         QorEvalComprehensionNodeI* comprehension,
                                                         QorEvalConstraintI* body)
    : QorEvalConstraintI(ev, QorEvalMutable(object)),
      engine(ev, comprehension, QorEvalMutable(object), object->getBody(), body),
      comprehension(comprehension),
      body(body),
      op(static_cast<long>(object->getOperator())) {
  comprehension->addObserver(this);
  comprehension->metaPostFilters(this);
  body->addObserver(this);
}

void QorEvalAggregateConstraintI::normalize(QorEvalNormalizer& normalizer) { comprehension->normalize(normalizer); }

void QorEvalAggregateConstraintI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, comprehension);
}

void QorEvalAggregateConstraintI::computeRange() {
  ComputeTruth truth(evaluator, isAnd());
  if (!engine.execute(&truth, 1, 0)) throw QorInvalidExpression(QorInvalidOther, extractable);
  min = truth.min;
  max = truth.max;
}

void QorEvalAggregateConstraintI::propagate() {
  if (engine.running) return;
  auto* comp = static_cast<QorComprehensionI*>(comprehension->getExtractable());
  if (isAnd()) {
    QorAdvModelEvaluator::Iterator it(evaluator, comp);
    try {
      for (; it.ok(); ++it) body->propagate();
    } catch (QorMapOutOfBoundException&) {
      it.end();
      fail();
    }
    it.end();
    return;
  }
  long open = 0;
  {
    QorAdvModelEvaluator::Iterator it(evaluator, comp);
    for (; it.ok(); ++it) {
      long max = 0;
      if (refreshed(body, max) == 1) {
        it.end();
        return;
      }
      if (max != 0) ++open;
    }
    it.end();
  }
  if (open == 0) fail();
  if (open > 1) return;
  QorAdvModelEvaluator::Iterator it(evaluator, comp);
  try {
    for (; it.ok(); ++it) {
      long max = 0;
      refreshed(body, max);
      if (max != 0) {
        body->propagate();
        break;
      }
    }
  } catch (QorMapOutOfBoundException&) {
    it.end();
    fail();
  }
  it.end();
}

void QorEvalAggregateConstraintI::post() {
  comprehension->addObserver(this);
  body->addObserver(this);
}

void QorEvalAggregateConstraintI::metaPost(QorEvalExprI* observer) { body->metaPost(observer); }
