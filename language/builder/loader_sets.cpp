#include "language/builder/loader_sets.h"

#include "language/arrays/map.h"
#include "language/arrays/set_sub_map.h"
#include "language/builtins/function_exprs.h"
#include "language/tuples/aggregate_set_exprs.h"
#include "language/tuples/set_binary_ops.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_expr_pos.h"
#include "language/tuples/tupleset.h"
#include "language/types/type.h"
#include "modelling/collections/collection.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"

namespace {

bool is(const QorRttiEnvObjectI* object, QorTypeInfo type) { return object && object->isType(type); }

const QorKalType* itemOf(const QorKalType& setType) {
  const QorKalCollectionType* collection = setType.asCollection();
  return collection ? collection->getItemType() : nullptr;
}

template <class Abstract>
QorExtractableI* subscript(QorRttiEnvObjectI* a, QorMapExtractIndexI* index) {
  return static_cast<Abstract*>(a)->makeSubMap(index);
}

}  // namespace

bool QorKalSetSlotValue(const QorKalKorvelFactory&, const QorKalType& itemType, QorRttiEnvObjectI* a,
                        QorMapExtractIndexI* index, QorKalValue& result) {
  if (!itemType.isSet() || !a) return false;
  const QorKalType* item = itemOf(itemType);
  if (!item) return false;
  QorExtractableI* access = nullptr;
  if (is(a, QorIntCollectionSubMapExprI::GetTypeInfo())) {
    access = subscript<QorIntCollectionSubMapExprI>(a, index);
  } else if (is(a, QorNumCollectionSubMapExprI::GetTypeInfo())) {
    access = subscript<QorNumCollectionSubMapExprI>(a, index);
  } else if (is(a, QorSymbolCollectionSubMapExprI::GetTypeInfo())) {
    access = subscript<QorSymbolCollectionSubMapExprI>(a, index);
  } else if (is(a, QorTupleSetSubMapExprI::GetTypeInfo())) {
    access = subscript<QorTupleSetSubMapExprI>(a, index);
  } else if (is(a, QorMapI::GetTypeInfo())) {
    auto* map = static_cast<QorMapI*>(a);
    if (item->isInt())
      access = QorMakeSetSubMap(QorIntCollectionMap(map), index).getImpl();
    else if (item->isFloat())
      access = QorMakeSetSubMap(QorNumCollectionMap(map), index).getImpl();
    else if (item->isString())
      access = QorMakeSetSubMap(QorSymbolSetMap(map), index).getImpl();
    else if (item->isTuple())
      access = QorMakeTupleSetSubMap(map, index).getImpl();
  }
  if (!access) return false;
  result = QorKalValue::Pointer(access);
  return true;
}

QorExtractableI* QorKalMakeSetAggregate(const QorKalKorvelFactory& factory, const QorKalType& setType,
                                        QorKalSetAggregateKind kind, long count, QorGeneratorI* const* generators,
                                        QorExtractableI* body, const QorTupleSchemaI* schema) {
  const QorKalType* item = itemOf(setType);
  if (!item || !body || count < 1) return nullptr;
  QorEnvI* env = factory.getModelEnv();
  // The body's own kind must fit the family: a value of the item type for a
  // set of values, a set of the item type for union and inter.
  bool setBody = kind != QorKalSetOfValues;
  bool fits = false;
  if (item->isInt())
    fits = setBody ? body->isType(QorIntCollectionExprI::GetTypeInfo()) : body->isType(QorIntExprI::GetTypeInfo());
  else if (item->isFloat())
    fits = setBody ? body->isType(QorNumCollectionExprI::GetTypeInfo()) : body->isNumExpr();
  else if (item->isString())
    fits = setBody ? body->isType(QorSymbolCollectionExprI::GetTypeInfo()) : body->isAnyExpr();
  else if (item->isTuple())
    fits = setBody ? body->isType(QorTupleSetExprI::GetTypeInfo()) : body->isAnyExpr();
  if (!fits) return nullptr;

  auto** copy = static_cast<QorGeneratorI**>(env->alloc(count * sizeof(QorGeneratorI*)));
  for (long i = 0; i < count; ++i) copy[i] = generators[i];
  auto* c = new (env) QorExtendedComprehensionI(env, count, copy, body);
  if (item->isInt()) {
    if (kind == QorKalSetOfValues) return new (env) QorIntAggregateSetExprI(c);
    if (kind == QorKalUnionOfSets) return new (env) QorIntAggregateUnionSetExprI(c);
    return new (env) QorIntAggregateInterSetExprI(c);
  }
  if (item->isFloat()) {
    if (kind == QorKalSetOfValues) return new (env) QorNumAggregateSetExprI(c);
    if (kind == QorKalUnionOfSets) return new (env) QorNumAggregateUnionSetExprI(c);
    return new (env) QorNumAggregateInterSetExprI(c);
  }
  if (item->isString()) {
    if (kind == QorKalSetOfValues) return new (env) QorSymbolAggregateSetExprI(c);
    if (kind == QorKalUnionOfSets) return new (env) QorSymbolAggregateUnionSetExprI(c);
    return new (env) QorSymbolAggregateInterSetExprI(c);
  }
  QorTupleSetExprI* result = nullptr;
  if (kind == QorKalSetOfValues)
    result = new (env) QorTupleAggregateSetExprI(schema, c);
  else if (kind == QorKalUnionOfSets)
    result = new (env) QorTupleAggregateUnionSetExprI(c);
  else
    result = new (env) QorTupleAggregateInterSetExprI(c);
  if (!result->getSchema() && schema) result->setSchema(schema);
  return result;
}

