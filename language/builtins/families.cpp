// Generic invokes of the built-in families and their leaf operations.
#include "language/builtins/families.h"

#include <string_view>
#include <unordered_map>

#include "language/builtins/collected_maps.h"
#include "language/builtins/factory_ops.h"
#include "language/builtins/global_constraints.h"
#include "language/builtins/post_solve.h"
#include "language/builtins/value_families.h"
#include "language/messages/exceptions.h"
#include "language/arrays/dexpr_map_light.h"
#include "language/arrays/map.h"
#include "language/tuples/aggregate.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/diff.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/minmax_arrays.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/operators.h"

using Factory = QorKalKorvelFactory;

// Registrations without a family of their own here (the constraint-engine
// and scheduling built-ins, the set navigation) are not built yet.
QorKalValue QorKalBuiltinFunction::invoke(const Factory&, const QorKalValueList&) const {
  throw QorKalInternal("NOT YET", getClassName() ? getClassName() : getName(), __FILE__, __LINE__);
}

QorRttiEnvObjectI* QorKalFactoryOps::staticLexMap(const Factory&, QorNumCollectedMapI*) const {
  throw QorKalInternal("NOT YET", "staticLex over a collected map", __FILE__, __LINE__);
}
QorRttiEnvObjectI* QorKalFactoryOps::staticLexFull(const Factory&, QorNumExprArray, QorNumArray, QorIntArray,
                                                   QorNumArray, QorNumArray) const {
  throw QorKalInternal("NOT YET", "staticLexFull", __FILE__, __LINE__);
}

const QorKalFactoryOps& QorKalFactoryOps::Get() {
  if (!_installed) throw QorKalInternal("no object factory operations installed", __FILE__, __LINE__);
  return *_installed;
}

namespace {

const QorKalValue& arg(const QorKalValueList& values, size_t i) {
  if (i >= values.size()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return values[i];
}

QorIntExprI* toInt(const Factory& f, const QorKalValue& v) {
  QorIntExprI* e = QorKalFactoryOps::Get().getLiteralInt(f, v);
  if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
  return e;
}
QorNumExprI* toNum(const Factory& f, const QorKalValue& v) {
  QorNumExprI* e = QorKalFactoryOps::Get().getLiteralNum(f, v);
  if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
  return e;
}
QorConstraintI* toCt(const Factory& f, const QorKalValue& v) {
  QorConstraintI* c = QorKalFactoryOps::Get().getLiteralConstraint(f, v);
  if (!c) throw QorKalAssertFailed(__FILE__, __LINE__);
  return c;
}

const QorKalGeneratorList* generatorsOf(const QorKalValue& v) {
  if (v.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* generators = static_cast<const QorKalGeneratorList*>(v.getPointer());
  if (!generators || generators->empty()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return generators;
}

QorComprehensionI* comprehension(const Factory& f, const QorKalGeneratorList* generators) {
  return QorComprehensionI::Make(QorKalFactoryOps::Get().getModelEnv(f), (long)generators->size(), generators->data());
}

QorIntExprI* asInt(QorNumExprI* e) {
  if (!e || !e->isType(QorIntExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  return static_cast<QorIntExprI*>(e);
}

QorKalValue object(QorExtractableI* x) { return QorKalValue::Pointer(x); }
QorKalValue object(QorRttiEnvObjectI* x) { return QorKalValue::Pointer(x); }
QorKalValue recorded(const Factory& f, const QorConstraint& c) {
  return object(QorKalFactoryOps::Get().recordConstraint(f, c.getImpl()));
}

}  // namespace

// ---- generic invokes of the families

QorKalValue AbstractBinaryIntFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  QorIntExprI* a = toInt(f, arg(values, 0));
  QorIntExprI* b = toInt(f, arg(values, 1));
  return invoke(f, a, b);
}

QorKalValue AbstractBinaryNumFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  QorNumExprI* a = toNum(f, arg(values, 0));
  QorNumExprI* b = toNum(f, arg(values, 1));
  return invoke(f, a, b);
}

QorKalValue AbstractNaryIntFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  std::vector<QorIntExprI*> args;
  args.reserve(values.size());
  for (const QorKalValue& v : values) args.push_back(toInt(f, v));
  if (args.empty()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return invoke(f, args);
}

QorKalValue AbstractNaryNumFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  std::vector<QorNumExprI*> args;
  args.reserve(values.size());
  for (const QorKalValue& v : values) args.push_back(toNum(f, v));
  if (args.empty()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return invoke(f, args);
}

QorKalValue AbstractBinaryConstraintFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  QorConstraintI* a = toCt(f, arg(values, 0));
  QorConstraintI* b = toCt(f, arg(values, 1));
  return invoke(f, a, b);
}

QorKalValue AbstractUnaryConstraintFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  return invoke(f, toCt(f, arg(values, 0)));
}

QorKalValue AbstractAggregateFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  const QorKalGeneratorList* generators = generatorsOf(arg(values, 0));
  const QorKalValue& body = arg(values, 1);
  bool asNumber = body.getTag() == QorKalValue::DOUBLE || body.getTag() == QorKalValue::POINTER;
  return invoke(f, generators, asNumber ? toNum(f, body) : toInt(f, body));
}

