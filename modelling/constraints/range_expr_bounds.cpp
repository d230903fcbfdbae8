#include "modelling/constraints/range_expr_bounds.h"

#include <cmath>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorRangeWithExprBoundsI)

QorRangeWithExprBoundsI::QorRangeWithExprBoundsI(QorEnvI* env, QorNumExprI* lowerExpr, QorNumExprI* expr,
                                                 QorNumExprI* upperExpr, const char* name)
    : QorRangeI(env, -HUGE_VAL, expr, HUGE_VAL, name), _lowerExpr(lowerExpr), _upperExpr(upperExpr), _boundedExpr(expr) {
  if (_lowerExpr) _lowerExpr->incrExprUsed();
  if (_upperExpr) _upperExpr->incrExprUsed();
  if (_boundedExpr) _boundedExpr->incrExprUsed();
}

QorRangeWithExprBoundsI::~QorRangeWithExprBoundsI() {
  if (_lowerExpr) QorReleaseExpr(_env, _lowerExpr);
  if (_upperExpr) QorReleaseExpr(_env, _upperExpr);
  if (_boundedExpr) QorReleaseExpr(_env, _boundedExpr);
}

QorExtractableI* QorRangeWithExprBoundsI::makeClone(QorEnvI* env) const {
  QorNumExprI* lower = _lowerExpr ? QorCloneOf(env, _lowerExpr) : nullptr;
  QorNumExprI* expr = QorCloneOf(env, _boundedExpr);
  QorNumExprI* upper = _upperExpr ? QorCloneOf(env, _upperExpr) : nullptr;
  return new (env) QorRangeWithExprBoundsI(env, lower, expr, upper);
}

void QorRangeWithExprBoundsI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _lowerExpr);
  v->visitChildren(this, _boundedExpr);
  v->visitChildren(this, _upperExpr);
  v->endVisit(this);
}

void QorRangeWithExprBoundsI::display(std::ostream& os) const {
  if (getName()) os << getName() << ": ";
  if (getLB() != getUB()) {
    if (_lowerExpr) _lowerExpr->display(os);
    os << " <= ";
  }
  if (_boundedExpr) _boundedExpr->display(os);
  os << " <= ";
  if (_upperExpr) _upperExpr->display(os);
  os << " ";
}

bool QorRangeWithExprBoundsI::updateBounds(QorModelEvaluatorI* evaluator) {
  if (!evaluator || !_lowerExpr || !_upperExpr) return false;
  evaluator->extract(_lowerExpr);
  if (!evaluator->isBound(_lowerExpr)) return false;
  evaluator->extract(_upperExpr);
  if (!evaluator->isBound(_upperExpr)) return false;
  double lb = evaluator->evaluate(_lowerExpr);
  double ub = evaluator->evaluate(_upperExpr);
  setBoundsNoNotif(lb, ub);
  return true;
}
