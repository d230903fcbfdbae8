// Invokes of the value families: constants fold, ground expressions over
// data are computed by the factory's evaluator, the rest become nodes.
#include "language/builtins/value_families.h"
#include "language/tuples/set_binary_ops.h"
#include "modelling/collections/set_algebra.h"
#include "language/evaluator/symbol_compare_ops.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "language/builtins/factory_ops.h"
#include "language/builtins/function_exprs.h"
#include "language/builtins/set_move_exprs.h"
#include "language/builtins/text_exprs.h"
#include "language/messages/exceptions.h"
#include "language/messages/messages.h"
#include "language/types/type.h"
#include "modelling/env/exceptions.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_expr_ops.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_expr_pos.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tuple_cells.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/schema.h"
#include "modelling/collections/collection.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/logical.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/lin_term.h"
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

// An element whose value is known per instantiation against the items of a
// set known now: the disjunction of its equalities with the items (negated
// for "not in"), recorded. An empty set gives a constant.
template <class Item>
QorKalValue memberOfItems(const Factory& f, long size, Item item, bool negated) {
  if (size == 0) return object(KAL_OPS.literalCt(f, negated ? 1 : 0));
  QorConstraint any(item(0));
  for (long k = 1; k < size; ++k) any = QorConstraint(recorded(f, any || QorConstraint(item(k))));
  return object(negated ? recorded(f, QorNot(any)) : any.getImpl());
}

QorKalValue intMembership(const Factory& f, QorIntExprI* element, QorIntCollectionExprI* set, bool negated) {
  double v = 0;
  bool known = knownNumber(f, element, v);
  QorIntCollectionI* values = constIntSet(f, set);
  if (known && values) {
    bool in = v == std::floor(v) && values->contains((long)v);
    return object(KAL_OPS.literalCt(f, in != negated ? 1 : 0));
  }
  if (set && set->isType(QorIntRangeExprI::GetTypeInfo()))
    if (QorConstraintI* c = withinRange(f, element, static_cast<QorIntRangeExprI*>(static_cast<QorExtractableI*>(set)), negated))
      return object(c);
  if (values) {
    return memberOfItems(f, values->getSize(), [&](long k) {
      QorNumExprI* item = KAL_OPS.getLiteralNum(f, QorKalValue::Long(values->getIntValue(k)));
      return KAL_OPS.eq(f, element, item);
    }, negated);
  }
  if (QorConstraintI* c = QorMakeSetMembership(KAL_OPS.getModelEnv(f), element, set, negated)) return object(c);
  notYet(negated ? "not in of an integer set expression" : "in of an integer set expression", __FILE__, __LINE__);
}

