// Label callbacks count labels and stack on one algorithm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/instance/label_callback.h"
#include "language/messages/exceptions.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"

namespace {

class Recording : public QorKalLabelCallbackI {
public:
  explicit Recording(QorEnvI* env) : QorKalLabelCallbackI(env, 0, 1) {}
  void main(const char* label) override { labels.push_back(label); }
  std::vector<std::string> labels;
};

TEST(LabelCallback, PositionsCountPerLabel) {
  QorEnvI env;
  auto* cb = new (&env) NopLabelCallback(&env);
  struct Step {
    const char* label;
    long position;
  } steps[] = {{"ct", 0}, {"ct", 1}, {"other", 0}, {"ct", 2}, {"other", 1}};
  for (const Step& s : steps) {
    std::string copy = s.label;  // compared as text, not by address
    EXPECT_EQ(cb->incrementPosition(copy.c_str()), s.position) << s.label;
  }
  delete cb;
}

TEST(LabelCallback, ActivationsStackOnTheAlgorithm) {
  QorEnvI env;
  QorVorax vorax{QorEnv(&env)};
  QorVoraxI* solver = vorax.getImpl();
  const char* property = QorKalLabelCallbackI::CALLBACK_PROPERTY_NAME;
  auto* first = new (&env) Recording(&env);
  auto* second = new (&env) Recording(&env);
  EXPECT_FALSE(solver->hasProperty(property));
  first->activate(*solver);
  EXPECT_THROW(first->activate(*solver), QorKalExceptionImpl);
  void* firstBridge = solver->getAnyProperty(property);
  second->activate(*solver);
  EXPECT_NE(solver->getAnyProperty(property), firstBridge);
  EXPECT_EQ(second->getBridge()->getPrevious(), firstBridge);

  // A label reaches the top callback, counted and passed to main.
  auto* top = static_cast<QorLabelCallbackI*>(solver->getAnyProperty(property));
  top->callmain("c1");
  top->callmain("c1");
  EXPECT_EQ(second->labels, (std::vector<std::string>{"c1", "c1"}));
  EXPECT_EQ(second->getCurrentPosition(), 1);
  EXPECT_TRUE(first->labels.empty());

  second->deactivate();
  EXPECT_EQ(solver->getAnyProperty(property), firstBridge);
  first->deactivate();
  EXPECT_FALSE(solver->hasProperty(property));
  EXPECT_THROW(first->getBridge(), QorKalExceptionImpl);
  delete first;
  delete second;
  vorax.end();
}

}  // namespace

#include "instance_fixture.h"

namespace {

TEST(LabelCallback, LabelledConstraintsReachTheCallbackGivenToGenerate) {
  instancetest::Instance t(
      "float c = ...;\ndvar float+ a;\ndvar float+ b;\nmaximize a + b;\n"
      "subject to {\n  cap: a + b <= c;\n  low: a <= 2;\n  other: b <= 3;\n  a >= 0;\n}\n");
  t.addData("c = 4;\n");
  auto* recorder = new (&t.env) Recording(&t.env);
  t.instance->generate(*recorder);
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  EXPECT_EQ(recorder->labels, (std::vector<std::string>{"cap", "low", "other"}));
  // The caller's callback stays active on the solver until the caller ends it.
  EXPECT_TRUE(recorder->isActive());
  EXPECT_THROW(t.instance->generate(*recorder), QorKalExceptionImpl);
  recorder->deactivate();
  delete recorder;
}

}  // namespace
