#include "language/builtins/post_solve.h"

#include <cstring>

#include "language/builtins/factory_ops.h"
#include "language/evaluator/post_solve_expr.h"
#include "language/messages/exceptions.h"
#include "modelling/constraints/constraint.h"

namespace {

QorExtractableI* operandOf(const QorKalValueList& values) {
  if (values.size() != 1 || values[0].getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* object = static_cast<QorRttiEnvObjectI*>(values[0].getPointer());
  if (!object || !object->isType(QorExtractableI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  return static_cast<QorExtractableI*>(object);
}

// Never folded: each call builds a new expression over its argument.
class PostSolve final : public QorKalBuiltinFunction {
 public:
  PostSolve(QorPostSolveKind kind, const QorKalFunctionId& id, const QorKalType& result, const char* className,
            Rule rule, const QorKalType* dexprType, long ruleArg)
      : QorKalBuiltinFunction(id, result, className, rule, false, dexprType, ruleArg), kind(kind) {}

  bool isArithmetic() const override { return false; }

  QorKalValue invoke(const QorKalKorvelFactory&, const QorKalValueList& values) const override {
    QorExtractableI* x = operandOf(values);
    if (kind == QorPostSolveKind::REDUCED_COST) {
      if (!x->isType(QorNumExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
      return QorKalValue::Pointer(QorReducedCost(static_cast<QorNumExprI*>(x)));
    }
    if (!x->isType(QorIntExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    auto* ct = static_cast<QorIntExprI*>(x);
    return QorKalValue::Pointer(kind == QorPostSolveKind::DUAL ? QorDual(ct) : QorSlack(ct));
  }

 private:
  QorPostSolveKind kind;
};

}  // namespace

QorKalBuiltinFunction* QorKalMakePostSolveBuiltin(const QorKalFunctionId& id, const QorKalType& result,
                                                  const char* className, QorKalBuiltinFunction::Rule rule, bool,
                                                  const QorKalType* dexprType, long ruleArg) {
  static const struct {
    const char* name;
    QorPostSolveKind kind;
  } kinds[] = {{"Slack", QorPostSolveKind::SLACK},
               {"Dual", QorPostSolveKind::DUAL},
               {"ReducedCost", QorPostSolveKind::REDUCED_COST}};
  if (!className) return nullptr;
  for (const auto& k : kinds)
    if (std::strcmp(k.name, className) == 0) return new PostSolve(k.kind, id, result, className, rule, dexprType, ruleArg);
  return nullptr;
}
