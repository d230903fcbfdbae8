// Invokes of the value families: constants fold, ground expressions over
// data are computed by the factory's evaluator, the rest become nodes.
#include "language/builtins/value_families.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "language/builtins/factory_ops.h"
#include "language/messages/exceptions.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_expr_ops.h"
#include "modelling/collections/collection.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/logical.h"
#include "modelling/expr/nodes.h"

using Factory = QorKalKorvelFactory;

#define KAL_OPS QorKalFactoryOps::Get()

namespace {

const QorKalValue& arg(const QorKalValueList& values, size_t i) {
  if (i >= values.size()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return values[i];
}

QorKalValue object(QorExtractableI* x) { return QorKalValue::Pointer(x); }

[[noreturn]] void notYet(const char* what, const char* file, int line) {
  throw QorKalInternal("NOT YET", what, file, line);
}

// The value of a constant numeric expression. Anything else may hold an
// index whose value is known only per instantiation, so it stays an
// expression for the evaluator.
bool knownNumber(const Factory&, QorNumExprI* e, double& out) {
  if (!e) return false;
  QorNumExprArg handle(e);
  if (!handle.isConstant()) return false;
  out = handle.getNumConstant();
  return true;
}

QorIntExprI* toInt(const Factory& f, const QorKalValue& v) {
  QorIntExprI* e = KAL_OPS.getLiteralInt(f, v);
  if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
  return e;
}
QorNumExprI* toNum(const Factory& f, const QorKalValue& v) {
  QorNumExprI* e = KAL_OPS.getLiteralNum(f, v);
  if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
  return e;
}
QorConstraintI* toCt(const Factory& f, const QorKalValue& v) {
  QorConstraintI* c = KAL_OPS.getLiteralConstraint(f, v);
  if (!c) throw QorKalAssertFailed(__FILE__, __LINE__);
  return c;
}

QorConstraintI* recorded(const Factory& f, const QorConstraint& c) { return KAL_OPS.recordConstraint(f, c.getImpl()); }

// The data set an integer set expression stands for now, or null.
QorIntCollectionI* constIntSet(const Factory& f, QorIntCollectionExprI* set) {
  if (!set) return nullptr;
  if (set->isType(QorIntRangeExprI::GetTypeInfo()) && set->isGround())
    return KAL_OPS.evaluate(f, static_cast<QorIntRangeExprI*>(static_cast<QorExtractableI*>(set)));
  return KAL_OPS.getIntCollectionIfConst(f, set);
}

// e within the bounds of a range expression, negated for "not in".
QorConstraintI* withinRange(const Factory& f, QorIntExprI* e, QorIntRangeExprI* range, bool negated) {
  QorIntExprI* lo = range->getLowerBound();
  QorIntExprI* hi = range->getUpperBound();
  if (!lo || !hi) return nullptr;
  QorConstraintI* within = KAL_OPS.rangeCt(f, QorKalFactoryOps::LELE, lo, e, hi);
  return negated ? recorded(f, QorNot(QorConstraint(within))) : within;
}

QorKalValue intMembership(const Factory& f, QorIntExprI* element, QorIntCollectionExprI* set, bool negated) {
  double v = 0;
  if (knownNumber(f, element, v)) {
    if (QorIntCollectionI* values = constIntSet(f, set)) {
      bool in = v == std::floor(v) && values->contains((long)v);
      return object(KAL_OPS.literalCt(f, in != negated ? 1 : 0));
    }
  }
  if (set && set->isType(QorIntRangeExprI::GetTypeInfo()))
    if (QorConstraintI* c = withinRange(f, element, static_cast<QorIntRangeExprI*>(static_cast<QorExtractableI*>(set)), negated))
      return object(c);
  notYet(negated ? "not in of an integer set expression" : "in of an integer set expression", __FILE__, __LINE__);
}

QorKalValue numMembership(const Factory& f, QorNumExprI* element, QorNumCollectionExprI* set, bool negated) {
  double v = 0;
  if (knownNumber(f, element, v)) {
    if (QorNumCollectionI* values = KAL_OPS.getNumCollectionIfConst(f, set)) {
      bool in = values->contains(v);
      return object(KAL_OPS.literalCt(f, in != negated ? 1 : 0));
    }
  }
  notYet(negated ? "not in of a float set expression" : "in of a float set expression", __FILE__, __LINE__);
}

// The number of items of a set known now; -1 when it is known only later.
long knownCardinality(const Factory& f, QorRttiEnvObjectI* o) {
  if (o->isType(QorDiscreteDataCollectionI::GetTypeInfo())) return static_cast<QorDiscreteDataCollectionI*>(o)->getSize();
  if (o->isType(QorIntRangeExprI::GetTypeInfo())) {
    auto* range = static_cast<QorIntRangeExprI*>(o);
    if (range->isGround())
      if (QorIntRangeI* r = KAL_OPS.evaluate(f, range)) return r->getSize();
  }
  if (o->isType(QorIntCollectionExprI::GetTypeInfo()))
    if (QorIntCollectionI* c = KAL_OPS.getIntCollectionIfConst(f, static_cast<QorExtractableI*>(o))) return c->getSize();
  if (o->isType(QorNumCollectionExprI::GetTypeInfo()))
    if (QorNumCollectionI* c = KAL_OPS.getNumCollectionIfConst(f, static_cast<QorExtractableI*>(o))) return c->getSize();
  return -1;
}

QorRttiEnvObjectI* collectionOf(const QorKalValue& v) {
  if (v.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* o = static_cast<QorRttiEnvObjectI*>(v.getPointer());
  if (!o) throw QorKalInternal("unexpected collection expression", __FILE__, __LINE__);
  return o;
}

}  // namespace

// ---- numeric functions

QorKalValue AbstractNumValueFunction::invoke(const Factory& f, QorNumExprI* e) const {
  if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
  double x = 0;
  if (knownNumber(f, e, x)) return invoke(f, x);
  // Over decision variables the function needs a linearisation the MIP
  // extraction does not have.
  if (e->isDecisionExpr()) notYet(getClassName() ? getClassName() : getName(), __FILE__, __LINE__);
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  QorKalRegisterFunctionExtractors(env, KAL_OPS.getDataEnv(f), KAL_OPS.getEvaluator(f));
  QorKalNumFunctionKind kind = getKind();
  if (kind == QorKalNumFunctionKind::Sgn || kind == QorKalNumFunctionKind::FtoI)
    return object(new (env) QorKalIntFunctionExprI(env, kind, e));
  return object(new (env) QorKalNumFunctionExprI(env, kind, e));
}

QorKalValue AbstractNumValueFunction::invoke(const Factory&, double x) const {
  QorKalNumFunctionKind kind = getKind();
  double v = QorKalApplyNumFunction(kind, x);
  switch (kind) {
    case QorKalNumFunctionKind::Trunc:
    case QorKalNumFunctionKind::Sgn:
    case QorKalNumFunctionKind::FtoI:
      return QorKalValue::Long((long)v);
    default:
      return QorKalValue::Double(v);
  }
}

QorKalValue PowNum::invoke(const Factory& f, QorNumExprI* a, QorNumExprI* b) const {
  double base = 0, exponent = 0;
  bool knownBase = knownNumber(f, a, base);
  bool knownExponent = knownNumber(f, b, exponent);
  if (knownBase && knownExponent) return QorKalValue::Double(std::pow(base, exponent));
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  if (knownExponent) return object(new (env) QorNumPowerCstI(env, a, exponent));
  return object(new (env) QorNumPowerI(env, a, b));
}

// ---- membership

QorKalValue AbstractMemberIntFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  QorIntExprI* element = toInt(f, arg(values, 0));
  QorIntCollectionExprI* set = KAL_OPS.getLiteralIntCollection(f, arg(values, 1));
  if (!set) throw QorKalAssertFailed(__FILE__, __LINE__);
  return invoke(f, element, set);
}
QorKalValue InInt::invoke(const Factory& f, QorIntExprI* e, QorIntCollectionExprI* s) const {
  return intMembership(f, e, s, false);
}
QorKalValue NotInInt::invoke(const Factory& f, QorIntExprI* e, QorIntCollectionExprI* s) const {
  return intMembership(f, e, s, true);
}

QorKalValue AbstractMemberNumFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  QorNumExprI* element = toNum(f, arg(values, 0));
  QorNumCollectionExprI* set = KAL_OPS.getLiteralNumCollection(f, arg(values, 1));
  if (!set) throw QorKalAssertFailed(__FILE__, __LINE__);
  return invoke(f, element, set);
}
QorKalValue InNum::invoke(const Factory& f, QorNumExprI* e, QorNumCollectionExprI* s) const {
  return numMembership(f, e, s, false);
}
QorKalValue NotInNum::invoke(const Factory& f, QorNumExprI* e, QorNumCollectionExprI* s) const {
  return numMembership(f, e, s, true);
}

