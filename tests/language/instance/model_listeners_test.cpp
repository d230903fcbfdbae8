// Listeners on a model instance, and a profiler following its MIP solver.
#include "language/instance/model_listeners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instance_fixture.h"
#include "language/instance/profiler_attach.h"
#include "language/printer/profiler_default.h"
#include "modelling/env/exceptions.h"

using instancetest::Instance;

namespace {

const char* kMip =
    "dvar int+ a in 0..10;\n"
    "dvar int+ b in 0..10;\n"
    "maximize 3 * a + 2 * b;\n"
    "subject to {\n"
    "  ct: 2 * a + b <= 7;\n"
    "}\n";

std::vector<std::string>* journal = nullptr;

struct Disposed : QorKalDisposeListenerI {
  std::string name;
  explicit Disposed(std::string n) : name(std::move(n)) {}
  void dispose(QorKalModel model) override { journal->push_back(name + (model.getImpl() ? " model" : " none")); }
};

struct PostProcess : QorKalPostProcessListenerI {
  ~PostProcess() override { journal->push_back("post-process listener deleted"); }
  void startPostProcess() override { journal->push_back("start"); }
  void endPostProcess() override { journal->push_back("end"); }
};

struct Seeds : QorKalRunseedProgressI {
  std::vector<long> runs;
  ~Seeds() override { journal->push_back("run-seed listener deleted"); }
  void run(long n) override { runs.push_back(n); }
};

class ModelListeners : public ::testing::Test {
 protected:
  std::vector<std::string> log;
  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }
};

}  // namespace

TEST_F(ModelListeners, DisposeListenersInOrderThenOwnedListenersDeleted) {
  Disposed first("first"), second("second"), gone("gone");
  {
    Instance t(kMip);
    t.instance->registerDisposeListener(&first);
    t.instance->registerDisposeListener(&gone);
    t.instance->registerDisposeListener(&second);
    t.instance->registerDisposeListener(&gone);
    t.instance->unregisterDisposeListener(&gone);
    t.instance->registerPostProcessListener(new PostProcess);
    t.instance->registerRunseedProgressListener(new Seeds);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"first model", "second model", "post-process listener deleted",
                                           "run-seed listener deleted"}));
}

TEST_F(ModelListeners, PostProcessListenerBracketsPostProcessing) {
  Instance t(kMip);
  PostProcess* listener = new PostProcess;
  t.instance->registerPostProcessListener(listener);
  PostProcess other;
  EXPECT_THROW(t.instance->registerPostProcessListener(&other), QorWrongUsage);
  EXPECT_THROW(t.instance->unregisterPostProcessListener(&other), QorWrongUsage);
  t.instance->generate();
  ASSERT_TRUE(t.instance->solveAlgorithm());
  t.instance->postProcess();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
  t.instance->unregisterPostProcessListener(listener);
  t.instance->postProcess();
  EXPECT_EQ(log.size(), 2u);
  delete listener;
  log.clear();
}

TEST_F(ModelListeners, RunSeedListenerRegistrationAndTheLpText) {
  Instance t("dvar float+ a;\nmaximize a;\nsubject to { a <= 3; }\n");
  Seeds* seeds = new Seeds;
  t.instance->registerRunseedProgressListener(seeds);
  Seeds other;
  EXPECT_THROW(t.instance->registerRunseedProgressListener(&other), QorWrongUsage);
  t.instance->unregisterRunseedProgressListener(&other);  // not the one set: nothing
  t.instance->generate();
  testing::internal::CaptureStdout();
  t.instance->runSeed(3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Running with various Seeds works only with MIP problems with VORAX\n");
  EXPECT_TRUE(seeds->runs.empty());
  // Runs are counted across calls: only the MIP optimisation section counts.
  int before = 0;
  QorKalRunseedFunction(reinterpret_cast<vrxenv*>(&before), 2, seeds);
  QorKalRunseedFunction(reinterpret_cast<vrxenv*>(&before), 0, seeds);
  QorKalRunseedFunction(reinterpret_cast<vrxenv*>(&before), 0, seeds);
  QorKalRunseedFunction(nullptr, 0, nullptr);
  ASSERT_EQ(seeds->runs.size(), 2u);
  EXPECT_EQ(seeds->runs[1], seeds->runs[0] + 1);
}

TEST_F(ModelListeners, ProfilerFollowsTheMipSolver) {
  Instance t(kMip);
  QorKalDefaultProfilerI profiler(&t.env);
  t.settings->setProfiler(&profiler);
  t.instance->generate();
  EXPECT_TRUE(t.solver->hasProperty(QorAlgorithmProfilerCallbackI::PROPERTY_NAME));
  ASSERT_TRUE(t.instance->solveAlgorithm());
  std::ostringstream report;
  profiler.printReport(report);
  EXPECT_NE(report.str().find("    VORAX MIP Optimization\n"), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("      VORAX Solve LP Relaxation\n"), std::string::npos) << report.str();
  profiler.detachFrom(*t.solver);
  EXPECT_FALSE(t.solver->hasProperty(QorAlgorithmProfilerCallbackI::PROPERTY_NAME));
  EXPECT_EQ(profiler.getVoraxEnv(), nullptr);
  t.settings->setProfiler(nullptr);
}
