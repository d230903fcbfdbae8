// Tuple cells filled from a tuple pattern, and the lookup of a pattern in a
// tuple set (by all its cells or by its key cells).
#include <cmath>

#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/schema.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/lin_term.h"

namespace {

// The value of a constant modelling object, or of any other object through
// the model evaluator of its environment.
QorKalObject groundItem(const QorKalObject& item) {
  auto* x = static_cast<QorExtractableI*>(item.getPointer());
  if (!x) throw QorWrongUsage("Unknown column type");
  QorTypeInfo t = x->getTypeInfo();
  if (t == QorIntLinTermI::GetTypeInfo()) {
    auto* s = static_cast<QorIntLinTermI*>(x);
    if (!s->hasTerms() && !s->getFirstExpr()) return QorKalObject(s->getConstant());
  } else if (t == QorNumLinTermI::GetTypeInfo()) {
    auto* s = static_cast<QorNumLinTermI*>(x);
    if (!s->hasTerms() && !s->getFirstExpr()) return QorKalObject(s->getNumConstant());
  } else if (t == QorSymbolConstI::GetTypeInfo()) {
    return QorKalObject(QorObjectBase::Symbol, static_cast<QorSymbolConstI*>(x)->getSymbol());
  } else if (t == QorTupleConstI::GetTypeInfo()) {
    return QorKalObject(QorObjectBase::Tuple, static_cast<QorTupleConstI*>(x)->getTuple());
  }
  uint32_t kind = 0;
  if (QorDataCollectionI* set = QorConstantCollectionOf(x, &kind))
    return QorKalObject(static_cast<QorObjectBase::Type>(kind), set);
  auto* evaluator = static_cast<QorAdvModelEvaluatorI*>(x->getEnv()->getModelEvaluator());
  if (!evaluator) throw QorWrongUsage("can not call evaluator");
  return QorAdvModelEvaluator(evaluator).evaluate(item, nullptr);
}

bool isIntColumn(const QorTupleCollectionI* c, long j) {
  return j >= 0 && j < c->getColumnNumber() && c->getColumn(j)->isIntDataColumn();
}

}  // namespace

