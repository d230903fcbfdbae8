// Tuning a model instance: the progress callback's figures, generation on
// demand, the warning about discarded parameters and the tuned set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instance_fixture.h"
#include "language/instance/lp_tuning.h"

using instancetest::Instance;

namespace {

const char* const kKnapsack =
    "range R = 1..4;\nint v[R] = [10, 13, 7, 8];\nint w[R] = [5, 7, 3, 4];\n"
    "dvar boolean take[R];\nmaximize sum(i in R) v[i] * take[i];\n"
    "subject to {\n  cap: sum(i in R) w[i] * take[i] <= 10;\n}\n";

class Recording : public QorKalTuningCallbackI {
 public:
  explicit Recording(QorEnvI* env) : QorKalTuningCallbackI(env) {}
  void notifyGenerate(QorKalModelI*, const char*) override {}
  void notifyStart(QorVoraxI*) override {}
  void notifyProgress() override { progress.push_back(getProgress()); }
  void notifyEnd(QorVoraxI*) override {}
  std::vector<double> progress;
};

TEST(TuningCallback, ProgressIsTheMeanOfBothPhasesAndTheEstimateNeverGoesNegative) {
  QorEnvI env;
  Recording cb(&env);
  EXPECT_TRUE(cb.isType(QorKalTuningCallbackI::GetTypeInfo()));
  EXPECT_FALSE(cb.isKalRefCounted());
  EXPECT_EQ(cb.getProgress(), 0);
  EXPECT_EQ(cb.getRemaining(), 0);
  cb.setGenerateProgress(1);  // 0.5 percent overall: still no estimate
  EXPECT_EQ(cb.getRemaining(), 0);
  cb.setGenerateProgress(100);
  EXPECT_DOUBLE_EQ(cb.getProgress(), 50);
  EXPECT_GE(cb.getRemaining(), 0);
  cb.setTuneProgress(100);
  EXPECT_DOUBLE_EQ(cb.getProgress(), 100);
  EXPECT_EQ(cb.getRemaining(), 0);
  EXPECT_EQ(cb.progress, (std::vector<double>{0.5, 50, 100}));
}

TEST(TuneModel, GeneratesOnDemandAndReturnsTheHeldAndChosenSettings) {
  Instance t(kKnapsack);
  Recording cb(&t.env);
  QorVorax::ParameterSetI fixed(&t.env), result(&t.env);
  fixed.setParam(QorVorax::NumParam(VRXPARAM_MIP_Tolerances_MIPGap), 0.05);
  ASSERT_FALSE(t.instance->isGenerated());
  ASSERT_TRUE(t.instance->tuneParam(fixed, &result, &cb)) << t.handler->all();
  EXPECT_TRUE(t.instance->isGenerated());
  EXPECT_TRUE(t.handler->reports.empty()) << t.handler->all();
  ASSERT_GE(cb.progress.size(), 3u);
  EXPECT_EQ(cb.progress.front(), 0);
  EXPECT_EQ(cb.progress[1], 50);
  EXPECT_EQ(cb.progress.back(), 100);
  EXPECT_DOUBLE_EQ(result.getParam(QorVorax::NumParam(VRXPARAM_MIP_Tolerances_MIPGap)), 0.05);
  // The solver object's own settings are not part of the tuned set.
  for (long k = 0; k < result.intIds.num; ++k) EXPECT_FALSE(QorVoraxI::IsPinnedParam(result.intIds[k]));
  for (long k = 0; k < result.boolIds.num; ++k) EXPECT_FALSE(QorVoraxI::IsPinnedParam(result.boolIds[k]));
  // Tuned again: no new generation, the generate progress goes straight to 100.
  Recording again(&t.env);
  ASSERT_TRUE(t.instance->tuneParam(fixed, nullptr, &again));
  EXPECT_EQ(again.progress.front(), 50);
}

TEST(TuneModel, WarnsAboutChangedParametersAndFailsWithoutAFile) {
  Instance t(kKnapsack);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  // Nothing changed: no warning.
  t.instance->warnVoraxParams(nullptr);
  EXPECT_TRUE(t.handler->reports.empty()) << t.handler->all();
  t.solver->setParam(QorVorax::IntParam(VRXPARAM_LPMethod), 2);
  t.solver->setParam(QorVorax::NumParam(VRXPARAM_TimeLimit), 100.0);
  t.instance->warnVoraxParams("p.prj");
  ASSERT_EQ(t.handler->reports.size(), 1u) << t.handler->all();
  const std::string text = t.handler->reports.back().text;
  EXPECT_NE(text.find(" in 'p.prj' ignores 2 parameter(s) modified by scripting or project: rootalg timelimit."),
            std::string::npos)
      << text;
  // A spent time budget: tuning fails and the result stays untouched.
  QorVorax::ParameterSetI fixed(&t.env), result(&t.env);
  fixed.setParam(QorVorax::NumParam(VRXPARAM_TimeLimit), 0.0);
  result.setParam(QorVorax::IntParam(VRXPARAM_Threads), 3);
  EXPECT_FALSE(t.instance->tuneParam(fixed, &result, nullptr));
  EXPECT_EQ(result.getParam(QorVorax::IntParam(VRXPARAM_Threads)), 3);
  // The warning was given again before the parameters were reset.
  EXPECT_EQ(t.handler->reports.size(), 2u) << t.handler->all();
}

}  // namespace
