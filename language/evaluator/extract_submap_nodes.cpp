#include "language/evaluator/extract_submap_nodes.h"

#include "language/arrays/map.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/extract_common.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/num_var.h"

QorMapI* QorEvalSubMapLink::evaluatedMap() const { return parent ? parent->substitutionMap() : rootMap; }

QorMapI* QorEvalSubMapLink::substitutionMap() const {
  QorMapI* map = evaluatedMap();
  return map->getSubMap(index->getAbsoluteIndex(map));
}

bool QorEvalSubMapLink::areIndexesBound() const {
  if (!index->isBound()) return false;
  return !parent || parent->areIndexesBound();
}

QorKalObject QorEvalSubMapLink::item() const {
  QorMapI* map = evaluatedMap();
  return map->getAtAbsoluteIndex(index->getAbsoluteIndex(map));
}

#define QOR_EVAL_SUBMAP_COMMON(P, Base, Model)                                                            \
  QorEval##P##SubMapExprI::QorEval##P##SubMapExprI(QorAdvModelEvaluatorI* ev, QorEvalIndexExprI* index,   \
                                                   const Model* object)                                   \
      : Base(ev, QorEvalMutable(object)), link{index, nullptr, nullptr, object->getMap(), false} {        \
    index->addObserver(this);                                                                             \
    index->useIndexer(object->getIndexer());                                                              \
  }                                                                                                       \
  QorEval##P##SubMapSubI::QorEval##P##SubMapSubI(QorAdvModelEvaluatorI* ev, QorEvalIndexExprI* index,     \
                                                 QorEval##P##SubMapExprI* parentNode, const Model* object) \
      : QorEval##P##SubMapExprI(ev, index, object) {                                                      \
    link.parent = &parentNode->link;                                                                      \
    link.parentNode = parentNode;                                                                         \
    parentNode->addObserver(this);                                                                        \
  }                                                                                                       \
  void QorEval##P##SubMapExprI::normalize(QorEvalNormalizer& normalizer) {                                \
    link.index->normalize(normalizer);                                                                    \
    if (link.parentNode) link.parentNode->normalize(normalizer);                                          \
  }                                                                                                       \
  void QorEval##P##SubMapExprI::accept(QorEvalExprVisitor* visitor) const {                               \
    visitor->visit(this);                                                                                 \
    visitor->visitChildren(this, link.index);                                                             \
    if (link.parentNode) visitor->visitChildren(this, link.parentNode);                                   \
  }

QOR_EVAL_SUBMAP_COMMON(Int, QorEvalIntExprI, QorIntSubMapExprI)
QOR_EVAL_SUBMAP_COMMON(Num, QorEvalFloatExprI, QorNumSubMapExprI)
QOR_EVAL_SUBMAP_COMMON(IntExpr, QorEvalIntExprI, QorIntExprSubMapExprI)
QOR_EVAL_SUBMAP_COMMON(NumExpr, QorEvalFloatExprI, QorNumExprSubMapExprI)

namespace {
const double kInf = 1.0 / 0.0;
}

// --- integer data ---

void QorEvalIntSubMapExprI::computeRange() {
  if (link.lastDim && link.areIndexesBound()) {
    min = max = link.item().getInt();
    return;
  }
  min = -QorEvalIntInf;
  max = QorEvalIntInf;
}

void QorEvalIntSubMapExprI::setRangeInternal(long lo, long hi) {
  if (link.lastDim && link.areIndexesBound()) {
    long v = link.item().getInt();
    if (v < lo || v > hi) fail();
    min = v;
    max = v;
    return;
  }
  min = lo;
  max = hi;
}

long QorEvalIntSubMapExprI::getSubstitutionAsInt() { return link.item().getInt(); }

// --- float data ---

void QorEvalNumSubMapExprI::computeRange() {
  if (link.lastDim && link.areIndexesBound()) {
    lb = ub = link.item().getNum();
    return;
  }
  lb = -kInf;
  ub = kInf;
}