QorKalValue numMembership(const Factory& f, QorNumExprI* element, QorNumCollectionExprI* set, bool negated) {
  double v = 0;
  QorNumCollectionI* values = KAL_OPS.getNumCollectionIfConst(f, set);
  if (values && knownNumber(f, element, v)) {
    bool in = values->contains(v);
    return object(KAL_OPS.literalCt(f, in != negated ? 1 : 0));
  }
  if (values) {
    return memberOfItems(f, values->getSize(), [&](long k) {
      QorNumExprI* item = KAL_OPS.getLiteralNum(f, QorKalValue::Double(values->getNumValue(k)));
      return KAL_OPS.eq(f, element, item);
    }, negated);
  }
  if (QorConstraintI* c = QorMakeSetMembership(KAL_OPS.getModelEnv(f), element, set, negated)) return object(c);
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
  if (o->isType(QorSymbolCollectionConstI::GetTypeInfo()))
    if (QorAnyCollectionI* c = static_cast<QorSymbolCollectionConstI*>(o)->getCollection()) return c->getSize();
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

QorNumExprI* QorKalNumFunctionNode(QorEnvI* env, QorKalNumFunctionKind kind, QorNumExprI* e) {
  QorNumExprArg x(e);
  switch (kind) {
    case QorKalNumFunctionKind::Abs: return QorAbs(x).getImpl();
    case QorKalNumFunctionKind::Ceil: return QorCeil(x).getImpl();
    case QorKalNumFunctionKind::Floor: return QorFloor(x).getImpl();
    case QorKalNumFunctionKind::Exp: return QorExponent(x).getImpl();
    case QorKalNumFunctionKind::Log: return QorLog(x).getImpl();
    case QorKalNumFunctionKind::Log2: return QorLog2(x).getImpl();
    case QorKalNumFunctionKind::Log10: return QorLog10(x).getImpl();
    case QorKalNumFunctionKind::Sqrt: return QorPower(x, QorNumExprArg(new (env) QorNumLinTermI(env, 0.5))).getImpl();
    case QorKalNumFunctionKind::Trunc: return QorTrunc(x).getImpl();
    case QorKalNumFunctionKind::Frac: return QorFract(x).getImpl();
    case QorKalNumFunctionKind::Round: return QorKalRound(x).getImpl();
    case QorKalNumFunctionKind::DistToInt: return QorDistToInt(x).getImpl();
    case QorKalNumFunctionKind::Sgn: return QorSgn(x).getImpl();
    case QorKalNumFunctionKind::FtoI: return QorNumToInt(x).getImpl();
    default: break;
  }
  throw QorKalInternal("unexpected numeric function", __FILE__, __LINE__);
}

QorKalValue AbstractNumValueFunction::invoke(const Factory& f, QorNumExprI* e) const {
  if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
  double x = 0;
  if (knownNumber(f, e, x)) return invoke(f, x);
  // Over decision variables: the modelling layer's node of the function.
  if (e->isDecisionExpr()) return object(QorKalNumFunctionNode(KAL_OPS.getModelEnv(f), getKind(), e));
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

QorKalValue AbstractMemberSymbolFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  const QorKalValue& element = arg(values, 0);
  QorRttiEnvObjectI* o = collectionOf(arg(values, 1));
  QorDiscreteDataCollectionI* items = nullptr;
  if (o->isType(QorDiscreteDataCollectionI::GetTypeInfo())) items = static_cast<QorDiscreteDataCollectionI*>(o);
  else if (o->isType(QorSymbolCollectionConstI::GetTypeInfo())) items = static_cast<QorSymbolCollectionConstI*>(o)->getCollection();
  bool negated = isNegated();
  if (!items) {
    // A set known per instantiation: the membership is decided there.
    QorEnvI* env = KAL_OPS.getModelEnv(f);
    QorExtractableI* e = nullptr;
    if (element.getTag() == QorKalValue::STRING)
      e = new (env) QorSymbolConstI(env, env->makeSymbol(element.getString()));
    else if (element.getTag() == QorKalValue::POINTER)
      e = static_cast<QorExtractableI*>(static_cast<QorRttiEnvObjectI*>(element.getPointer()));
    if (QorConstraintI* c = QorMakeSetMembership(env, e, o, negated)) return object(c);
    notYet(negated ? "not in of a string set expression" : "in of a string set expression", __FILE__, __LINE__);
  }
  long size = items->getSize();
  auto text = [&](long k) {
    auto* symbol = static_cast<QorSymbolI*>(items->getAnyValue(k));
    return symbol ? symbol->getName() : "";
  };
  if (element.getTag() == QorKalValue::STRING) {
    bool in = false;
    for (long k = 0; k < size && !in; ++k) in = std::strcmp(text(k), element.getString()) == 0;
    return object(KAL_OPS.literalCt(f, in != negated ? 1 : 0));
  }
  return memberOfItems(f, size, [&](long k) { return KAL_OPS.symbolEq(f, element, QorKalValue::String(text(k))); },
                       negated);
}

namespace {
// A tuple value as a tuple expression: a data tuple becomes a constant.
QorTupleExprI* tupleExprOf(const Factory& f, const QorKalValue& v) {
  QorRttiEnvObjectI* o = collectionOf(v);
  if (o->isType(QorTupleExprI::GetTypeInfo())) return static_cast<QorTupleExprI*>(o);
  if (!o->isType(QorTupleI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  return new (env) QorTupleConstI(env, static_cast<QorTupleI*>(o));
}
}  // namespace

QorKalValue AbstractMemberTupleFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  QorTupleExprI* tuple = tupleExprOf(f, arg(values, 0));
  QorExtractableI* set = KAL_OPS.getLiteralTupleSet(f, arg(values, 1));
  if (!set || !set->isType(QorTupleSetExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (!tuple->getSchema()) tuple->setSchema(static_cast<QorTupleSetExprI*>(set)->getSchema());
  QorConstraintI* c = QorMakeSetMembership(KAL_OPS.getModelEnv(f), tuple, set, isNegated());
  if (!c) throw QorKalAssertFailed(__FILE__, __LINE__);
  return object(KAL_OPS.recordConstraint(f, c));
}

QorKalValue AbstractBinaryTupleFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  QorTupleExprArg a(tupleExprOf(f, arg(values, 0)));
  QorTupleExprArg b(tupleExprOf(f, arg(values, 1)));
  QorConstraint c = isNegated() ? a != b : a == b;
  return object(KAL_OPS.recordConstraint(f, c.getImpl()));
}

// ---- cardinality and asSet

QorKalValue Card::invoke(const Factory& f, const QorKalValueList& values) const {
  QorRttiEnvObjectI* o = collectionOf(arg(values, 0));
  long n = knownCardinality(f, o);
  if (n >= 0) return QorKalValue::Long(n);
  if (!o->isType(QorIntCollectionExprI::GetTypeInfo()) && !o->isType(QorNumCollectionExprI::GetTypeInfo()) &&
      !o->isType(QorSymbolCollectionExprI::GetTypeInfo()))
    throw QorKalInternal("unexpected collection expression", __FILE__, __LINE__);
  // A set known per instantiation: its count is known there too.
  if (QorIntExprI* card = QorMakeSetCard(o)) return object(card);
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
  return object(KAL_OPS.recordConstraint(f, QorKalSymbolOrdering(KAL_OPS.getModelEnv(f), KAL_OPS.getDataEnv(f), holds(-1),
                                                                 holds(0), holds(1), l, r)));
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
QorKalValue ConditionalString::invoke(const Factory& f, QorConstraintI* c, const QorKalValue& a,
                                      const QorKalValue& b) const {
  QorExtractableI* x = KAL_OPS.getLiteralSymbol(f, a);
  QorExtractableI* y = KAL_OPS.getLiteralSymbol(f, b);
  return object(KAL_OPS.conditionalSymbol(f, c, x, y));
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

QorKalValue ConditionalStringSet::invoke(const Factory& f, QorConstraintI* c, const QorKalValue& a,
                                         const QorKalValue& b) const {
  return object(KAL_OPS.conditionalSymbolSet(f, c, KAL_OPS.getLiteralSymbolCollection(f, a),
                                             KAL_OPS.getLiteralSymbolCollection(f, b)));
}
const QorKalType* AbstractConditionalTupleFunction::invokedType(const QorKalTypeList& types) const {
  if (types.size() < 3 || !types[1] || !types[2]) return &QorKalType::ERROR_TYPE;
  const QorKalType* thenType = types[1];
  const QorKalType* elseType = types[2];
  if (elseType->isAssignableFrom(*thenType)) return thenType;
  if (thenType->isAssignableFrom(*elseType)) return elseType;
  return &QorKalType::ERROR_TYPE;
}
QorKalValue ConditionalTuple::invoke(const Factory& f, QorConstraintI* c, const QorKalValue& a,
                                     const QorKalValue& b) const {
  return object(KAL_OPS.conditionalTuple(f, c, KAL_OPS.getLiteralTuple(f, a), KAL_OPS.getLiteralTuple(f, b)));
}
QorKalValue ConditionalTupleSet::invoke(const Factory& f, QorConstraintI* c, const QorKalValue& a,
                                        const QorKalValue& b) const {
  return object(KAL_OPS.conditionalTupleSet(f, c, KAL_OPS.getLiteralTupleSet(f, a), KAL_OPS.getLiteralTupleSet(f, b)));
}

// ---- moves inside a set

namespace {

using MoveKind = AbstractSetMoveFunction::MoveKind;
using ItemKind = AbstractSetMoveFunction::ItemKind;

QorKalNumFunctionKind nodeKind(MoveKind move) {
  switch (move) {
    case AbstractSetMoveFunction::NEXT: return QorKalNumFunctionKind::Next;
    case AbstractSetMoveFunction::PREV: return QorKalNumFunctionKind::Prev;
    case AbstractSetMoveFunction::NEXTC: return QorKalNumFunctionKind::NextC;
    case AbstractSetMoveFunction::PREVC: return QorKalNumFunctionKind::PrevC;
    case AbstractSetMoveFunction::ORD: return QorKalNumFunctionKind::Ord;
    case AbstractSetMoveFunction::FIRST: return QorKalNumFunctionKind::First;
    case AbstractSetMoveFunction::LAST: return QorKalNumFunctionKind::Last;
    default: return QorKalNumFunctionKind::Item;
  }
}

// The data set a set value stands for now, or null.
QorDiscreteDataCollectionI* constantSet(const Factory& f, const QorKalValue& v, ItemKind items) {
  QorRttiEnvObjectI* o = collectionOf(v);
  if (o->isType(QorDiscreteDataCollectionI::GetTypeInfo())) return static_cast<QorDiscreteDataCollectionI*>(o);
  if (items == AbstractSetMoveFunction::SYMBOL_ITEMS)
    return o->isType(QorSymbolCollectionConstI::GetTypeInfo()) ? static_cast<QorSymbolCollectionConstI*>(o)->getCollection()
                                                                : nullptr;
  if (items == AbstractSetMoveFunction::INT_ITEMS) return constIntSet(f, KAL_OPS.getLiteralIntCollection(f, v));
  return KAL_OPS.getNumCollectionIfConst(f, KAL_OPS.getLiteralNumCollection(f, v));
}

// Moves over a set of strings, by position; the value is a text known now.
QorKalValue moveOverTexts(MoveKind move, QorDiscreteDataCollectionI* set, const QorKalValue& operand, long step) {
  const bool end = move == AbstractSetMoveFunction::FIRST || move == AbstractSetMoveFunction::LAST;
  double position = 0;
  const char* from = nullptr;
  if (move == AbstractSetMoveFunction::ITEM)
    position = static_cast<double>(operand.getTag() == QorKalValue::DOUBLE ? (long)operand.getDouble() : operand.getLong());
  else if (!end)
    from = operand.getString();
  const long at = QorKalMoveInSymbols(nodeKind(move), set, from, position, step);
  if (move == AbstractSetMoveFunction::ORD) return QorKalValue::Long(at);
  return QorKalValue::String(QorKalSymbolText(set, at));
}

// The tuple set a tuple-set value stands for now, or null.
QorTupleSetI* constantTupleSet(const QorKalValue& v) {
  QorRttiEnvObjectI* o = collectionOf(v);
  if (o->isType(QorTupleSetI::GetTypeInfo())) return static_cast<QorTupleSetI*>(o);
  if (o->isType(QorTupleSetConstI::GetTypeInfo())) return static_cast<QorTupleSetConstI*>(o)->getTupleSet();
  return nullptr;
}

// Position of tuple in the set's order, or -1: its own position when it comes from the set, else the
// position of the row with equal cells.
long tuplePosition(QorTupleSetI* set, const QorTupleI* tuple) {
  if (!tuple || tuple->getIndex() < 0) return -1;
  if (tuple->getCollection() == set) return tuple->getIndex();
  QorTupleCollectionI* other = tuple->getCollection();
  if (!other) return -1;
  QorTupleCellArray cells(other->makeTupleCells(other->getAbsoluteIndexFromTupleIndex(tuple->getIndex())));
  long found = -1;
  for (long k = 0, n = set->getSize(); k < n && found < 0; ++k) {
    QorTupleCellArray row(set->makeTupleCells(set->getAbsoluteIndexFromTupleIndex(k)));
    if (row.getSize() == cells.getSize() && row == cells) found = k;
    row.end();
  }
  cells.end();
  return found;
}

// A tuple as written in data: <1 "a" 2.5>, nested tuples inside their own brackets.
std::string tupleText(const QorTupleI* tuple) {
  std::string text = "<";
  const QorTupleSchemaI* schema = tuple->getSchema();
  for (long c = 0, n = schema ? schema->getSize() : 0; c < n; ++c) {
    if (c) text += " ";
    const auto type = schema->getColumn(c)->getType();
    if (type == QorColInt) {
      text += std::to_string(tuple->getIntValue(c));
    } else if (type == QorColNum) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%g", tuple->getNumValue(c));
      text += buffer;
    } else if (type == QorColSymbol) {
      const char* s = tuple->getStringValue(c);
      text += std::string("\"") + (s ? s : "") + "\"";
    } else if (type == QorColTuple && tuple->getCollection()->getColumn(c)->isTupleCollection()) {
      text += tupleText(tuple->makeTupleValue(c));
    } else {
      text += "...";
    }
  }
  return text + ">";
}

// A constant tuple written in the model, shown the way tuples of data are.
std::string patternText(const QorTuplePatternI* pattern) {
  std::string text = "<";
  for (long i = 0, n = pattern->getCount(); i < n; ++i) {
    if (i) text += " ";
    const QorKalObject* item = pattern->getItem(i);
    const auto type = item->getType();
    if (type == QorObjectBase::Int) {
      text += std::to_string(item->getInt());
    } else if (type == QorObjectBase::Num) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%g", item->getNum());
      text += buffer;
    } else if (type == QorObjectBase::Symbol) {
      const char* name = static_cast<QorSymbolI*>(item->getPointer())->getName();
      text += std::string("\"") + (name ? name : "") + "\"";
    } else if (type == QorObjectBase::TuplePattern) {
      text += patternText(static_cast<const QorTuplePatternI*>(item->getPointer()));
    } else if (type & QorObjectBase::Object) {
      std::ostringstream shown;
      static_cast<const QorExtractableI*>(item->getPointer())->display(shown);
      std::string piece = shown.str();
      const auto from = piece.find_first_not_of(' '), to = piece.find_last_not_of(' ');
      text += from == std::string::npos ? piece : piece.substr(from, to - from + 1);
    } else {
      text += "...";
    }
  }
  return text + ">";
}

// Moves over a tuple set known now, by position; the value is a constant tuple of the set.
QorKalValue moveOverTuples(const Factory& f, MoveKind move, QorTupleSetI* set, const QorKalValueList& values,
                           long step, const char* name) {
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  const long size = set->getSize();
  auto tupleAt = [&](long position) {
    auto* tuple = new (env) QorTupleI(env, set, position);
    return QorKalValue::Pointer(new (env) QorTupleConstI(env, tuple));
  };
  if (move == AbstractSetMoveFunction::FIRST || move == AbstractSetMoveFunction::LAST) {
    if (size == 0) throw QorFirstLastElementNotFoundException(move == AbstractSetMoveFunction::FIRST);
    return tupleAt(move == AbstractSetMoveFunction::FIRST ? 0 : size - 1);
  }
  const QorKalValue& operand = arg(values, 1);
  if (move == AbstractSetMoveFunction::ITEM) {
    double position = 0;
    if (operand.getTag() == QorKalValue::LONG) position = (double)operand.getLong();
    else if (operand.getTag() == QorKalValue::DOUBLE) position = operand.getDouble();
    else if (!knownNumber(f, toNum(f, operand), position)) notYet(name, __FILE__, __LINE__);
    const long at = (long)position;
    if (at < 0 || at >= size) throw QorIndexOutOfBoundsException(set, at);
    return tupleAt(at);
  }
  // A tuple known now; one known per instantiation is not moved yet.
  QorRttiEnvObjectI* object = operand.getTag() == QorKalValue::POINTER ? collectionOf(operand) : nullptr;
  QorTupleI* tuple = nullptr;
  if (object && object->isType(QorTupleConstI::GetTypeInfo())) tuple = static_cast<QorTupleConstI*>(object)->getTuple();
  else if (object && object->isType(QorTupleI::GetTypeInfo())) tuple = static_cast<QorTupleI*>(object);
  // A tuple written in the model (<1, "a">) is moved from its row in the set.
  long patternRow = -2;
  if (!tuple && object && object->isType(QorTuplePatternI::GetTypeInfo()) &&
      static_cast<QorTuplePatternI*>(object)->isPatternConst()) {
    const long absolute = set->getIndex(static_cast<QorTuplePatternI*>(object));
    patternRow = absolute < 0 ? -1 : set->getTupleIndexFromAbsoluteIndex(absolute);
  }
  bool next = move == AbstractSetMoveFunction::NEXT || move == AbstractSetMoveFunction::NEXTC ||
              move == AbstractSetMoveFunction::ORD;
  bool circular = move == AbstractSetMoveFunction::NEXTC || move == AbstractSetMoveFunction::PREVC;
  if (!tuple && patternRow < -1 && object && object->isType(QorTupleExprI::GetTypeInfo())) {
    // A tuple known per instantiation: the evaluator moves it, or finds its position.
    QorExtractableI* rows = KAL_OPS.getLiteralTupleSet(f, arg(values, 0));
    if (!rows || !rows->isType(QorTupleSetExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    if (move == AbstractSetMoveFunction::ORD)
      return QorKalValue::Pointer(new (env) QorTupleSetOrdI(env, static_cast<QorTupleSetExprI*>(rows),
                                                            static_cast<QorTupleExprI*>(object)));
    QorIntExprI* offset = step == 1 ? nullptr : toInt(f, QorKalValue::Long(step));
    return QorKalValue::Pointer(new (env) QorTupleSetExprOperatorI(
        env, static_cast<QorTupleSetExprI*>(rows), static_cast<QorTupleExprI*>(object), offset, next, circular));
  }
  if (!tuple && patternRow < -1) notYet(name, __FILE__, __LINE__);
  const long position = tuple ? tuplePosition(set, tuple) : patternRow;
  // Errors carry the tuple as the symbol of its text, the way string items are kept.
  auto bits = [&] {
    const std::string text = tuple ? tupleText(tuple) : patternText(static_cast<QorTuplePatternI*>(object));
    return reinterpret_cast<long>(env->makeSymbol(text.c_str()));
  };
  if (position < 0) throw QorCollectionElementNotFoundException(QorOperatorException::AnyValue, bits(), next, circular);
  if (move == AbstractSetMoveFunction::ORD) return QorKalValue::Long(position);
  long moved = next ? position + step : position - step;
  if (circular) moved = ((moved % size) + size) % size;
  if (moved < 0 || moved >= size)
    throw QorOperatorNextElementNotFoundException(QorOperatorException::AnyValue, bits(), next, circular);
  return tupleAt(moved);
}

// item(S, <key>): the tuple of S that has these key values. The key is known
// now; a set known per instantiation is searched by the evaluator there.
QorKalValue itemByKey(const Factory& f, const QorKalValueList& values, const char* name) {
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  const QorKalValue& keyValue = arg(values, 1);
  QorRttiEnvObjectI* object = keyValue.getTag() == QorKalValue::POINTER ? collectionOf(keyValue) : nullptr;
  auto* key = object && object->isType(QorTuplePatternI::GetTypeInfo()) ? static_cast<QorTuplePatternI*>(object) : nullptr;
  if (!key || !key->isPatternConst()) {
    // A key known per instantiation: the evaluator finds its tuple there.
    if (!object || !object->isType(QorTupleExprI::GetTypeInfo())) notYet(name, __FILE__, __LINE__);
    QorExtractableI* rows = KAL_OPS.getLiteralTupleSet(f, arg(values, 0));
    if (!rows || !rows->isType(QorTupleSetExprI::GetTypeInfo())) notYet(name, __FILE__, __LINE__);
    auto* set = static_cast<QorTupleSetExprI*>(rows);
    auto* item = new (env) QorTupleSetExprItemByKeyI(env, set, static_cast<QorTupleExprI*>(object));
    item->setSchema(set->getSchema());
    return QorKalValue::Pointer(item);
  }
  if (QorTupleSetI* tuples = constantTupleSet(arg(values, 0))) {
    const long absolute = tuples->getSize() > 0 ? tuples->getIndex(key) : -1;
    if (absolute < 0)
      throw QorKalExceptionImpl(QorKalMessages::LOADER_TUPLE_NOT_FOUND, tuples->getName() ? tuples->getName() : "",
                                patternText(key));
    auto* tuple = new (env) QorTupleI(env, tuples, tuples->getTupleIndexFromAbsoluteIndex(absolute));
    return QorKalValue::Pointer(new (env) QorTupleConstI(env, tuple));
  }
  QorExtractableI* rows = KAL_OPS.getLiteralTupleSet(f, arg(values, 0));
  if (!rows || !rows->isType(QorTupleSetExprI::GetTypeInfo())) notYet(name, __FILE__, __LINE__);
  auto* set = static_cast<QorTupleSetExprI*>(rows);
  auto* item = new (env) QorTupleSetExprItemByKeyI(env, set, key);
  item->setSchema(set->getSchema());
  return QorKalValue::Pointer(item);
}

// Moves over a tuple set known per instantiation (T[i]): nodes the evaluator
// computes there.
QorKalValue moveInTupleSetExpression(const Factory& f, MoveKind move, const QorKalValueList& values, long step,
                                     const char* name) {
  QorExtractableI* rows = KAL_OPS.getLiteralTupleSet(f, arg(values, 0));
  if (!rows || !rows->isType(QorTupleSetExprI::GetTypeInfo())) notYet(name, __FILE__, __LINE__);
  auto* set = static_cast<QorTupleSetExprI*>(rows);
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  auto withSchema = [&](QorTupleExprI* x) {
    if (!x->getSchema()) x->setSchema(set->getSchema());
    return x;
  };
  if (move == AbstractSetMoveFunction::FIRST)
    return QorKalValue::Pointer(withSchema(new (env) QorTupleCollectionFirstI(env, set)));
  if (move == AbstractSetMoveFunction::LAST)
    return QorKalValue::Pointer(withSchema(new (env) QorTupleCollectionLastI(env, set)));
  if (move == AbstractSetMoveFunction::ITEM) {
    QorIntExprI* at = toInt(f, arg(values, 1));
    if (at->isDecisionExpr()) notYet(name, __FILE__, __LINE__);
    return QorKalValue::Pointer(withSchema(new (env) QorTupleSetExprItemI(env, set, at)));
  }
  // The tuple moved from: one known per instantiation, or one known now.
  const QorKalValue& operand = arg(values, 1);
  QorRttiEnvObjectI* object = operand.getTag() == QorKalValue::POINTER ? collectionOf(operand) : nullptr;
  QorTupleExprI* tuple = nullptr;
  if (object && object->isType(QorTupleExprI::GetTypeInfo()))
    tuple = static_cast<QorTupleExprI*>(object);
  else if (object && object->isType(QorTupleI::GetTypeInfo()))
    tuple = new (env) QorTupleConstI(env, static_cast<QorTupleI*>(object));
  if (!tuple) notYet(name, __FILE__, __LINE__);
  withSchema(tuple);
  if (move == AbstractSetMoveFunction::ORD) return QorKalValue::Pointer(new (env) QorTupleSetOrdI(env, set, tuple));
  const bool next = move == AbstractSetMoveFunction::NEXT || move == AbstractSetMoveFunction::NEXTC;
  const bool circular = move == AbstractSetMoveFunction::NEXTC || move == AbstractSetMoveFunction::PREVC;
  QorIntExprI* offset = step == 1 ? nullptr : toInt(f, QorKalValue::Long(step));
  return QorKalValue::Pointer(new (env) QorTupleSetExprOperatorI(env, set, tuple, offset, next, circular));
}

}  // namespace

QorKalValue AbstractSetMoveFunction::moveInSetExpression(const Factory& f, const QorKalValueList& values, long step,
                                                         const char* name) const {
  // A set known per instantiation (S[i]): the evaluator moves in its value there.
  const bool integerItems = items == INT_ITEMS;
  QorNumExprI* set = integerItems ? static_cast<QorNumExprI*>(KAL_OPS.getLiteralIntCollection(f, arg(values, 0)))
                                  : static_cast<QorNumExprI*>(KAL_OPS.getLiteralNumCollection(f, arg(values, 0)));
  if (!set) notYet(name, __FILE__, __LINE__);
  QorNumExprI* operand = nullptr;
  if (move != FIRST && move != LAST) {
    operand = toNum(f, arg(values, 1));
    if (operand->isDecisionExpr()) notYet(name, __FILE__, __LINE__);
  }
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  QorKalRegisterFunctionExtractors(env, KAL_OPS.getDataEnv(f), KAL_OPS.getEvaluator(f));
  QorKalNumFunctionKind kind = move == FIRST ? QorKalNumFunctionKind::First
                               : move == LAST ? QorKalNumFunctionKind::Last
                                              : nodeKind(move);
  if (integerItems || move == ORD) return object(new (env) QorKalSetMoveIntExprI(env, kind, set, operand, step, integerItems));
  return object(new (env) QorKalSetMoveNumExprI(env, kind, set, operand, step, integerItems));
}

QorKalValue AbstractSetMoveFunction::moveInSymbols(const Factory& f, const QorKalValueList& values,
                                                   QorExtractableI* set, QorDiscreteDataCollectionI* items, long step,
                                                   const char* name) const {
  // A string set or a string known per instantiation: the evaluator moves there.
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  QorExtractableI* operand = nullptr;
  if (move == ITEM) {
    QorNumExprI* at = toNum(f, arg(values, 1));
    if (at->isDecisionExpr()) notYet(name, __FILE__, __LINE__);
    operand = at;
  } else if (move != FIRST && move != LAST) {
    const QorKalValue& from = arg(values, 1);
    if (from.getTag() != QorKalValue::STRING && from.getTag() != QorKalValue::POINTER) notYet(name, __FILE__, __LINE__);
    operand = KAL_OPS.getLiteralSymbol(f, from);
    if (!operand) notYet(name, __FILE__, __LINE__);
  }
  if (move == ORD) {
    if (!set) notYet(name, __FILE__, __LINE__);
    return object(new (env) QorSetPositionI(env, operand, set));
  }
  QorKalRegisterFunctionExtractors(env, KAL_OPS.getDataEnv(f), KAL_OPS.getEvaluator(f));
  return QorKalValue::Pointer(new (env) QorKalSymbolSetMoveExprI(env, nodeKind(move), set, items, operand, step));
}

QorKalValue AbstractSetMoveFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  const char* name = getClassName() ? getClassName() : getName();
  if (move == ITEM_KEY) return itemByKey(f, values, name);
  QorTupleSetI* tuples = items == TUPLE_ITEMS ? constantTupleSet(arg(values, 0)) : nullptr;
  long step = 1;
  if (values.size() > 2 && move != ITEM && move != ORD) {
    double s = 0;
    if (!knownNumber(f, toNum(f, values[2]), s)) notYet(name, __FILE__, __LINE__);
    step = (long)s;
  }
  if (items == TUPLE_ITEMS && !tuples) return moveInTupleSetExpression(f, move, values, step, name);
  QorDiscreteDataCollectionI* set = tuples ? tuples : constantSet(f, arg(values, 0), items);
  if (!set && (items == INT_ITEMS || items == NUM_ITEMS)) return moveInSetExpression(f, values, step, name);
  if (!set && items == SYMBOL_ITEMS) {
    QorExtractableI* strings = KAL_OPS.getLiteralSymbolCollection(f, arg(values, 0));
    if (!strings) notYet(name, __FILE__, __LINE__);
    return moveInSymbols(f, values, strings, nullptr, step, name);
  }
  if (!set) notYet(name, __FILE__, __LINE__);
  if (tuples) return moveOverTuples(f, move, tuples, values, step, name);
  if (items == SYMBOL_ITEMS) {
    const QorKalValue& operand = values.size() > 1 ? values[1] : QorKalValue();
    if (move == ORD && set->isType(QorAnyCollectionI::GetTypeInfo()))
      if (QorIntExprI* ord = QorKalSymbolOrd(KAL_OPS.getModelEnv(f), KAL_OPS.getDataEnv(f),
                                             static_cast<QorAnyCollectionI*>(set), operand))
        return object(ord);
    if (move != FIRST && move != LAST && move != ITEM && operand.getTag() != QorKalValue::STRING)
      return moveInSymbols(f, values, nullptr, set, step, name);
    if (move == ITEM && operand.getTag() != QorKalValue::LONG && operand.getTag() != QorKalValue::DOUBLE) {
      double position = 0;
      QorNumExprI* at = toNum(f, operand);
      if (!knownNumber(f, at, position)) {
        // A position known per instantiation: the evaluator picks the string.
        if (at->isDecisionExpr()) notYet(name, __FILE__, __LINE__);
        QorEnvI* env = KAL_OPS.getModelEnv(f);
        QorKalRegisterFunctionExtractors(env, KAL_OPS.getDataEnv(f), KAL_OPS.getEvaluator(f));
        return QorKalValue::Pointer(new (env) QorKalTextSymbolExprI(env, QorKalTextFunctionKind::Item, at, set));
      }
      return moveOverTexts(move, set, QorKalValue::Long((long)position), step);
    }
    return moveOverTexts(move, set, operand, step);
  }
  QorKalSetMove where;
  where.set = set;
  where.step = step;
  where.integer = items == INT_ITEMS;
  bool integerResult = where.integer || move == ORD;
  auto result = [&](double v) { return integerResult ? QorKalValue::Long((long)v) : QorKalValue::Double(v); };
  if (move == FIRST || move == LAST) return result(QorKalFirstOrLast(where, move == FIRST));
  QorNumExprI* operand = toNum(f, arg(values, 1));
  double x = 0;
  if (knownNumber(f, operand, x)) return result(QorKalMoveInSet(nodeKind(move), where, x));
  if (operand->isDecisionExpr()) notYet(name, __FILE__, __LINE__);
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  QorKalRegisterFunctionExtractors(env, KAL_OPS.getDataEnv(f), KAL_OPS.getEvaluator(f));
  if (integerResult) return object(new (env) QorKalIntFunctionExprI(env, nodeKind(move), operand, where));
  return object(new (env) QorKalNumFunctionExprI(env, nodeKind(move), operand, where));
}

// ---- set algebra

namespace {

// Adds the items of `from` that pass the test to `to`, in their order.
template <class Set, class Read, class Keep>
void addItems(Set* to, QorDiscreteDataCollectionI* from, Read read, Keep keep) {
  for (long k = 0, n = from->getSize(); k < n; ++k) {
    auto item = read(from, k);
    if (keep(item) && to->getIndex(item) < 0) to->add(item);
  }
}

template <class Set, class Read>
Set* combine(QorEnvI* env, AbstractSetAlgebraFunction::Operation op, QorDiscreteDataCollectionI* a,
             QorDiscreteDataCollectionI* b, Read read) {
  auto* result = new (env) Set(env, true);
  auto inA = [&](auto item) { return a->getIndex(item) >= 0; };
  auto inB = [&](auto item) { return b->getIndex(item) >= 0; };
  auto all = [](auto) { return true; };
  using Op = AbstractSetAlgebraFunction;
  switch (op) {
    case Op::UNION:
      addItems(result, a, read, all);
      addItems(result, b, read, all);
      break;
    case Op::INTER:
      addItems(result, a, read, inB);
      break;
    case Op::DIFF:
      addItems(result, a, read, [&](auto item) { return !inB(item); });
      break;
    case Op::SYMDIFF:
      addItems(result, a, read, [&](auto item) { return !inB(item); });
      addItems(result, b, read, [&](auto item) { return !inA(item); });
      break;
  }
  return result;
}

// Two stored sets of the kind go through the set algebra, in insertion order
// (a declared sense sorts the copy); null for ranges and other collections.
template <class SetI>
SetI* storedSets(AbstractSetAlgebraFunction::Operation op, QorDiscreteDataCollectionI* a,
                 QorDiscreteDataCollectionI* b) {
  if (!a->isType(SetI::GetTypeInfo()) || !b->isType(SetI::GetTypeInfo())) return nullptr;
  if constexpr (std::is_same_v<SetI, QorAnySetI>) {
    if (!a->isSymbolSet() || !b->isSymbolSet()) return nullptr;
  }
  auto* x = static_cast<SetI*>(a);
  auto* y = static_cast<SetI*>(b);
  const auto unsorted = QorDataCollection::Unsorted;
  using Op = AbstractSetAlgebraFunction;
  switch (op) {
    case Op::UNION: return QorUnion(x, y, unsorted);
    case Op::INTER: return QorInter(x, y, unsorted);
    case Op::DIFF: return QorExclude(x, y, unsorted);
    case Op::SYMDIFF: return QorSymExclude(x, y, unsorted);
  }
  return nullptr;
}

}  // namespace

QorKalValue AbstractSetAlgebraFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  if (items == TUPLE_ITEMS) {
    // Tuple sets combine as expressions; the evaluator computes them.
    QorExtractableI* a = KAL_OPS.getLiteralTupleSet(f, arg(values, 0));
    QorExtractableI* b = KAL_OPS.getLiteralTupleSet(f, arg(values, 1));
    if (!a || !b || !a->isType(QorTupleSetExprI::GetTypeInfo()) || !b->isType(QorTupleSetExprI::GetTypeInfo()))
      throw QorKalAssertFailed(__FILE__, __LINE__);
    QorTupleSetExprArg x(static_cast<QorTupleSetExprI*>(a)), y(static_cast<QorTupleSetExprI*>(b));
    switch (operation) {
      case UNION: return object(QorUnion(x, y).getImpl());
      case INTER: return object(QorInter(x, y).getImpl());
      case DIFF: return object(QorExclude(x, y).getImpl());
      case SYMDIFF: return object(QorSymExclude(x, y).getImpl());
    }
  }
  using Move = AbstractSetMoveFunction;
  Move::ItemKind kind = items == INT_ITEMS ? Move::INT_ITEMS : items == NUM_ITEMS ? Move::NUM_ITEMS : Move::SYMBOL_ITEMS;
  QorDiscreteDataCollectionI* a = constantSet(f, arg(values, 0), kind);
  QorDiscreteDataCollectionI* b = constantSet(f, arg(values, 1), kind);
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  if (!a || !b) {
    // Sets known per instantiation combine as a set expression.
    QorExtractableI* x = QorMakeSetBinaryOfValues(env, operation, collectionOf(arg(values, 0)), collectionOf(arg(values, 1)));
    if (!x) notYet(getClassName() ? getClassName() : getName(), __FILE__, __LINE__);
    return object(x);
  }
  QorRttiEnvObjectI* result = nullptr;
  if (items == INT_ITEMS && (result = storedSets<QorIntSetI>(operation, a, b))) return QorKalValue::Pointer(result);
  if (items == NUM_ITEMS && (result = storedSets<QorNumSetI>(operation, a, b))) return QorKalValue::Pointer(result);
  if (items == SYMBOL_ITEMS && (result = storedSets<QorAnySetI>(operation, a, b))) return QorKalValue::Pointer(result);
  if (items == INT_ITEMS)
    result = combine<QorIntSetI>(env, operation, a, b,
                                 [](QorDiscreteDataCollectionI* s, long k) { return (QorInt)s->getIntValue(k); });
  else if (items == NUM_ITEMS)
    result = combine<QorNumSetI>(env, operation, a, b,
                                 [](QorDiscreteDataCollectionI* s, long k) { return (QorNum)s->getNumValue(k); });
  else {
    // A set of strings, so that copies in a sorted or reversed sense order it by text.
    auto* strings = combine<QorAnySetI>(env, operation, a, b,
                                        [](QorDiscreteDataCollectionI* s, long k) { return (QorAny)s->getAnyValue(k); });
    strings->setItemKind(QorDataCollection::SymbolSet);
    result = strings;
  }
  return QorKalValue::Pointer(result);
}

// ---- texts

QorKalValue AbstractTextValueFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  const QorKalValue& v = arg(values, 0);
  const char* name = getClassName() ? getClassName() : getName();
  QorEnvI* env = KAL_OPS.getModelEnv(f);
  using K = QorKalTextFunctionKind;
  if (kind == ITOA) {
    double n = 0;
    if (v.getTag() == QorKalValue::LONG) n = (double)v.getLong();
    else if (v.getTag() == QorKalValue::DOUBLE) n = v.getDouble();
    else {
      QorNumExprI* operand = toNum(f, v);
      if (!knownNumber(f, operand, n)) {
        // A number known per instantiation: the evaluator writes it.
        if (operand->isDecisionExpr()) notYet(name, __FILE__, __LINE__);
        QorKalRegisterFunctionExtractors(env, KAL_OPS.getDataEnv(f), KAL_OPS.getEvaluator(f));
        return QorKalValue::Pointer(new (env) QorKalTextSymbolExprI(env, K::Itoa, operand, nullptr));
      }
    }
    std::string text = std::to_string((long)n);
    return QorKalValue::String(QorKalMakeSymbol(env, text.c_str()));
  }
  const K textKind = kind == LENGTH ? K::Length : kind == INT_VALUE ? K::IntValue : kind == FLOAT_VALUE ? K::FloatValue
                                                                                                         : K::MatchAt;
  const QorKalValue* second = kind == MATCH_AT ? &arg(values, 1) : nullptr;
  if (v.getTag() == QorKalValue::STRING && (!second || second->getTag() == QorKalValue::STRING)) {
    double x = QorKalApplyTextFunction(textKind, v.getString(), second ? second->getString() : nullptr);
    return textKind == K::FloatValue ? QorKalValue::Double(x) : QorKalValue::Long((long)x);
  }
  // Strings known per instantiation: the evaluator reads them.
  QorEnvI* dataEnv = KAL_OPS.getDataEnv(f);
  QorSymbolExprI* text = QorKalSymbolOperand(env, dataEnv, v);
  QorSymbolExprI* other = second ? QorKalSymbolOperand(env, dataEnv, *second) : nullptr;
  if (!text || (second && !other)) notYet(name, __FILE__, __LINE__);
  QorKalRegisterFunctionExtractors(env, dataEnv, KAL_OPS.getEvaluator(f));
  if (textKind == K::FloatValue) return object(new (env) QorKalTextNumExprI(env, textKind, text, other));
  return object(new (env) QorKalTextIntExprI(env, textKind, text, other));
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
QorExtractableI* QorKalFactoryOps::getLiteralSymbolCollection(const Factory&, const QorKalValue&) const {
  missing("getLiteralSymbolCollection");
}
QorExtractableI* QorKalFactoryOps::getLiteralSymbol(const Factory&, const QorKalValue&) const {
  missing("getLiteralSymbol");
}
QorConstraintI* QorKalFactoryOps::conditionalCt(const Factory&, QorConstraintI*, QorConstraintI*,
                                                QorConstraintI*) const {
  missing("conditionalCt");
}
QorIntExprI* QorKalFactoryOps::conditionalInt(const Factory&, QorConstraintI*, QorIntExprI*, QorIntExprI*) const {
  missing("conditionalInt");
}
QorExtractableI* QorKalFactoryOps::conditionalSymbol(const Factory&, QorConstraintI*, QorExtractableI*,
                                                     QorExtractableI*) const {
  missing("conditionalSymbol");
}
QorExtractableI* QorKalFactoryOps::getLiteralTuple(const Factory&, const QorKalValue&) const {
  missing("getLiteralTuple");
}
QorExtractableI* QorKalFactoryOps::conditionalTuple(const Factory&, QorConstraintI*, QorExtractableI*,
                                                    QorExtractableI*) const {
  missing("conditionalTuple");
}
QorExtractableI* QorKalFactoryOps::conditionalTupleSet(const Factory&, QorConstraintI*, QorExtractableI*,
                                                       QorExtractableI*) const {
  missing("conditionalTupleSet");
}
QorIntExprI* QorKalFactoryOps::randomInt(const Factory&, QorIntExprI*) const { missing("randomInt"); }
long QorKalFactoryOps::reseed(const Factory&, QorIntExprI*) const { missing("reseed"); }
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
QorExtractableI* QorKalFactoryOps::conditionalSymbolSet(const Factory&, QorConstraintI*, QorExtractableI*,
                                                        QorExtractableI*) const {
  missing("conditionalSymbolSet");
}

// ---- registration

namespace {

using Rule = QorKalBuiltinFunction::Rule;
using Maker = QorKalBuiltinMaker;
template <class T>
constexpr Maker make = &QorKalMakeBuiltinAs<T>;

const std::unordered_map<std::string_view, Maker>& makers() {
  static const std::unordered_map<std::string_view, Maker> table = {
      {"Abs", make<Abs>},           {"Ceil", make<Ceil>},           {"Floor", make<Floor>},
      {"Exp", make<Exp>},           {"Log", make<Log>},             {"Log2", make<Log2>},
      {"Log10", make<Log10>},       {"Sqrt", make<Sqrt>},           {"Trunc", make<Trunc>},
      {"Frac", make<Frac>},         {"Round", make<Round>},         {"DistToInt", make<DistToInt>},
      {"Sgn", make<Sgn>},           {"FtoI", make<FtoI>},  {"ConditionalString", make<ConditionalString>},           {"PowNum", make<PowNum>},
      {"InInt", make<InInt>},       {"InRangeInt", make<InRangeInt>}, {"NotInInt", make<NotInInt>},
      {"NotInRangeInt", make<NotInRangeInt>}, {"InNum", make<InNum>}, {"NotInNum", make<NotInNum>},
      {"InSymbol", make<InSymbol>}, {"NotInSymbol", make<NotInSymbol>},
      {"InTuple", make<InTuple>},   {"NotInTuple", make<NotInTuple>},
      {"EqTuple", make<EqTuple>},   {"NeTuple", make<NeTuple>},
      {"Card", make<Card>},         {"CardRange", make<CardRange>}, {"CardTuple", make<CardTuple>},
      {"AsSet", make<AsSet>},       {"KeySet", make<KeySet>},
      {"EqSymbol", make<EqSymbol>}, {"NeSymbol", make<NeSymbol>},   {"LtSymbol", make<LtSymbol>},
      {"GtSymbol", make<GtSymbol>}, {"LeSymbol", make<LeSymbol>},   {"GeSymbol", make<GeSymbol>},
      {"ConditionalCt", make<ConditionalCt>},         {"ConditionalInt", make<ConditionalInt>},
      {"ConditionalNum", make<ConditionalNum>},       {"ConditionalIntSet", make<ConditionalIntSet>},
      {"ConditionalNumSet", make<ConditionalNumSet>}, {"ConditionalStringSet", make<ConditionalStringSet>},
      {"ConditionalTupleSet", make<ConditionalTupleSet>}, {"ConditionalTuple", make<ConditionalTuple>},
  };
  return table;
}

// "NextCInt", "FirstSymbol", "PrevNNum", "OrdInt", "ItemString": the move and the kind of items.
QorKalBuiltinFunction* makeSetMove(const QorKalFunctionId& id, const QorKalType& result, const char* className,
                                   Rule rule, bool arithmetic, const QorKalType* dexprType, long ruleArg) {
  std::string_view name(className);
  using F = AbstractSetMoveFunction;
  F::ItemKind items;
  std::string_view stem;
  auto endsWith = [&](std::string_view suffix) {
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) return false;
    stem = name.substr(0, name.size() - suffix.size());
    return true;
  };
  if (endsWith("Int")) items = F::INT_ITEMS;
  else if (endsWith("Num")) items = F::NUM_ITEMS;
  else if (endsWith("Symbol") || endsWith("String")) items = F::SYMBOL_ITEMS;
  else if (endsWith("Tuple")) items = F::TUPLE_ITEMS;
  else return nullptr;
  static const std::pair<std::string_view, F::MoveKind> moves[] = {
      {"First", F::FIRST}, {"Last", F::LAST},   {"Next", F::NEXT},   {"Prev", F::PREV},  {"NextC", F::NEXTC},
      {"PrevC", F::PREVC}, {"NextN", F::NEXT},  {"PrevN", F::PREV},  {"NextCN", F::NEXTC}, {"PrevCN", F::PREVC},
      {"Ord", F::ORD},     {"Item", F::ITEM},     {"ItemKey", F::ITEM_KEY}};
  for (const auto& m : moves)
    if (stem == m.first) return new F(id, result, className, rule, arithmetic, dexprType, ruleArg, items, m.second);
  return nullptr;
}

// "UnionIntSet", "SymDiffTupleSet": the operation and the kind of items.
QorKalBuiltinFunction* makeSetAlgebra(const QorKalFunctionId& id, const QorKalType& result, const char* className,
                                      Rule rule, bool arithmetic, const QorKalType* dexprType, long ruleArg) {
  using F = AbstractSetAlgebraFunction;
  static const std::pair<std::string_view, F::Operation> operations[] = {
      {"Union", F::UNION}, {"Inter", F::INTER}, {"Diff", F::DIFF}, {"SymDiff", F::SYMDIFF}};
  static const std::pair<std::string_view, F::ItemKind> kinds[] = {
      {"IntSet", F::INT_ITEMS}, {"NumSet", F::NUM_ITEMS}, {"SymbolSet", F::SYMBOL_ITEMS}, {"TupleSet", F::TUPLE_ITEMS}};
  std::string_view name(className);
  for (const auto& o : operations)
    for (const auto& k : kinds)
      if (name.size() == o.first.size() + k.first.size() && name.substr(0, o.first.size()) == o.first &&
          name.substr(o.first.size()) == k.first)
        return new F(id, result, className, rule, arithmetic, dexprType, ruleArg, k.second, o.second);
  return nullptr;
}

}  // namespace

QorKalBuiltinFunction* QorKalMakeValueBuiltin(const QorKalFunctionId& id, const QorKalType& result,
                                              const char* className, Rule rule, bool arithmetic,
                                              const QorKalType* dexprType, long ruleArg) {
  if (!className) return nullptr;
  if (QorKalBuiltinFunction* move = makeSetMove(id, result, className, rule, arithmetic, dexprType, ruleArg))
    return move;
  if (QorKalBuiltinFunction* algebra = makeSetAlgebra(id, result, className, rule, arithmetic, dexprType, ruleArg))
    return algebra;
  using Text = AbstractTextValueFunction;
  static const std::pair<std::string_view, Text::Kind> texts[] = {{"ItoA", Text::ITOA},
                                                                   {"StringLength", Text::LENGTH},
                                                                   {"AtoI", Text::INT_VALUE},
                                                                   {"StringIntValue", Text::INT_VALUE},
                                                                   {"StringFloatValue", Text::FLOAT_VALUE},
                                                                   {"StringMatchAt", Text::MATCH_AT}};
  for (const auto& t : texts)
    if (t.first == className) return new Text(id, result, className, rule, arithmetic, dexprType, ruleArg, t.second);
  auto found = makers().find(className);
  if (found == makers().end()) return nullptr;
  return found->second(id, result, className, rule, arithmetic, dexprType, ruleArg);
}