// ---- cardinality and asSet

QorKalValue Card::invoke(const Factory& f, const QorKalValueList& values) const {
  QorRttiEnvObjectI* o = collectionOf(arg(values, 0));
  long n = knownCardinality(f, o);
  if (n >= 0) return QorKalValue::Long(n);
  if (!o->isType(QorIntCollectionExprI::GetTypeInfo()) && !o->isType(QorNumCollectionExprI::GetTypeInfo()) &&
      !o->isType(QorSymbolCollectionExprI::GetTypeInfo()))
    throw QorKalInternal("unexpected collection expression", __FILE__, __LINE__);
  notYet("card of a set expression", __FILE__, __LINE__);
}

QorKalValue CardRange::invoke(const Factory& f, const QorKalValueList& values) const {
  QorRttiEnvObjectI* o = collectionOf(arg(values, 0));
  long n = knownCardinality(f, o);
  if (n >= 0) return QorKalValue::Long(n);
  notYet("card of a range expression", __FILE__, __LINE__);
}

QorKalValue CardTuple::invoke(const Factory& f, const QorKalValueList& values) const {
  QorRttiEnvObjectI* o = collectionOf(arg(values, 0));
  long n = knownCardinality(f, o);
  if (n >= 0) return QorKalValue::Long(n);
  QorExtractableI* set = KAL_OPS.getLiteralTupleSet(f, arg(values, 0));
  if (!set || !set->isType(QorTupleSetExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  return object(QorCard(QorTupleSetExprArg(static_cast<QorTupleSetExprI*>(set))).getImpl());
}

QorKalValue AsSet::invoke(const Factory& f, const QorKalValueList& values) const {
  QorIntRangeExprI* range = KAL_OPS.getLiteralIntRange(f, arg(values, 0));
  if (!range) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  return object(new (env) QorIntRangeAsIntSetExprI(env, range));
}

QorKalValue KeySet::invoke(const Factory&, const QorKalValueList&) const {
  notYet("keySet() for expression", __FILE__, __LINE__);
}

// ---- strings

QorKalValue AbstractBinarySymbolFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  const QorKalValue& l = arg(values, 0);
  const QorKalValue& r = arg(values, 1);
  if (l.getTag() == QorKalValue::STRING && r.getTag() == QorKalValue::STRING)
    return object(KAL_OPS.literalCt(f, holds(std::strcmp(l.getString(), r.getString())) ? 1 : 0));
  if (isEquality()) return object(KAL_OPS.symbolEq(f, l, r));
  if (isInequality()) return object(KAL_OPS.symbolNe(f, l, r));
  notYet("ordering of string expressions", __FILE__, __LINE__);
}

// ---- conditionals

QorKalValue AbstractConditionalFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  return invoke(f, toCt(f, arg(values, 0)), arg(values, 1), arg(values, 2));
}
QorKalValue ConditionalCt::invoke(const Factory& f, QorConstraintI* c, const QorKalValue& a,
                                  const QorKalValue& b) const {
  return object(KAL_OPS.conditionalCt(f, c, toCt(f, a), toCt(f, b)));
}
QorKalValue ConditionalInt::invoke(const Factory& f, QorConstraintI* c, const QorKalValue& a,
                                   const QorKalValue& b) const {
  return object(KAL_OPS.conditionalInt(f, c, toInt(f, a), toInt(f, b)));
}
QorKalValue ConditionalNum::invoke(const Factory& f, QorConstraintI* c, const QorKalValue& a,
                                   const QorKalValue& b) const {
  return object(KAL_OPS.conditionalNum(f, c, toNum(f, a), toNum(f, b)));
}
QorKalValue ConditionalIntSet::invoke(const Factory& f, QorConstraintI* c, const QorKalValue& a,
                                      const QorKalValue& b) const {
  return object(KAL_OPS.conditionalIntSet(f, c, KAL_OPS.getLiteralIntCollection(f, a),
                                          KAL_OPS.getLiteralIntCollection(f, b)));
}
QorKalValue ConditionalNumSet::invoke(const Factory& f, QorConstraintI* c, const QorKalValue& a,
                                      const QorKalValue& b) const {
  return object(KAL_OPS.conditionalNumSet(f, c, KAL_OPS.getLiteralNumCollection(f, a),
                                          KAL_OPS.getLiteralNumCollection(f, b)));
}

