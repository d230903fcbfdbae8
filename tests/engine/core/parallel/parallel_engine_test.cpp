// The parallel engine: worker search types, the masters' message order and
// stop, and whole searches on several workers through the instance.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/instance/constants.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/model_interface.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/parallel/parallel_engine.h"
#include "engine/core/parallel/thread_master.h"
#include "engine/core/parallel/worker_types.h"
#include "engine/core/service/engine_view.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/objective.h"

namespace {

using namespace QacWorkerSearchType;

// ---------------------------------------------------------------------------
// Worker search types

struct TypeCase {
  const char* name;
  long workers;
  double restartProp;
  long usesDepthFirst;
  long scheduling;
  long noObjective;
  std::vector<long> expected;
};

TEST(WorkerSearchTypeTest, TheAutomaticMixFollowsTheModelAndTheParameters) {
  const TypeCase cases[] = {
      {"optimisation", 7, -1, 0, 0, 0, {Restart, Restart, MultiPoint, Restart, MultiPoint, MultiPoint, Restart}},
      {"restart share one half", 6, 0.5, 0, 0, 0, {Restart, MultiPoint, Restart, MultiPoint, Restart, MultiPoint}},
      {"restart share none", 4, 0, 0, 0, 0, {Restart, MultiPoint, MultiPoint, MultiPoint}},
      {"restart share all", 3, 1, 0, 0, 0, {Restart, Restart, Restart}},
      {"scheduling", 8, -1, 0, 1, 0,
       {Restart, Restart, Restart, Restart, Restart, Restart, IterativeDiving, IterativeDiving}},
      {"scheduling depth first", 4, -1, 1, 1, 0, {DepthFirst, Restart, Restart, IterativeDiving}},
      {"satisfaction depth first", 10, -1, 1, 0, 1,
       {DepthFirst, DepthFirst, DepthFirst, DepthFirst, DepthFirst, DepthFirst, DepthFirst, MultiPoint, Restart,
        MultiPoint}},
  };
  for (const TypeCase& c : cases) {
    for (long n = 0; n < c.workers; ++n)
      EXPECT_EQ(QacGetNthWorkerSearchType(n, c.workers, nullptr, Auto, c.restartProp, c.usesDepthFirst, c.scheduling,
                                          c.noObjective, 0),
                c.expected[size_t(n)])
          << c.name << ", worker " << n;
    EXPECT_EQ(QacGetNthWorkerSearchType(c.workers, c.workers, nullptr, Auto, c.restartProp, c.usesDepthFirst,
                                        c.scheduling, c.noObjective, 0),
              c.scheduling ? IterativeDiving : -1)
        << c.name << ", beyond the last worker";
  }
}

TEST(WorkerSearchTypeTest, CountsByTypeAndAFixedTypeOverrideTheMix) {
  const int64_t counts[6] = {0, 2, 1, 0, 0, 0};
  EXPECT_EQ(QacGetNthWorkerSearchType(0, 3, counts, DepthFirst, -1, 0, 0, 0, 0), Restart);
  EXPECT_EQ(QacGetNthWorkerSearchType(1, 3, counts, DepthFirst, -1, 0, 0, 0, 0), Restart);
  EXPECT_EQ(QacGetNthWorkerSearchType(2, 3, counts, DepthFirst, -1, 0, 0, 0, 0), MultiPoint);
  EXPECT_EQ(QacGetNthWorkerSearchType(3, 3, counts, DepthFirst, -1, 0, 0, 0, 0), -1);
  for (long n = 0; n < 5; ++n) EXPECT_EQ(QacGetNthWorkerSearchType(n, 5, nullptr, DepthFirst, 0.5, 1, 1, 0, 0), DepthFirst);
}

TEST(WorkerSearchTypeTest, EnginesThatDoNotExistHereRunTheRestartSearch) {
  EXPECT_EQ(QacGetRunnableWorkerSearchType(DepthFirst), DepthFirst);
  for (long t : {Restart, MultiPoint, IterativeDiving, Neighborhood, LinearOptimization})
    EXPECT_EQ(QacGetRunnableWorkerSearchType(t), Restart) << t;
  EXPECT_STREQ(QacGetSearchTypeName(Neighborhood), "Neighborhood");
  EXPECT_EQ(QacGetSearchTypeName(LinearOptimization), nullptr);
}

// ---------------------------------------------------------------------------
// Masters

// Sends `steps` texts "worker.step", stopping at a synchronisation point after
// each; the pause before each one varies so that the threads interleave
// differently from run to run.
class TextTask : public QacParallel::Task {
 public:
  TextTask(long steps, unsigned seed) : _steps(steps), _random(seed) {}
  void run(QacParallel::ThreadWorker* worker) override {
    for (long s = 0; s < _steps || _steps < 0; ++s) {
      std::this_thread::sleep_for(std::chrono::microseconds(_random() % 300));
      const std::string text = std::to_string(worker->getSerialId()) + "." + std::to_string(s);
      worker->send(QacParallel::WorkerMessage::Make<QacParallel::LogMessage>(
          worker->getMaster()->getMessageAllocator(), worker->getSerialId(), text.c_str()));
      if (!worker->synchronize()) return;
    }
  }

