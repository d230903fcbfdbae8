// Forall and aggregate nodes over a comprehension.
#include "language/evaluator/comprehension_aggregates.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "modelling/env/env.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_expr.h"

namespace {

constexpr double IntM = static_cast<double>(QorEvalIntInf);
constexpr double Inf = std::numeric_limits<double>::infinity();

QorEvalIntExprI* IntBody(void* data) { return static_cast<QorEvalIntExprI*>(data); }
QorEvalNumExprI* NumBody(void* data) { return static_cast<QorEvalNumExprI*>(data); }

}  // namespace

// Integer compute operators: [low, high] accumulated over the bodies.
class QorEvalIntAggregateCompute : public QorEvalHomomorphismOperatorI {
 public:
  using QorEvalHomomorphismOperatorI::QorEvalHomomorphismOperatorI;
  long low = 0;
  long high = 0;
};

class QorEvalIntAggregateSumCompute : public QorEvalIntAggregateCompute {
 public:
  using QorEvalIntAggregateCompute::QorEvalIntAggregateCompute;
  bool isIntSumCompute() const override { return true; }
  void initialize() override { low = high = 0; }
  void terminate() override { stop = 0; }
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalIntExprI* b = IntBody(data);
    double lo = static_cast<double>(low) + static_cast<double>(b->getMin());
    double hi = static_cast<double>(high) + static_cast<double>(b->getMax());
    if (lo > IntM || lo < -IntM || hi > IntM || hi < -IntM) throw QorAdvModelEvaluator::Overflow();
    low = static_cast<long>(lo);
    high = static_cast<long>(hi);
  }
};

class QorEvalIntAggregateProdCompute : public QorEvalIntAggregateCompute {
 public:
  using QorEvalIntAggregateCompute::QorEvalIntAggregateCompute;
  void initialize() override {
    low = high = 1;
    dlow = dhigh = 1.0;
  }
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalIntExprI* b = IntBody(data);
    double bl = static_cast<double>(b->getMin()), bh = static_cast<double>(b->getMax());
    double p[4] = {dlow * bl, dlow * bh, dhigh * bl, dhigh * bh};
    dlow = *std::min_element(p, p + 4);
    dhigh = *std::max_element(p, p + 4);
    if (dlow == 0.0 && dhigh == 0.0) stop = 1;
  }
  void terminate() override {
    low = dlow <= -IntM ? -QorEvalIntInf : static_cast<long>(dlow);
    high = dhigh >= IntM ? QorEvalIntInf : static_cast<long>(dhigh);
    stop = 0;
  }
  double dlow = 1.0;
  double dhigh = 1.0;
};

class QorEvalIntAggregateMinCompute : public QorEvalIntAggregateCompute {
 public:
  using QorEvalIntAggregateCompute::QorEvalIntAggregateCompute;
  void initialize() override {
    low = high = QorEvalIntInf;
    empty = 1;
  }
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalIntExprI* b = IntBody(data);
    long bl = b->getMin(), bh = b->getMax();
    low = std::min(low, bl);
    high = std::min(high, bh);
    empty = 0;
    if (bl == -QorEvalIntInf && bh == -QorEvalIntInf) stop = 1;
  }
  void terminate() override {
    if (empty) low = high = QorEvalIntInf;
    stop = 0;
  }
  long empty = 1;
};

class QorEvalIntAggregateMaxCompute : public QorEvalIntAggregateCompute {
 public:
  using QorEvalIntAggregateCompute::QorEvalIntAggregateCompute;
  void initialize() override {
    low = high = -QorEvalIntInf;
    empty = 1;
  }
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalIntExprI* b = IntBody(data);
    long bl = b->getMin(), bh = b->getMax();
    low = std::max(low, bl);
    high = std::max(high, bh);
    empty = 0;
    if (bl == QorEvalIntInf && bh == QorEvalIntInf) stop = 1;
  }
  void terminate() override {
    if (empty) low = high = -QorEvalIntInf;
    stop = 0;
  }
  long empty = 1;
};

// Float compute operators.
class QorEvalNumAggregateCompute : public QorEvalHomomorphismOperatorI {
 public:
  using QorEvalHomomorphismOperatorI::QorEvalHomomorphismOperatorI;
  double low = 0.0;
  double high = 0.0;
};