QorKalValue AbstractAggregateBoolFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  const QorKalGeneratorList* generators = generatorsOf(arg(values, 0));
  return invoke(f, generators, toCt(f, arg(values, 1)));
}

// ---- arithmetic and comparisons

#define KAL_OPS QorKalFactoryOps::Get()

QorKalValue PlusInt::invoke(const Factory& f, QorIntExprI* a, QorIntExprI* b) const { return object(KAL_OPS.plus(f, a, b)); }
QorKalValue MinusInt::invoke(const Factory& f, QorIntExprI* a, QorIntExprI* b) const { return object(KAL_OPS.minus(f, a, b)); }
QorKalValue MultInt::invoke(const Factory& f, QorIntExprI* a, QorIntExprI* b) const { return object(KAL_OPS.mult(f, a, b)); }
QorKalValue DivInt::invoke(const Factory& f, QorIntExprI* a, QorIntExprI* b) const { return object(KAL_OPS.div(f, a, b)); }
QorKalValue ModInt::invoke(const Factory& f, QorIntExprI* a, QorIntExprI* b) const { return object(KAL_OPS.mod(f, a, b)); }
QorKalValue EqInt::invoke(const Factory& f, QorIntExprI* a, QorIntExprI* b) const { return object(KAL_OPS.eq(f, a, b)); }
QorKalValue LtInt::invoke(const Factory& f, QorIntExprI* a, QorIntExprI* b) const { return object(KAL_OPS.lt(f, a, b)); }
QorKalValue GtInt::invoke(const Factory& f, QorIntExprI* a, QorIntExprI* b) const { return object(KAL_OPS.gt(f, a, b)); }

QorKalValue PlusNum::invoke(const Factory& f, QorNumExprI* a, QorNumExprI* b) const { return object(KAL_OPS.plus(f, a, b)); }
QorKalValue MinusNum::invoke(const Factory& f, QorNumExprI* a, QorNumExprI* b) const { return object(KAL_OPS.minus(f, a, b)); }
QorKalValue MultNum::invoke(const Factory& f, QorNumExprI* a, QorNumExprI* b) const { return object(KAL_OPS.mult(f, a, b)); }
QorKalValue DivNum::invoke(const Factory& f, QorNumExprI* a, QorNumExprI* b) const { return object(KAL_OPS.div(f, a, b)); }
QorKalValue EqNum::invoke(const Factory& f, QorNumExprI* a, QorNumExprI* b) const { return object(KAL_OPS.eq(f, a, b)); }
QorKalValue LeNum::invoke(const Factory& f, QorNumExprI* a, QorNumExprI* b) const { return object(KAL_OPS.le(f, a, b)); }
QorKalValue GeNum::invoke(const Factory& f, QorNumExprI* a, QorNumExprI* b) const { return object(KAL_OPS.ge(f, a, b)); }
QorKalValue LtNum::invoke(const Factory& f, QorNumExprI* a, QorNumExprI* b) const { return object(KAL_OPS.lt(f, a, b)); }
QorKalValue GtNum::invoke(const Factory& f, QorNumExprI* a, QorNumExprI* b) const { return object(KAL_OPS.gt(f, a, b)); }
// a != b: a difference constraint, recorded.
QorKalValue NeNum::invoke(const Factory& f, QorNumExprI* a, QorNumExprI* b) const {
  return recorded(f, QorNumExprArg(a) != QorNumExprArg(b));
}