 private:
  long _steps;
  std::minstd_rand _random;
};

// Runs `workers` text tasks on a master and gives the texts in the order the
// master took them.
template <class M>
std::vector<std::string> RunTexts(long workers, long steps, unsigned seed) {
  M master(workers, 10, nullptr);
  std::vector<TextTask> tasks;
  tasks.reserve(size_t(workers));
  for (long w = 0; w < workers; ++w) tasks.emplace_back(steps + w, seed + unsigned(w));
  master.startWorkers();
  std::vector<std::string> texts;
  long registered = 0;
  while (QacParallel::WorkerMessage* m = master.nextWorkerMessage()) {
    if (m->getType() == QacParallel::MESSAGE_LOG) texts.push_back(static_cast<QacParallel::LogMessage*>(m)->getText());
    if (m->getType() == QacParallel::MESSAGE_WORKER_IDLE && ++registered == workers) {
      for (long w = 0; w < workers; ++w)
        master.sendMessageAsync(w, QacParallel::WorkerMessage::Make<QacParallel::TaskMessage>(
                                       master.getMessageAllocator(), w, &tasks[size_t(w)]));
    }
    m->unref();
  }
  master.stopWorkers(nullptr, nullptr);
  return texts;
}

TEST(ThreadMasterTest, TheSynchronizedMasterTakesMessagesInRoundsAndWorkerOrder) {
  const std::vector<std::string> first = RunTexts<QacParallel::SynchronizedMaster>(3, 4, 1);
  const std::vector<std::string> expected = {"0.0", "1.0", "2.0", "0.1", "1.1", "2.1", "0.2", "1.2", "2.2",
                                             "0.3", "1.3", "2.3", "1.4", "2.4", "2.5"};
  EXPECT_EQ(first, expected);
  EXPECT_EQ(RunTexts<QacParallel::SynchronizedMaster>(3, 4, 77), expected);
}

TEST(ThreadMasterTest, TheOpportunisticMasterTakesEveryMessage) {
  std::vector<std::string> texts = RunTexts<QacParallel::OpportunisticMaster>(4, 5, 3);
  EXPECT_EQ(texts.size(), size_t(5 + 6 + 7 + 8));
  std::sort(texts.begin(), texts.end());
  EXPECT_TRUE(std::adjacent_find(texts.begin(), texts.end()) == texts.end());
}

template <class M>
void StopEndlessTasks() {
  M master(4, 10, nullptr);
  std::vector<TextTask> tasks(4, TextTask(-1, 5));
  master.startWorkers();
  long registered = 0, texts = 0;
  while (texts < 20) {
    QacParallel::WorkerMessage* m = master.nextWorkerMessage();
    ASSERT_NE(m, nullptr);
    if (m->getType() == QacParallel::MESSAGE_LOG) ++texts;
    if (m->getType() == QacParallel::MESSAGE_WORKER_IDLE && ++registered == 4)
      for (long w = 0; w < 4; ++w)
        master.sendMessageAsync(w, QacParallel::WorkerMessage::Make<QacParallel::TaskMessage>(
                                       master.getMessageAllocator(), w, &tasks[size_t(w)]));
    m->unref();
  }
  long terminated = 0;
  master.stopWorkers(
      [](QacParallel::WorkerMessage* m, void* count) {
        if (m->getType() == QacParallel::MESSAGE_WORKER_TERMINATED) ++*static_cast<long*>(count);
      },
      &terminated);
  EXPECT_TRUE(master.areWorkersStopped());
  EXPECT_EQ(terminated, 4);
  EXPECT_EQ(master.nextWorkerMessage(), nullptr);
}

TEST(ThreadMasterTest, StoppingEndsEveryWorkerOfEitherMaster) {
  StopEndlessTasks<QacParallel::SynchronizedMaster>();
  StopEndlessTasks<QacParallel::OpportunisticMaster>();
}

// A message the master hands on to the other workers without reading it.
class BroadcastMessage : public QacParallel::WorkerMessage {
 public:
  BroadcastMessage(QacAllocator* allocator, unsigned long size, long workerId)
      : WorkerMessage(allocator, size, QacParallel::MESSAGE_INFO, workerId) {}
  bool isAutoBroadcast() const override { return true; }
  bool isForMaster() const override { return false; }
};

// Worker 0 broadcasts once per step; every worker counts what reached it
// after each synchronisation point.
class BroadcastTask : public QacParallel::Task {
 public:
  explicit BroadcastTask(std::vector<std::vector<long>>* seen) : _seen(seen) {}
  void run(QacParallel::ThreadWorker* worker) override {
    const long id = worker->getSerialId();
    for (long step = 0; step < 3; ++step) {
      if (id == 0)
        worker->send(QacParallel::WorkerMessage::Make<BroadcastMessage>(worker->getMaster()->getMessageAllocator(), id));
      if (!worker->synchronize()) return;
      long count = 0;
      while (QacParallel::WorkerMessage* m = worker->getQueue().tryPopType(QacParallel::MESSAGE_INFO)) {
        EXPECT_EQ(m->getWorkerId(), 0);
        ++count;
        m->unref();
      }
      (*_seen)[size_t(id)].push_back(count);
    }
  }

