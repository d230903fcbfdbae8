// The sides of a labelled constraint evaluated in the current solution.
#include "language/arrays/map.h"
#include "language/builder/factory.h"
#include "language/instance/model.h"
#include "language/instance/solution_getter.h"
#include "language/messages/exceptions.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"

bool QorKalModelI::evaluateConstraint(const QorMapIndexArray& indices, const QorMapIndexArray& values,
                                      QorConstraintI* c, double* left, double* mid, double* right) {
  checkSolutionAvailable();
  if (!c) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorNumExprI* sides[3] = {nullptr, nullptr, nullptr};
  QorKalKorvelFactory::FindLeftMidRight(c, sides[0], sides[1], sides[2]);
  QorKalSolutionGetterI* getter = getCurrentSolutionGetter();
  if (indices.getSize() > 0) {
    if (values.getSize() != indices.getSize()) throw QorKalAssertFailed(__FILE__, __LINE__);
    // Binding forall indexes to values needs an evaluator context the
    // evaluator does not offer yet.
    throw QorKalInternal("constraint evaluation with index values is not available", __FILE__, __LINE__);
  }
  double* targets[3] = {left, mid, right};
  bool evaluated = false;
  getter->activate();
  try {
    auto* evaluator = static_cast<QorModelEvaluatorI*>(c->getEnv()->getModelEvaluator());
    for (int i = 0; i < 3; ++i) {
      if (!targets[i] || !sides[i]) continue;
      *targets[i] = evaluator->evaluate(sides[i]);
      evaluated = true;
    }
  } catch (...) {
    getter->desactivate();
    throw;
  }
  getter->desactivate();
  return evaluated;
}

double QorKalModelI::evaluateConstraintLeft(const QorMapIndexArray& indices, const QorMapIndexArray& values,
                                            QorConstraintI* c) {
  double v = 0;
  if (!evaluateConstraint(indices, values, c, &v, nullptr, nullptr))
    throw QorKalInternal("can not evaluate constraint left", __FILE__, __LINE__);
  return v;
}

double QorKalModelI::evaluateConstraintMid(const QorMapIndexArray& indices, const QorMapIndexArray& values,
                                           QorConstraintI* c) {
  double v = 0;
  if (!evaluateConstraint(indices, values, c, nullptr, &v, nullptr))
    throw QorKalInternal("can not evaluate constraint mid", __FILE__, __LINE__);
  return v;
}

double QorKalModelI::evaluateConstraintRight(const QorMapIndexArray& indices, const QorMapIndexArray& values,
                                             QorConstraintI* c) {
  double v = 0;
  if (!evaluateConstraint(indices, values, c, nullptr, nullptr, &v))
    throw QorKalInternal("can not evaluate constraint right", __FILE__, __LINE__);
  return v;
}
