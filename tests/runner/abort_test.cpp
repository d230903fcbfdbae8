// Stopping a running model from another thread through the execution controller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "language/builder/factory.h"
#include "language/instance/execution_controller_base.h"
#include "language/instance/model.h"
#include "language/instance/run_configuration.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/run/execution_controller.h"
#include "language/run/settings.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "runner/command_line.h"
#include "runner/run_driver.h"
#include "runner/run_main.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string WriteFile(const std::string& name, const std::string& text) {
  std::string path = testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

// A market-split problem: the branch and bound runs for a long time.
const char* kSplitModel = R"(range R = 1..4;
range J = 1..36;
int a[R][J] = [
  [41,19,50,83,6,9,68,12,46,74,7,64,27,4,11,55,53,8,30,11,70,54,7,72,15,28,80,80,74,7,73,74,50,6,28,5],
  [71,17,37,53,18,69,15,73,39,71,87,23,13,74,73,81,24,47,12,70,91,8,72,7,79,26,63,87,68,54,99,40,59,74,58,46],
  [38,31,23,89,99,31,10,73,38,67,63,43,93,57,36,77,9,15,65,53,21,96,43,19,62,53,5,85,9,97,71,73,40,43,88,44],
  [76,63,74,58,8,11,34,60,89,85,8,7,93,89,39,82,73,87,57,36,91,49,85,44,2,59,45,21,78,14,63,7,27,98,36,16]];
int b[R] = [700,949,929,932];
dvar boolean x[J];
dvar float+ sp[R];
dvar float+ sm[R];
minimize sum(i in R) (sp[i] + sm[i]);
subject to {
  forall(i in R) row: sum(j in J) a[i][j]*x[j] + sp[i] - sm[i] == b[i];
}
main {
  thisKalModel.generate();
  var ok = vorax.solve();
  writeln("solved ", ok);
  var k = 0;
  while (true) k = k + 1;
}
)";

const char* kLoopModel = R"(int n = 3;
main {
  var i = 0;
  while (true) { i = i + 1; }
}
)";

struct AbortRun {
  std::string errors;
  std::string out;
  bool aborted = false;  // the main block ended by the abort exception
  double seconds = 0;
  int voraxStatus = -1;
};

