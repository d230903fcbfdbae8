#include "language/instance/lp_piecewise.h"

#include <vector>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/piecewise_nodes.h"
#include "language/instance/lp_extractors.h"
#include "mip/extraction/aux_columns_piecewise.h"
#include "mip/extraction/column_extractor.h"
#include "mip/solver/solver.h"
#include <cmath>

#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "language/evaluator/eval_expr.h"
#include "modelling/expr/piecewise.h"
#include "modelling/expr/piecewise_aggregate.h"

namespace {

constexpr double kLimit = 1e20;

const QorNumExprI* argumentOf(const QorNumExprI* term) {
  if (auto* f = dynamic_cast<const QorExprPiecewiseLinearI*>(term)) return f->getExpr();
  if (auto* a = dynamic_cast<const QorAggregatePwlExprI*>(term)) return a->getX();
  if (auto* l = dynamic_cast<const QorListSlopesPwlExprI*>(term)) return l->getX();
  return nullptr;
}

// The library reads a piecewise-linear function over a bounded argument: an
// argument that is no variable gets a column of its own, bounded by the
// range the evaluator gives it in the current instantiation, when finite.
const QorNumExprI* boundedArgument(QorExprExtractor* self, QorAdvModelEvaluatorI* evaluator, const QorNumExprI* x) {
  if (dynamic_cast<const QorNumVarI*>(x)) return x;
  double lo = -HUGE_VAL, hi = HUGE_VAL;
  try {
    auto* node = dynamic_cast<QorEvalNumExprI*>(evaluator->extractExpr(x));
    if (node) node->getRange(lo, hi);
  } catch (QorException&) {
    return x;
  }
  if (!(lo > -kLimit && hi < kLimit && lo <= hi)) return x;
  QorEnvI* env = self->solver->getEnv();
  QorNumVar z(QorEnv(env), lo, hi, QORFLOAT);
  self->makeIndex(z.getImpl());
  self->manager->add(z.getImpl());
  QorRange eq = (z - QorNumExprArg(const_cast<QorNumExprI*>(x)) == 0.0);
  self->manager->add(eq.getImpl());
  return z.getImpl();
}

}  // namespace

int* QorExtractGeneratedPwl(QorExprExtractor* self, const QorNumExprI* term) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(self->solver);
  const QorNumExprI* x = argumentOf(term);
  if (!x) return nullptr;
  auto* fixed = dynamic_cast<const QorExprPiecewiseLinearI*>(term);
  if (!evaluator) return fixed ? QorMakePWLColumn(self, term, x, fixed) : nullptr;
  if (fixed) return QorMakePWLColumn(self, term, boundedArgument(self, evaluator, x), fixed);
  // The pieces of this instantiation, made over the bounded argument at once
  // so that the column maker needs no second copy over it.
  std::vector<double> points, slopes;
  double a = 0, fa = 0;
  QorEvalCollectPwl(evaluator, term, points, slopes, a, fa);
  const QorNumExprI* arg = boundedArgument(self, evaluator, x);
  QorEnvI* env = self->solver->getEnv();
  QorNumArray p(QorEnv(env), 0), s(QorEnv(env), 0);
  for (double v : points) p.add(v);
  for (double v : slopes) s.add(v);
  auto* f = new (env) QorExprPiecewiseLinearI(env, const_cast<QorNumExprI*>(arg), p, s, a, fa);
  f->incrExprUsed();
  p.end();
  s.end();
  int* cell = QorMakePWLColumn(self, term, arg, f);
  // The row keeps its own reference; an unbounded argument keeps none.
  QorReleaseExpr(env, f);
  return cell;
}

void QorInstallPiecewiseColumns() { QorSetGeneratedPwlColumn(&QorExtractGeneratedPwl); }