namespace {
// minl and maxl: one minimum or maximum node over all the arguments.
template <class Array, class Arg, class Elem>
Array argumentArray(const Factory& f, const std::vector<Elem*>& args) {
  Array a(QorEnv(KAL_OPS.getModelEnv(f)), 0);
  for (Elem* e : args) a.add(Arg(e));
  return a;
}
}  // namespace

QorKalValue MinlInt::invoke(const Factory& f, const std::vector<QorIntExprI*>& args) const {
  QorIntExprArray a = argumentArray<QorIntExprArray, QorIntExprArg>(f, args);
  QorIntExprArg m = QorMin(a);
  a.end();
  return object(m.getImpl());
}
QorKalValue MaxlInt::invoke(const Factory& f, const std::vector<QorIntExprI*>& args) const {
  QorIntExprArray a = argumentArray<QorIntExprArray, QorIntExprArg>(f, args);
  QorIntExprArg m = QorMax(a);
  a.end();
  return object(m.getImpl());
}
QorKalValue MinlNum::invoke(const Factory& f, const std::vector<QorNumExprI*>& args) const {
  QorNumExprArray a = argumentArray<QorNumExprArray, QorNumExprArg>(f, args);
  QorNumExprArg m = QorMin(a);
  a.end();
  return object(m.getImpl());
}
QorKalValue MaxlNum::invoke(const Factory& f, const std::vector<QorNumExprI*>& args) const {
  QorNumExprArray a = argumentArray<QorNumExprArray, QorNumExprArg>(f, args);
  QorNumExprArg m = QorMax(a);
  a.end();
  return object(m.getImpl());
}
QorKalValue StaticLexNumListMC::invoke(const Factory& f, const std::vector<QorNumExprI*>& args) const {
  return object(KAL_OPS.staticLex(f, args));
}

QorKalValue StaticLexMC::invoke(const Factory& f, const QorKalValueList& values) const {
  long count = getSignature().getSize();
  std::vector<QorNumExprI*> criteria;
  criteria.reserve(count);
  for (long i = 0; i < count; ++i) criteria.push_back(toNum(f, arg(values, i)));
  return object(KAL_OPS.staticLex(f, criteria));
}