 private:
  std::vector<std::vector<long>>* _seen;
};

TEST(ThreadMasterTest, TheSynchronizedMasterHandsABroadcastToTheOtherWorkersBeforeTheNextRound) {
  std::vector<std::vector<long>> seen(3);
  {
    QacParallel::SynchronizedMaster master(3, 10, nullptr);
    std::vector<BroadcastTask> tasks(3, BroadcastTask(&seen));
    master.startWorkers();
    long registered = 0, taken = 0;
    while (QacParallel::WorkerMessage* m = master.nextWorkerMessage()) {
      if (m->getType() == QacParallel::MESSAGE_INFO) ++taken;
      if (m->getType() == QacParallel::MESSAGE_WORKER_IDLE && ++registered == 3)
        for (long w = 0; w < 3; ++w)
          master.sendMessageAsync(w, QacParallel::WorkerMessage::Make<QacParallel::TaskMessage>(
                                         master.getMessageAllocator(), w, &tasks[size_t(w)]));
      m->unref();
    }
    master.stopWorkers(nullptr, nullptr);
    // The master never reads a message meant for the workers only.
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(master.getBroadcastCount(), 3);
  }
  // Each round's message reaches the others once, never its sender.
  EXPECT_EQ(seen[0], (std::vector<long>{0, 0, 0}));
  EXPECT_EQ(seen[1], (std::vector<long>{1, 1, 1}));
  EXPECT_EQ(seen[2], (std::vector<long>{1, 1, 1}));
}

TEST(MessageQueueTest, AMessageOfOneTypeIsTakenOutOfTurn) {
  QacParallel::Allocator allocator("test");
  QacParallel::MessageQueue queue(10);
  const long types[] = {QacParallel::MESSAGE_START_TASK, QacParallel::MESSAGE_FROM_MASTER,
                        QacParallel::MESSAGE_STOP_WORKER, QacParallel::MESSAGE_FROM_MASTER};
  for (long w = 0; w < 4; ++w) queue.push(QacParallel::WorkerMessage::Make<QacParallel::WorkerMessage>(&allocator, types[w], w));
  QacParallel::WorkerMessage* m = queue.tryPopType(QacParallel::MESSAGE_FROM_MASTER);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->getWorkerId(), 1);
  m->unref();
  EXPECT_EQ(queue.tryPopType(QacParallel::MESSAGE_WORKER_IDLE), nullptr);
  // The others keep their order.
  for (long expected : {0L, 2L, 3L}) {
    m = queue.tryPop();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getWorkerId(), expected);
    m->unref();
  }
  EXPECT_EQ(allocator.getMemoryUsage(), 0);
}