void QorEvalNumSubMapExprI::setRangeInternal(double lo, double hi) {
  if (link.lastDim && link.areIndexesBound()) {
    double v = link.item().getNum();
    if (v < lo || v > hi) fail();
    lb = ub = v;
    return;
  }
  lb = lo;
  ub = hi;
}

double QorEvalNumSubMapExprI::getSubstitutionAsNum() { return link.item().getNum(); }

// --- arrays of expressions ---

namespace {
// The expression of the designated cell, null until every index is bound. A
// cell without expression of an array of integer expressions gets, once, an
// unconstrained non-negative integer variable; one of an array of float
// expressions has no value.
QorNumExprI* itemExpr(const QorEvalSubMapLink& link, const QorEvalExprI* node, bool integer) {
  if (!link.lastDim || !link.areIndexesBound()) return nullptr;
  QorMapI* map = link.evaluatedMap();
  long p = link.index->getAbsoluteIndex(map);
  auto* x = static_cast<QorNumExprI*>(map->getAtAbsoluteIndex(p).getPointer());
  if (x) return x;
  if (!integer) throw QorModelEvaluator::Unbound(node->getExtractable());
  QorIntVar var(QorEnv(map->getEnv()), 0, QorEvalIntInf);
  map->setAtAbsoluteIndex(p, QorKalObject(var));
  return var.getImpl();
}

// The value of a variable in an installed solution, when it can be read.
bool solutionValue(const QorEvalExprI* node, QorNumExprI* x, bool integer, double& value) {
  const QorModelEvaluatorSolutionGetterBaseI* getter = node->evaluator->getSolutionGetter();
  QorEvalSolutionValueReader reader = QorEvalGetSolutionValueReader();
  if (!getter || !reader || !x->isNumVar()) return false;
  return reader(getter, static_cast<QorNumVarI*>(x), integer, &value);
}
}  // namespace

QorEvalIntExprI* QorEvalIntExprSubMapExprI::itemNode() const {
  QorNumExprI* x = itemExpr(link, this, true);
  return x ? QorEvalIntChild(evaluator, x) : nullptr;
}

void QorEvalIntExprSubMapExprI::computeRange() {
  double value;
  QorNumExprI* x = itemExpr(link, this, true);
  if (x && solutionValue(this, x, true, value)) {
    min = max = static_cast<long>(value);
    return;
  }
  if (QorEvalIntExprI* node = itemNode()) {
    min = node->getMin();
    max = node->getMax();
    return;
  }
  min = -QorEvalIntInf;
  max = QorEvalIntInf;
}

void QorEvalIntExprSubMapExprI::setRangeInternal(long lo, long hi) {
  if (QorEvalIntExprI* node = itemNode()) {
    node->setRange(lo, hi);
    return;
  }
  min = lo;
  max = hi;
}

QorIntExprI* QorEvalIntExprSubMapExprI::getSubstitutionAsIntExpr() const {
  return static_cast<QorIntExprI*>(itemExpr(link, this, true));
}

QorNumExprI* QorEvalIntExprSubMapExprI::getSubstitutionAsNumExpr() const { return itemExpr(link, this, true); }

QorEvalNumExprI* QorEvalNumExprSubMapExprI::itemNode() const {
  QorNumExprI* x = itemExpr(link, this, false);
  return x ? QorEvalNumChild(evaluator, x) : nullptr;
}

void QorEvalNumExprSubMapExprI::computeRange() {
  double value;
  QorNumExprI* x = itemExpr(link, this, false);
  if (x && solutionValue(this, x, false, value)) {
    lb = ub = value;
    return;
  }
  if (QorEvalNumExprI* node = itemNode()) {
    lb = node->getLB();
    ub = node->getUB();
    return;
  }
  lb = -kInf;
  ub = kInf;
}

void QorEvalNumExprSubMapExprI::setRangeInternal(double lo, double hi) {
  if (QorEvalNumExprI* node = itemNode()) {
    node->setRange(lo, hi);
    return;
  }
  lb = lo;
  ub = hi;
}

QorNumExprI* QorEvalNumExprSubMapExprI::getSubstitutionAsNumExpr() const { return itemExpr(link, this, false); }
