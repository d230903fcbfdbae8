// TEMPORARY evaluation of built-in functions and operators, until the
// built-in library evaluates its own registrations. Each class name of the
// catalogue that a linear or integer model needs maps to the factory builder
// or modelling operation it stands for.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "language/builder/conditional.h"
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/loader_expr_support.h"
#include "language/builtins/function.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/operators.h"

namespace kalexpr {

QorRttiEnvObjectI* ObjectOf(const QorKalValue& value) {
  if (value.getTag() != QorKalValue::POINTER) return nullptr;
  return static_cast<QorRttiEnvObjectI*>(value.getPointer());
}

QorExtractableI* ExtractableOf(const QorKalValue& value) {
  QorRttiEnvObjectI* object = ObjectOf(value);
  if (!object || !object->isType(QorExtractableI::GetTypeInfo())) return nullptr;
  return static_cast<QorExtractableI*>(object);
}

bool IsNullObject(const QorKalValue& value) {
  return value.getTag() == QorKalValue::POINTER && value.getPointer() == nullptr;
}

QorConstraintI* ConstantConstraint(const QorKalKorvelFactory& factory, const QorKalValue& value) {
  long v = value.getTag() == QorKalValue::DOUBLE ? (long)value.getDouble() : value.getLong();
  return factory.literalCt(v != 0 ? 1 : 0);
}

namespace {

using Factory = QorKalKorvelFactory;
using Builtin = QorKalValue (*)(const Factory&, const ValueList&);

[[noreturn]] void notYet(const char* what) { throw QorKalInternal("NOT YET", what, __FILE__, __LINE__); }

const QorKalValue& arg(const ValueList& a, size_t i) {
  if (i >= a.size()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return a[i];
}

QorKalValue object(QorExtractableI* x) { return QorKalValue::Pointer(x); }

QorIntExprI* I(const Factory& f, const ValueList& a, size_t i) {
  QorIntExprI* e = f.getLiteralInt(arg(a, i));
  if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
  return e;
}
QorNumExprI* N(const Factory& f, const ValueList& a, size_t i) {
  QorNumExprI* e = f.getLiteralNum(arg(a, i));
  if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
  return e;
}
QorConstraintI* C(const Factory& f, const ValueList& a, size_t i) {
  QorConstraintI* c = f.getLiteralConstraint(arg(a, i));
  if (!c) throw QorKalAssertFailed(__FILE__, __LINE__);
  return c;
}

// The generators of an aggregate, handed over as a POINTER value.
QorComprehensionI* comprehension(const Factory& f, const ValueList& a) {
  auto* generators = static_cast<QorKalLoader::GeneratorArray*>(arg(a, 0).getPointer());
  if (!generators || generators->empty()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return QorComprehensionI::Make(f.getModelEnv(), (long)generators->size(), generators->data());
}

QorConstraintI* record(const Factory& f, const QorConstraint& c) { return f.recordConstraint(c.getImpl()); }

template <QorIntExprArg (*Agg)(QorComprehensionI*, QorIntExprArg)>
QorKalValue intAggregate(const Factory& f, const ValueList& a) {
  QorIntExprI* body = I(f, a, 1);
  return object(Agg(comprehension(f, a), QorIntExprArg(body)).getImpl());
}
template <QorNumExprArg (*Agg)(QorComprehensionI*, QorNumExprArg)>
QorKalValue numAggregate(const Factory& f, const ValueList& a) {
  QorNumExprI* body = N(f, a, 1);
  return object(Agg(comprehension(f, a), QorNumExprArg(body)).getImpl());
}

long cardinality(const Factory& f, const QorKalValue& v) {
  QorRttiEnvObjectI* o = ObjectOf(v);
  if (!o) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (o->isType(QorDiscreteDataCollectionI::GetTypeInfo())) return static_cast<QorDiscreteDataCollectionI*>(o)->getSize();
  if (o->isType(QorIntRangeExprI::GetTypeInfo())) {
    auto* range = static_cast<QorIntRangeExprI*>(o);
    if (range->isGround()) {
      QorIntRangeI* r = f.evaluate(range);
      if (r) return r->getSize();
    }
  }
  if (o->isType(QorIntCollectionExprI::GetTypeInfo())) {
    if (QorIntCollectionI* c = f.getIntCollectionIfConst(static_cast<QorExtractableI*>(o))) return c->getSize();
  }
  if (o->isType(QorNumCollectionExprI::GetTypeInfo())) {
    if (QorNumCollectionI* c = f.getNumCollectionIfConst(static_cast<QorExtractableI*>(o))) return c->getSize();
  }
  notYet("card of a set expression");
}

// minl/maxl over any number of operands.
template <bool isMax>
QorKalValue foldInt(const Factory& f, const ValueList& a) {
  QorIntExprArg acc(I(f, a, 0));
  for (size_t i = 1; i < a.size(); ++i)
    acc = isMax ? QorMax(acc, QorIntExprArg(I(f, a, i))) : QorMin(acc, QorIntExprArg(I(f, a, i)));
  return object(acc.getImpl());
}
template <bool isMax>
QorKalValue foldNum(const Factory& f, const ValueList& a) {
  QorNumExprArg acc(N(f, a, 0));
  for (size_t i = 1; i < a.size(); ++i)
    acc = isMax ? QorMax(acc, QorNumExprArg(N(f, a, i))) : QorMin(acc, QorNumExprArg(N(f, a, i)));
  return object(acc.getImpl());
}


// The value of a ground numeric argument: plain numbers, constant sums, or
// expressions over data that the factory's evaluator computes.
bool groundNumber(const Factory& f, const QorKalValue& v, double& out) {
  if (v.getTag() == QorKalValue::LONG) {
    out = (double)v.getLong();
    return true;
  }
  if (v.getTag() == QorKalValue::DOUBLE) {
    out = v.getDouble();
    return true;
  }
  QorExtractableI* x = ExtractableOf(v);
  if (!x || !x->isType(QorNumExprI::GetTypeInfo())) return false;
  auto* e = static_cast<QorNumExprI*>(x);
  QorNumExprArg arg(e);
  if (arg.isConstant()) {
    out = arg.getNumConstant();
    return true;
  }
  if (!e->isGround() || e->isDecisionExpr()) return false;
  out = f.evaluate(e);
  return true;
}

// One-argument numeric functions, folded on ground arguments only.
template <double (*Fn)(double)>
QorKalValue numFunction(const Factory& f, const ValueList& a, const char* name) {
  double v = 0;
  if (!groundNumber(f, arg(a, 0), v)) notYet(name);
  return QorKalValue::Double(Fn(v));
}

double fracOf(double v) { return v - std::trunc(v); }
double distToIntOf(double v) { return std::fabs(v - std::round(v)); }
double log2Of(double v) { return std::log2(v); }


// Membership of a ground integer in a set known now; a recorded constant constraint.
QorKalValue intMembership(const Factory& f, const ValueList& a, bool negated, const char* name) {
  double v = 0;
  QorRttiEnvObjectI* o = ObjectOf(arg(a, 1));
  if (!groundNumber(f, arg(a, 0), v)) {
    // An expression in a range: the range constraint lo <= e <= hi.
    QorIntExprI* lo = nullptr;
    QorIntExprI* hi = nullptr;
    if (o && o->isType(QorIntRangeI::GetTypeInfo())) {
      auto* range = static_cast<QorIntRangeI*>(o);
      lo = f.getLiteralInt(QorKalValue::Long(range->getLB()));
      hi = f.getLiteralInt(QorKalValue::Long(range->getUB()));
    } else if (o && o->isType(QorIntRangeExprI::GetTypeInfo())) {
      auto* range = static_cast<QorIntRangeExprI*>(o);
      lo = range->getLowerBound();
      hi = range->getUpperBound();
    }
    if (!lo || !hi) notYet(name);
    QorConstraintI* within = f.rangeLELE(lo, I(f, a, 0), hi);
    return object(negated ? record(f, QorNot(QorConstraint(within))) : within);
  }
  QorIntCollectionI* set = nullptr;
  if (o && o->isType(QorIntCollectionI::GetTypeInfo())) {
    set = static_cast<QorIntCollectionI*>(o);
  } else if (o && o->isType(QorIntRangeExprI::GetTypeInfo()) && static_cast<QorExtractableI*>(o)->isGround()) {
    set = f.evaluate(static_cast<QorIntRangeExprI*>(o));
  } else if (o && o->isType(QorIntCollectionExprI::GetTypeInfo())) {
    set = f.getIntCollectionIfConst(static_cast<QorExtractableI*>(o));
  }
  if (!set) notYet(name);
  bool in = v == std::floor(v) && set->contains((long)v);
  return object(f.literalCt(in != negated ? 1 : 0));
}

// The evaluators of both environments learn the conditionals before any is made.
void registerConditionals(const Factory& f) {
  QorKalRegisterConditionalExtractors(f.getModelEnv(), f.getEvaluator());
  if (f.getDataEnv() != f.getModelEnv()) QorKalRegisterConditionalExtractors(f.getDataEnv(), nullptr);
}

// Comparison of two texts known now; other string comparisons need string
// constraints, which the modelling layer does not have yet.
template <int Op>
QorKalValue textComparison(const Factory& f, const ValueList& a) {
  const QorKalValue& l = arg(a, 0);
  const QorKalValue& r = arg(a, 1);
  if (l.getTag() != QorKalValue::STRING || r.getTag() != QorKalValue::STRING) notYet("comparison of strings");
  int c = std::strcmp(l.getString(), r.getString());
  bool holds = Op == 0 ? c == 0 : Op == 1 ? c != 0 : Op == 2 ? c < 0 : Op == 3 ? c > 0 : Op == 4 ? c <= 0 : c >= 0;
  return object(f.literalCt(holds ? 1 : 0));
}

// Keyed by views of the literal names below: a lookup allocates nothing.
const std::unordered_map<std::string_view, Builtin>& table() {
  static const std::unordered_map<std::string_view, Builtin> builtins = {
      // Arithmetic.
      {"PlusInt", [](const Factory& f, const ValueList& a) { return object(f.plus(I(f, a, 0), I(f, a, 1))); }},
      {"MinusInt", [](const Factory& f, const ValueList& a) { return object(f.minus(I(f, a, 0), I(f, a, 1))); }},
      {"MultInt", [](const Factory& f, const ValueList& a) { return object(f.mult(I(f, a, 0), I(f, a, 1))); }},
      {"DivInt", [](const Factory& f, const ValueList& a) { return object(f.div(I(f, a, 0), I(f, a, 1))); }},
      {"ModInt", [](const Factory& f, const ValueList& a) { return object(f.mod(I(f, a, 0), I(f, a, 1))); }},
      {"NegInt", [](const Factory& f, const ValueList& a) { return object(f.neg(I(f, a, 0))); }},
      {"PlusNum", [](const Factory& f, const ValueList& a) { return object(f.plus(N(f, a, 0), N(f, a, 1))); }},
      {"MinusNum", [](const Factory& f, const ValueList& a) { return object(f.minus(N(f, a, 0), N(f, a, 1))); }},
      {"MultNum", [](const Factory& f, const ValueList& a) { return object(f.mult(N(f, a, 0), N(f, a, 1))); }},
      {"DivNum", [](const Factory& f, const ValueList& a) { return object(f.div(N(f, a, 0), N(f, a, 1))); }},
      {"NegNum", [](const Factory& f, const ValueList& a) { return object(f.neg(N(f, a, 0))); }},
      // Comparisons.
      {"EqInt", [](const Factory& f, const ValueList& a) { return object(f.eq(I(f, a, 0), I(f, a, 1))); }},
      {"LtInt", [](const Factory& f, const ValueList& a) { return object(f.lt(I(f, a, 0), I(f, a, 1))); }},
      {"GtInt", [](const Factory& f, const ValueList& a) { return object(f.gt(I(f, a, 0), I(f, a, 1))); }},
      {"EqNum", [](const Factory& f, const ValueList& a) { return object(f.eq(N(f, a, 0), N(f, a, 1))); }},
      {"LeNum", [](const Factory& f, const ValueList& a) { return object(f.le(N(f, a, 0), N(f, a, 1))); }},
      {"GeNum", [](const Factory& f, const ValueList& a) { return object(f.ge(N(f, a, 0), N(f, a, 1))); }},
      {"LtNum", [](const Factory& f, const ValueList& a) { return object(f.lt(N(f, a, 0), N(f, a, 1))); }},
      {"GtNum", [](const Factory& f, const ValueList& a) { return object(f.gt(N(f, a, 0), N(f, a, 1))); }},
      {"NeNum",
       [](const Factory& f, const ValueList& a) {
         return object(record(f, QorNot(QorConstraint(f.eq(N(f, a, 0), N(f, a, 1))))));
       }},
      // Logic.
      {"AndCt", [](const Factory& f, const ValueList& a) { return object(f.andCt(C(f, a, 0), C(f, a, 1))); }},
      {"ImplyCt", [](const Factory& f, const ValueList& a) { return object(f.implyCt(C(f, a, 0), C(f, a, 1))); }},
      {"OrCt",
       [](const Factory& f, const ValueList& a) {
         return object(record(f, QorConstraint(C(f, a, 0)) || QorConstraint(C(f, a, 1))));
       }},
      {"NotCt", [](const Factory& f, const ValueList& a) { return object(record(f, QorNot(QorConstraint(C(f, a, 0))))); }},
      {"BooleanBlock",
       [](const Factory& f, const ValueList& a) {
         QorConstraintI* acc = C(f, a, 0);
         for (size_t i = 1; i < a.size(); ++i) acc = f.andCt(acc, C(f, a, i));
         return object(acc);
       }},
      // Aggregates.
      {"SumInt", intAggregate<QorAggregatedSum>},
      {"ProdInt", intAggregate<QorAggregatedProd>},
      {"MinInt", intAggregate<QorAggregatedMin>},
      {"MaxInt", intAggregate<QorAggregatedMax>},
      {"SumNum", numAggregate<QorAggregatedSum>},
      {"ProdNum", numAggregate<QorAggregatedProd>},
      {"MinNum", numAggregate<QorAggregatedMin>},
      {"MaxNum", numAggregate<QorAggregatedMax>},
      {"AggAndCt",
       [](const Factory& f, const ValueList& a) {
         QorConstraintI* body = C(f, a, 1);
         return object(record(f, QorAggregatedAnd(comprehension(f, a), QorConstraint(body))));
       }},
      {"AggOrCt",
       [](const Factory& f, const ValueList& a) {
         QorConstraintI* body = C(f, a, 1);
         return object(record(f, QorAggregatedOr(comprehension(f, a), QorConstraint(body))));
       }},
      {"ForAll",
       [](const Factory& f, const ValueList& a) {
         QorConstraintI* body = C(f, a, 1);
         return object(record(f, QorForAll(comprehension(f, a), QorConstraint(body))));
       }},
      {"MaxlInt", foldInt<true>},
      {"MinlInt", foldInt<false>},
      {"MaxlNum", foldNum<true>},
      {"MinlNum", foldNum<false>},
      // Numeric functions of data.
      {"Abs", [](const Factory& f, const ValueList& a) { return numFunction<std::fabs>(f, a, "Abs"); }},
      {"Ceil", [](const Factory& f, const ValueList& a) { return numFunction<std::ceil>(f, a, "Ceil"); }},
      {"Floor", [](const Factory& f, const ValueList& a) { return numFunction<std::floor>(f, a, "Floor"); }},
      {"Round", [](const Factory& f, const ValueList& a) { return numFunction<std::round>(f, a, "Round"); }},
      {"Trunc", [](const Factory& f, const ValueList& a) { return numFunction<std::trunc>(f, a, "Trunc"); }},
      {"Frac", [](const Factory& f, const ValueList& a) { return numFunction<fracOf>(f, a, "Frac"); }},
      {"DistToInt", [](const Factory& f, const ValueList& a) { return numFunction<distToIntOf>(f, a, "DistToInt"); }},
      {"Sqrt", [](const Factory& f, const ValueList& a) { return numFunction<std::sqrt>(f, a, "Sqrt"); }},
      {"Exp", [](const Factory& f, const ValueList& a) { return numFunction<std::exp>(f, a, "Exp"); }},
      {"Log", [](const Factory& f, const ValueList& a) { return numFunction<std::log>(f, a, "Log"); }},
      {"Log10", [](const Factory& f, const ValueList& a) { return numFunction<std::log10>(f, a, "Log10"); }},
      {"Log2", [](const Factory& f, const ValueList& a) { return numFunction<log2Of>(f, a, "Log2"); }},
      {"FtoI",
       [](const Factory& f, const ValueList& a) {
         double v = 0;
         if (!groundNumber(f, arg(a, 0), v)) notYet("FtoI");
         return QorKalValue::Long((long)std::trunc(v));
       }},
      {"PowNum",
       [](const Factory& f, const ValueList& a) {
         double base = 0, exponent = 0;
         bool groundBase = groundNumber(f, arg(a, 0), base);
         bool groundExponent = groundNumber(f, arg(a, 1), exponent);
         if (groundBase && groundExponent) return QorKalValue::Double(std::pow(base, exponent));
         QorEnvI* env = f.getModelEnv();
         if (groundExponent) return object(new (env) QorNumPowerCstI(env, N(f, a, 0), exponent));
         return object(new (env) QorNumPowerI(env, N(f, a, 0), N(f, a, 1)));
       }},
      {"InInt", [](const Factory& f, const ValueList& a) { return intMembership(f, a, false, "InInt"); }},
      {"InRangeInt", [](const Factory& f, const ValueList& a) { return intMembership(f, a, false, "InRangeInt"); }},
      {"NotInInt", [](const Factory& f, const ValueList& a) { return intMembership(f, a, true, "NotInInt"); }},
      {"NotInRangeInt", [](const Factory& f, const ValueList& a) { return intMembership(f, a, true, "NotInRangeInt"); }},
      // Lexicographic objectives.
      {"StaticLex1MC", [](const Factory& f, const ValueList& a) { return object(f.staticLex(N(f, a, 0))); }},
      {"StaticLex2MC", [](const Factory& f, const ValueList& a) { return object(f.staticLex(N(f, a, 0), N(f, a, 1))); }},
      {"StaticLex3MC",
       [](const Factory& f, const ValueList& a) { return object(f.staticLex(N(f, a, 0), N(f, a, 1), N(f, a, 2))); }},
      {"StaticLex4MC",
       [](const Factory& f, const ValueList& a) {
         return object(f.staticLex(N(f, a, 0), N(f, a, 1), N(f, a, 2), N(f, a, 3)));
       }},
      {"EqSymbol", textComparison<0>},
      {"NeSymbol", textComparison<1>},
      {"LtSymbol", textComparison<2>},
      {"GtSymbol", textComparison<3>},
      {"LeSymbol", textComparison<4>},
      {"GeSymbol", textComparison<5>},
      // Sets.
      {"AsSet",
       [](const Factory& f, const ValueList& a) {
         QorIntRangeExprI* range = f.getLiteralIntRange(arg(a, 0));
         if (!range) throw QorKalAssertFailed(__FILE__, __LINE__);
         QorEnvI* env = f.getModelEnv();
         return object(new (env) QorIntRangeAsIntSetExprI(env, range));
       }},
      {"Card", [](const Factory& f, const ValueList& a) { return QorKalValue::Long(cardinality(f, arg(a, 0))); }},
      {"CardRange", [](const Factory& f, const ValueList& a) { return QorKalValue::Long(cardinality(f, arg(a, 0))); }},
      // Conditionals (the loader calls them only for conditions it cannot decide).
      {"ConditionalCt",
       [](const Factory& f, const ValueList& a) {
         return object(f.conditionalCt(C(f, a, 0), C(f, a, 1), C(f, a, 2)));
       }},
      {"ConditionalInt",
       [](const Factory& f, const ValueList& a) {
         QorEnvI* env = f.getModelEnv();
         registerConditionals(f);
         return object(new (env) QorConditionalIntExprI(env, C(f, a, 0), I(f, a, 1), I(f, a, 2)));
       }},
      {"ConditionalNum",
       [](const Factory& f, const ValueList& a) {
         QorEnvI* env = f.getModelEnv();
         registerConditionals(f);
         return object(new (env) QorConditionalNumExprI(env, C(f, a, 0), N(f, a, 1), N(f, a, 2)));
       }},
      {"ConditionalIntSet",
       [](const Factory& f, const ValueList& a) {
         QorEnvI* env = f.getModelEnv();
         return object(new (env) QorConditionalIntSetExprI(env, C(f, a, 0), f.getLiteralIntCollection(arg(a, 1)),
                                                           f.getLiteralIntCollection(arg(a, 2))));
       }},
      {"ConditionalNumSet",
       [](const Factory& f, const ValueList& a) {
         QorEnvI* env = f.getModelEnv();
         return object(new (env) QorConditionalNumSetExprI(env, C(f, a, 0), f.getLiteralNumCollection(arg(a, 1)),
                                                           f.getLiteralNumCollection(arg(a, 2))));
       }},
      // Range constraints lo OP x OP hi.
      {"RangeCtLELEInt", [](const Factory& f, const ValueList& a) { return object(f.rangeLELE(I(f, a, 0), I(f, a, 1), I(f, a, 2))); }},
      {"RangeCtLTLEInt", [](const Factory& f, const ValueList& a) { return object(f.rangeLTLE(I(f, a, 0), I(f, a, 1), I(f, a, 2))); }},
      {"RangeCtLELTInt", [](const Factory& f, const ValueList& a) { return object(f.rangeLELT(I(f, a, 0), I(f, a, 1), I(f, a, 2))); }},
      {"RangeCtLTLTInt", [](const Factory& f, const ValueList& a) { return object(f.rangeLTLT(I(f, a, 0), I(f, a, 1), I(f, a, 2))); }},
      {"RangeCtGEGEInt", [](const Factory& f, const ValueList& a) { return object(f.rangeGEGE(I(f, a, 0), I(f, a, 1), I(f, a, 2))); }},
      {"RangeCtGTGEInt", [](const Factory& f, const ValueList& a) { return object(f.rangeGTGE(I(f, a, 0), I(f, a, 1), I(f, a, 2))); }},
      {"RangeCtGEGTInt", [](const Factory& f, const ValueList& a) { return object(f.rangeGEGT(I(f, a, 0), I(f, a, 1), I(f, a, 2))); }},
      {"RangeCtGTGTInt", [](const Factory& f, const ValueList& a) { return object(f.rangeGTGT(I(f, a, 0), I(f, a, 1), I(f, a, 2))); }},
      {"RangeCtLELENum", [](const Factory& f, const ValueList& a) { return object(f.rangeLELE(N(f, a, 0), N(f, a, 1), N(f, a, 2))); }},
      {"RangeCtLTLENum", [](const Factory& f, const ValueList& a) { return object(f.rangeLTLE(N(f, a, 0), N(f, a, 1), N(f, a, 2))); }},
      {"RangeCtLELTNum", [](const Factory& f, const ValueList& a) { return object(f.rangeLELT(N(f, a, 0), N(f, a, 1), N(f, a, 2))); }},
      {"RangeCtLTLTNum", [](const Factory& f, const ValueList& a) { return object(f.rangeLTLT(N(f, a, 0), N(f, a, 1), N(f, a, 2))); }},
      {"RangeCtGEGENum", [](const Factory& f, const ValueList& a) { return object(f.rangeGEGE(N(f, a, 0), N(f, a, 1), N(f, a, 2))); }},
      {"RangeCtGTGENum", [](const Factory& f, const ValueList& a) { return object(f.rangeGTGE(N(f, a, 0), N(f, a, 1), N(f, a, 2))); }},
      {"RangeCtGEGTNum", [](const Factory& f, const ValueList& a) { return object(f.rangeGEGT(N(f, a, 0), N(f, a, 1), N(f, a, 2))); }},
      {"RangeCtGTGTNum", [](const Factory& f, const ValueList& a) { return object(f.rangeGTGT(N(f, a, 0), N(f, a, 1), N(f, a, 2))); }},
  };
  return builtins;
}

}  // namespace

QorKalValue Invoke(const QorKalFunction& function, const QorKalKorvelFactory& factory, const ValueList& arguments) {
  const char* name = function.getClassName() ? function.getClassName() : function.getName();
  const auto& builtins = table();
  auto found = builtins.find(std::string_view(name ? name : ""));
  if (found == builtins.end()) notYet(name ? name : "built-in");
  return found->second(factory, arguments);
}

}  // namespace kalexpr