// ---------------------------------------------------------------------------
// Searches through the instance

class Capture : public QacModelInterface {
 public:
  std::ostringstream output;
  std::ostringstream errors;
  std::ostream& out() override { return output; }
  std::ostream& error() override { return errors; }
  std::ostream& warning() override { return errors; }
  // The solver reads the values of every solution as the instance takes it.
  void triggerSolutionCallback() override {
    lastSum = 0;
    for (QacLaObject* node : model->getNodeTable())
      if (node && node->getType() == QacLaType::IntVar) lastSum += engine->getValue(node);
  }
  QacCPServiceEngineI* engine = nullptr;
  QacLaModel* model = nullptr;
  long lastSum = -1;
};

class ParallelSearchTest : public ::testing::Test {
 protected:
  ParallelSearchTest() {
    cpi.setLayerModel(&model);
    engine = QacCPServiceEngineI::Create(&cpi, &allocator);
    view = new QacCPServiceEngineView(engine);
    cpi.setEngineView(view);
    capture.engine = engine;
    capture.model = &model;
    cpi.setIntParameter(QacCPIConstants::TimeDisplay, QacCPIConstants::NoTime);
    cpi.setIntParameter(QacCPIConstants::MemoryDisplay, 0);
    cpi.setIntParameter(QacCPIConstants::Workers, 4);
  }
  ~ParallelSearchTest() override {
    cpi.setEngineView(nullptr);
    delete view;
    engine->destroy(&allocator);
  }
  void read(const std::string& text) { ASSERT_TRUE(engine->readModelText(text, "par.ztr")) << text; }
  std::string solveLog() {
    capture.output.str("");
    cpi.solve();
    return capture.output.str();
  }

  Capture capture;
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model{&catalog, &reporter, "par"};
  QacCPI cpi{&capture};
  QacFastAllocator allocator{nullptr, "test"};
  QacCPServiceEngineI* engine = nullptr;
  QacCPServiceEngineView* view = nullptr;
};

// Five values in 0..12 pairwise 2 apart; the sum is minimised (0 + 2 + ... + 8).
const char* Spread =
    "a = intVar(0..12); b = intVar(0..12); c = intVar(0..12); d = intVar(0..12); e = intVar(0..12);\n"
    "abs(a - b) >= 2; abs(a - c) >= 2; abs(a - d) >= 2; abs(a - e) >= 2; abs(b - c) >= 2;\n"
    "abs(b - d) >= 2; abs(b - e) >= 2; abs(c - d) >= 2; abs(c - e) >= 2; abs(d - e) >= 2;\n"
    "minimize(a + b + c + d + e);";

TEST_F(ParallelSearchTest, TheDeterministicModeRepeatsItsLogAndSolution) {
  read(Spread);
  cpi.setIntParameter(QacCPIConstants::LogPeriod, 500);
  const std::string first = solveLog();
  EXPECT_TRUE(cpi.isParallel());
  EXPECT_NE(first.find("Using parallel search with 4 workers."), std::string::npos) << first;
  EXPECT_NE(first.find("Search completed"), std::string::npos) << first;
  EXPECT_EQ(cpi.getObjValue(0), 20.0);
  const long branches = cpi.getNumberOfBranches();
  EXPECT_EQ(solveLog(), first);
  EXPECT_EQ(cpi.getNumberOfBranches(), branches);
}

TEST_F(ParallelSearchTest, TheOpportunisticModeFindsTheSameOptimum) {
  read(Spread);
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Quiet);
  cpi.setIntParameter(QacCPIConstants::Workers, 1);
  ASSERT_TRUE(cpi.solve());
  const double optimum = cpi.getObjValue(0);
  EXPECT_FALSE(cpi.isParallel());
  cpi.setIntParameter(QacCPIConstants::Workers, 4);
  cpi.setNumParameter(70, 1);  // ParallelMode: opportunistic
  for (int run = 0; run < 3; ++run) {
    ASSERT_TRUE(cpi.solve());
    EXPECT_TRUE(cpi.isParallel());
    EXPECT_EQ(cpi.getObjValue(0), optimum);
    // The service engine stood on the solution when the solver read it.
    EXPECT_EQ(double(capture.lastSum), optimum);
  }
}