// The model object of an array argument; an array of decision expressions
// is read through its full array.
static QorRttiEnvObjectI* arrayArg(const QorKalValueList& values, size_t i) {
  const QorKalValue& v = arg(values, i);
  if (v.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* object = static_cast<QorRttiEnvObjectI*>(v.getPointer());
  if (object && object->isType(QorExprMapLightBaseI::GetTypeInfo()))
    return static_cast<QorExprMapLightBaseI*>(object)->getFullMap();
  return object;
}

QorKalValue StaticLexAllMC::invoke(const Factory& f, const QorKalValueList& values) const {
  QorNumExprArray criteria = getNumExprArray(arrayArg(values, 0));
  if (criteria.getImpl()) {
    std::vector<QorNumExprI*> list;
    for (long i = 0; i < criteria.getSize(); ++i) list.push_back(static_cast<QorNumExprI*>(criteria[i]));
    criteria.end();
    return object(KAL_OPS.staticLex(f, list));
  }
  return object(KAL_OPS.staticLexMap(f, GetAllCollectedMap(f, QorKalValue::Pointer(arrayArg(values, 0)), true)));
}

QorKalValue StaticLexAllFullMC::invoke(const Factory& f, const QorKalValueList& values) const {
  QorNumArray weights = getNumArray(arrayArg(values, 1));
  QorIntArray priorities;
  QorRttiEnvObjectI* p = arrayArg(values, 2);
  if (p && p->isType(QorMapI::GetTypeInfo()) && static_cast<QorMapI*>(p)->getLastItemType() == QorObjectBase::Int) {
    auto* array = static_cast<QorMapI*>(p);
    priorities = QorIntArray(QorEnv(array->getEnv()), 0);
    for (QorMapIterator it(array); it.ok(); ++it) priorities.add(it.current().getInt());
  }
  QorNumArray absTols = getNumArray(arrayArg(values, 3));
  QorNumArray relTols = getNumArray(arrayArg(values, 4));
  QorNumExprArray criteria = getNumExprArray(arrayArg(values, 0));
  if (!criteria.getImpl()) 
    QorKalCollectedMapOps::Get().copyCriteria(GetAllCollectedMap(f, QorKalValue::Pointer(arrayArg(values, 0)), false),
                                              criteria);
  if (!criteria.getImpl() || !weights.getImpl() || !priorities.getImpl() || !absTols.getImpl() || !relTols.getImpl())
    throw QorWrongUsage("staticLexFull: missing argument");
  // The objective keeps the arrays it is given.
  return object(KAL_OPS.staticLexFull(f, criteria, weights, priorities, absTols, relTols));
}

// ---- logic

QorKalValue AndCt::invoke(const Factory& f, QorConstraintI* a, QorConstraintI* b) const { return object(KAL_OPS.andCt(f, a, b)); }
QorKalValue ImplyCt::invoke(const Factory& f, QorConstraintI* a, QorConstraintI* b) const { return object(KAL_OPS.implyCt(f, a, b)); }
QorKalValue OrCt::invoke(const Factory& f, QorConstraintI* a, QorConstraintI* b) const {
  return recorded(f, QorConstraint(a) || QorConstraint(b));
}
QorKalValue NotCt::invoke(const Factory& f, QorConstraintI* a) const { return recorded(f, QorNot(QorConstraint(a))); }

QorKalValue BooleanBlock::invoke(const Factory& f, const QorKalValueList& values) const {
  QorConstraintI* acc = toCt(f, arg(values, 0));
  for (size_t i = 1; i < values.size(); ++i) acc = KAL_OPS.andCt(f, acc, toCt(f, values[i]));
  return object(acc);
}

// ---- aggregates

#define KAL_INT_AGGREGATE(Name, Agg)                                                                   \
  QorKalValue Name::invoke(const Factory& f, const QorKalGeneratorList* g, QorNumExprI* body) const { \
    return object(Agg(comprehension(f, g), QorIntExprArg(asInt(body))).getImpl());                    \
  }
#define KAL_NUM_AGGREGATE(Name, Agg)                                                                   \
  QorKalValue Name::invoke(const Factory& f, const QorKalGeneratorList* g, QorNumExprI* body) const { \
    return object(Agg(comprehension(f, g), QorNumExprArg(body)).getImpl());                           \
  }
KAL_INT_AGGREGATE(SumInt, QorAggregatedSum)
KAL_INT_AGGREGATE(ProdInt, QorAggregatedProd)
KAL_INT_AGGREGATE(MinInt, QorAggregatedMin)
KAL_INT_AGGREGATE(MaxInt, QorAggregatedMax)
KAL_NUM_AGGREGATE(SumNum, QorAggregatedSum)
KAL_NUM_AGGREGATE(ProdNum, QorAggregatedProd)
KAL_NUM_AGGREGATE(MinNum, QorAggregatedMin)
KAL_NUM_AGGREGATE(MaxNum, QorAggregatedMax)
#undef KAL_INT_AGGREGATE
#undef KAL_NUM_AGGREGATE

QorKalValue AggAndCt::invoke(const Factory& f, const QorKalGeneratorList* g, QorConstraintI* body) const {
  return recorded(f, QorAggregatedAnd(comprehension(f, g), QorConstraint(body)));
}
QorKalValue AggOrCt::invoke(const Factory& f, const QorKalGeneratorList* g, QorConstraintI* body) const {
  return recorded(f, QorAggregatedOr(comprehension(f, g), QorConstraint(body)));
}

QorKalValue ForAll::invoke(const Factory& f, const QorKalValueList& values) const {
  const QorKalGeneratorList* generators = generatorsOf(arg(values, 0));
  QorConstraintI* body = toCt(f, arg(values, 1));
  return recorded(f, QorForAll(comprehension(f, generators), QorConstraint(body)));
}
// A forall body is never a number.
QorKalValue ForAll::invoke(const Factory&, const QorKalGeneratorList*, QorNumExprI*) const {
  throw QorKalAssertFailed(__FILE__, __LINE__);
}

// ---- unary operators

QorKalValue AbstractUnaryIntFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  const QorKalValue& v = arg(values, 0);
  switch (v.getTag()) {
    case QorKalValue::LONG:
      return invoke(f, v.getLong());
    case QorKalValue::DOUBLE:
      return invoke(f, (long)v.getDouble());
    case QorKalValue::POINTER: {
      auto* x = static_cast<QorRttiEnvObjectI*>(v.getPointer());
      if (x && !x->isType(QorIntExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
      return invoke(f, static_cast<QorIntExprI*>(x));
    }
    default:
      throw QorKalAssertFailed(__FILE__, __LINE__);
  }
}

QorKalValue AbstractUnaryNumFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  const QorKalValue& v = arg(values, 0);
  switch (v.getTag()) {
    case QorKalValue::LONG:
      return invoke(f, (double)v.getLong());
    case QorKalValue::DOUBLE:
      return invoke(f, v.getDouble());
    case QorKalValue::POINTER: {
      auto* x = static_cast<QorRttiEnvObjectI*>(v.getPointer());
      if (x && !x->isType(QorNumExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
      return invoke(f, static_cast<QorNumExprI*>(x));
    }
    default:
      throw QorKalAssertFailed(__FILE__, __LINE__);
  }
}

QorKalValue NegInt::invoke(const Factory& f, QorIntExprI* e) const { return object(KAL_OPS.neg(f, e)); }
// Wraps around on the smallest integer instead of overflowing.
QorKalValue NegInt::invoke(const Factory&, long n) const { return QorKalValue::Long((long)(0 - (unsigned long)n)); }
QorKalValue RandInt::invoke(const Factory& f, QorIntExprI* e) const { return object(KAL_OPS.randomInt(f, e)); }
QorKalValue RandInt::invoke(const Factory& f, long n) const {
  return invoke(f, KAL_OPS.getLiteralInt(f, QorKalValue::Long(n)));
}
QorKalValue SRand::invoke(const Factory& f, QorIntExprI* e) const { return QorKalValue::Long(KAL_OPS.reseed(f, e)); }
QorKalValue SRand::invoke(const Factory& f, long n) const {
  return invoke(f, KAL_OPS.getLiteralInt(f, QorKalValue::Long(n)));
}
QorKalValue RandInt0::invoke(const Factory& f, const QorKalValueList&) const {
  return object(KAL_OPS.randomInt(f, KAL_OPS.getLiteralInt(f, QorKalValue::Long(9007199254740991L))));
}
QorKalValue NegNum::invoke(const Factory& f, QorNumExprI* e) const { return object(KAL_OPS.neg(f, e)); }
QorKalValue NegNum::invoke(const Factory&, double x) const { return QorKalValue::Double(-x); }

// ---- range constraints: the middle converted first, then the bounds

QorKalValue AbstractRangeCtInt::invoke(const Factory& f, const QorKalValueList& values) const {
  QorIntExprI* e = toInt(f, arg(values, 1));
  QorIntExprI* lo = toInt(f, arg(values, 0));
  QorIntExprI* hi = toInt(f, arg(values, 2));
  return invoke(f, lo, e, hi);
}

QorKalValue AbstractRangeCtNum::invoke(const Factory& f, const QorKalValueList& values) const {
  QorNumExprI* e = toNum(f, arg(values, 1));
  QorNumExprI* lo = toNum(f, arg(values, 0));
  QorNumExprI* hi = toNum(f, arg(values, 2));
  return invoke(f, lo, e, hi);
}

#define KAL_RANGE(K)                                                                                 \
  QorKalValue RangeCt##K##Int::invoke(const Factory& f, QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const { \
    return object(KAL_OPS.rangeCt(f, QorKalFactoryOps::K, lo, e, hi));                               \
  }                                                                                                  \
  QorKalValue RangeCt##K##Num::invoke(const Factory& f, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const { \
    return object(KAL_OPS.rangeCt(f, QorKalFactoryOps::K, lo, e, hi));                               \
  }
KAL_RANGE(LELE)
KAL_RANGE(LELT)
KAL_RANGE(LTLE)
KAL_RANGE(LTLT)
KAL_RANGE(GEGE)
KAL_RANGE(GEGT)
KAL_RANGE(GTGE)
KAL_RANGE(GTGT)
#undef KAL_RANGE

#undef KAL_OPS

// ---- registration

namespace {

using Rule = QorKalBuiltinFunction::Rule;
using Maker = QorKalBuiltinMaker;
template <class T>
constexpr Maker make = &QorKalMakeBuiltinAs<T>;

const std::unordered_map<std::string_view, Maker>& makers() {
  static const std::unordered_map<std::string_view, Maker> table = {
      {"PlusInt", make<PlusInt>},   {"MinusInt", make<MinusInt>}, {"MultInt", make<MultInt>},
      {"DivInt", make<DivInt>},     {"ModInt", make<ModInt>},     {"EqInt", make<EqInt>},
      {"LtInt", make<LtInt>},       {"GtInt", make<GtInt>},       {"PlusNum", make<PlusNum>},
      {"MinusNum", make<MinusNum>}, {"MultNum", make<MultNum>},   {"DivNum", make<DivNum>},
      {"EqNum", make<EqNum>},       {"NeNum", make<NeNum>},       {"LeNum", make<LeNum>},
      {"GeNum", make<GeNum>},       {"LtNum", make<LtNum>},       {"GtNum", make<GtNum>},
      {"MinlInt", make<MinlInt>},   {"MaxlInt", make<MaxlInt>},   {"MinlNum", make<MinlNum>},
      {"MaxlNum", make<MaxlNum>},   {"StaticLexNumListMC", make<StaticLexNumListMC>},
      {"AndCt", make<AndCt>},       {"OrCt", make<OrCt>},         {"ImplyCt", make<ImplyCt>},
      {"NotCt", make<NotCt>},       {"SumInt", make<SumInt>},     {"SumNum", make<SumNum>},
      {"ProdInt", make<ProdInt>},   {"ProdNum", make<ProdNum>},   {"MinInt", make<MinInt>},
      {"MinNum", make<MinNum>},     {"MaxInt", make<MaxInt>},     {"MaxNum", make<MaxNum>},
      {"AggAndCt", make<AggAndCt>}, {"AggOrCt", make<AggOrCt>},   {"ForAll", make<ForAll>},
      {"BooleanBlock", make<BooleanBlock>},
      {"NegInt", make<NegInt>}, {"NegNum", make<NegNum>},
      {"RandInt", make<RandInt>}, {"RandInt0", make<RandInt0>}, {"SRand", make<SRand>},
      {"StaticLex1MC", make<StaticLex1MC>}, {"StaticLex2MC", make<StaticLex2MC>},
      {"StaticLex3MC", make<StaticLex3MC>}, {"StaticLex4MC", make<StaticLex4MC>},
      {"StaticLexAllMC", make<StaticLexAllMC>}, {"StaticLexAllFullMC", make<StaticLexAllFullMC>},
      {"RangeCtLELEInt", make<RangeCtLELEInt>}, {"RangeCtLELENum", make<RangeCtLELENum>},
      {"RangeCtLELTInt", make<RangeCtLELTInt>}, {"RangeCtLELTNum", make<RangeCtLELTNum>},
      {"RangeCtLTLEInt", make<RangeCtLTLEInt>}, {"RangeCtLTLENum", make<RangeCtLTLENum>},
      {"RangeCtLTLTInt", make<RangeCtLTLTInt>}, {"RangeCtLTLTNum", make<RangeCtLTLTNum>},
      {"RangeCtGEGEInt", make<RangeCtGEGEInt>}, {"RangeCtGEGENum", make<RangeCtGEGENum>},
      {"RangeCtGEGTInt", make<RangeCtGEGTInt>}, {"RangeCtGEGTNum", make<RangeCtGEGTNum>},
      {"RangeCtGTGEInt", make<RangeCtGTGEInt>}, {"RangeCtGTGENum", make<RangeCtGTGENum>},
      {"RangeCtGTGTInt", make<RangeCtGTGTInt>}, {"RangeCtGTGTNum", make<RangeCtGTGTNum>},
  };
  return table;
}

}  // namespace

QorKalBuiltinFunction* QorKalMakeBuiltin(const QorKalFunctionId& id, const QorKalType& result, const char* className,
                                         Rule rule, bool arithmetic, const QorKalType* dexprType, long ruleArg) {
  if (QorKalBuiltinFunction* value = QorKalMakeValueBuiltin(id, result, className, rule, arithmetic, dexprType, ruleArg))
    return value;
  if (QorKalBuiltinFunction* post = QorKalMakePostSolveBuiltin(id, result, className, rule, arithmetic, dexprType, ruleArg))
    return post;
  if (QorKalBuiltinFunction* maps = QorKalMakeCollectedMapBuiltin(id, result, className, rule, arithmetic, dexprType, ruleArg))
    return maps;
  if (QorKalBuiltinFunction* global =
          QorKalMakeGlobalConstraintBuiltin(id, result, className, rule, arithmetic, dexprType, ruleArg))
    return global;
  if (className) {
    auto found = makers().find(className);
    if (found != makers().end()) return found->second(id, result, className, rule, arithmetic, dexprType, ruleArg);
  }
  return new QorKalBuiltinFunction(id, result, className, rule, arithmetic, dexprType, ruleArg);
}