QorConstraintI* QorKalOrderedFilter(const QorKalKorvelFactory& factory, QorRttiEnvObjectI* collection,
                                    QorExtractableI* i, QorExtractableI* j) {
  QorEnvI* env = factory.getModelEnv();
  if (is(collection, QorTupleSetI::GetTypeInfo())) {
    if (!is(i, QorTupleExprI::GetTypeInfo()) || !is(j, QorTupleExprI::GetTypeInfo())) return nullptr;
    QorExtractableI* set = factory.getLiteralTupleSet(QorKalValue::Pointer(collection));
    if (!is(set, QorTupleSetExprI::GetTypeInfo())) return nullptr;
    auto* tuples = static_cast<QorTupleSetExprI*>(set);
    auto* first = new (env) QorTupleSetOrdI(env, tuples, static_cast<QorTupleExprI*>(i));
    auto* second = new (env) QorTupleSetOrdI(env, tuples, static_cast<QorTupleExprI*>(j));
    return (QorIntExprArg(first) < QorIntExprArg(second)).getImpl();
  }
  if (is(collection, QorAnyCollectionI::GetTypeInfo()) && !is(collection, QorTupleCollectionI::GetTypeInfo())) {
    if (!i || !j || !i->isAnyExpr() || !j->isAnyExpr()) return nullptr;
    auto* set = static_cast<QorAnyCollectionI*>(static_cast<QorDiscreteDataCollectionI*>(collection));
    auto* first = new (env) QorSymbolSetOrdI(env, set, static_cast<QorAnyExprI*>(i));
    auto* second = new (env) QorSymbolSetOrdI(env, set, static_cast<QorAnyExprI*>(j));
    return (QorIntExprArg(first) < QorIntExprArg(second)).getImpl();
  }
  // A set known per instantiation orders its items when it is walked.
  if (is(collection, QorIntCollectionExprI::GetTypeInfo()) || is(collection, QorNumCollectionExprI::GetTypeInfo()) ||
      is(collection, QorSymbolCollectionExprI::GetTypeInfo()))
    return QorMakeSetOrderedFilter(env, collection, i, j);
  if (!is(collection, QorIntCollectionI::GetTypeInfo()) && !is(collection, QorNumCollectionI::GetTypeInfo()))
    return nullptr;
  if (!i || !j || !i->isNumExpr() || !j->isNumExpr()) return nullptr;
  QorKalRegisterFunctionExtractors(env, factory.getDataEnv(), factory.getEvaluator());
  QorKalSetMove move;
  move.set = static_cast<QorDiscreteDataCollectionI*>(collection);
  move.integer = is(collection, QorIntCollectionI::GetTypeInfo());
  auto* first = new (env) QorKalIntFunctionExprI(env, QorKalNumFunctionKind::Ord, static_cast<QorNumExprI*>(i), move);
  auto* second = new (env) QorKalIntFunctionExprI(env, QorKalNumFunctionKind::Ord, static_cast<QorNumExprI*>(j), move);
  return (QorIntExprArg(first) < QorIntExprArg(second)).getImpl();
}

QorExtractableI* QorKalMakeSetByExtension(const QorKalKorvelFactory& factory, const QorKalType& setType,
                                          const std::vector<QorKalValue>& values, const QorTupleSchemaI* schema) {
  const QorKalType* item = itemOf(setType);
  if (!item) return nullptr;
  if (item->isTuple()) {
    if (!schema) return nullptr;
    std::vector<QorExtractableI*> tuples;
    for (const QorKalValue& v : values) {
      QorExtractableI* x = factory.getLiteralTuple(v);
      if (!x || !x->isAnyExpr()) return nullptr;
      tuples.push_back(x);
    }
    QorEnvI* env = factory.getModelEnv();
    return new (env) QorTupleSetByExtensionExprI(env, schema, static_cast<long>(tuples.size()), tuples.data());
  }
  if (!(item->isInt() || item->isFloat() || item->isString())) return nullptr;
  std::vector<QorExtractableI*> items;
  for (const QorKalValue& v : values) {
    QorExtractableI* x = nullptr;
    if (item->isInt()) x = factory.getLiteralInt(v);
    else if (item->isFloat()) x = factory.getLiteralNum(v);
    else x = factory.getLiteralSymbol(v);
    if (!x) return nullptr;
    items.push_back(x);
  }
  QorEnvI* env = factory.getModelEnv();
  long n = static_cast<long>(items.size());
  if (item->isInt()) return new (env) QorIntSetByExtensionExprI(env, n, items.data());
  if (item->isFloat()) return new (env) QorNumSetByExtensionExprI(env, n, items.data());
  return new (env) QorSymbolSetByExtensionExprI(env, n, items.data());
}