TEST_F(ParallelSearchTest, FailAndTimeLimitsAndAbortStopEveryWorker) {
  // Twelve pigeons in eleven holes: no solution, a long proof.
  std::string text;
  for (int i = 0; i < 12; ++i) text += "p" + std::to_string(i) + " = intVar(0..10);\n";
  for (int i = 0; i < 12; ++i)
    for (int j = i + 1; j < 12; ++j) text += "p" + std::to_string(i) + " != p" + std::to_string(j) + ";\n";
  read(text);
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Quiet);
  cpi.setIntParameter(QacCPIConstants::FailLimit, 5000);
  EXPECT_FALSE(cpi.solve());
  EXPECT_EQ(cpi.getFailStatus(), QacCPIConstants::SearchStoppedByLimit);
  EXPECT_GE(cpi.getNumberOfFails(), 5000);
  cpi.setIntParameter(QacCPIConstants::FailLimit, 9007199254740991L);
  cpi.setNumParameter(QacCPIConstants::TimeLimit, 0.3);
  for (long mode : {0L, 1L}) {
    cpi.setNumParameter(70, double(mode));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(cpi.solve());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0) << "mode " << mode;
    EXPECT_EQ(cpi.getFailStatus(), QacCPIConstants::SearchStoppedByLimit);
  }
  // An abort given to the service engine by a periodic callback.
  struct Aborter : QacCPI::Callback {
    QacCPServiceEngineI* engine;
    void invoke(QacCPI*, Type type) override {
      if (type == Periodic) engine->abortSearch();
    }
  } aborter;
  aborter.engine = engine;
  cpi.addUserCallback(&aborter);
  cpi.setNumParameter(QacCPIConstants::TimeLimit, 60);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(cpi.solve());
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
  cpi.removeUserCallback(cpi.findUserCallback(&aborter));
  EXPECT_EQ(cpi.getFailStatus(), QacCPIConstants::SearchStoppedByAbort);
}

TEST_F(ParallelSearchTest, RestartWorkersShareTheirLearntClauses) {
  // Seven pigeons in six holes: the restart search proves it by clauses.
  std::string text;
  for (int i = 0; i < 7; ++i) text += "p" + std::to_string(i) + " = intVar(0..5);\n";
  for (int i = 0; i < 7; ++i)
    for (int j = i + 1; j < 7; ++j) text += "p" + std::to_string(i) + " != p" + std::to_string(j) + ";\n";
  read(text);
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Quiet);
  cpi.setIntParameter(QacCPIConstants::SearchType, Restart);
  cpi.setIntParameter(cpi.getParameterCatalog()->getDescriptorByName("ParallelSynchronizationTicks")->id, 50);
  long branches[2] = {};
  long received[2] = {};
  for (int run = 0; run < 2; ++run) {
    EXPECT_FALSE(cpi.solve());
    EXPECT_EQ(cpi.getFailStatus(), QacCPIConstants::SearchHasFailedNormally);
    const QacParallelEngineI* parallel = cpi.getParallelEngine();
    ASSERT_NE(parallel, nullptr);
    ASSERT_NE(parallel->getMaster(), nullptr);
    EXPECT_GT(parallel->getMaster()->getBroadcastCount(), 0);
    received[run] = parallel->getNumberOfReceivedRecords();
    branches[run] = cpi.getNumberOfBranches();
  }
  EXPECT_GT(received[0], 0);
  // The same clauses at the same points: the deterministic search repeats.
  EXPECT_EQ(received[1], received[0]);
  EXPECT_EQ(branches[1], branches[0]);
  // Without clauses nothing travels.
  cpi.setIntParameter(cpi.getParameterCatalog()->getDescriptorByName("RestartUseConflicts")->id, 0);
  EXPECT_FALSE(cpi.solve());
  EXPECT_EQ(cpi.getParallelEngine()->getMaster()->getBroadcastCount(), 0);
}

