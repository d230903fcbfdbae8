#include "language/evaluator/symbol_compare_ops.h"

#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/set_binary_ops.h"
#include "language/tuples/tuple_expr.h"
#include "language/types/value.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/any_expr.h"

namespace {

QorSymbolExprI* operand(const QorSymbolExprArg& x) {
  if (!x.getImpl()) throw QorWrongUsage("Using empty handle");
  return x.getImpl();
}

template <class T>
QorConstraint make(QorSymbolExprArg a, QorSymbolExprArg b) {
  QorSymbolExprI* l = operand(a);
  QorSymbolExprI* r = operand(b);
  QorEnvI* env = l->getEnv();
  return QorConstraint(new (env) T(env, l, r));
}

}  // namespace

QorConstraint operator<(QorSymbolExprArg a, QorSymbolExprArg b) { return make<QorSymbolLTI>(a, b); }
QorConstraint operator>(QorSymbolExprArg a, QorSymbolExprArg b) { return make<QorSymbolGTI>(a, b); }
QorConstraint operator<=(QorSymbolExprArg a, QorSymbolExprArg b) { return make<QorSymbolLeI>(a, b); }
QorConstraint operator>=(QorSymbolExprArg a, QorSymbolExprArg b) { return make<QorSymbolGeI>(a, b); }
QorConstraint operator==(QorSymbolExprArg a, QorSymbolExprArg b) {
  QorSymbolExprI* l = operand(a);
  QorSymbolExprI* r = operand(b);
  QorEnvI* env = l->getEnv();
  return QorConstraint(new (env) QorAnyEqI(env, l, r));
}
QorConstraint operator!=(QorSymbolExprArg a, QorSymbolExprArg b) {
  QorSymbolExprI* l = operand(a);
  QorSymbolExprI* r = operand(b);
  QorEnvI* env = l->getEnv();
  return QorConstraint(new (env) QorAnyNeqI(env, l, r));
}

QorSymbolExprI* QorKalSymbolOperand(QorEnvI* modelEnv, QorEnvI* dataEnv, const QorKalValue& value) {
  QorSymbolI* s = nullptr;
  if (value.getTag() == QorKalValue::STRING) {
    s = dataEnv->makeSymbol(value.getString());
  } else if (value.getTag() == QorKalValue::POINTER) {
    auto* object = static_cast<QorRtti*>(value.getPointer());
    if (!object) return nullptr;
    if (object->isType(QorSymbolExprI::GetTypeInfo())) return static_cast<QorSymbolExprI*>(object);
    if (!object->isType(QorSymbolI::GetTypeInfo())) return nullptr;
    s = static_cast<QorSymbolI*>(object);
    if (s->getEnv() != dataEnv) s = dataEnv->makeSymbol(s->getName());
  } else {
    return nullptr;
  }
  return new (modelEnv) QorSymbolConstI(modelEnv, s);
}

QorConstraintI* QorKalSymbolOrdering(QorEnvI* modelEnv, QorEnvI* dataEnv, bool before, bool same, bool after,
                                     const QorKalValue& l, const QorKalValue& r) {
  if (before == after) throw QorWrongUsage("no ordering of strings");
  QorSymbolExprI* a = QorKalSymbolOperand(modelEnv, dataEnv, l);
  QorSymbolExprI* b = QorKalSymbolOperand(modelEnv, dataEnv, r);
  if (!a || !b) throw QorWrongUsage("a string comparison needs two strings");
  if (before) return same ? static_cast<QorConstraintI*>(new (modelEnv) QorSymbolLeI(modelEnv, a, b))
                          : new (modelEnv) QorSymbolLTI(modelEnv, a, b);
  return same ? static_cast<QorConstraintI*>(new (modelEnv) QorSymbolGeI(modelEnv, a, b))
              : new (modelEnv) QorSymbolGTI(modelEnv, a, b);
}

QorIntExprI* QorKalSymbolOrd(QorEnvI* modelEnv, QorEnvI* dataEnv, QorAnyCollectionI* set, const QorKalValue& item) {
  if (!set || item.getTag() != QorKalValue::POINTER) return nullptr;
  QorSymbolExprI* x = QorKalSymbolOperand(modelEnv, dataEnv, item);
  if (!x) return nullptr;
  return new (modelEnv) QorSymbolOrdExprI(modelEnv, set, x);
}

QorExtractableI* QorSymbolOrdExprI::makeClone(QorEnvI* env) const {
  return new (env) QorSymbolOrdExprI(env, getSet(), static_cast<QorAnyExprI*>(env->getClone(getItem())));
}

// Inside an instance the evaluator at hand knows the string; a string that
// is not in the set raises the set's own error.
double QorSymbolOrdExprI::eval(QorAlgorithm alg) const {
  if (auto* at = dynamic_cast<QorAdvModelEvaluatorI*>(alg.getImpl())) {
    auto* node = dynamic_cast<QorEvalIntExprI*>(at->extractExpr(this));
    if (node && node->getMin() == node->getMax()) return static_cast<double>(node->getMin());
  }
  QorAlgorithmI* evaluator = getEnv()->getModelEvaluator();
  if (!evaluator) throw QorWrongUsage("no model evaluator to find the position of a string");
  auto* ev = static_cast<QorModelEvaluatorI*>(evaluator);
  return static_cast<double>(ev->evaluate(const_cast<QorSymbolOrdExprI*>(this)));
}
