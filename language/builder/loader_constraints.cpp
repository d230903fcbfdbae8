// The constraints block, each constraint with its optional label, and the
// objective: built through the factory and added to the modelling-layer model.
#include "language/arrays/map.h"
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/loader_scope.h"
#include "language/elements/element_table.h"
#include "language/messages/error_handler.h"
#include "modelling/constraints/constraint.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/objective_criteria.h"

namespace {

// One constraint under the error handler: a failure is reported and the next one is built.
class MyConstraintAction : public QorKalErrorHandlerI::TryCatchAction {
 public:
  MyConstraintAction(QorKalLoader& loader, const QorKalConstraintNode& node)
      : TryCatchAction(loader.getEnv()), _loader(loader), _node(node) {}
  void doTry() override { _loader.internalVisitConstraint(_node); }
  void doFinally(QorKalErrorHandlerI& handler) override {
    if (isCaught()) handler.error(QorKalMessageImpl(QorKalMessages::LOADER_CONSTRAINT_FAIL), getLocation());
  }
  const QorKalLocationI& getLocation() const override { return _loader.getLocation(_node); }

 private:
  QorKalLoader& _loader;
  const QorKalConstraintNode& _node;
};

using ScopeGuard = QorKalScopeGuard;

}  // namespace

void QorKalLoader::visitConstraints(const QorKalConstraintsNode& node) {
  checkAbort();
  closePreProcessing();
  if (node.getSize() > 0 && node.getNodeInternal(0)) node.getNodeInternal(0)->acceptVisitor(*this);
}

void QorKalLoader::visitConstraint(const QorKalConstraintNode& node) {
  checkAbort();
  ScopeGuard scope(*this, CONSTRAINT);
  getErrorHandler().tryCatch(new (getEnv()) MyConstraintAction(*this, node));
}

QorConstraintI* QorKalLoader::internalVisitConstraint(const QorKalConstraintNode& node) {
  QorKalExpressionNode* expressionNode = node.getExpressionNode();
  const QorKalExpression* expression = expressionNode->getExpression();
  bool labelled = expression->hasLabel();
  const QorKalNode* labelNode = node.getSize() > 1 ? node.getNodeInternal(1) : nullptr;
  _labelPending = labelled ? false : labelNode != nullptr;
  try {
    expressionNode->acceptVisitor(*this);
  } catch (...) {
    _labelPending = false;
    throw;
  }
  _labelPending = false;

  QorConstraintI* constraint = nullptr;
  if (_currentValue.getTag() == QorKalValue::POINTER) {
    if (!_currentValue.getPointer()) {
      if (labelled) return nullptr;  // the labelled expression's visit did the work
    } else {
      auto* object = static_cast<QorRttiEnvObjectI*>(_currentValue.getPointer());
      constraint = dynamic_cast<QorConstraintI*>(object);
      if (!constraint) throw QorKalInternal("constraint expected", object->getRttiTypeName());
      // A statement keeps its location even without the setting: errors met
      // while it is generated (inside a forall above all) are reported there.
      if (!QorKalKorvelFactory::HasLocation(constraint))
        QorKalKorvelFactory::addLocation(constraint, getLocation(node));
    }
  } else {
    long v = _currentValue.getTag() == QorKalValue::DOUBLE ? (long)_currentValue.getDouble() : _currentValue.getLong();
    constraint = _factory->literalCt(v > 0 ? 1 : 0);
    currentExtractable(constraint, node);
  }

  if (!labelled && labelNode) {
    QorMapIndexArray* kept = _labelIndexArray;
    QorMapIndexArray fresh(getEnv(), 0);
    _labelIndexArray = &fresh;
    _labelName = nullptr;
    try {
      getValue(*labelNode);
    } catch (...) {
      _labelIndexArray = kept;
      fresh.end();
      throw;
    }
    _labelIndexArray = kept;
    fresh.end();
    if (constraint && _labelName) {
      QorKalKorvelFactory::addLabel(constraint, _labelName);
      _labelsUsed = true;
    }
  }

  if (constraint) {
    if (!_korvelModel) throw QorKalInternal("no model to add constraints to");
    _korvelModel->add(constraint);
  }
  return constraint;
}

void QorKalLoader::visitObjective(const QorKalObjectiveNode& node) {
  checkAbort();
  closePreData();
  ScopeGuard scope(*this, CONSTRAINT);
  resetCurrentValue();
  visitComposite(node);
  QorKalValue value = _currentValue;
  int sense = node.isMinimize() ? QorObjectiveI::Minimize : QorObjectiveI::Maximize;
  QorEnvI* env = _factory->getModelEnv();
  QorExtractableI* objective = nullptr;
  switch (value.getTag()) {
    case QorKalValue::POINTER: {
      auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
      if (!object) throw QorKalAssertFailed(__FILE__, __LINE__);
      if (auto* criteria = dynamic_cast<QorMultiCriterionExprI*>(object)) {
        objective = _factory->recordExtractable(new (env) QorObjectiveI(env, criteria, sense));
        break;
      }
      auto* expr = dynamic_cast<QorNumExprI*>(object);
      if (!expr) throw QorKalInternal("objective expression expected", object->getRttiTypeName());
      objective = _factory->objective(expr, sense);
      break;
    }
    case QorKalValue::DOUBLE:
      objective = _factory->recordExtractable(new (env) QorObjectiveI(env, value.getDouble(), sense));
      break;
    case QorKalValue::LONG:
      objective = _factory->recordExtractable(new (env) QorObjectiveI(env, (double)value.getLong(), sense));
      break;
    default:
      throw QorKalAssertFailed(__FILE__, __LINE__);
  }
  auto* asObjective = dynamic_cast<QorObjectiveI*>(objective);
  if (!asObjective) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (!_korvelModel) throw QorKalInternal("no model to add the objective to");
  _korvelModel->add(asObjective);
  _objective = asObjective;
  checkAbort();
  if (_withLocations && !QorKalKorvelFactory::HasLocation(asObjective))
    QorKalKorvelFactory::addLocation(asObjective, getLocation(node));
  _currentValue = QorKalValue::Pointer(asObjective);
}