TEST_F(ParallelSearchTest, SynchronisingByDeterministicTimeRepeatsItsSearch) {
  read(Spread);
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Quiet);
  cpi.setIntParameter(QacCPIConstants::SearchType, Restart);
  cpi.setIntParameter(cpi.getParameterCatalog()->getDescriptorByName("RestartUseConflicts")->id, 0);
  cpi.setIntParameter(cpi.getParameterCatalog()->getDescriptorByName("SynchronizeByDeterministicTime")->id, 1);
  cpi.setIntParameter(cpi.getParameterCatalog()->getDescriptorByName("ParallelSynchronizationTicks")->id, 20);
  const long configuration = cpi.getParameterCatalog()->getDescriptorByName("SearchConfiguration")->id;
  // Periods of deterministic time from the start, or branches until the
  // first barrier gives the workers' own rate.
  for (long config : {0L, 16L}) {
    cpi.setIntParameter(configuration, config);
    long branches[2] = {}, rounds[2] = {};
    for (int run = 0; run < 2; ++run) {
      ASSERT_TRUE(cpi.solve());
      EXPECT_EQ(cpi.getObjValue(0), 20.0);
      const QacParallelEngineI* parallel = cpi.getParallelEngine();
      ASSERT_NE(parallel, nullptr);
      EXPECT_TRUE(parallel->synchronizesByDeterministicTime());
      branches[run] = cpi.getNumberOfBranches();
      rounds[run] = parallel->getNumberOfSynchronizations();
      if (config == 16) {
        // The period is now the workers' deterministic time for 20 branches.
        EXPECT_LT(parallel->getDeterministicTimePeriod(), INT64_MAX - 1);
        EXPECT_EQ(parallel->getBranchStep(), INT64_MAX - 1);
      } else {
        EXPECT_EQ(parallel->getDeterministicTimePeriod(), 2000);
      }
      // The master waited for its workers.
      EXPECT_GT(parallel->getMaster()->getMasterIdleTimer().getCount(), 0);
    }
    EXPECT_EQ(branches[1], branches[0]) << config;
    EXPECT_EQ(rounds[1], rounds[0]) << config;
    EXPECT_GT(rounds[0], 1) << config;
  }
}

TEST_F(ParallelSearchTest, EverySolutionOfASatisfactionProblemComesOnceWhateverTheWorkersMeet) {
  read("a = intVar(0..3); b = intVar(0..3); c = intVar(0..3); a != b; b != c; a != c;");
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Quiet);
  // Every depth-first worker meets every solution.
  cpi.setIntParameter(QacCPIConstants::SearchType, DepthFirst);
  std::set<std::vector<long>> seen;
  long count = 0;
  cpi.startSearch();
  while (cpi.searchNext()) {
    std::vector<long> values;
    for (QacLaObject* node : model.getNodeTable())
      if (node && node->getType() == QacLaType::IntVar) values.push_back(engine->getValue(node));
    seen.insert(values);
    ++count;
  }
  cpi.endSearch();
  EXPECT_TRUE(cpi.isParallel());
  EXPECT_EQ(count, 24);
  EXPECT_EQ(seen.size(), 24u);
}

TEST_F(ParallelSearchTest, EachWorkerGetsItsOwnParametersForItsTask) {
  read(Spread);
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Quiet);
  cpi.setIntParameter(QacCPIConstants::SearchType, Restart);
  cpi.setIntParameter(14, 5);  // RandomSeed
  struct Case {
    long seedByType;
    std::vector<long> seeds;
  } cases[] = {{0, {5, 1005, 2005, 3005}}, {1, {5, 6, 7, 8}}};
  for (const Case& c : cases) {
    cpi.setIntParameter(cpi.getParameterCatalog()->getDescriptorByName("ParallelSeedBySearchType")->id, c.seedByType);
    ASSERT_TRUE(cpi.solve());
    EXPECT_EQ(cpi.getObjValue(0), 20.0);
    const QacParallelEngineI* parallel = cpi.getParallelEngine();
    ASSERT_NE(parallel, nullptr);
    for (long w = 0; w < 4; ++w) {
      const QacParallelEngineI::WorkerParameterSet* p = parallel->getWorkerParameterSet(w);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->getFastIntParameter(14), c.seeds[size_t(w)]) << "worker " << w;
      EXPECT_EQ(p->getFastIntParameter(QacCPIConstants::SearchType), Restart);
      // Only the first restart task keeps the decision-path repair.
      EXPECT_EQ(p->getFastIntParameter(128), w == 0 ? 1 : 0) << "worker " << w;
      EXPECT_EQ(p->getFastIntParameter(1223), 0);
      EXPECT_EQ(p->getParameterCatalog(), cpi.getParameterCatalog());
    }
    EXPECT_EQ(cpi.getEffectiveRestartWorkers(), 4);
  }
}