#undef KAL_OPS

// ---- the adapter's optional operations

namespace {
[[noreturn]] void missing(const char* what) {
  throw QorKalInternal("no object factory operation", what, __FILE__, __LINE__);
}
}  // namespace

QorEnvI* QorKalFactoryOps::getDataEnv(const Factory& f) const { return getModelEnv(f); }
QorModelEvaluatorI* QorKalFactoryOps::getEvaluator(const Factory&) const { return nullptr; }
double QorKalFactoryOps::evaluate(const Factory&, QorNumExprI*) const { missing("evaluate"); }
QorIntRangeI* QorKalFactoryOps::evaluate(const Factory&, QorIntRangeExprI*) const { missing("evaluate"); }
QorIntCollectionI* QorKalFactoryOps::getIntCollectionIfConst(const Factory&, QorExtractableI*) const { return nullptr; }
QorNumCollectionI* QorKalFactoryOps::getNumCollectionIfConst(const Factory&, QorExtractableI*) const { return nullptr; }
QorConstraintI* QorKalFactoryOps::literalCt(const Factory&, long) const { missing("literalCt"); }
QorConstraintI* QorKalFactoryOps::symbolEq(const Factory&, const QorKalValue&, const QorKalValue&) const {
  missing("symbolEq");
}
QorConstraintI* QorKalFactoryOps::symbolNe(const Factory&, const QorKalValue&, const QorKalValue&) const {
  missing("symbolNe");
}
QorIntRangeExprI* QorKalFactoryOps::getLiteralIntRange(const Factory&, const QorKalValue&) const {
  missing("getLiteralIntRange");
}
QorIntCollectionExprI* QorKalFactoryOps::getLiteralIntCollection(const Factory&, const QorKalValue&) const {
  missing("getLiteralIntCollection");
}
QorNumCollectionExprI* QorKalFactoryOps::getLiteralNumCollection(const Factory&, const QorKalValue&) const {
  missing("getLiteralNumCollection");
}
QorExtractableI* QorKalFactoryOps::getLiteralTupleSet(const Factory&, const QorKalValue&) const {
  missing("getLiteralTupleSet");
}
QorConstraintI* QorKalFactoryOps::conditionalCt(const Factory&, QorConstraintI*, QorConstraintI*,
                                                QorConstraintI*) const {
  missing("conditionalCt");
}
QorIntExprI* QorKalFactoryOps::conditionalInt(const Factory&, QorConstraintI*, QorIntExprI*, QorIntExprI*) const {
  missing("conditionalInt");
}
QorNumExprI* QorKalFactoryOps::conditionalNum(const Factory&, QorConstraintI*, QorNumExprI*, QorNumExprI*) const {
  missing("conditionalNum");
}
QorIntCollectionExprI* QorKalFactoryOps::conditionalIntSet(const Factory&, QorConstraintI*, QorIntCollectionExprI*,
                                                           QorIntCollectionExprI*) const {
  missing("conditionalIntSet");
}
QorNumCollectionExprI* QorKalFactoryOps::conditionalNumSet(const Factory&, QorConstraintI*, QorNumCollectionExprI*,
                                                           QorNumCollectionExprI*) const {
  missing("conditionalNumSet");
}

