#include "language/evaluator/symbol_compare.h"

#include "language/arrays/map.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/set_nodes_aggregate.h"
#include "language/evaluator/symbol_compare_ops.h"
#include "modelling/constraints/symbol_compare.h"
#include "modelling/env/symbol.h"

namespace {

const char* textOf(const void* v) { return v ? static_cast<const QorSymbolI*>(v)->getName() : nullptr; }

// The order of the two bound values.
int order(const QorEvalAnyBinaryCtI* n) { return QorSymbolTextCompare(textOf(n->x->value), textOf(n->y->value)); }

template <class T>
T* newNode(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalAnyExprI* x, QorEvalAnyExprI* y) {
  return new (ev->nodeAllocator) T(ev, e, x, y);
}

template <class Holds>
void decide(QorEvalAnyBinaryCtI* n, long& min, long& max, Holds holds) {
  min = 0;
  max = 1;
  if (n->x->isBound() && n->y->isBound()) min = max = holds(order(n)) ? 1 : 0;
}

// Nothing to narrow: only two bound texts that break the relation fail.
template <class Holds>
void enforce(QorEvalAnyBinaryCtI* n, Holds holds) {
  bool broken = false;
  try {
    broken = n->x->isBound() && n->y->isBound() && !holds(order(n));
  } catch (const QorMapOutOfBoundException&) {
    broken = true;
  }
  if (broken) n->fail();
}

QorEvalAnyExprI* anyChild(QorAdvModelEvaluatorI* ev, const QorExtractableI* child) {
  QorEvalExprI* node = QorEvalChild(ev, child);
  if (!node || !node->isAny()) throw QorWrongUsage("can not extract", 0);
  return static_cast<QorEvalAnyExprI*>(node);
}

template <class Node, class Modelling>
QorEvalExprI* extractCompare(QorAdvModelEvaluatorI* ev, const Modelling* o) {
  QorEvalAnyExprI* x = anyChild(ev, o->getLeft());
  QorEvalAnyExprI* y = anyChild(ev, o->getRight());
  return QorEvalMake<Node>(ev, QorEvalMutable(o), x, y);
}

QorEvalExprI* symbolOrd(QorAdvModelEvaluatorI* ev, const QorSymbolOrdExprI* o) {
  QorEvalAnyExprI* item = anyChild(ev, o->getItem());
  return QorEvalMake<QorEvalSymbolSetOrdI>(ev, QorEvalMutable(o), item,
                                           static_cast<QorDiscreteDataCollectionI*>(o->getSet()));
}

}  // namespace

void QorEvalSymbolLTI::computeRange() { ::decide(this, min, max, [](int c) { return c < 0; }); }
void QorEvalSymbolLTI::propagate() { ::enforce(this, [](int c) { return c < 0; }); }
QorEvalConstraintI* QorEvalSymbolLTI::makeOpposite() { return newNode<QorEvalSymbolGeI>(evaluator, extractable, x, y); }

void QorEvalSymbolGTI::computeRange() { ::decide(this, min, max, [](int c) { return c > 0; }); }
void QorEvalSymbolGTI::propagate() { ::enforce(this, [](int c) { return c > 0; }); }
QorEvalConstraintI* QorEvalSymbolGTI::makeOpposite() { return newNode<QorEvalSymbolLeI>(evaluator, extractable, x, y); }

void QorEvalSymbolLeI::computeRange() { ::decide(this, min, max, [](int c) { return c <= 0; }); }
void QorEvalSymbolLeI::propagate() { ::enforce(this, [](int c) { return c <= 0; }); }
QorEvalConstraintI* QorEvalSymbolLeI::makeOpposite() { return newNode<QorEvalSymbolGTI>(evaluator, extractable, x, y); }

void QorEvalSymbolGeI::computeRange() { ::decide(this, min, max, [](int c) { return c >= 0; }); }
void QorEvalSymbolGeI::propagate() { ::enforce(this, [](int c) { return c >= 0; }); }
QorEvalConstraintI* QorEvalSymbolGeI::makeOpposite() { return newNode<QorEvalSymbolLTI>(evaluator, extractable, x, y); }

void QorEvalRegisterSymbolCompareExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorSymbolLTI, extractCompare<QorEvalSymbolLTI, QorSymbolLTI>>(t);
  QorEvalRegisterExtractor<QorSymbolGTI, extractCompare<QorEvalSymbolGTI, QorSymbolGTI>>(t);
  QorEvalRegisterExtractor<QorSymbolLeI, extractCompare<QorEvalSymbolLeI, QorSymbolLeI>>(t);
  QorEvalRegisterExtractor<QorSymbolGeI, extractCompare<QorEvalSymbolGeI, QorSymbolGeI>>(t);
  QorEvalRegisterExtractor<QorSymbolOrdExprI, symbolOrd>(t);
}