class QorEvalNumAggregateSumCompute : public QorEvalNumAggregateCompute {
 public:
  using QorEvalNumAggregateCompute::QorEvalNumAggregateCompute;
  bool isNumSumCompute() const override { return true; }
  void initialize() override { low = high = 0.0; }
  void terminate() override { stop = 0; }
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalNumExprI* b = NumBody(data);
    low += b->getLB();
    high += b->getUB();
    if (low == high && std::isinf(low)) stop = 1;
  }
};

class QorEvalNumAggregateProdCompute : public QorEvalNumAggregateCompute {
 public:
  using QorEvalNumAggregateCompute::QorEvalNumAggregateCompute;
  void initialize() override { low = high = 1.0; }
  void terminate() override { stop = 0; }
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalNumExprI* b = NumBody(data);
    double bl = b->getLB(), bh = b->getUB();
    double p[4] = {low * bl, low * bh, high * bl, high * bh};
    low = *std::min_element(p, p + 4);
    high = *std::max_element(p, p + 4);
    if (low == 0.0 && high == 0.0) stop = 1;
  }
};

class QorEvalNumAggregateMinCompute : public QorEvalNumAggregateCompute {
 public:
  using QorEvalNumAggregateCompute::QorEvalNumAggregateCompute;
  void initialize() override {
    low = high = Inf;
    empty = 1;
  }
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalNumExprI* b = NumBody(data);
    double bl = b->getLB(), bh = b->getUB();
    low = std::min(low, bl);
    high = std::min(high, bh);
    empty = 0;
    if (bl == -Inf && bh == -Inf) stop = 1;
  }
  void terminate() override {
    if (empty) low = high = Inf;
    stop = 0;
  }
  long empty = 1;
};

class QorEvalNumAggregateMaxCompute : public QorEvalNumAggregateCompute {
 public:
  using QorEvalNumAggregateCompute::QorEvalNumAggregateCompute;
  void initialize() override {
    low = high = -Inf;
    empty = 1;
  }
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalNumExprI* b = NumBody(data);
    double bl = b->getLB(), bh = b->getUB();
    low = std::max(low, bl);
    high = std::max(high, bh);
    empty = 0;
    if (bl == Inf && bh == Inf) stop = 1;
  }
  void terminate() override {
    if (empty) low = high = -Inf;
    stop = 0;
  }
  long empty = 1;
};

// Modify operators: narrow every term to what the new aggregate bounds allow.
class QorEvalIntAggregateSumModify : public QorEvalHomomorphismOperatorI {
 public:
  QorEvalIntAggregateSumModify(QorAlgorithmI* alg, long upper, long lower)
      : QorEvalHomomorphismOperatorI(alg), upperSlack(upper), lowerSlack(lower) {}
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalIntExprI* b = IntBody(data);
    long bl = b->getMin(), bh = b->getMax();
    b->setRange(bh - lowerSlack, bl + upperSlack);
  }
  long upperSlack, lowerSlack;
};

class QorEvalIntAggregateMinModify : public QorEvalHomomorphismOperatorI {
 public:
  QorEvalIntAggregateMinModify(QorAlgorithmI* alg, long v) : QorEvalHomomorphismOperatorI(alg), value(v) {}
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override { IntBody(data)->setMin(value); }
  long value;
};

class QorEvalIntAggregateMaxModify : public QorEvalHomomorphismOperatorI {
 public:
  QorEvalIntAggregateMaxModify(QorAlgorithmI* alg, long v) : QorEvalHomomorphismOperatorI(alg), value(v) {}
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override { IntBody(data)->setMax(value); }
  long value;
};

class QorEvalIntAggregateProdModify : public QorEvalHomomorphismOperatorI {
 public:
  using QorEvalHomomorphismOperatorI::QorEvalHomomorphismOperatorI;
  void apply(void*, const QorExtractableI*, const QorExtractableI*) override {}
};