QorTupleCellArray QorTupleCollectionI::getOrMakeSharedTupleCells(QorTuplePatternI* pattern) {
  if (_referenceMarker)
    throw QorWrongUsage("QorTupleCollectionI::getOrMakeSharedTupleCells with pattern not implemented with referecnes");
  if (!_sharedTupleCells) _sharedTupleCells = newCells(0);
  QorTupleCellArray cells(_sharedTupleCells);
  cells.resize(0);
  long count = pattern->getCount();
  if (count == 0) return cells;
  bool tupleColumns = false;
  for (long c = 0, m = _schema->getSize(); c < m; ++c) tupleColumns = tupleColumns || _schema->getColumn(c)->isTuple();
  if (!tupleColumns && count == 1 && (pattern->getItem(0)->getType() & QorObjectBase::Tuple)) {
    const QorKalObject* item = pattern->getItem(0);
    if (item->getType() != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
    auto* tuple = static_cast<QorTupleI*>(item->getPointer());
    QorTupleCollectionI* owner = tuple ? tuple->getCollection() : nullptr;
    if (!owner) throw QorWrongUsage("ASSERT FAILED: Use empty handle.");
    long row = owner->getAbsoluteIndexFromTupleIndex(tuple->getIndex());
    if (owner == this) return getOrMakeSharedTupleCells(row);
    owner->addTupleCells(QorTupleCellArray(_sharedTupleCells), row);
    return QorTupleCellArray(_sharedTupleCells);
  }
  // A pattern of key items names the key columns, one item per key.
  QorIntArray keys = _schema->getOrMakeKeyIndexes();
  bool keyOnly = count != _schema->getSize() && keys.getImpl() && count == keys.getSize();
  for (long j = 0; j < count; ++j) {
    long column = keyOnly ? keys[j] : j;
    QorKalObject item = *pattern->getItem(j);
    uint32_t t = item.getType();
    if ((t & QorObjectBase::Object) && !(t & QorObjectBase::TuplePattern)) {
      bool isFloat = (t & QorObjectBase::Num) != 0;
      item = groundItem(item);
      if (isFloat && item.getType() == QorObjectBase::Num && isIntColumn(this, column)) {
        double f = item.getNum();
        if (f != std::floor(f)) throw QorWrongUsage("Can not use float for tuple");
        item = QorKalObject(static_cast<long>(f));
      }
      t = item.getType();
    }
    QorTupleCellArray out(_sharedTupleCells);
    bool pointerKind = (t & (QorObjectBase::TuplePattern | QorObjectBase::Tuple | QorObjectBase::String)) &&
                       !(t & (QorObjectBase::Int | QorObjectBase::Num));
    if (pointerKind && !item.getPointer()) throw QorWrongUsage("ASSERT FAILED: Use empty handle.");
    if (t & QorObjectBase::TuplePattern) {
      if (column < 0 || column >= getColumnNumber()) throw QorWrongUsage("Missing components in the tuple");
      QorTupleCollectionI* sub = getTupleColumn(column);
      if (!sub) throw QorWrongUsage("Unknown column type");
      QorTupleCellArray nested = sub->getOrMakeSharedTupleCells(static_cast<QorTuplePatternI*>(item.getPointer()));
      out.add(nested.getImpl());
    } else if (t & QorObjectBase::Int) {
      out.add(QorTuplePath::MakeIntCell(item.getInt()));
    } else if (t & QorObjectBase::Num) {
      out.add(QorTuplePath::MakeNumCell(t == QorObjectBase::Num ? item.getNum() : (double)item.getInt()));
    } else if (t & QorObjectBase::String) {
      out.add(QorTuplePath::MakeAnyCell(_env->makeSymbol(static_cast<const char*>(item.getPointer()))));
    } else if (t & QorObjectBase::Symbol) {
      out.add(QorTuplePath::MakeAnyCell(item.getPointer()));
    } else if (t & (QorObjectBase::IntCollection | QorObjectBase::NumCollection | QorObjectBase::SymbolCollection)) {
      if (t != QorObjectBase::IntCollection && (t & QorObjectBase::IntCollection))
        throw QorWrongUsage("ASSERT FAILED: Map Item is not a collection of int.");
      if (t != QorObjectBase::NumCollection && (t & QorObjectBase::NumCollection))
        throw QorWrongUsage("ASSERT FAILED: Map Item is not a collection of num.");
      if (t != QorObjectBase::SymbolCollection && (t & QorObjectBase::SymbolCollection))
        throw QorWrongUsage("ASSERT FAILED: Map Item is not a collection of any.");
      auto* set = static_cast<QorDataCollectionI*>(item.getPointer());
      if (set && set->getEnv() != _env) set = set->makeClone(_env);
      out.add(QorTuplePath::MakeAnyCell(set));
    } else if (t & QorObjectBase::Tuple) {
      if (t != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
      auto* tuple = static_cast<QorTupleI*>(item.getPointer());
      QorTupleCollectionI* owner = tuple->getCollection();
      if (!owner) throw QorWrongUsage("ASSERT FAILED: Use empty handle.");
      owner->addTupleCells(out, owner->getAbsoluteIndexFromTupleIndex(tuple->getIndex()));
    } else {
      throw QorWrongUsage("Unknown column type");
    }
  }
  QorTupleCellArray(_sharedTupleCells).convertTo(this, static_cast<const QorTupleSchemaI*>(nullptr));
  return QorTupleCellArray(_sharedTupleCells);
}

long QorTupleSetI::getIndex(QorTuplePatternI* pattern) {
  if (!pattern) return -1;
  if (pattern->getStatus() != QorTuplePatternI::Constant && !pattern->isPatternConst()) {
    auto* evaluator = static_cast<QorAdvModelEvaluatorI*>(pattern->getEnv()->getModelEvaluator());
    if (!evaluator) throw QorWrongUsage("can not call evaluator");
    QorKalObject value = QorAdvModelEvaluator(evaluator).evaluate(QorKalObject(QorTupleExprArg(pattern)), this);
    if (value.getType() == QorObjectBase::TuplePattern)
      return getIndex(static_cast<QorTuplePatternI*>(value.getPointer()));
    if (value.getType() != QorObjectBase::Tuple) return -1;
    long i = getIndex(static_cast<const QorTupleI*>(value.getPointer()));
    return i < 0 ? i : getAbsoluteIndexFromTupleIndex(i);
  }
  if (_rowCount == 0) return -1;
  QorTupleCellArray shared = getOrMakeSharedTupleCells(pattern);
  QorGenAlloc* alloc = _env->getGeneralAllocator();
  QorTupleCellArray copy(new (alloc) QorTupleCellArrayI(alloc, shared.getImpl()));
  long r;
  try {
    r = getIndex(copy);
  } catch (...) {
    copy.end();
    throw;
  }
  copy.end();
  return r;
}
