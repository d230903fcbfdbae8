// Calls of built-in functions: each function object evaluates itself over
// the factory's operations, which this file hands to the built-in library.
// TEMPORARY: the registrations whose family the library does not build yet
// are evaluated here, by the name of the class that implements them.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "language/builder/conditional.h"
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/loader_expr_support.h"
#include "language/builtins/builtin.h"
#include "language/builtins/factory_ops.h"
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

QorConstraintI* record(const Factory& f, const QorConstraint& c) { return f.recordConstraint(c.getImpl()); }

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

// Comparison of two texts known now, or (in)equality of string expressions;
// the ordering of string expressions needs constraints not built yet.
template <int Op>
QorKalValue textComparison(const Factory& f, const ValueList& a) {
  const QorKalValue& l = arg(a, 0);
  const QorKalValue& r = arg(a, 1);
  if (l.getTag() != QorKalValue::STRING || r.getTag() != QorKalValue::STRING) {
    // Equality of string expressions (a string index against a text) is an object comparison.
    if (Op == 0) return object(f.symbolEq(l, r));
    if (Op == 1) return object(f.symbolNe(l, r));
    notYet("ordering of strings");
  }
  int c = std::strcmp(l.getString(), r.getString());
  bool holds = Op == 0 ? c == 0 : Op == 1 ? c != 0 : Op == 2 ? c < 0 : Op == 3 ? c > 0 : Op == 4 ? c <= 0 : c >= 0;
  return object(f.literalCt(holds ? 1 : 0));
}

// Keyed by views of the literal names below: a lookup allocates nothing.
const std::unordered_map<std::string_view, Builtin>& table() {
  static const std::unordered_map<std::string_view, Builtin> builtins = {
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
  };
  return builtins;
}

// The built-in library reaches the factory through these operations.
class FactoryOps final : public QorKalFactoryOps {
public:
  QorEnvI* getModelEnv(const Factory& f) const override { return f.getModelEnv(); }
  QorIntExprI* getLiteralInt(const Factory& f, const QorKalValue& v) const override { return f.getLiteralInt(v); }
  QorNumExprI* getLiteralNum(const Factory& f, const QorKalValue& v) const override { return f.getLiteralNum(v); }
  QorConstraintI* getLiteralConstraint(const Factory& f, const QorKalValue& v) const override {
    return f.getLiteralConstraint(v);
  }
  QorConstraintI* recordConstraint(const Factory& f, QorConstraintI* c) const override { return f.recordConstraint(c); }
  QorIntExprI* plus(const Factory& f, QorIntExprI* a, QorIntExprI* b) const override { return f.plus(a, b); }
  QorIntExprI* minus(const Factory& f, QorIntExprI* a, QorIntExprI* b) const override { return f.minus(a, b); }
  QorIntExprI* mult(const Factory& f, QorIntExprI* a, QorIntExprI* b) const override { return f.mult(a, b); }
  QorIntExprI* div(const Factory& f, QorIntExprI* a, QorIntExprI* b) const override { return f.div(a, b); }
  QorIntExprI* mod(const Factory& f, QorIntExprI* a, QorIntExprI* b) const override { return f.mod(a, b); }
  QorIntExprI* neg(const Factory& f, QorIntExprI* a) const override { return f.neg(a); }
  QorNumExprI* neg(const Factory& f, QorNumExprI* a) const override { return f.neg(a); }
  QorNumExprI* plus(const Factory& f, QorNumExprI* a, QorNumExprI* b) const override { return f.plus(a, b); }
  QorNumExprI* minus(const Factory& f, QorNumExprI* a, QorNumExprI* b) const override { return f.minus(a, b); }
  QorNumExprI* mult(const Factory& f, QorNumExprI* a, QorNumExprI* b) const override { return f.mult(a, b); }
  QorNumExprI* div(const Factory& f, QorNumExprI* a, QorNumExprI* b) const override { return f.div(a, b); }
  QorConstraintI* eq(const Factory& f, QorNumExprI* a, QorNumExprI* b) const override { return f.eq(a, b); }
  QorConstraintI* le(const Factory& f, QorNumExprI* a, QorNumExprI* b) const override { return f.le(a, b); }
  QorConstraintI* ge(const Factory& f, QorNumExprI* a, QorNumExprI* b) const override { return f.ge(a, b); }
  QorConstraintI* lt(const Factory& f, QorNumExprI* a, QorNumExprI* b) const override { return f.lt(a, b); }
  QorConstraintI* gt(const Factory& f, QorNumExprI* a, QorNumExprI* b) const override { return f.gt(a, b); }
  QorConstraintI* lt(const Factory& f, QorIntExprI* a, QorIntExprI* b) const override { return f.lt(a, b); }
  QorConstraintI* gt(const Factory& f, QorIntExprI* a, QorIntExprI* b) const override { return f.gt(a, b); }
  QorConstraintI* andCt(const Factory& f, QorConstraintI* a, QorConstraintI* b) const override { return f.andCt(a, b); }
  QorConstraintI* implyCt(const Factory& f, QorConstraintI* a, QorConstraintI* b) const override {
    return f.implyCt(a, b);
  }
  template <class E>
  static QorConstraintI* range(const Factory& f, RangeKind kind, E* lo, E* e, E* hi) {
    switch (kind) {
      case LELE: return f.rangeLELE(lo, e, hi);
      case LELT: return f.rangeLELT(lo, e, hi);
      case LTLE: return f.rangeLTLE(lo, e, hi);
      case LTLT: return f.rangeLTLT(lo, e, hi);
      case GEGE: return f.rangeGEGE(lo, e, hi);
      case GEGT: return f.rangeGEGT(lo, e, hi);
      case GTGE: return f.rangeGTGE(lo, e, hi);
      case GTGT: return f.rangeGTGT(lo, e, hi);
    }
    throw QorKalAssertFailed(__FILE__, __LINE__);
  }
  QorConstraintI* rangeCt(const Factory& f, RangeKind kind, QorIntExprI* lo, QorIntExprI* e,
                          QorIntExprI* hi) const override {
    return range(f, kind, lo, e, hi);
  }
  QorConstraintI* rangeCt(const Factory& f, RangeKind kind, QorNumExprI* lo, QorNumExprI* e,
                          QorNumExprI* hi) const override {
    return range(f, kind, lo, e, hi);
  }
  QorExtractableI* staticLex(const Factory& f, const std::vector<QorNumExprI*>& criteria) const override {
    return f.staticLex(criteria);
  }
};

// The registrations whose family the library does not build yet.
QorKalValue interimInvoke(const QorKalFunction& function, const Factory& factory, const ValueList& arguments) {
  const char* name = function.getClassName() ? function.getClassName() : function.getName();
  const auto& builtins = table();
  auto found = builtins.find(std::string_view(name ? name : ""));
  if (found == builtins.end()) notYet(name ? name : "built-in");
  return found->second(factory, arguments);
}

void installBuiltinServices() {
  static const FactoryOps ops;
  if (!QorKalFactoryOps::GetInstalled()) QorKalFactoryOps::Install(&ops);
  if (!QorKalBuiltinFunction::_interimInvoke) QorKalBuiltinFunction::_interimInvoke = interimInvoke;
}

}  // namespace

QorKalValue Invoke(const QorKalFunction& function, const QorKalKorvelFactory& factory, const ValueList& arguments) {
  installBuiltinServices();
  return function.invoke(factory, arguments);
}

}  // namespace kalexpr