// ---- registration

namespace {

using Rule = QorKalBuiltinFunction::Rule;
using Maker = QorKalBuiltinFunction* (*)(const QorKalFunctionId&, const QorKalType&, const char*, Rule, bool,
                                          const QorKalType*, long);

template <class T>
QorKalBuiltinFunction* make(const QorKalFunctionId& id, const QorKalType& result, const char* className, Rule rule,
                            bool arithmetic, const QorKalType* dexpr, long ruleArg) {
  return new T(id, result, className, rule, arithmetic, dexpr, ruleArg);
}

const std::unordered_map<std::string_view, Maker>& makers() {
  static const std::unordered_map<std::string_view, Maker> table = {
      {"Abs", make<Abs>},           {"Ceil", make<Ceil>},           {"Floor", make<Floor>},
      {"Exp", make<Exp>},           {"Log", make<Log>},             {"Log2", make<Log2>},
      {"Log10", make<Log10>},       {"Sqrt", make<Sqrt>},           {"Trunc", make<Trunc>},
      {"Frac", make<Frac>},         {"Round", make<Round>},         {"DistToInt", make<DistToInt>},
      {"Sgn", make<Sgn>},           {"FtoI", make<FtoI>},           {"PowNum", make<PowNum>},
      {"InInt", make<InInt>},       {"InRangeInt", make<InRangeInt>}, {"NotInInt", make<NotInInt>},
      {"NotInRangeInt", make<NotInRangeInt>}, {"InNum", make<InNum>}, {"NotInNum", make<NotInNum>},
      {"Card", make<Card>},         {"CardRange", make<CardRange>}, {"CardTuple", make<CardTuple>},
      {"AsSet", make<AsSet>},       {"KeySet", make<KeySet>},
      {"EqSymbol", make<EqSymbol>}, {"NeSymbol", make<NeSymbol>},   {"LtSymbol", make<LtSymbol>},
      {"GtSymbol", make<GtSymbol>}, {"LeSymbol", make<LeSymbol>},   {"GeSymbol", make<GeSymbol>},
      {"ConditionalCt", make<ConditionalCt>},         {"ConditionalInt", make<ConditionalInt>},
      {"ConditionalNum", make<ConditionalNum>},       {"ConditionalIntSet", make<ConditionalIntSet>},
      {"ConditionalNumSet", make<ConditionalNumSet>},
  };
  return table;
}

}  // namespace

QorKalBuiltinFunction* QorKalMakeValueBuiltin(const QorKalFunctionId& id, const QorKalType& result,
                                              const char* className, Rule rule, bool arithmetic,
                                              const QorKalType* dexprType, long ruleArg) {
  if (!className) return nullptr;
  auto found = makers().find(className);
  if (found == makers().end()) return nullptr;
  return found->second(id, result, className, rule, arithmetic, dexprType, ruleArg);
}
