// links: kal_language kal_modelling
// Grounds forall(i in 1..N) sum(j in 1..N) c[i][j] * x[i][j] <= b[i] through
// the model evaluator: an iterator walks i, and for each i the sum becomes a
// ground linear expression. The peer writes the same rows with plain loops
// over the arrays. Prints ground terms per second of both and their ratio.
// Usage: bench_expand [N] (default 1000).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long termsOf(const QorNumExprI* e) {
  if (e->getTypeInfo() != QorNumLinTermI::GetTypeInfo()) return 1;
  long n = 0;
  for (QorNumLinExprTermI* t = static_cast<const QorNumLinTermI*>(e)->getFirstTerm(); t; t = t->getNext()) ++n;
  for (const QorExprCellI* c = static_cast<const QorNumLinTermI*>(e)->getFirstExpr(); c; c = c->_next) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 1000;
  if (n < 1) n = 1;
  QorEnv env;
  QorEnvI* e = env.getImpl();
  QorIntRange range(e, 1, n);
  QorDiscreteDataCollectionArray dims(env, 0);
  dims.add(range);
  dims.add(range);
  QorNumMap c(env, dims);
  QorNumVarMap x(env, dims);
  QorNumMap b(env, range);
  std::vector<QorNumVar> vars;
  vars.reserve(static_cast<size_t>(n * n));
  for (long i = 0; i < n; ++i) {
    b.eltAtAbsoluteIndex(i) = static_cast<double>(n + i);
    QorNumMap ci(c.getAtAbsoluteIndex(i).getImpl());
    QorNumVarMap xi(x.getAtAbsoluteIndex(i).getImpl());
    for (long j = 0; j < n; ++j) {
      ci.eltAtAbsoluteIndex(j) = 1.0 + static_cast<double>((i * 7 + j * 13) % 17);
      vars.emplace_back(env, 0.0, 10.0, QORFLOAT);
      xi.eltAtAbsoluteIndex(j) = vars.back();
    }
  }

  // The model: sum(j) c[i][j] * x[i][j] over the iterator of i.
  QorIntIndex i(env, "i");
  QorIntIndex j(env, "j");
  QorMapExtractIndexI* atI = QorMapExtractIndexI::make(QorIntExprArg(i));
  QorMapExtractIndexI* atI2 = QorMapExtractIndexI::make(QorIntExprArg(i));
  QorNumExprArg cij(c.make(atI).subscriptOp(QorIntExprArg(j)).getImpl());
  QorNumExprArg xij(x.make(atI2).subscriptOp(QorIntExprArg(j)).getImpl());
  QorGeneratorI* gj = j.getImpl()->within(static_cast<QorIntCollectionI*>(range.getImpl()));
  QorNumExprArg row = QorAggregatedSum(QorComprehensionI::Make(e, 1, &gj), cij * xij);
  QorGeneratorI* gi = i.getImpl()->within(static_cast<QorIntCollectionI*>(range.getImpl()));
  QorComprehensionI* rows = QorComprehensionI::Make(e, 1, &gi);

  auto* ev = new (e) QorAdvModelEvaluatorI(e);
  long evaluated = 0;
  auto start = std::chrono::steady_clock::now();
  {
    QorAdvModelEvaluator::Iterator it(ev, rows);
    for (; it.ok(); ++it) {
      QorNumExprI* ground = ev->evaluateToNumExpr(row.getImpl());
      evaluated += termsOf(ground);
      QorNumExpr(ground).end();
    }
  }
  double evaluatorTime = seconds(start);

  // Peer: the same rows written directly from the arrays.
  long direct = 0;
  start = std::chrono::steady_clock::now();
  for (long r = 0; r < n; ++r) {
    QorNumMap ci(c.getAtAbsoluteIndex(r).getImpl());
    QorExtractableMap xi(x.getAtAbsoluteIndex(r).getImpl());
    QorNumExpr sum(env, 0.0);
    for (long k = 0; k < n; ++k)
      sum += ci.eltAtAbsoluteIndex(k) * QorNumVar(static_cast<QorNumVarI*>(xi.eltAtAbsoluteIndex(k).getImpl()));
    direct += termsOf(sum.getImpl());
    sum.end();
  }
  double directTime = seconds(start);

  std::printf("expand: N = %ld, ground terms %ld (direct %ld)\n", n, evaluated, direct);
  std::printf("evaluator: %.3f s, %.0f ground terms/s\n", evaluatorTime, evaluated / evaluatorTime);
  std::printf("direct loops: %.3f s, %.0f ground terms/s\n", directTime, direct / directTime);
  std::printf("ratio evaluator/direct time: %.2f\n", directTime > 0 ? evaluatorTime / directTime : 0.0);
  delete ev;
  return evaluated == n * n ? 0 : 1;
}