class QorEvalNumAggregateSumModify : public QorEvalHomomorphismOperatorI {
 public:
  QorEvalNumAggregateSumModify(QorAlgorithmI* alg, double upper, double lower)
      : QorEvalHomomorphismOperatorI(alg), upperSlack(upper), lowerSlack(lower) {}
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalNumExprI* b = NumBody(data);
    double bl = b->getLB(), bh = b->getUB();
    b->setRange(bh - lowerSlack, bl + upperSlack);
  }
  double upperSlack, lowerSlack;
};

class QorEvalNumAggregateMinModify : public QorEvalHomomorphismOperatorI {
 public:
  QorEvalNumAggregateMinModify(QorAlgorithmI* alg, double v) : QorEvalHomomorphismOperatorI(alg), value(v) {}
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override { NumBody(data)->setLB(value); }
  double value;
};

class QorEvalNumAggregateMaxModify : public QorEvalHomomorphismOperatorI {
 public:
  QorEvalNumAggregateMaxModify(QorAlgorithmI* alg, double v) : QorEvalHomomorphismOperatorI(alg), value(v) {}
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override { NumBody(data)->setUB(value); }
  double value;
};

using QorEvalNumAggregateProdModify = QorEvalIntAggregateProdModify;

// --- forall ---

void QorForAllComputeRangeOp::initialize() {
  leastMin = 1;
  leastMax = 0;
}

void QorForAllComputeRangeOp::apply(void* data, const QorExtractableI* body, const QorExtractableI*) {
  QorEvalIntExprI* b = IntBody(data);
  b->stamp = 0;
  b->computeRange();
  b->stamp = b->evaluator->currentStamp;
  if (b->min < leastMin) leastMin = b->min;
  if (b->max < leastMax) leastMax = b->max;
  b->assertFailed(const_cast<QorExtractableI*>(body));
}

QorEvalForallI::QorEvalForallI(QorAdvModelEvaluatorI* ev, QorEvalComprehensionNodeI* comprehension,
                               QorEvalIntExprI* body, QorExtractableI* forall, const QorExtractableI* bodyObject)
    : QorEvalConstraintI(ev, forall),
      engine(ev, comprehension, forall, bodyObject, body),
      bodyNode(body),
      rangeOp(nullptr) {
  comprehension->addObserver(this);
  comprehension->metaPostFilters(this);
  body->addObserver(this);
  rangeOp = QorEvalNew<QorForAllComputeRangeOp>(ev->nodeAllocator, static_cast<QorAlgorithmI*>(ev), forall);
}

void QorEvalForallI::computeRange() {
  if (!notifyInhibited) {
    if (bodyNode->isConstraint()) static_cast<QorEvalConstraintI*>(bodyNode)->post();
    notifyInhibited = 1;
  }
  engine.execute(rangeOp, 1, 0);
  min = rangeOp->leastMin;
  max = (rangeOp->leastMin == 1 && rangeOp->leastMax == 0) ? 1 : rangeOp->leastMax;
}

void QorEvalForallI::post() {
  if (evaluator->postingFilters)
    throw QorWrongUsage("QorEvalForallI::post : a forall has been used in a filter, this is not allowed", 0);
  // The body already tells this node of its changes (constructor).
}

void QorEvalForallI::metaPost(QorEvalExprI* observer) {
  if (evaluator->postingFilters)
    throw QorWrongUsage("QorEvalForallI::post : a forall has been used in a filter, this is not allowed", 0);
  if (bodyNode->isConstraint()) static_cast<QorEvalConstraintI*>(bodyNode)->metaPost(observer);
}

// --- integer aggregate ---

QorEvalIntAggregateExprI::QorEvalIntAggregateExprI(QorAdvModelEvaluatorI* ev, QorEvalComprehensionNodeI* comprehension,
                                                   QorEvalIntExprI* body, QorExtractableI* aggregate, long kind,
                                                   const QorExtractableI* bodyObject)
    : QorEvalIntExprI(ev, aggregate),
      engine(ev, comprehension, aggregate, bodyObject, body),
      bodyNode(body),
      kind(kind),
      rangeOp(nullptr) {
  comprehension->addObserver(this);
  comprehension->metaPostFilters(this);
  body->addObserver(this);
  QorAlgorithmI* alg = ev;
  switch (kind) {
    case 0: rangeOp = QorEvalNew<QorEvalIntAggregateSumCompute>(ev->nodeAllocator, alg); break;
    case 1: rangeOp = QorEvalNew<QorEvalIntAggregateProdCompute>(ev->nodeAllocator, alg); break;
    case 2: rangeOp = QorEvalNew<QorEvalIntAggregateMinCompute>(ev->nodeAllocator, alg); break;
    case 3: rangeOp = QorEvalNew<QorEvalIntAggregateMaxCompute>(ev->nodeAllocator, alg); break;
    default: break;
  }
}

