// links: kal_language kal_modelling
// forall(o in Origins) sum(r in Routes : r.orig == o) r.cost over N origins
// and 20 routes per origin, through the model evaluator. The filter is a
// request condition rewritten for each origin (the generator walks only the
// routes of o); the peer writes the same filter as r.orig == o || false,
// which stays a filter tested on every route. Prints instantiations per
// second of both and their ratio.
// Usage: bench_tuple_slicing [N] (default 200).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/symbol_nodes.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/any_expr.h"

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs the forall once; answers the seconds taken and the sum of the sums.
double run(long origins, bool sliced, double& total) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  auto* ev = new (e) QorAdvModelEvaluatorI(e);
  QorEvalRegisterSymbolExtractors(ev->getExtractorTable());
  auto* schema = new (e) QorTupleSchemaI(e);
  schema->addSymbolColumn("orig");
  schema->addSymbolColumn("dest");
  schema->addNumColumn("cost");
  schema->setKeyProperty("orig");
  schema->setKeyProperty("dest");
  auto* routes = new (e) QorTupleSetI(e, schema);
  auto* names = new (e) QorAnySetI(e);
  for (long i = 0; i < origins; ++i) {
    std::string o = "o" + std::to_string(i);
    names->add(e->makeSymbol(o.c_str()));
    for (long j = 0; j < 20; ++j) {
      std::string d = "d" + std::to_string(j);
      QorTupleCellArray cells(QorMemoryManager(e->getGeneralAllocator()), 3);
      cells.setSymbolValue(0, e->makeSymbol(o.c_str()));
      cells.setSymbolValue(1, e->makeSymbol(d.c_str()));
      cells.setNumValue(2, 1.0 + static_cast<double>(j));
      routes->commit(cells, 1);
      cells.end();
    }
  }
  names->setItemKind(QorDataCollection::SymbolSet);

  auto start = std::chrono::steady_clock::now();
  QorSymbolIndex o(env, "o");
  QorTupleIndex r(env, "r");
  QorConstraintI* filter = new (e) QorAnyEqI(e, r.getSymbol("orig").getImpl(), o.getImpl());
  if (!sliced) {
    auto* either = new (e) QorOrI(e);
    either->add(filter);
    either->add(new (e) QorConstConstraintI(e, 0L));
    filter = either;
  }
  QorGeneratorI* inner = r.getImpl()->within(routes);
  inner->suchThat(filter);
  QorNumExprArg sum = QorAggregatedSum(QorComprehensionI::Make(e, 1, &inner), r.getNum("cost"));
  QorGeneratorI* outer = o.getImpl()->within(names);
  QorComprehensionI* all = QorComprehensionI::Make(e, 1, &outer);
  auto* body = new (e) QorNumLeI(e, sum.getImpl(), QorNumExpr(env, 1e9).getImpl());
  QorConstraint forall = QorForAll(all, QorConstraint(body));
  ev->extract(forall.getImpl());
  auto* node = static_cast<QorEvalNumExprI*>(ev->getExpr(sum.getImpl()));
  total = 0;
  for (QorAdvModelEvaluator::Iterator it(ev, all); it.ok(); ++it) total += node->getLB();
  double took = seconds(start);
  delete ev;
  env.end();
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 200;
  if (n < 1) n = 1;
  double slicedTotal = 0, filteredTotal = 0;
  double sliced = run(n, true, slicedTotal);
  double filtered = run(n, false, filteredTotal);
  std::printf("tuple slicing: %ld origins, %ld routes\n", n, 20 * n);
  std::printf("  request conditions: %.3f s (%.0f instantiations/s), total %.1f\n", sliced,
              static_cast<double>(n) / sliced, slicedTotal);
  std::printf("  tested filter (peer): %.3f s (%.0f instantiations/s), total %.1f\n", filtered,
              static_cast<double>(n) / filtered, filteredTotal);
  std::printf("  ratio peer / sliced: %.2f\n", filtered / sliced);
  return slicedTotal == filteredTotal ? 0 : 1;
}
