// Minimum and maximum over a comprehension reach the MIP solver object as a
// value column tied to one column per term; sums keep working the same way.
#include <gtest/gtest.h>

#include <string>

#include "instance_fixture.h"

using instancetest::Instance;

namespace {

struct Case {
  const char* name;
  const char* body;
  const char* sense;
  double objective;
};

TEST(LpAggregate, MinimumMaximumAndSumAsColumns) {
  const Case cases[] = {
      // Every x must reach 2 for the smallest to be 2.
      {"min", "ct: min(i in R) x[i] >= 2;", "minimize", 6},
      // Only the largest x needs to reach 5.
      {"max", "ct: max(i in R) x[i] >= 5;", "minimize", 5},
      // The largest is capped: each x at most 4.
      {"max cap", "ct: max(i in R) x[i] <= 4;", "maximize", 12},
      {"filtered min", "ct: min(i in R : i >= 2) x[i] >= 3;", "minimize", 6},
  };
  for (const Case& c : cases) {
    std::string model = std::string("range R = 1..3;\ndvar float+ x[R] in 0..10;\n") + c.sense +
                        " sum(i in R) x[i];\nsubject to {\n  " + c.body + "\n}\n";
    Instance t(model);
    t.instance->generate();
    ASSERT_TRUE(t.handler->ok()) << c.name << "\n" << t.handler->all();
    ASSERT_TRUE(t.instance->solveAlgorithm()) << c.name << "\n" << t.handler->all();
    EXPECT_NEAR(t.solver->getObjValue(), c.objective, 1e-6) << c.name;
  }
}

}  // namespace
