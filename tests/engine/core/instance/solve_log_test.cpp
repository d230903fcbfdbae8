// The search log of real solves: engine text read by the service engine and
// solved through the instance, every engine event reaching the log.
#include <cstdlib>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/instance/constants.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/model_interface.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/service/engine_view.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/objective.h"

namespace {

class LogCapture : public QacModelInterface {
 public:
  std::ostringstream output;
  std::ostringstream errors;
  long solutionHooks = 0;
  long doneHooks = 0;
  std::ostream& out() override { return output; }
  std::ostream& error() override { return errors; }
  std::ostream& warning() override { return errors; }
  void triggerSolutionCallback() override { ++solutionHooks; }
  void triggerDoneCallback() override { ++doneHooks; }
};

std::string ExpectedLog(const char* name) {
  std::ifstream in(std::string(KAL_SOURCE_DIR) + "/tests/engine/core/instance/expected/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SolveLogTest : public ::testing::Test {
 protected:
  SolveLogTest() {
    cpi.setLayerModel(&model);
    engine = QacCPServiceEngineI::Create(&cpi, &allocator);
    view = new QacCPServiceEngineView(engine);
    cpi.setEngineView(view);
    cpi.setIntParameter(QacCPIConstants::TimeDisplay, QacCPIConstants::NoTime);
    cpi.setIntParameter(QacCPIConstants::MemoryDisplay, 0);
    // The logs below are those of the sequential search: one core.
    setenv("QACZTR_MACHINE_CORES", "1", 1);
  }
  ~SolveLogTest() override {
    cpi.setEngineView(nullptr);
    delete view;
    engine->destroy(&allocator);
  }
  void read(const std::string& text) { ASSERT_TRUE(engine->readModelText(text, "log.ztr")) << text; }

  LogCapture capture;
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model{&catalog, &reporter, "log"};
  QacCPI cpi{&capture};
  QacFastAllocator allocator{nullptr, "test"};
  QacCPServiceEngineI* engine = nullptr;
  QacCPServiceEngineView* view = nullptr;
};

std::string Pigeons(int pigeons, int holes) {
  std::string text;
  for (int i = 0; i < pigeons; ++i) text += "p" + std::to_string(i) + " = intVar(0.." + std::to_string(holes - 1) + ");\n";
  for (int i = 0; i < pigeons; ++i)
    for (int j = i + 1; j < pigeons; ++j) text += "p" + std::to_string(i) + " != p" + std::to_string(j) + ";\n";
  return text;
}

struct LogCase {
  const char* name;
  std::string text;
  bool enumerate;   // every solution, else the first
  long failLimit;   // 0: none
  const char* expected;
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

const LogCase logCases[] = {
    // 24 solutions: the titles come again after the 20th line.
    {"all orders", "a = intVar(0..3); b = intVar(0..3); c = intVar(0..3); allDiff([a, b, c]);", true, 0,
     "solve_all_orders.txt"},
    {"infeasible", "x = intVar(0..2); y = intVar(0..2); x + y >= 5;", false, 0, "solve_infeasible.txt"},
    {"fail limit", Pigeons(6, 5), false, 10, "solve_fail_limit.txt"},
    // Each solution line carries its objective value, in the user's sign.
    {"minimize", "x = intVar(0..10); y = intVar(0..10); x + y <= 12; x - y >= 1; minimize(x - 2 * y + 1);", false, 0,
     "solve_minimize.txt"},
    {"maximize", "x = intVar(0..3); y = intVar(0..3); x != y; maximize(x + y);", false, 0, "solve_maximize.txt"},
};

class SolveLogCaseTest : public SolveLogTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(SolveLogCaseTest, TheLogOfTheSolveIsWrittenFromItsEvents) {
  const LogCase& c = GetParam();
  read(c.text);
  if (c.failLimit) cpi.setIntParameter(QacCPIConstants::FailLimit, c.failLimit);
  if (c.enumerate)
    cpi.search();
  else
    cpi.solve();
  EXPECT_EQ(capture.output.str(), ExpectedLog(c.expected));
  EXPECT_EQ(capture.doneHooks, 1);
  EXPECT_EQ(capture.solutionHooks, view->getNumberOfSolutions());
}

INSTANTIATE_TEST_SUITE_P(Models, SolveLogCaseTest, ::testing::ValuesIn(logCases));

// Counts the user callbacks by type.
class CountingCallback : public QacCPI::Callback {
 public:
  long counts[13] = {};
  void invoke(QacCPI*, Type type) override { ++counts[type]; }
};

TEST_F(SolveLogTest, AnOptimisationLogsEveryImprovementAndKeepsTheLatestRecords) {
  read("x = intVar(0..10); y = intVar(0..10); x + y <= 12; x - y >= 1; minimize(x - 2 * y + 1);");
  EXPECT_TRUE(cpi.solve());
  const std::string log = capture.output.str();
  EXPECT_EQ(log.find(" ! Minimization problem - 2 variables, 2 constraints\n"), log.find(" ! Minimization"));
  long lines = 0;
  for (size_t at = log.find("\n * "); at != std::string::npos; at = log.find("\n * ", at + 1)) ++lines;
  EXPECT_GT(lines, 0);
  EXPECT_EQ(lines, view->getNumberOfSolutions());
  EXPECT_EQ(capture.solutionHooks, lines);
  std::ostringstream closing;
  closing << " ! Search completed, " << lines << " solutions found.\n";
  EXPECT_NE(log.find(closing.str()), std::string::npos) << log;
  QacSearchInfoMap& map = cpi.getSearchInfoMap();
  for (long kept : {QacCPIConstants::SEARCH_STARTS, QacCPIConstants::SOLUTION, QacCPIConstants::SEARCH_ENDS})
    EXPECT_NE(map.get(kept), nullptr) << kept;
  // Without user callbacks the extraction and propagation events are not kept.
  for (long dropped : {QacCPIConstants::EXTRACTION_STARTS, QacCPIConstants::EXTRACTION_ENDS,
                       QacCPIConstants::INITIAL_PROPAGATION_STARTS, QacCPIConstants::INITIAL_PROPAGATION_ENDS})
    EXPECT_EQ(map.get(dropped), nullptr) << dropped;
}

TEST_F(SolveLogTest, UserCallbacksHearEveryEventAndQuietWritesNothing) {
  read("x = intVar(0..3); y = intVar(0..3); x != y; y != 2;");
  CountingCallback callback;
  cpi.addUserCallback(&callback);
  cpi.setIntParameter(QacCPIConstants::LogVerbosity, QacCPIConstants::Quiet);
  cpi.search();
  EXPECT_EQ(capture.output.str(), "");
  EXPECT_EQ(callback.counts[QacCPI::Solution], 9);
  EXPECT_EQ(capture.solutionHooks, 9);
  for (auto type : {QacCPI::StartExtraction, QacCPI::EndExtraction, QacCPI::StartSearch, QacCPI::EndSearch,
                    QacCPI::StartSolve, QacCPI::EndSolve})
    EXPECT_EQ(callback.counts[type], 1) << type;
  // With a user callback the extraction records are kept too.
  EXPECT_NE(cpi.getSearchInfoMap().get(QacCPIConstants::EXTRACTION_ENDS), nullptr);
  cpi.removeUserCallback(cpi.findUserCallback(&callback));
}

TEST_F(SolveLogTest, ASearchLeftOpenEndsSilentlyWhenTheNextOneStarts) {
  read("a = intVar(0..3); b = intVar(0..3); c = intVar(0..3); allDiff([a, b, c]);");
  cpi.startSearch();
  ASSERT_NE(cpi.searchNext(), 0);
  const QacSearchInfo* first = cpi.getSearchInfoMap().get(QacCPIConstants::SOLUTION);
  ASSERT_NE(first, nullptr);
  capture.output.str("");
  cpi.search();
  const std::string log = capture.output.str();
  EXPECT_EQ(log, ExpectedLog("solve_all_orders.txt"));
  EXPECT_EQ(capture.doneHooks, 1);
}

}  // namespace

namespace {

TEST_F(SolveLogTest, TheInstanceAnswersWithItsEngineAndTheEngineBounds) {
  read("x = intVar(0..3); y = intVar(0..3); x != y; maximize(x + y);");
  ASSERT_TRUE(cpi.solve());
  EXPECT_EQ(cpi.getCurrentEngine(), engine);
  // Both bounds keep the minimising sign of the layer.
  const QacLaObjectiveValue* upper = view->getUpperBound();
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->getValue(0), -5.0);
  EXPECT_EQ(cpi.getObjValue(0), 5.0);
  ASSERT_NE(view->getLowerBound(), nullptr);
  // The default search proves the optimum: the bound meets it.
  EXPECT_EQ(view->getLowerBound()->getValue(0), -5.0);
}

TEST_F(SolveLogTest, WithoutObjectiveNoBoundIsGiven) {
  read("x = intVar(0..3);");
  ASSERT_TRUE(cpi.solve());
  EXPECT_EQ(view->getUpperBound(), nullptr);
  EXPECT_EQ(view->getLowerBound(), nullptr);
}

TEST(InstanceEngine, AnInstanceWithoutEngineRefusesToNameOne) {
  QacCPI alone;
  try {
    alone.getCurrentEngine();
    FAIL() << "an engine was named";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1092);
    EXPECT_STREQ(e.getMessage(), "No solve engine exists.");
  }
}

}  // namespace