void QorEvalIntAggregateExprI::runOrThrow(QorEvalHomomorphismOperatorI* op) {
  if (!engine.execute(op, 1, 0)) throw QorInvalidExpression(QorInvalidOther, extractable);
}

void QorEvalIntAggregateExprI::computeRange() {
  if (evaluator->queue->depth > 0) throw QorWrongUsage("Cannot use nested aggregate expressions.", 0);
  if (!rangeOp) throw QorInvalidExpression(QorInvalidOther, extractable);
  runOrThrow(rangeOp);
  auto* acc = static_cast<QorEvalIntAggregateCompute*>(rangeOp);
  min = acc->low;
  max = acc->high;
}

void QorEvalIntAggregateExprI::setRangeInternal(long lo, long hi) {
  QorAlgorithmI* alg = evaluator;
  switch (kind) {
    case 0: {
      refresh();
      QorEvalIntAggregateSumModify op(alg, hi - min, max - lo);
      runOrThrow(&op);
      break;
    }
    case 1: {
      QorEvalIntAggregateProdModify op(alg);
      runOrThrow(&op);
      break;
    }
    case 2: {
      QorEvalIntAggregateMinModify op(alg, lo);
      runOrThrow(&op);
      break;
    }
    case 3: {
      QorEvalIntAggregateMaxModify op(alg, hi);
      runOrThrow(&op);
      break;
    }
    default:
      throw QorInvalidExpression(QorInvalidOther, extractable);
  }
  min = lo;
  max = hi;
}

// --- float aggregate ---

QorEvalNumAggregateExprI::QorEvalNumAggregateExprI(QorAdvModelEvaluatorI* ev, QorEvalComprehensionNodeI* comprehension,
                                                   QorEvalNumExprI* body, QorExtractableI* aggregate, long kind,
                                                   const QorExtractableI* bodyObject)
    : QorEvalFloatExprI(ev, aggregate),
      engine(ev, comprehension, aggregate, bodyObject, body),
      bodyNode(body),
      kind(kind),
      rangeOp(nullptr) {
  if (kind == 4 || kind == 5) throw QorWrongUsage("ASSERT FAILED: ", 0);
  comprehension->addObserver(this);
  comprehension->metaPostFilters(this);
  body->addObserver(this);
  QorAlgorithmI* alg = ev;
  switch (kind) {
    case 0: rangeOp = QorEvalNew<QorEvalNumAggregateSumCompute>(ev->nodeAllocator, alg); break;
    case 1: rangeOp = QorEvalNew<QorEvalNumAggregateProdCompute>(ev->nodeAllocator, alg); break;
    case 2: rangeOp = QorEvalNew<QorEvalNumAggregateMinCompute>(ev->nodeAllocator, alg); break;
    case 3: rangeOp = QorEvalNew<QorEvalNumAggregateMaxCompute>(ev->nodeAllocator, alg); break;
    default: break;
  }
}

void QorEvalNumAggregateExprI::runOrThrow(QorEvalHomomorphismOperatorI* op) {
  if (!engine.execute(op, 1, 0)) throw QorInvalidExpression(QorInvalidOther, extractable);
}

void QorEvalNumAggregateExprI::computeRange() {
  if (evaluator->queue->depth > 0) throw QorWrongUsage("Cannot use nested aggregate expressions.", 0);
  if (!rangeOp) throw QorInvalidExpression(QorInvalidOther, extractable);
  runOrThrow(rangeOp);
  auto* acc = static_cast<QorEvalNumAggregateCompute*>(rangeOp);
  lb = acc->low;
  ub = acc->high;
}

