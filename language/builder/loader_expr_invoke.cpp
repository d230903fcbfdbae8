// Calls of built-in functions: each function object evaluates itself over
// the factory's operations, which this file hands to the built-in library.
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
#include "language/evaluator/random_expr.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/random.h"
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

// The evaluators of both environments learn the conditionals before any is made.
void registerConditionals(const Factory& f) {
  QorKalRegisterConditionalExtractors(f.getModelEnv(), f.getEvaluator());
  if (f.getDataEnv() != f.getModelEnv()) QorKalRegisterConditionalExtractors(f.getDataEnv(), nullptr);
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
  QorRttiEnvObjectI* staticLex(const Factory& f, const std::vector<QorNumExprI*>& criteria) const override {
    return f.staticLex(criteria);
  }
  QorRttiEnvObjectI* staticLexMap(const Factory& f, QorNumCollectedMapI* criteria) const override {
    return f.staticLex(criteria);
  }
  QorRttiEnvObjectI* staticLexFull(const Factory& f, QorNumExprArray criteria, QorNumArray weights,
                                   QorIntArray priorities, QorNumArray absTols, QorNumArray relTols) const override {
    return f.staticLex(criteria, weights, priorities, absTols, relTols);
  }
  QorEnvI* getDataEnv(const Factory& f) const override { return f.getDataEnv(); }
  QorModelEvaluatorI* getEvaluator(const Factory& f) const override { return f.getEvaluator(); }
  double evaluate(const Factory& f, QorNumExprI* e) const override { return f.evaluate(e); }
  QorIntRangeI* evaluate(const Factory& f, QorIntRangeExprI* e) const override { return f.evaluate(e); }
  QorIntCollectionI* getIntCollectionIfConst(const Factory& f, QorExtractableI* e) const override {
    return f.getIntCollectionIfConst(e);
  }
  QorNumCollectionI* getNumCollectionIfConst(const Factory& f, QorExtractableI* e) const override {
    return f.getNumCollectionIfConst(e);
  }
  QorConstraintI* literalCt(const Factory& f, long value) const override { return f.literalCt(value); }
  QorConstraintI* symbolEq(const Factory& f, const QorKalValue& a, const QorKalValue& b) const override {
    return f.symbolEq(a, b);
  }
  QorConstraintI* symbolNe(const Factory& f, const QorKalValue& a, const QorKalValue& b) const override {
    return f.symbolNe(a, b);
  }
  QorIntRangeExprI* getLiteralIntRange(const Factory& f, const QorKalValue& v) const override {
    return f.getLiteralIntRange(v);
  }
  QorIntCollectionExprI* getLiteralIntCollection(const Factory& f, const QorKalValue& v) const override {
    return f.getLiteralIntCollection(v);
  }
  QorNumCollectionExprI* getLiteralNumCollection(const Factory& f, const QorKalValue& v) const override {
    return f.getLiteralNumCollection(v);
  }
  QorExtractableI* getLiteralTupleSet(const Factory& f, const QorKalValue& v) const override {
    return f.getLiteralTupleSet(v);
  }
  QorExtractableI* getLiteralTuple(const Factory& f, const QorKalValue& v) const override {
    return f.getLiteralTuple(v);
  }
  QorExtractableI* getLiteralSymbolCollection(const Factory& f, const QorKalValue& v) const override {
    return f.getLiteralSymbolCollection(v);
  }
  QorConstraintI* conditionalCt(const Factory& f, QorConstraintI* c, QorConstraintI* a,
                                QorConstraintI* b) const override {
    return f.conditionalCt(c, a, b);
  }
  QorIntExprI* conditionalInt(const Factory& f, QorConstraintI* c, QorIntExprI* a, QorIntExprI* b) const override {
    registerConditionals(f);
    QorEnvI* env = f.getModelEnv();
    return new (env) QorConditionalIntExprI(env, c, a, b);
  }
  QorNumExprI* conditionalNum(const Factory& f, QorConstraintI* c, QorNumExprI* a, QorNumExprI* b) const override {
    registerConditionals(f);
    QorEnvI* env = f.getModelEnv();
    return new (env) QorConditionalNumExprI(env, c, a, b);
  }
  QorExtractableI* getLiteralSymbol(const Factory& f, const QorKalValue& v) const override {
    return f.getLiteralSymbol(v);
  }
  QorExtractableI* conditionalSymbol(const Factory& f, QorConstraintI* c, QorExtractableI* a,
                                     QorExtractableI* b) const override {
    registerConditionals(f);
    if (!a || !b || !a->isType(QorSymbolExprI::GetTypeInfo()) || !b->isType(QorSymbolExprI::GetTypeInfo()))
      throw QorKalAssertFailed(__FILE__, __LINE__);
    QorEnvI* env = f.getModelEnv();
    return new (env)
        QorConditionalSymbolExprI(env, c, static_cast<QorSymbolExprI*>(a), static_cast<QorSymbolExprI*>(b));
  }
  QorExtractableI* conditionalTuple(const Factory& f, QorConstraintI* c, QorExtractableI* a,
                                    QorExtractableI* b) const override {
    registerConditionals(f);
    if (!a || !b || !a->isType(QorTupleExprI::GetTypeInfo()) || !b->isType(QorTupleExprI::GetTypeInfo()))
      throw QorKalAssertFailed(__FILE__, __LINE__);
    QorEnvI* env = f.getModelEnv();
    return new (env)
        QorConditionalTupleExprI(env, c, static_cast<QorTupleExprI*>(a), static_cast<QorTupleExprI*>(b));
  }
  QorExtractableI* conditionalTupleSet(const Factory& f, QorConstraintI* c, QorExtractableI* a,
                                       QorExtractableI* b) const override {
    registerConditionals(f);
    if (!a || !b || !a->isType(QorTupleSetExprI::GetTypeInfo()) || !b->isType(QorTupleSetExprI::GetTypeInfo()))
      throw QorKalAssertFailed(__FILE__, __LINE__);
    QorEnvI* env = f.getModelEnv();
    return new (env) QorConditionalTupleSetExprI(env, c, static_cast<QorTupleSetExprI*>(a),
                                                 static_cast<QorTupleSetExprI*>(b));
  }
  QorIntExprI* randomInt(const Factory& f, QorIntExprI* bound) const override {
    QorEnvI* env = f.getModelEnv();
    return new (env) QorIntRandomExprI(env, f.getRandom(), bound);
  }
  long reseed(const Factory& f, QorIntExprI* seed) const override {
    QorModelEvaluatorI* evaluator = f.getEvaluator();
    if (!evaluator) throw QorKalInternal("srand needs the model evaluator", __FILE__, __LINE__);
    long value = evaluator->evaluate(seed);
    // The smallest integer stays negative, as its opposite does not exist.
    long magnitude = value < 0 ? static_cast<long>(0 - static_cast<unsigned long>(value)) : value;
    f.getRandom()->reSeed(magnitude);
    return magnitude;
  }
  QorIntCollectionExprI* conditionalIntSet(const Factory& f, QorConstraintI* c, QorIntCollectionExprI* a,
                                           QorIntCollectionExprI* b) const override {
    registerConditionals(f);
    QorEnvI* env = f.getModelEnv();
    return new (env) QorConditionalIntSetExprI(env, c, a, b);
  }
  QorNumCollectionExprI* conditionalNumSet(const Factory& f, QorConstraintI* c, QorNumCollectionExprI* a,
                                           QorNumCollectionExprI* b) const override {
    registerConditionals(f);
    QorEnvI* env = f.getModelEnv();
    return new (env) QorConditionalNumSetExprI(env, c, a, b);
  }
  QorExtractableI* conditionalSymbolSet(const Factory& f, QorConstraintI* c, QorExtractableI* a,
                                        QorExtractableI* b) const override {
    auto* x = a && a->isType(QorSymbolCollectionExprI::GetTypeInfo()) ? static_cast<QorSymbolCollectionExprI*>(a) : nullptr;
    auto* y = b && b->isType(QorSymbolCollectionExprI::GetTypeInfo()) ? static_cast<QorSymbolCollectionExprI*>(b) : nullptr;
    if (!x || !y) throw QorKalAssertFailed(__FILE__, __LINE__);
    registerConditionals(f);
    QorEnvI* env = f.getModelEnv();
    return new (env) QorConditionalSymbolSetExprI(env, c, x, y);
  }
};

void installBuiltinServices() {
  static const FactoryOps ops;
  if (!QorKalFactoryOps::GetInstalled()) QorKalFactoryOps::Install(&ops);
}

}  // namespace

QorKalValue Invoke(const QorKalFunction& function, const QorKalKorvelFactory& factory, const ValueList& arguments) {
  installBuiltinServices();
  return function.invoke(factory, arguments);
}

}  // namespace kalexpr
