// A profiler's extraction callback, held as a property of the solver, sees
// each object of an extracted model enter and leave extraction.
#include <gtest/gtest.h>

#include <string>

#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/algorithm_profiler.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/solution.h"

namespace {

class Recorder : public QorAlgorithmProfilerCallbackI {
 public:
  explicit Recorder(QorEnvI* env) : QorAlgorithmProfilerCallbackI(env) {}
  void enterExtraction(const QorExtractableI* object) override { trace += std::string("+") + nameOf(object); }
  void exitExtraction(const QorExtractableI* object) override { trace += std::string("-") + nameOf(object); }
  static const char* nameOf(const QorExtractableI* object) {
    return object && object->getName() ? object->getName() : "?";
  }
  std::string trace;
};

}  // namespace

TEST(VoraxProfilerCallback, EachObjectOfTheModelIsBracketed) {
  QorEnv env;
  {
    QorVorax vorax(env);
    QorNumVar x(env, 0, 10, QORINT, "x"), y(env, 0, 10, QORINT, "y");
    QorModel model(env);
    model.add(QorObjective(env, x + y, QorObjective::Maximize, "obj"));
    QorRange c1 = x + 2 * y <= 8.0;
    c1.setName("c1");
    QorRange c2 = 3 * x + y <= 9.0;
    c2.setName("c2");
    model.add(c1);
    model.add(c2);
    Recorder recorder(env.getImpl());
    vorax.setAnyProperty(QorAlgorithmProfilerCallbackI::PROPERTY_NAME, &recorder);
    EXPECT_EQ(QorAlgorithmProfilerCallbackI::Of(vorax.getImpl()), &recorder);
    vorax.extract(model);
    EXPECT_EQ(recorder.trace, "+obj-obj+c1-c1+c2-c2");
    vorax.removeProperty(QorAlgorithmProfilerCallbackI::PROPERTY_NAME);
    EXPECT_EQ(QorAlgorithmProfilerCallbackI::Of(vorax.getImpl()), nullptr);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 5, 1e-6);  // x = 2, y = 3
    vorax.end();
  }
  env.end();
}

// The solver's solution manager: a solution stores the values of the
// variables and the objective the solver extracted, and cannot restore them.
TEST(VoraxSolutionManager, StoresExtractedVariablesAndTheObjective) {
  QorEnv env;
  {
    QorVorax vorax(env);
    QorNumVar x(env, 0, 10, QORINT, "x"), y(env, 0, 10, QORINT, "y"), unused(env, 0, 3, QORFLOAT, "unused");
    QorModel model(env);
    QorObjective obj(env, x + y, QorObjective::Maximize, "obj");
    model.add(obj);
    model.add(x + 2 * y <= 8.0);
    model.add(3 * x + y <= 9.0);
    vorax.extract(model);
    ASSERT_TRUE(vorax.solve());
    QorSolution solution(env);
    solution.add(x);
    solution.add(y);
    solution.add(unused);
    solution.add(obj);
    solution.store(vorax);
    EXPECT_NEAR(solution.getValue(x), 2, 1e-9);
    EXPECT_NEAR(solution.getValue(y), 3, 1e-9);
    EXPECT_NEAR(solution.getValue(obj), 5, 1e-9);
    EXPECT_THROW(solution.restore(vorax), QorSolution::OperationNotSupportedException);
    solution.end();
    vorax.end();
  }
  env.end();
}