TEST_F(ParallelSearchTest, TheDivingMaskMarksWorkersModulo64) {
  read(Spread);
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Quiet);
  cpi.setIntParameter(cpi.getParameterCatalog()->getDescriptorByName("ParallelIterativeDivingWorkerIdMask")->id, 4);
  ASSERT_TRUE(cpi.solve());
  EXPECT_EQ(cpi.getObjValue(0), 20.0);
  const QacParallelEngineI* parallel = cpi.getParallelEngine();
  ASSERT_NE(parallel, nullptr);
  for (long w = 0; w < 4; ++w)
    EXPECT_EQ(parallel->getWorkerSearchType(w) == IterativeDiving, w == 2) << "worker " << w;
  EXPECT_EQ(cpi.getEffectiveIterativeDivingWorkers(), 1);
  EXPECT_TRUE(parallel->needsWorkerOfSearchType(IterativeDiving));
  EXPECT_FALSE(parallel->needsWorkerOfSearchType(Neighborhood));
}

TEST_F(ParallelSearchTest, IdleTimesAreCountedByTypeOnlyWhenAsked) {
  read(Spread);
  cpi.setIntParameter(QacCPIConstants::SearchType, Restart);
  // Without learnt conflicts the search lasts several rounds of the master.
  cpi.setIntParameter(cpi.getParameterCatalog()->getDescriptorByName("RestartUseConflicts")->id, 0);
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Quiet);
  ASSERT_TRUE(cpi.solve());
  EXPECT_EQ(cpi.getEngineIdleTimeCount(), 0);
  EXPECT_EQ(cpi.getRestartIdleTime(), 0.0);

  const long idleLog = cpi.getParameterCatalog()->getDescriptorByName("LogDisplayWorkerIdleTime")->id;
  cpi.setIntParameter(idleLog, 1);
  // Rounds every 20 branches: every worker waits at a barrier before any
  // proof can stop it.
  cpi.setIntParameter(cpi.getParameterCatalog()->getDescriptorByName("ParallelSynchronizationTicks")->id, 20);
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Normal);
  cpi.setIntParameter(QacCPIConstants::TimeDisplay, QacCPIConstants::Seconds);
  const std::string log = solveLog();
  // Workers wait at every round of the deterministic master.
  EXPECT_GT(cpi.getEngineIdleTimeCount(), 0);
  EXPECT_GE(cpi.getEngineMaxIdleTime(), 0.0);
  EXPECT_EQ(cpi.getEngineIdleTimeSum(), long(cpi.getRestartIdleTime() * 1e10 + 0.5));
  EXPECT_GE(cpi.getRestartIdleTimePercentage(), 0.0);
  EXPECT_LE(cpi.getRestartIdleTimePercentage(), 100.0);
  EXPECT_EQ(cpi.getDepthFirstIdleTime(), 0.0);
  EXPECT_NE(log.find(" !           Idle        Restart\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" !       Percent."), std::string::npos) << log;
  EXPECT_NE(log.find(" !           Max."), std::string::npos) << log;
}

TEST_F(ParallelSearchTest, TheMemoryReportCoversTheServiceAndTheParallelEngine) {
  read(Spread);
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Quiet);
  ASSERT_TRUE(cpi.solve());
  std::ostringstream out;
  cpi.dumpMemoryInfos(out);
  const std::string report = out.str();
  const size_t engine = report.find("Engine memory used = ");
  const size_t parallel = report.find("Parallel allocator usage: ");
  ASSERT_NE(engine, std::string::npos) << report;
  ASSERT_NE(parallel, std::string::npos) << report;
  EXPECT_LT(engine, parallel);
  EXPECT_NE(report.find(" peak "), std::string::npos) << report;
}

}  // namespace
