#include "language/instance/lp_piecewise.h"

#include <vector>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/piecewise_nodes.h"
#include "language/instance/lp_extractors.h"
#include "mip/extraction/aux_columns_piecewise.h"
#include "mip/extraction/column_extractor.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "modelling/expr/piecewise.h"
#include "modelling/expr/piecewise_aggregate.h"

namespace {

const QorNumExprI* argumentOf(const QorNumExprI* term) {
  if (auto* a = dynamic_cast<const QorAggregatePwlExprI*>(term)) return a->getX();
  if (auto* l = dynamic_cast<const QorListSlopesPwlExprI*>(term)) return l->getX();
  return nullptr;
}

}  // namespace

int* QorExtractGeneratedPwl(QorExprExtractor* self, const QorNumExprI* term) {
  QorAdvModelEvaluatorI* evaluator = QorLpEvaluatorOf(self->solver);
  const QorNumExprI* x = argumentOf(term);
  if (!evaluator || !x) return nullptr;
  std::vector<double> points, slopes;
  double a = 0, fa = 0;
  QorEvalCollectPwl(evaluator, term, points, slopes, a, fa);
  QorEnvI* env = self->solver->getEnv();
  QorNumArray p(QorEnv(env), 0), s(QorEnv(env), 0);
  for (double v : points) p.add(v);
  for (double v : slopes) s.add(v);
  auto* f = new (env) QorExprPiecewiseLinearI(env, const_cast<QorNumExprI*>(x), p, s, a, fa);
  f->incrExprUsed();
  p.end();
  s.end();
  return QorMakePWLColumn(self, term, x, f);
}

void QorInstallPiecewiseColumns() { QorSetGeneratedPwlColumn(&QorExtractGeneratedPwl); }