void QorEvalNumAggregateExprI::setRangeInternal(double lo, double hi) {
  QorAlgorithmI* alg = evaluator;
  switch (kind) {
    case 0: {
      refresh();
      QorEvalNumAggregateSumModify op(alg, hi - lb, ub - lo);
      runOrThrow(&op);
      break;
    }
    case 1: {
      QorEvalNumAggregateProdModify op(alg);
      runOrThrow(&op);
      break;
    }
    case 2: {
      QorEvalNumAggregateMinModify op(alg, lo);
      runOrThrow(&op);
      break;
    }
    case 3: {
      QorEvalNumAggregateMaxModify op(alg, hi);
      runOrThrow(&op);
      break;
    }
    default:
      throw QorInvalidExpression(QorInvalidOther, extractable);
  }
  lb = lo;
  ub = hi;
}

// --- merging nested comprehensions ---

void QorEvalForallI::mergeNested() {
  if (bodyNode->getTypeInfo() != QorEvalForallI::GetTypeInfo()) return;
  auto* inner = static_cast<QorEvalForallI*>(bodyNode);
  if (!inner->bodyNode) throw QorWrongUsage("QorEvalForallI::Hom::normalize", 0);
  engine.comprehensionNode->append(inner->engine.comprehensionNode);
  engine.body = inner->engine.body;
  engine.bodyNode = inner->bodyNode;
  bodyNode = inner->bodyNode;
}

void QorEvalIntAggregateExprI::mergeNested() {
  while (bodyNode->isType(QorEvalIntAggregateExprI::GetTypeInfo()) &&
         static_cast<QorEvalIntAggregateExprI*>(bodyNode)->kind == kind) {
    auto* inner = static_cast<QorEvalIntAggregateExprI*>(bodyNode);
    engine.comprehensionNode->append(inner->engine.comprehensionNode);
    engine.body = inner->engine.body;
    engine.bodyNode = inner->bodyNode;
    bodyNode = inner->bodyNode;
  }
}

void QorEvalNumAggregateExprI::mergeNested() {
  while (bodyNode->isType(QorEvalNumAggregateExprI::GetTypeInfo()) &&
         static_cast<QorEvalNumAggregateExprI*>(bodyNode)->kind == kind) {
    auto* inner = static_cast<QorEvalNumAggregateExprI*>(bodyNode);
    engine.comprehensionNode->append(inner->engine.comprehensionNode);
    engine.body = inner->engine.body;
    engine.bodyNode = inner->bodyNode;
    bodyNode = inner->bodyNode;
  }
}

// --- ground expressions ---

namespace {

// Folds the ground terms of the bodies by the aggregate's kind.
class QorEvalIntAggregateBuilder : public QorEvalHomomorphismOperatorI {
 public:
  QorEvalIntAggregateBuilder(QorAlgorithmI* alg, QorEnvI* env, long kind)
      : QorEvalHomomorphismOperatorI(alg), env(env), kind(kind), acc(QorEnv(env), kind == 1 ? 1L : 0L) {}
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalIntExprI* b = IntBody(data);
    bool isValue = b->hasSubstitutionAsInt();
    long value = 0;
    QorIntExprI* expr = nullptr;
    if (isValue) {
      value = b->getSubstitutionAsInt();
    } else if (b->hasSubstitutionExpr(1)) {
      expr = b->getSubstitutionAsIntExpr();
    }
    if (!isValue && !expr) throw QorWrongUsage("Cannot handle this aggregate expression.", 0);
    switch (kind) {
      case 0:
        if (isValue) acc += value;
        else acc += QorIntExprArg(expr);
        break;
      case 1:
        if (!isValue) throw QorWrongUsage("cannot aggregate products", 0);
        acc *= value;
        break;
      default: {
        QorIntExprArg term = isValue ? QorIntExprArg(QorIntExpr(QorEnv(env), value)) : QorIntExprArg(expr);
        if (!any) acc = QorIntExpr(term);
        else acc = QorIntExpr(kind == 2 ? QorMin(acc, term) : QorMax(acc, term));
        any = true;
      }
    }
  }
  QorEnvI* env;
  long kind;
  QorIntExpr acc;
  bool any = false;
};

}  // namespace