// Runs the main block of a model; another thread aborts once the waited-for
// computation is attached to the abort helper.
AbortRun RunAndAbort(const std::string& model, bool waitForSolver) {
  QorKalInstallServices();
  AbortRun result;
  QorEnvI env;
  std::ostringstream out;
  env.setOut(out);
  std::ostringstream errors;
  auto* handler = new (&env) QorKalDefaultErrorHandlerI(&env, errors);
  auto* config = new (&env) QorKalRunConfigurationI(&env, model.c_str());
  config->setErrorHandler(*handler);
  std::ostringstream solverLog;
  config->getVorax()->setOut(solverLog);
  QorKalExecutionControllerI* controller = config->getSettings()->getExecutionController();
  controller->enableAbort(1);
  QorKalAbortHelper* helper = static_cast<QorKalDefaultExecutionControllerI*>(controller)->getAbortHelper();
  QorKalModelI* instance = config->getKalModel();

  std::atomic<bool> finished{false};
  std::thread aborter([&] {
    // Wait until the computation runs, then give it a moment to get going.
    auto deadline = Clock::now() + std::chrono::seconds(20);
    const QorKalAbortHelper::Table& table = waitForSolver ? helper->getMipTable() : helper->getModelTable();
    while (!finished && table.getCount() == 0 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    controller->abort();
  });
  auto start = Clock::now();
  try {
    instance->main();
  } catch (const QorKalAbort&) {
    result.aborted = true;
  }
  finished = true;
  aborter.join();
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.voraxStatus = instance->getVorax()->getVoraxStatus();
  EXPECT_EQ(helper->getModelTable().getCount(), 0) << "the main block detached itself";
  EXPECT_EQ(helper->getMipTable().getCount(), 0) << "the solve detached itself";
  config->end();
  delete config;
  delete handler;
  result.errors = errors.str();
  result.out = out.str();
  return result;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(Abort, StopsALongScriptLoop) {
  std::string model = WriteFile("abort_loop.mod", kLoopModel);
  AbortRun run = RunAndAbort(model, false);
  EXPECT_TRUE(run.aborted);
  EXPECT_LT(run.seconds, 10.0);
  EXPECT_EQ(Count(run.errors, "Processing aborted."), 1) << run.errors;
  std::remove(model.c_str());
}

TEST(Abort, StopsALongMipSolveAndThenItsScript) {
  std::string model = WriteFile("abort_split.mod", kSplitModel);
  AbortRun run = RunAndAbort(model, true);
  EXPECT_TRUE(run.aborted);
  EXPECT_LT(run.seconds, 10.0);
  EXPECT_EQ(run.voraxStatus, QorVorax::AbortUser) << run.out;
  EXPECT_NE(run.out.find("solved "), std::string::npos) << "the script goes on after the solve stops: " << run.out;
  EXPECT_EQ(Count(run.errors, "Processing aborted."), 1) << run.errors;
  std::remove(model.c_str());
}

namespace {

// Records what the forwarding controller hands on as handles.
class RecordingController : public QorKalExecutionControllerBaseI {
public:
  using QorKalExecutionControllerBaseI::QorKalExecutionControllerBaseI;
  using QorKalExecutionControllerBaseI::notifyCall;
  using QorKalExecutionControllerBaseI::notifyEnd;
  using QorKalExecutionControllerBaseI::notifyNew;
  using QorKalExecutionControllerBaseI::notifyReturn;
  std::string log;
  void notifyNew(QorKalModel) override { log += "new model;"; }
  void notifyEnd(QorKalModel) override { log += "end model;"; }
  void notifyCall(QorKalModel) override { log += "call model;"; }
  void notifyReturn(QorKalModel, long s) override { log += "return model " + std::to_string(s) + ";"; }
  void notifyNew(QorVorax) override { log += "new vorax;"; }
  void notifyEnd(QorVorax) override { log += "end vorax;"; }
  void notifyCall(QorVorax) override { log += "call vorax;"; }
  void notifyReturn(QorVorax, long s) override { log += "return vorax " + std::to_string(s) + ";"; }
  void notifyNew(QorCP) override { log += "new cp;"; }
  void notifyEnd(QorCP) override { log += "end cp;"; }
  void notifyCall(QorCP) override { log += "call cp;"; }
  void notifyReturn(QorCP, long s) override { log += "return cp " + std::to_string(s) + ";"; }
};

}  // namespace

TEST(ControllerBase, ForwardsToItsDelegateThenHandsOnHandles) {
  QorKalInstallServices();
  QorEnvI env;
  std::ostringstream out;
  QorKalDefaultExecutionControllerI delegate(&env, out);
  RecordingController c(&env, &delegate);
  EXPECT_TRUE(c.isType(QorKalExecutionControllerI::GetTypeInfo()));
  EXPECT_EQ(&c.getOut(), &out);
  long status = -3;
  EXPECT_EQ(c.overrideMain(status), 0);
  EXPECT_EQ(c.overrideBlock("x"), 0);
  c.enableAbort(1);
  EXPECT_NE(delegate.getAbortHelper(), nullptr) << "abort switched on in the delegate";

  // Algorithms are told apart by the type the factory records on them.
  QorVorax mip{QorEnv(&env)}, named{QorEnv(&env)}, other{QorEnv(&env)};
  QorKalKorvelFactory::SetAlgorithmType(mip.getImpl(), 1);
  QorKalKorvelFactory::SetAlgorithmType(named.getImpl(), 2);
  c.notifyNew(*mip.getImpl());
  c.notifyCall(*named.getImpl());
  c.notifyReturn(*named.getImpl(), 7);
  c.notifyEnd(*other.getImpl());  // no type: nothing handed on
  EXPECT_EQ(c.log, "new vorax;call vorax;return vorax 7;");

  // The public handle reaches the same operations; empty handles are refused.
  QorKalExecutionController handle(&c);
  c.log.clear();
  handle.notifyCall(mip);
  handle.notifyReturn(mip, 1);
  EXPECT_EQ(c.log, "call vorax;return vorax 1;");
  EXPECT_THROW(handle.notifyNew(QorKalModel()), QorKalImplMissing);
  EXPECT_THROW(QorKalExecutionController().notifyEnd(mip), QorKalImplMissing);

  // Without a delegate the base answers alone.
  RecordingController alone(&env);
  EXPECT_EQ(&alone.getOut(), &env.out());
  EXPECT_EQ(alone.overrideMain(status), 0);
  alone.abort();
  mip.end();
  named.end();
  other.end();
  c.enableAbort(0);
}

// A controller installed in the settings hears the whole life of a run:
// the instance and its solver made, the load, the main block and the solve
// it drives, then the end.
TEST(ControllerBase, HearsTheLifeOfARun) {
  QorKalInstallServices();
  std::string model = WriteFile("controller_life.mod", R"(dvar float+ x;
maximize x;
subject to { c: x <= 2; }
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("x = ", thisKalModel.x);
}
)");
  QorEnvI env;
  std::ostringstream out;
  env.setOut(out);
  std::ostringstream errors;
  auto* handler = new (&env) QorKalDefaultErrorHandlerI(&env, errors);
  auto* config = new (&env) QorKalRunConfigurationI(&env, model.c_str());
  config->setErrorHandler(*handler);
  QorKalSettingsI* settings = config->getSettings();
  RecordingController recorder(&env, new (&env) QorKalDefaultExecutionControllerI(&env, out));
  settings->setExecutionController(recorder);
  std::ostringstream solverLog;
  QorVoraxI* solver = config->getVorax();
  solver->setOut(solverLog);
  QorKalModelI* instance = config->getKalModel();
  EXPECT_EQ(instance->main(), 0) << errors.str();
  config->end();
  // The solver is made before its type is known, so it is not handed on as a
  // MIP solver; the solve of the main block is, once generation recorded the type.
  EXPECT_EQ(recorder.log,
            "new model;call model;return model 1;call model;call model;return model 1;"
            "call vorax;return vorax 1;return model 0;end vorax;end model;")
      << recorder.log;
  EXPECT_NE(out.str().find("x = 2"), std::string::npos) << out.str();
  delete config;
  delete handler;
  std::remove(model.c_str());
}

namespace {

// A run driver whose runs can be stopped from outside once prepared.
struct AbortableRunner : QorKalRunZtrLp {
  AbortableRunner(QorEnv& env, QorKalCommandLine& cl) : QorKalRunZtrLp(env, cl) {}
  ~AbortableRunner() override {
    if (stopper.joinable()) stopper.join();
  }
  void doPrepare() override {
    QorKalRunZtrLp::doPrepare();
    QorKalExecutionControllerI* controller = model.impl()->getSettings()->getExecutionController();
    controller->enableAbort(1);
    QorKalAbortHelper* helper = static_cast<QorKalDefaultExecutionControllerI*>(controller)->getAbortHelper();
    // Aborts once the instance runs: whatever runs then keeps the request.
    stopper = std::thread([controller, helper] {
      auto deadline = Clock::now() + std::chrono::seconds(20);
      while (helper->getModelTable().getCount() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      controller->abort();
    });
  }
  std::thread stopper;
};

QorKalRunZtrLp* makeAbortable(QorEnv& env, QorKalCommandLine& cl) { return new AbortableRunner(env, cl); }

}  // namespace

// Through the whole program: the abort is reported once by the model's error
// handler, the abort exception ends the run and reaches the program entry,
// which prints it and gives the status of an exception in the first run.
TEST(Abort, EndsARunOfTheProgramWithStatusTen) {
  std::string model = WriteFile("abort_run.mod", kLoopModel);
  QorKalMakeRunner = makeAbortable;
  const char* args[] = {"kalrun", model.c_str()};
  testing::internal::CaptureStdout();
  auto start = Clock::now();
  int status = QorKalRunMainZtrLpGen(2, args);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::string out = testing::internal::GetCapturedStdout();
  QorKalMakeRunner = nullptr;
  EXPECT_EQ(status, 10) << out;
  EXPECT_LT(seconds, 10.0);
  EXPECT_EQ(Count(out, "*** ERROR[GENERAL_007]: Processing aborted."), 1) << out;
  EXPECT_NE(out.find("### KAL exception: Processing aborted."), std::string::npos) << out;
  std::remove(model.c_str());
}
