// Extractors of string indexes, string constants, constant string sets,
// string generators and object comparisons.
#include "language/evaluator/extract_common.h"
#include "language/evaluator/generators.h"
#include "language/evaluator/set_nodes.h"
#include "language/evaluator/symbol_nodes.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/iterator.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/symbol_expr.h"

namespace {

QorEvalExprI* symbolIndex(QorAdvModelEvaluatorI* ev, const QorSymbolIndexI* index) {
  return QorEvalMake<QorEvalSymbolIndexI>(ev, index);
}

QorEvalExprI* symbolConst(QorAdvModelEvaluatorI* ev, const QorSymbolConstI* o) {
  return QorEvalSymbolConstOf(ev, o->getSymbol(), o);
}

QorEvalExprI* symbolConstSet(QorAdvModelEvaluatorI* ev, const QorSymbolCollectionConstI* o) {
  return QorEvalMake<QorEvalSymbolCollectionConstI>(ev, QorEvalMutable(o), static_cast<void*>(o->getCollection()));
}

QorEvalAnyExprI* anyChild(QorAdvModelEvaluatorI* ev, const QorExtractableI* child) {
  QorEvalExprI* node = QorEvalChild(ev, child);
  if (!node || !node->isAny()) throw QorWrongUsage("can not extract", 0);
  return static_cast<QorEvalAnyExprI*>(node);
}

// --- generators ---

QorEvalExprI* symbolCollectionGenerator(QorAdvModelEvaluatorI* ev, const QorSymbolCollectionGeneratorI* g) {
  ev->extract(g->getIndex());
  ev->extractFilters(g);
  auto* index = static_cast<QorEvalAnyExprI*>(ev->getExpr(g->getIndex()));
  auto* it = static_cast<QorAnyDataIterator*>(g->getCollection()->iterator(ev->getNodeGenAlloc()));
  return QorEvalMake<QorEvalSymbolGeneratorI>(ev, index, it, static_cast<const QorGeneratorI*>(g));
}

// The iterator enters the set node's list; the trail restores the list.
void enterIterator(QorAdvModelEvaluatorI* ev, QorEvalExprI* set, QorDataIterator* it) {
  ev->save(reinterpret_cast<void**>(&set->ownedIterators), set->ownedIterators);
  auto* cell = static_cast<QorEvalIteratorCell*>(ev->nodeAllocator->allocate(sizeof(QorEvalIteratorCell)));
  cell->next = set->ownedIterators;
  cell->iterator = it;
  set->ownedIterators = cell;
}

QorEvalExprI* symbolExprGenerator(QorAdvModelEvaluatorI* ev, const QorSymbolCollectionExprGeneratorI* g) {
  ev->extract(g->getIndex());
  ev->extract(g->getSetExpr());
  ev->extractFilters(g);
  auto* index = static_cast<QorEvalAnyExprI*>(ev->getExpr(g->getIndex()));
  QorEvalExprI* set = ev->getExpr(g->getSetExpr());
  QorDataIterator* it = set->makeAnyCollectionIterator_internal();
  if (!it) throw QorAlgorithm::ExtractFailure(nullptr);
  enterIterator(ev, set, it);
  auto* node = QorEvalMake<QorEvalSymbolGeneratorI>(ev, index, static_cast<QorAnyDataIterator*>(it),
                                                    static_cast<const QorGeneratorI*>(g));
  node->setCollectionExpr(set);
  return node;
}

// --- comparisons ---

bool isTupleNode(const QorEvalExprI* n) { return n->isType(QorEvalTupleExprI::GetTypeInfo()); }

// Tuples compare by row or by cells; other objects by identity (or text).
QorEvalExprI* anyEq(QorAdvModelEvaluatorI* ev, const QorAnyEqI* o) {
  QorEvalAnyExprI* x = anyChild(ev, o->getLeft());
  QorEvalAnyExprI* y = anyChild(ev, o->getRight());
  if (isTupleNode(x) || isTupleNode(y)) return QorEvalMake<QorEvalTupleEqI>(ev, QorEvalMutable(o), x, y);
  return QorEvalMake<QorEvalAnyEqI>(ev, QorEvalMutable(o), x, y);
}

QorEvalExprI* anyNeq(QorAdvModelEvaluatorI* ev, const QorAnyNeqI* o) {
  QorEvalAnyExprI* x = anyChild(ev, o->getLeft());
  QorEvalAnyExprI* y = anyChild(ev, o->getRight());
  if (isTupleNode(x) || isTupleNode(y)) return QorEvalMake<QorEvalTupleNeqI>(ev, QorEvalMutable(o), x, y);
  return QorEvalMake<QorEvalAnyNeqI>(ev, QorEvalMutable(o), x, y);
}

// The constant of these comparisons is a tuple when the expression is a
// tuple, a symbol otherwise.
QorEvalAnyExprI* constantFor(QorAdvModelEvaluatorI* ev, QorEvalAnyExprI* x, void* constant, const QorExtractableI* o) {
  if (isTupleNode(x)) return QorEvalTupleConstOf(ev, static_cast<QorTupleI*>(constant), o);
  return QorEvalSymbolConstOf(ev, static_cast<QorSymbolI*>(constant), o);
}

QorEvalExprI* anyEqCst(QorAdvModelEvaluatorI* ev, const QorAnyEqCstI* o) {
  QorEvalAnyExprI* x = anyChild(ev, o->getExpr());
  QorEvalAnyExprI* c = constantFor(ev, x, o->getConstant(), o);
  if (isTupleNode(x)) return QorEvalMake<QorEvalTupleEqI>(ev, QorEvalMutable(o), x, c);
  return QorEvalMake<QorEvalAnyEqI>(ev, QorEvalMutable(o), x, c);
}

QorEvalExprI* anyNeqCst(QorAdvModelEvaluatorI* ev, const QorAnyNeqCstI* o) {
  QorEvalAnyExprI* x = anyChild(ev, o->getExpr());
  QorEvalAnyExprI* c = constantFor(ev, x, o->getConstant(), o);
  if (isTupleNode(x)) return QorEvalMake<QorEvalTupleNeqI>(ev, QorEvalMutable(o), x, c);
  return QorEvalMake<QorEvalAnyNeqI>(ev, QorEvalMutable(o), x, c);
}

}  // namespace

void QorEvalRegisterSymbolExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorSymbolIndexI, symbolIndex>(t);
  QorEvalRegisterExtractor<QorSymbolConstI, symbolConst>(t);
  QorEvalRegisterExtractor<QorSymbolCollectionConstI, symbolConstSet>(t);
  QorEvalRegisterExtractor<QorSymbolCollectionGeneratorI, symbolCollectionGenerator>(t);
  QorEvalRegisterExtractor<QorSymbolCollectionExprGeneratorI, symbolExprGenerator>(t);
  QorEvalRegisterExtractor<QorAnyEqI, anyEq>(t);
  QorEvalRegisterExtractor<QorAnyNeqI, anyNeq>(t);
  QorEvalRegisterExtractor<QorAnyEqCstI, anyEqCst>(t);
  QorEvalRegisterExtractor<QorAnyNeqCstI, anyNeqCst>(t);
}
