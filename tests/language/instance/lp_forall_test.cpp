// Foralls and sums reach the MIP solver object through the extractor add-ons:
// one row per instance under the evaluator's bindings, and removal takes
// exactly those rows away again.
#include <gtest/gtest.h>

#include <vector>

#include "instance_fixture.h"
#include "modelling/constraints/forall.h"
#include "modelling/objects/model.h"

using instancetest::Instance;

namespace {

std::vector<double> rhs(QorVoraxI* solver) {
  solver->flush(1);
  std::vector<double> r(solver->getVoraxNrows());
  if (!r.empty()) VRXLgetrhs(solver->getVoraxEnv(), solver->getVoraxLP(), r.data(), 0, (int)r.size() - 1);
  return r;
}

QorForAllI* firstForAll(QorModelI* model) {
  for (QorModelI::Iterator it(model); it.ok(); ++it)
    if (auto* f = dynamic_cast<QorForAllI*>(*it)) return f;
  return nullptr;
}

TEST(LpForall, EachInstanceIsARowWhoseConstantCollectsTheIndex) {
  Instance t(
      "range R = 1..3;\n"
      "dvar float+ x[R];\n"
      "minimize sum(i in R) x[i];\n"
      "subject to { forall(i in R) x[i] + i <= 10; }\n");
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  EXPECT_EQ(rhs(t.solver), (std::vector<double>{9, 8, 7}));

  // Removing the forall removes its three rows and nothing else.
  QorForAllI* forall = firstForAll(t.instance->getModel());
  ASSERT_NE(forall, nullptr);
  t.solver->remove(forall);
  EXPECT_TRUE(rhs(t.solver).empty());
  t.solver->flush(1);
  EXPECT_EQ(t.solver->getVoraxNcols(), 3);
}

TEST(LpForall, FilteredAndEmptyForallsAndSumsOverThem) {
  Instance t(
      "range R = 1..4;\n"
      "float c[R] = [5, 6, 7, 8];\n"
      "dvar float+ x[R];\n"
      "minimize sum(i in R : i mod 2 == 0) c[i] * x[i];\n"
      "subject to {\n"
      "  forall(i in R : i >= 3) x[i] >= c[i];\n"
      "  forall(i in R : i > 10) x[i] >= 1;\n"
      "}\n");
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  // Two instances pass the filter; the empty forall makes no row.
  EXPECT_EQ(rhs(t.solver), (std::vector<double>{7, 8}));
  ASSERT_TRUE(t.instance->solveAlgorithm()) << t.handler->all();
  // x[4] >= 8 at cost 8 is all the objective pays: x[3] is not in the sum.
  EXPECT_DOUBLE_EQ(t.solver->getObjValue(), 64);
}

}  // namespace
