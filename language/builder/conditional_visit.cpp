// The loader's visit of c ? a : b (and of the if form of constraints): a
// condition that is known while loading selects one branch, which alone is
// evaluated; any other condition builds a conditional object.
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/loader_expr_support.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/evaluator.h"

void QorKalLoader::visitConditional(const QorKalConditionalExpression& e) {
  _labelPending = false;
  const QorKalKorvelFactory& factory = getFactory();
  QorKalValue condition = getValue(*e.getCondition()->getNode());
  QorExtractableI* object = kalexpr::ExtractableOf(condition);
  if (!object || !object->isType(QorConstraintI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* constraint = static_cast<QorConstraintI*>(object);

  QorModelEvaluatorI* evaluator = factory.getEvaluator();
  if (constraint->isGround() && evaluator && evaluator->isBound(constraint)) {
    bool holds = evaluator->evaluate(static_cast<QorIntExprI*>(constraint)) != 0;
    QorKalValue chosen;
    if (holds)
      chosen = getValue(*e.getThen()->getNode());
    else if (e.hasElse())
      chosen = getValue(*e.getElse()->getNode());
    else
      chosen = QorKalValue::Long(1);
    if (QorExtractableI* x = kalexpr::ExtractableOf(chosen)) {
      currentExtractable(x, *e.getNode());
      _currentValue.setType(chosen.hasType() ? chosen.getType() : nullptr);
    } else {
      _currentValue = chosen;
    }
    return;
  }

  QorKalValue thenValue = getValue(*e.getThen()->getNode());
  QorKalValue elseValue = e.hasElse() ? getValue(*e.getElse()->getNode()) : QorKalValue::Long(1);
  kalexpr::ValueList arguments{condition, thenValue, elseValue};
  QorKalValue result = kalexpr::Invoke(*e.getFunction(), factory, arguments);
  if (QorExtractableI* x = kalexpr::ExtractableOf(result))
    currentExtractable(x, *e.getNode());
  else if (result.getTag() == QorKalValue::POINTER)
    _currentValue = QorKalValue::Pointer(result.getPointer());
  else
    _currentValue = result;
}
