// Solution getters install themselves on the model evaluator and nest like a stack.
#include <gtest/gtest.h>

#include <sstream>

#include "language/instance/solution_getter.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"

namespace {

class FixedGetter : public QorKalSolutionGetterI {
public:
  FixedGetter(QorEnvI* env, bool available, bool objective)
      : QorKalSolutionGetterI(env, nullptr, nullptr), available(available), objective(objective) {}
  bool isSolutionAvailable() const override { return available; }
  bool isIntermediateSolution() const override { return false; }
  int64_t getIntValue(const QorNumVarI*) const override { return 1; }
  double getNumValue(const QorNumVarI*) const override { return 1.5; }
  bool hasSlack(const QorConstraintI*) const override { return false; }
  bool hasDual(const QorConstraintI*) const override { return false; }
  bool hasReducedCost(const QorNumVarI*) const override { return false; }
  bool hasObjValue() const override { return objective; }
  double getObjValue() const override { return 12.345678; }
  using QorKalSolutionGetterI::getObjValue;
  bool available, objective;
};

const QorModelEvaluatorSolutionGetterBaseI* Installed(QorEnvI& env) {
  return static_cast<QorModelEvaluatorI*>(env.getModelEvaluator())->getSolutionGetter();
}

TEST(SolutionGetter, ActivationsNest) {
  QorEnvI env;
  auto* a = new (&env) FixedGetter(&env, true, false);
  auto* b = new (&env) FixedGetter(&env, true, false);
  EXPECT_EQ(Installed(env), nullptr);
  a->activate();
  a->activate();
  EXPECT_EQ(a->getActivationCount(), 2);
  EXPECT_EQ(SolutionGetterBridge::OwnerOf(Installed(env)), a);
  b->activate();
  EXPECT_EQ(SolutionGetterBridge::OwnerOf(Installed(env)), b);
  b->desactivate();
  EXPECT_EQ(SolutionGetterBridge::OwnerOf(Installed(env)), a);
  a->desactivate();
  EXPECT_EQ(SolutionGetterBridge::OwnerOf(Installed(env)), a);
  a->desactivate();
  EXPECT_EQ(Installed(env), nullptr);
  delete a;
  delete b;
}

TEST(SolutionGetter, ActivationWithoutSolutionLeavesTheEvaluatorAlone) {
  QorEnvI env;
  auto* a = new (&env) FixedGetter(&env, true, false);
  auto* none = new (&env) FixedGetter(&env, false, false);
  a->activate();
  EXPECT_THROW(none->activate(), NoSolutionAvailable);
  EXPECT_EQ(SolutionGetterBridge::OwnerOf(Installed(env)), a);
  EXPECT_EQ(none->getBridge(), nullptr);
  a->desactivate();
  delete a;
  delete none;
}

TEST(SolutionGetter, Titles) {
  QorEnvI env;
  struct Case {
    bool available, objective;
    const char* title;
  } cases[] = {{false, false, "no solution"}, {true, false, "solution"}, {true, true, "solution with objective 12.34568"}};
  for (const Case& c : cases) {
    auto* g = new (&env) FixedGetter(&env, c.available, c.objective);
    std::ostringstream out;
    g->printSolutionTitle(out, 1);
    EXPECT_EQ(out.str(), c.title);
    auto* status = new (&env) StatusSolutionGetter(g, 1, -1);
    std::ostringstream statusOut;
    status->printSolutionTitle(statusOut, 0);
    // A status getter needs a valid instance behind it to have a solution.
    EXPECT_EQ(statusOut.str(), "status no solution");
    delete status;
    delete g;
  }
  auto* zero = new (&env) ZeroSolutionGetter(&env, nullptr, nullptr);
  std::ostringstream out;
  zero->printSolutionTitle(out, 1);
  EXPECT_EQ(out.str(), "Zero solution");
  delete zero;
}

TEST(SolutionGetter, UnsupportedQueriesNameTheOperation) {
  QorEnvI env;
  auto* g = new (&env) FixedGetter(&env, true, false);
  try {
    g->getDual(nullptr);
    FAIL();
  } catch (const NotAvailableForThisAlgorithm& e) {
    EXPECT_STREQ(e.getKalMessage().getLocalized(), "getDual() is not available for this algorithm.");
  }
  EXPECT_THROW(g->getSlack(nullptr), NotAvailableForThisAlgorithm);
  EXPECT_THROW(g->getObjValue(2), NotAvailableForThisAlgorithm);
  delete g;
}

}  // namespace
