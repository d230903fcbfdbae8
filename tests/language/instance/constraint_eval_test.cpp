// The sides of labelled constraints in the current solution, and the debug
// mode that turns on the solver's data checks.
#include <gtest/gtest.h>

#include <string>

#include "instance_fixture.h"
#include "language/arrays/map.h"
#include "language/elements/element_table.h"
#include "language/instance/solution_getter.h"
#include "modelling/constraints/constraint.h"

using instancetest::Instance;

namespace {

const char* kModel =
    "dvar float+ a;\n"
    "dvar float+ b;\n"
    "maximize a + 2 * b;\n"
    "subject to {\n"
    "  band: 1 <= a + b <= 4;\n"
    "  cap: b <= 3;\n"
    "}\n";

QorConstraintI* Labelled(Instance& t, const char* name) {
  return static_cast<QorConstraintI*>(t.instance->getElementTable()->getValue(name).getPointer());
}

template <class F>
std::string messageOf(F f) {
  try {
    f();
  } catch (QorKalException& ex) {
    return ex.getKalMessage().getLocalized();
  }
  return "<none>";
}

TEST(ConstraintEvaluation, SidesInTheCurrentSolution) {
  Instance t(kModel);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  QorMapIndexArray none;
  QorConstraintI* band = Labelled(t, "band");
  ASSERT_NE(band, nullptr);
  // No solution yet.
  EXPECT_THROW(t.instance->evaluateConstraintMid(none, none, band), QorKalExceptionImpl);

  ASSERT_TRUE(t.instance->solveAlgorithm()) << t.handler->all();
  double left = -1, mid = -1, right = -1;
  EXPECT_TRUE(t.instance->evaluateConstraint(none, none, band, &left, &mid, &right));
  EXPECT_DOUBLE_EQ(left, 1);
  EXPECT_DOUBLE_EQ(mid, 4);  // a + b at the optimum a = 1, b = 3
  EXPECT_DOUBLE_EQ(right, 4);
  EXPECT_DOUBLE_EQ(t.instance->evaluateConstraintLeft(none, none, band), 1);
  // Nothing asked: nothing evaluated.
  EXPECT_FALSE(t.instance->evaluateConstraint(none, none, band, nullptr, nullptr, nullptr));

  // A comparison has no middle expression.
  QorConstraintI* cap = Labelled(t, "cap");
  ASSERT_NE(cap, nullptr);
  double capLeft = -1, capRight = -1;
  EXPECT_TRUE(t.instance->evaluateConstraint(none, none, cap, &capLeft, nullptr, &capRight));
  EXPECT_DOUBLE_EQ(capLeft, 3);
  EXPECT_DOUBLE_EQ(capRight, 3);
  std::string text = messageOf([&] { t.instance->evaluateConstraintMid(none, none, cap); });
  EXPECT_NE(text.find("can not evaluate constraint mid"), std::string::npos) << text;

  // The evaluator's getter is the one installed before the call.
  auto* evaluator = static_cast<QorModelEvaluatorI*>(t.env.getModelEvaluator());
  EXPECT_EQ(evaluator->getSolutionGetter(), nullptr);
}

TEST(ConstraintEvaluation, IndexAndValueArraysMustMatch) {
  Instance t(kModel);
  t.instance->generate();
  ASSERT_TRUE(t.instance->solveAlgorithm()) << t.handler->all();
  QorMapIndexArray indices(&t.env, 0), values(&t.env, 0);
  indices.add(QorKalObject(1L));
  double mid = 0;
  EXPECT_THROW(t.instance->evaluateConstraint(indices, values, Labelled(t, "band"), nullptr, &mid, nullptr),
               QorKalExceptionImpl);
  indices.end();
  values.end();
}

TEST(DebugMode, TurnsOnTheSolverDataChecks) {
  for (long debug : {0L, 1L}) {
    Instance t(kModel);
    t.settings->setTovikDebug(debug);
    long before = t.solver->getDataCheck();
    t.instance->generate();
    ASSERT_TRUE(t.handler->ok()) << t.handler->all();
    EXPECT_EQ(t.solver->getDataCheck(), debug ? 2 : before) << debug;
  }
}

}  // namespace
