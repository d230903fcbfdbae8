// "operatorALL" and "append": each call builds one collected map (through
// the installed collected-map operations), never a language array.
#include "language/builtins/collected_maps.h"

#include <string_view>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/builtins/factory_ops.h"
#include "language/messages/exceptions.h"
#include "language/types/type.h"
#include "modelling/collections/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable_array.h"

using Factory = QorKalKorvelFactory;

const QorKalCollectedMapOps& QorKalCollectedMapOps::Get() {
  if (!_installed) throw QorKalInternal("collected maps are not available", __FILE__, __LINE__);
  return *_installed;
}

namespace {

const QorKalFactoryOps& ops() { return QorKalFactoryOps::Get(); }
const QorKalCollectedMapOps& maps() { return QorKalCollectedMapOps::Get(); }

const QorKalValue& arg(const QorKalValueList& values, size_t i) {
  if (i >= values.size()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return values[i];
}

QorRtti* objectOf(const QorKalValue& value) {
  if (value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  return static_cast<QorRtti*>(value.getPointer());
}

QorRttiEnvObjectI* envObjectOf(const QorKalValue& value) {
  QorRtti* object = objectOf(value);
  if (!object) return nullptr;
  if (!object->isType(QorRttiEnvObjectI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  return static_cast<QorRttiEnvObjectI*>(object);
}

// The generators as the model builder hands them over.
QorComprehensionI* comprehensionOf(const Factory& f, const QorKalValue& value) {
  if (value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* generators = static_cast<const std::vector<QorGeneratorI*>*>(value.getPointer());
  if (!generators) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (generators->empty()) throw QorEmptyHandleException();
  return QorComprehensionI::Make(ops().getModelEnv(f), static_cast<long>(generators->size()), generators->data());
}

const QorKalType* typeOf(const QorKalValue& value) {
  if (!value.hasType()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return value.getType();
}

template <class Map>
QorKalValue mapValue(Map* map) {
  return QorKalValue::Pointer(map ? QorKalCollectedMapOps::Get().asExtractable(map) : nullptr);
}

// Element kinds of numeric maps.
constexpr long kNum = 0, kInt = 1, kNumVar = 2, kIntVar = 3;

bool holdsDecisions(const QorKalType* type) {
  if (type->isDecisionVariable()) return true;
  return type->isArray() && type->asArray()->getTargetItemType()->isDecisionVariable();
}

}  // namespace

// ---------------------------------------------------------------------------
// all
// ---------------------------------------------------------------------------

QorKalValue All::invoke(const Factory& f, const QorKalValueList& values) const {
  const QorKalValue& generators = arg(values, 0);
  if (generators.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorIntRangeExprI* range = ops().getLiteralIntRange(f, arg(values, 1));
  const QorKalValue& item = arg(values, 2);
  const QorKalType* type = typeOf(item);
  bool integer = type->isInt();
  QorNumExprI* body = integer ? ops().getLiteralInt(f, item) : ops().getLiteralNum(f, item);
  if (!body) throw QorKalAssertFailed(__FILE__, __LINE__);
  long kind = type->isDecisionVariable() ? (integer ? kIntVar : kNumVar) : (integer ? kInt : kNum);
  QorComprehensionI* comprehension = comprehensionOf(f, generators);
  return mapValue(maps().makeComprehensionMap(ops().getModelEnv(f), comprehension, range, body, kind));
}

QorKalValue AllInterval::invoke(const Factory& f, const QorKalValueList& values) const {
  const QorKalValue& generators = arg(values, 0);
  if (generators.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalValue& rangeValue = arg(values, 1);
  if (rangeValue.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorIntRangeExprI* range = ops().getLiteralIntRange(f, rangeValue);
  const QorKalValue& item = arg(values, 2);
  const QorKalType* type = typeOf(item);
  if (!type->isDecisionVariable() || !type->isInterval()) return QorKalValue::Pointer(nullptr);
  QorRttiEnvObjectI* object = envObjectOf(item);
  if (object && !object->isType(QorExtractableI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* interval = static_cast<QorExtractableI*>(object);
  QorComprehensionI* comprehension = comprehensionOf(f, generators);
  return mapValue(maps().makeComprehensionMap(ops().getModelEnv(f), comprehension, range, interval, 0L));
}

// ---------------------------------------------------------------------------
// append
// ---------------------------------------------------------------------------

namespace {

// The two families of append: how a whole array and a run of scalars
// become maps of the family.
struct NumMaps {
  static QorNumCollectedMapI* whole(const Factory& f, const QorKalValue& v) { return GetAllCollectedMap(f, v, true); }
  static QorNumCollectedMapI* run(const Factory& f, const QorKalValueList& l, long first, long count) {
    return CreateCollectedMap(f, l, first, count);
  }
};
struct IntervalMaps {
  static QorExtractableCollectedMapI* whole(const Factory& f, const QorKalValue& v) {
    return GetAllIntervalCollectedMap(f, v);
  }
  static QorExtractableCollectedMapI* run(const Factory& f, const QorKalValueList& l, long first, long count) {
    return CreateIntervalCollectedMap(f, l, first, count);
  }
};

// The first scalar (or the first whole array), then the other scalars.
template <class Family>
QorKalValue appendScalars(const Factory& f, const QorKalValueList& values, bool leadingArray) {
  long n = static_cast<long>(values.size());
  auto* left = leadingArray ? Family::whole(f, arg(values, 0)) : Family::run(f, values, 0, 1);
  auto* right = Family::run(f, values, 1, n - 1);
  return mapValue(maps().makeAppendedMap(ops().getModelEnv(f), left, right));
}

template <class Family>
QorKalValue appendArrays(const Factory& f, const QorKalValueList& values) {
  auto* accumulated = Family::whole(f, arg(values, 0));
  QorEnvI* env = ops().getModelEnv(f);
  for (size_t i = 1; i < values.size(); ++i)
    accumulated = maps().makeAppendedMap(env, accumulated, Family::whole(f, values[i]));
  return mapValue(accumulated);
}

}  // namespace

QorKalValue AppendScal::invoke(const Factory& f, const QorKalValueList& values) const {
  return appendScalars<NumMaps>(f, values, false);
}
QorKalValue AppendArrayScal::invoke(const Factory& f, const QorKalValueList& values) const {
  return appendScalars<NumMaps>(f, values, true);
}
QorKalValue AppendArray::invoke(const Factory& f, const QorKalValueList& values) const {
  return appendArrays<NumMaps>(f, values);
}
QorKalValue AppendIntervalScalScal::invoke(const Factory& f, const QorKalValueList& values) const {
  return appendScalars<IntervalMaps>(f, values, false);
}
QorKalValue AppendIntervalArrayScal::invoke(const Factory& f, const QorKalValueList& values) const {
  return appendScalars<IntervalMaps>(f, values, true);
}
QorKalValue AppendIntervalArrayArray::invoke(const Factory& f, const QorKalValueList& values) const {
  return appendArrays<IntervalMaps>(f, values);
}

QorKalBuiltinFunction* QorKalMakeCollectedMapBuiltin(const QorKalFunctionId& id, const QorKalType& result,
                                                     const char* className, QorKalBuiltinFunction::Rule rule,
                                                     bool arithmetic, const QorKalType* dexprType, long ruleArg) {
  if (!className) return nullptr;
  std::string_view name(className);
  QorKalBuiltinMaker make = nullptr;
  if (name == "All") make = &QorKalMakeBuiltinAs<All>;
  else if (name == "AllInterval") make = &QorKalMakeBuiltinAs<AllInterval>;
  else if (name == "AppendScal") make = &QorKalMakeBuiltinAs<AppendScal>;
  else if (name == "AppendArrayScal") make = &QorKalMakeBuiltinAs<AppendArrayScal>;
  else if (name == "AppendArray") make = &QorKalMakeBuiltinAs<AppendArray>;
  else if (name == "AppendIntervalScalScal") make = &QorKalMakeBuiltinAs<AppendIntervalScalScal>;
  else if (name == "AppendIntervalArrayScal") make = &QorKalMakeBuiltinAs<AppendIntervalArrayScal>;
  else if (name == "AppendIntervalArrayArray") make = &QorKalMakeBuiltinAs<AppendIntervalArrayArray>;
  return make ? make(id, result, className, rule, arithmetic, dexprType, ruleArg) : nullptr;
}

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

QorNumCollectedMapI* GetAllCollectedMap(const Factory& f, const QorKalValue& value, bool integer) {
  QorRttiEnvObjectI* object = envObjectOf(value);
  if (!object) return nullptr;
  if (object->isType(QorMapI::GetTypeInfo())) {
    auto* array = static_cast<QorMapI*>(object);
    // Arrays of variables carry the object bit with the item kind (5, 9).
    uint32_t items = array->getLastItemType();
    long kind = (items & QorObjectBase::Object) ? (integer ? kIntVar : kNumVar)
                : items == QorObjectBase::Num  ? kNum
                                               : kInt;
    return maps().makeArrayMap(ops().getModelEnv(f), array, kind);
  }
  if (QorNumCollectedMapI* map = maps().asNumMap(object)) return map;
  throw QorKalAssertFailed(__FILE__, __LINE__);
}

QorNumCollectedMapI* CreateCollectedMap(const Factory& f, const QorKalValueList& list, long first, long count) {
  if (first < 0 || count < 0 || static_cast<size_t>(first + count) > list.size())
    throw QorKalAssertFailed(__FILE__, __LINE__);
  QorEnvI* env = ops().getModelEnv(f);
  QorIntVarMap array(QorEnv(env), QorIntRange(env, 0, count - 1));
  for (long i = 0; i < count; ++i)
    array.getImpl()->setAtAbsoluteIndex(i, QorKalObject(QorIntExprArg(ops().getLiteralInt(f, list[first + i]))));
  long kind = holdsDecisions(typeOf(arg(list, 0))) ? kIntVar : kInt;
  return maps().makeExprArrayMap(env, array.getImpl(), kind);
}

QorExtractableCollectedMapI* GetAllIntervalCollectedMap(const Factory& f, const QorKalValue& value) {
  QorRttiEnvObjectI* object = envObjectOf(value);
  if (!object) return nullptr;
  if (QorExtractableCollectedMapI* map = maps().asExtractableMap(object)) return map;
  if (!object->isType(QorMapI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  return maps().makeExtractableArrayMap(ops().getModelEnv(f), static_cast<QorMapI*>(object), 0);
}

QorExtractableCollectedMapI* CreateIntervalCollectedMap(const Factory& f, const QorKalValueList& list, long first,
                                                        long count) {
  if (first < 0 || count < 0 || static_cast<size_t>(first + count) > list.size())
    throw QorKalAssertFailed(__FILE__, __LINE__);
  QorEnvI* env = ops().getModelEnv(f);
  QorExtractableMap array(QorEnv(env), QorIntRange(env, 0, count - 1));
  for (long i = 0; i < count; ++i) {
    QorRttiEnvObjectI* object = envObjectOf(list[first + i]);
    if (object && !object->isType(QorExtractableI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    array.getImpl()->setAtAbsoluteIndex(i, QorKalObject(QorExtractable(static_cast<QorExtractableI*>(object))));
  }
  return maps().makeExtractableExprArrayMap(env, array.getImpl(), 0);
}

void QorKalCollectedMapOps::copyCriteria(QorNumCollectedMapI*, QorNumExprArray&) const {
  throw QorKalInternal("NOT YET", "criteria of a collected map", __FILE__, __LINE__);
}

QorNumArray getNumArray(QorRttiEnvObjectI* object) {
  if (!object || !object->isType(QorMapI::GetTypeInfo())) return QorNumArray();
  auto* array = static_cast<QorMapI*>(object);
  if (array->getLastItemType() != QorObjectBase::Num) return QorNumArray();
  QorNumArray values(QorEnv(array->getEnv()), 0);
  for (QorMapIterator it(array); it.ok(); ++it) values.add(it.current().getNum());
  return values;
}

// Arrays of float variables (item kind 9) hold float expressions; every
// other array is served by the collected-map road.
QorExtractableArray getNumVarArray(QorRttiEnvObjectI* object) {
  if (!object || !object->isType(QorMapI::GetTypeInfo())) return QorExtractableArray();
  auto* array = static_cast<QorMapI*>(object);
  if (array->getLastItemType() != (QorObjectBase::Object | QorObjectBase::Num)) return QorExtractableArray();
  QorExtractableArray exprs(QorEnv(array->getEnv()), 0);
  for (QorMapIterator it(array); it.ok(); ++it)
    exprs.add(QorNumExpr(static_cast<QorNumExprI*>(it.current().getPointer())));
  return exprs;
}

// Light arrays of decision expressions are not built by this system: every
// object takes the array road.
QorNumExprArray getNumExprArray(QorRttiEnvObjectI* object) {
  QorExtractableArray exprs = getNumVarArray(object);
  return QorNumExprArray(exprs.getImpl());
}
