// Extractors of tuple indexes, tuple constants, tuple patterns, tuple cells
// and the generators over tuple sets.
#include "language/arrays/map_index.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/leaf_nodes.h"
#include "language/evaluator/symbol_nodes.h"
#include "language/evaluator/tuple_generator.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/evaluator/tuple_set_nodes.h"
#include "language/tuples/navigation.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_expr_ops.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/typed_value.h"

namespace {

QorEvalTupleExprI* tupleChild(QorAdvModelEvaluatorI* ev, const QorExtractableI* child) {
  QorEvalExprI* node = QorEvalChild(ev, child);
  if (!node || !node->isType(QorEvalTupleExprI::GetTypeInfo())) throw QorWrongUsage("can not extract", 0);
  return static_cast<QorEvalTupleExprI*>(node);
}

// --- indexes and constants ---

QorEvalExprI* tupleIndex(QorAdvModelEvaluatorI* ev, const QorTupleIndexI* index) {
  auto* node = QorEvalMake<QorEvalTupleIndexI>(ev, QorEvalMutable(index));
  node->keysOnly = index->getKeyProperty();
  return node;
}

QorEvalExprI* tupleConst(QorAdvModelEvaluatorI* ev, const QorTupleConstI* o) {
  return QorEvalTupleConstOf(ev, o->getTuple(), o);
}

// --- tuple patterns ---

QorEvalExprI* patternItem(QorAdvModelEvaluatorI* ev, const QorTuplePatternI* p, long i) {
  QorKalObject item = *p->getItem(i);
  long type = static_cast<long>(item.getType());
  if ((type & QorObjectBase::Object) || type == QorObjectBase::TuplePattern)
    return QorEvalChild(ev, static_cast<QorExtractableI*>(item.getPointer()));
  if (type == QorObjectBase::Int) return QorEvalIntConst(ev, item.getInt(), nullptr);
  if (type == QorObjectBase::Num) return QorEvalNumConst(ev, item.getNum(), nullptr);
  if (type & QorObjectBase::String)
    return QorEvalSymbolConst(ev, ev->getEnv()->makeSymbol(static_cast<const char*>(item.getPointer())), nullptr);
  if (type & QorObjectBase::Symbol) return QorEvalSymbolConst(ev, static_cast<QorSymbolI*>(item.getPointer()), nullptr);
  if (type & QorObjectBase::Tuple) {
    if (type != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
    auto* t = static_cast<QorTupleI*>(item.getPointer());
    if (!t || t->getIndex() == -1) throw QorWrongUsage("unsupported tuple pattern");
    return QorEvalTupleConstOf(ev, t, nullptr);
  }
  if (type & QorObjectBase::NumCollection) throw QorWrongUsage("ASSERT FAILED: Map Item is not a collection of num.");
  if (type & QorObjectBase::SymbolCollection)
    throw QorWrongUsage("ASSERT FAILED: Map Item is not a collection of any.");
  if (type & QorObjectBase::IntCollection) throw QorWrongUsage("ASSERT FAILED: Map Item is not a collection of int.");
  return nullptr;
}

QorEvalExprI* tuplePattern(QorAdvModelEvaluatorI* ev, const QorTuplePatternI* p) {
  long n = p->getCount();
  QorEvalExprI** items = QorEvalNodeArray<QorEvalExprI>(ev, n);
  for (long i = 0; i < n; ++i) {
    items[i] = patternItem(ev, p, i);
    if (!items[i]) return nullptr;
  }
  auto* node = QorEvalMake<QorEvalTuplePatternI>(ev, n, items, QorEvalMutable(p), p->getKeyProperty());
  // Patterns over the same item nodes (and the same key mark) share one node;
  // a node built for nothing stays in the allocation stack.
  auto*& table = ev->patternTable;
  if (!table) {
    QorGenAlloc* alloc = ev->getEnv()->getGeneralAllocator();
    table = new (alloc->alloc(sizeof(*table)))
        QorEnvHashTable<QorEvalTuplePatternI*, QorEvalTuplePatternI*>(alloc, 31, QorPatternHashFunction,
                                                                       QorPatternCompFunction, false);
  }
  if (auto* e = table->lookup(node)) return e->value;
  table->add(node, node);
  return node;
}

// --- cells ---

template <class Node, class Model>
QorEvalExprI* cell(QorAdvModelEvaluatorI* ev, const Model* o) {
  QorEvalTupleExprI* t = tupleChild(ev, o->getTuple());
  return QorEvalMake<Node>(ev, t, QorEvalMutable(o), o->getColumn());
}

QorEvalExprI* tupleTupleCell(QorAdvModelEvaluatorI* ev, const QorTupleTupleCellExprI* o) {
  QorEvalTupleExprI* t = tupleChild(ev, o->getTuple());
  return QorEvalMake<QorEvalTupleTupleCellExprI>(ev, t, QorEvalMutable(o), o->getColumn(), o->getKeyProperty());
}

// --- generators ---

QorEvalExprI* generatorOver(QorAdvModelEvaluatorI* ev, const QorTupleGeneratorI* g, QorTupleSetI* set) {
  QorEvalTupleExprI* index = tupleChild(ev, g->getIndex());
  ev->extractFilters(g);
  QorGenAlloc* alloc = ev->getNodeGenAlloc();
  auto* it = new (alloc->alloc(sizeof(QorTupleIterator))) QorTupleIterator(alloc, QorTupleSet(set));
  return QorEvalMake<QorEvalTupleGeneratorI>(ev, index, it, static_cast<const QorGeneratorI*>(g));
}

QorEvalExprI* tupleSetGenerator(QorAdvModelEvaluatorI* ev, const QorTupleSetGeneratorI* g) {
  return generatorOver(ev, g, g->getTupleSet());
}

// Over a stored set the generator walks the set itself; over another set
// expression it walks the expression's current set, taken at each walk.
QorEvalExprI* tupleSetExprGenerator(QorAdvModelEvaluatorI* ev, const QorTupleSetExprGeneratorI* g) {
  QorTupleSetExprI* set = g->getSetExpr();
  if (!set) throw QorWrongUsage("can not extract", 0);
  if (set->isType(QorTupleSetConstI::GetTypeInfo()))
    return generatorOver(ev, g, static_cast<QorTupleSetConstI*>(set)->getTupleSet());
  QorEvalTupleExprI* index = tupleChild(ev, g->getIndex());
  ev->extract(set);
  ev->extractFilters(g);
  QorEvalExprI* setNode = ev->getExpr(set);
  if (!setNode || !setNode->isType(QorEvalTupleSetExprI::GetTypeInfo())) throw QorAlgorithm::ExtractFailure(nullptr);
  QorGenAlloc* alloc = ev->getNodeGenAlloc();
  auto* it = new (alloc->alloc(sizeof(QorTupleIterator))) QorTupleIterator(alloc);
  auto* node = QorEvalMake<QorEvalTupleGeneratorI>(ev, index, it, static_cast<const QorGeneratorI*>(g));
  node->setCollectionExpr(setNode);
  return node;
}

}  // namespace

void QorEvalRegisterTupleExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorTupleIndexI, tupleIndex>(t);
  QorEvalRegisterExtractor<QorTupleConstI, tupleConst>(t);
  QorEvalRegisterExtractor<QorTuplePatternI, tuplePattern>(t);
  QorEvalRegisterExtractor<QorIntTupleCellExprI, cell<QorEvalIntTupleCellExprI, QorIntTupleCellExprI>>(t);
  QorEvalRegisterExtractor<QorNumTupleCellExprI, cell<QorEvalNumTupleCellExprI, QorNumTupleCellExprI>>(t);
  QorEvalRegisterExtractor<QorSymbolTupleCellExprI, cell<QorEvalSymbolTupleCellExprI, QorSymbolTupleCellExprI>>(t);
  QorEvalRegisterExtractor<QorTupleTupleCellExprI, tupleTupleCell>(t);
  QorEvalRegisterExtractor<QorIntCollectionTupleCellExprI,
                           cell<QorEvalIntCollectionTupleCellExprI, QorIntCollectionTupleCellExprI>>(t);
  QorEvalRegisterExtractor<QorNumCollectionTupleCellExprI,
                           cell<QorEvalNumCollectionTupleCellExprI, QorNumCollectionTupleCellExprI>>(t);
  QorEvalRegisterExtractor<QorSymbolCollectionTupleCellExprI,
                           cell<QorEvalSymbolCollectionTupleCellExprI, QorSymbolCollectionTupleCellExprI>>(t);
  QorEvalRegisterExtractor<QorTupleSetGeneratorI, tupleSetGenerator>(t);
  QorEvalRegisterExtractor<QorTupleSetExprGeneratorI, tupleSetExprGenerator>(t);
}