QorIntExprI* QorEvalIntAggregateExprI::getSubstitutionAsIntExpr() const {
  if (kind < 0 || kind > 3) throw QorWrongUsage("ASSERT FAILED: ", 0);
  QorEnvI* env = extractable ? extractable->getEnv() : evaluator->getEnv();
  QorEvalIntAggregateBuilder op(evaluator, env, kind);
  auto* self = const_cast<QorEvalIntAggregateExprI*>(this);
  if (!self->engine.execute(&op, 1, 0)) throw QorInvalidExpression(QorInvalidOther, extractable);
  // No term: the minimum and maximum keep the bounds of an empty aggregate.
  if (!op.any && kind >= 2) op.acc = QorIntExpr(QorEnv(env), kind == 2 ? QorEvalIntInf : -QorEvalIntInf);
  QorIntExprI* node = op.acc.getImpl();
  node->decrExprUsed();
  return node;
}

namespace {

class QorEvalNumAggregateBuilder : public QorEvalHomomorphismOperatorI {
 public:
  QorEvalNumAggregateBuilder(QorAlgorithmI* alg, QorEnvI* env, long kind)
      : QorEvalHomomorphismOperatorI(alg), env(env), kind(kind), acc(QorEnv(env), kind == 1 ? 1.0 : 0.0) {}
  void apply(void* data, const QorExtractableI*, const QorExtractableI*) override {
    QorEvalNumExprI* b = NumBody(data);
    bool isValue = b->hasSubstitutionAsNum();
    double value = 0.0;
    QorNumExprI* expr = nullptr;
    if (isValue) {
      value = b->getSubstitutionAsNum();
    } else if (b->hasSubstitutionExpr(1)) {
      expr = b->getSubstitutionAsNumExpr();
    }
    if (!isValue && !expr) throw QorWrongUsage("Cannot handle this aggregate expression.", 0);
    switch (kind) {
      case 0:
        if (isValue) acc += value;
        else acc += QorNumExprArg(expr);
        break;
      case 1:
        if (!isValue) throw QorWrongUsage("cannot aggregate products", 0);
        acc *= value;
        break;
      default: {
        QorNumExprArg term = isValue ? QorNumExprArg(QorNumExpr(QorEnv(env), value)) : QorNumExprArg(expr);
        if (!any) acc = QorNumExpr(term);
        else acc = QorNumExpr(kind == 2 ? QorMin(acc, term) : QorMax(acc, term));
        any = true;
      }
    }
  }
  QorEnvI* env;
  long kind;
  QorNumExpr acc;
  bool any = false;
};

}  // namespace

QorNumExprI* QorEvalNumAggregateExprI::getSubstitutionAsNumExpr() const {
  if (kind < 0 || kind > 3) throw QorWrongUsage("ASSERT FAILED: ", 0);
  QorEnvI* env = extractable ? extractable->getEnv() : evaluator->getEnv();
  QorEvalNumAggregateBuilder op(evaluator, env, kind);
  auto* self = const_cast<QorEvalNumAggregateExprI*>(this);
  if (!self->engine.execute(&op, 1, 0)) throw QorInvalidExpression(QorInvalidOther, extractable);
  // No term: the minimum and maximum keep the bounds of an empty aggregate.
  if (!op.any && kind >= 2) op.acc = QorNumExpr(QorEnv(env), kind == 2 ? Inf : -Inf);
  QorNumExprI* node = op.acc.getImpl();
  node->decrExprUsed();
  return node;
}

QorEvalHomomorphismI* QorEvalHomomorphismOf(QorEvalExprI* node) {
  if (!node) return nullptr;
  if (node->isType(QorEvalForallI::GetTypeInfo())) return &static_cast<QorEvalForallI*>(node)->engine;
  if (node->isType(QorEvalIntAggregateExprI::GetTypeInfo()))
    return &static_cast<QorEvalIntAggregateExprI*>(node)->engine;
  if (node->isType(QorEvalNumAggregateExprI::GetTypeInfo()))
    return &static_cast<QorEvalNumAggregateExprI*>(node)->engine;
  return nullptr;
}
