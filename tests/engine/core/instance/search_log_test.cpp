#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/base/exception.h"
#include "instance_fixture.h"

namespace {

using namespace QacCPIConstants;

std::string readExpected(const std::string& name) {
  std::ifstream in(std::string(KAL_SOURCE_DIR) + "/tests/engine/core/instance/expected/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double frozenNow() { return 50.0; }

// A solve told event by event: the engine's figures change, then the
// instance writes the lines the event calls for.
class SearchLog : public InstanceTest {
 protected:
  // The search timer reads a clock that stands still.
  void solveTime(double seconds) {
    instance.getSearchTimer() = QacTimer(frozenNow);
    instance.getSearchTimer().reset(seconds);
  }
  void repeatable() {
    instance.setIntParameter(TimeDisplay, NoTime);
    instance.setIntParameter(MemoryDisplay, Off);
  }
  void extracted(long variables, long constraints) {
    engine.variables = variables;
    engine.constraints = constraints;
    engine.inSearch = true;
    instance.startNewLog();
    instance.engineAfterExtraction();
  }
  void solution(const QacLaObjective* o, double stored, long branches) {
    ++engine.solutions;
    engine.upper = o ? value(o, {stored}) : nullptr;
    instance.writeInfoLogAux(SOLUTION, branches, 0, 0, "", engine.concreteSearchType);
  }
  void periodic(long branches, long nonFixed, const char* decision) {
    instance.writeInfoLogAux(LOG, branches, nonFixed, 0, decision, engine.concreteSearchType);
  }
  void bound(const QacLaObjective* o, double stored, long branches) {
    engine.lower = value(o, {stored});
    instance.writeInfoLogAux(LOWERBOUND, branches, 3, 0, nullptr, engine.concreteSearchType);
  }
  void ended(long failStatus, long branches, long fails) {
    engine.inSearch = false;
    engine.failStatus = failStatus;
    engine.ints[NumberOfBranches] = branches;
    engine.ints[NumberOfFails] = fails;
    instance.engineAfterSearch();
  }
};

TEST_F(SearchLog, OptimisationProvedOptimal) {
  repeatable();
  QacLaObjective* o = objective(true);
  engine.phases = 1;
  engine.logSpaceBefore = 46.5;
  engine.logSpaceAfter = 41.25;
  engine.unboundBefore = 14;
  engine.unboundNow = 12;
  extracted(14, 9);
  solution(o, 412, 7);
  for (long i = 1; i <= 8; ++i) periodic(1000 * i, 12 - i % 5, i % 2 ? "x_3 = 2" : "!(x_7 = 0)");
  solution(o, 388, 8451);
  bound(o, 301, 9022);
  for (long i = 10; i <= 18; ++i) periodic(1000 * i, 9, "x_1 != 5");
  solution(o, 350, 18240);  // the 20th line: a status block follows
  periodic(19000, 8, "x_2 = 1");
  bound(o, 350, 19355);
  engine.statistics = " ! Engine statistics line\n";
  ended(SearchHasFailedNormally, 19355, 9120);
  EXPECT_EQ(output(), readExpected("log_optimal.txt"));
}

TEST_F(SearchLog, MaximisationStoppedByLimit) {
  repeatable();
  instance.setIntParameter(LogPeriod, 5000);
  QacLaObjective* o = objective(false);
  engine.eliminated = 1;
  engine.generated = 3;
  extracted(1, 1);
  solution(o, -17, 120);
  bound(o, -40, 1500);
  solution(o, -23.5, 4230);
  periodic(5000, 1, "y = 0");
  ended(SearchStoppedByLimit, 5000, 2480);
  EXPECT_EQ(output(), readExpected("log_limit.txt"));
}

TEST_F(SearchLog, AbortWithoutBound) {
  repeatable();
  QacLaObjective* o = objective(true);
  solver.searchGoal = &engine;
  extracted(3, 2);
  solution(o, 12, 33);
  periodic(1000, 2, nullptr);
  ended(SearchStoppedByAbort, 1204, 611);
  EXPECT_EQ(output(), readExpected("log_abort.txt"));
}

TEST_F(SearchLog, SatisfactionWithoutSolution) {
  repeatable();
  engine.objective = false;
  extracted(2, 3);
  periodic(1000, 2, "b = 1");
  ended(SearchHasNotFailed, 1411, 1412);
  EXPECT_EQ(output(), readExpected("log_no_solution.txt"));
}

TEST_F(SearchLog, QuietWritesNothing) {
  instance.setIntParameter(LogVerbosity, Quiet);
  objective(true);
  extracted(4, 4);
  ended(SearchHasFailedNormally, 10, 5);
  instance.displayPrematureTimeout();
  EXPECT_EQ(output(), "");
  EXPECT_EQ(engine.recorded, 1);  // the figures before propagation are still taken
}

TEST_F(SearchLog, HeaderSingularsAndTimes) {
  instance.setIntParameter(LogVerbosity, Terse);
  instance.setIntParameter(VersionDisplay, Off);
  objective(false);
  engine.phases = 1;
  engine.blackboxes = 1;
  engine.eliminated = 1;
  engine.generated = 1;
  engine.annotations = 1;
  engine.strengtheningTime = 0.123;
  engine.startingPoint = true;
  engine.memoryBefore = 1500;
  engine.ints[QacCommon::EngineMemoryUsage] = 2500000;
  extracted(1, 1);
  EXPECT_EQ(output(),
            " ! ----------------------------------------------------------------------------\n"
            " ! Maximization problem - 1 variable, 1 constraint, 1 phase, 1 blackbox\n"
            " ! Presolve      : 1 extractable eliminated, 1 constraint generated\n"
            " !               : 1 strong annotation, 1 strengthened (0.13s)\n"
            " ! Using starting point solution\n"
            " ! LogVerbosity         = Terse\n"
            " ! VersionDisplay       = Off\n"
            " ! Initial process time : 0.00s (0.00s extraction + 0.00s propagation)\n"
            " !  . Log search space  : 0.0 (before), 0.0 (after)\n"
            " !  . Memory usage      : 0.0 MB (before), 2.5 MB (after)\n"
            " ! Using sequential search.\n"
            " ! ----------------------------------------------------------------------------\n"
            " !          Best Branches  Non-fixed" + std::string(12, ' ') + "Branch decision\n");
  engine.concreteSearchType = DepthFirst;
  engine.modelInfoSearchType = Neighborhood;
  instance.setIntParameter(IgnoreStartingPoint, Off);
  engine.objective = false;
  instance.printTitles(solver.output);
  EXPECT_EQ(output(), " !" + std::string(18, ' ') + "Moves    Infeas." + std::string(12, ' ') + "Branch decision\n");
}

TEST_F(SearchLog, PrematureTimeoutReplacesTheHeader) {
  instance.setNumParameter(TimeLimit, 0.0);
  instance.setIntParameter(TimeDisplay, HoursMinutesSeconds);
  solveTime(125.5);
  engine.ints[QacCommon::EngineMemoryUsage] = 800;
  solver.modelMemory = 200;
  instance.getSearchTimer().start();
  extracted(10, 10);
  EXPECT_EQ(output(),
            " ! ----------------------------------------------------------------------------\n"
            " ! Problem could not be loaded within the time limit\n"
            " ! TimeLimit            = 0\n"
            " ! TimeDisplay          = HoursMinutesSeconds\n"
            " ! ----------------------------------------------------------------------------\n"
            " ! Total memory usage     : 1.0 kB (0.8 kB Zentra + 0.2 kB Korvel)\n"
            " ! Time spent in solve    :  2:5.50 ( 2:5.50 engine + 0.00 extraction)\n"
            " ! ----------------------------------------------------------------------------\n");
}

TEST_F(SearchLog, BranchColumnSwitchesUnits) {
  repeatable();
  struct {
    long branches;
    const char* column;
  } cases[] = {{99999, "    99999 "},        {100000, "     100k "},       {99999999, "   99999k "},
               {100000000, "     100M "},    {99999999999, "   99999M "},  {100000000000, "     100G "}};
  engine.objective = false;
  for (const auto& c : cases) {
    periodic(c.branches, 7, "d");
    EXPECT_EQ(output(), std::string("                ") + c.column + "         7      d\n");
  }
}

TEST_F(SearchLog, SolutionLineWithTimeAndWorkerColumns) {
  QacLaObjective* o = objective(true);
  solveTime(1.234);
  engine.solutions = 1;
  engine.upper = value(o, {12.5});
  instance.writeInfoLogAux(SOLUTION, 42, 0, 3, "ignored", Restart);
  EXPECT_EQ(output(), " *      12.50000       42  1.24s        3 \n");
  instance.setIntParameter(LogDisplayWorkerSearchType, On);
  instance.writeInfoLogAux(LOG, 42, 5, 2, "x = 1", Neighborhood);
  EXPECT_EQ(output(), "        12.50000       42          5    2 Neighborhood       x = 1\n");
  // A neighbourhood worker's bound writes only the new-bound line.
  engine.lower = value(o, {10});
  instance.writeInfoLogAux(LOWERBOUND, 50, 5, 2, nullptr, Neighborhood);
  EXPECT_EQ(output(), " + New bound is 10 (gap is 20.00%)\n");
}

TEST_F(SearchLog, StatusBlockEveryTwentiethLine) {
  engine.objective = false;
  solveTime(3.5);
  engine.ints[FailDepthCount] = 4;
  engine.nums[AverageFailDepth] = 6.5;
  engine.ints[QacCommon::EngineMemoryUsage] = 1200;
  for (int i = 1; i <= 41; ++i) {
    periodic(i, 1, "");
    std::string text = output();
    bool block = text.find(" ! Time = 3.50s, Average fail depth = 7, Memory usage = 1.2 kB\n") != std::string::npos;
    EXPECT_EQ(block, i % 20 == 0) << i;
    EXPECT_EQ(text.find(" !              "), block ? text.find(" ! Time") + 63 : std::string::npos) << i;
  }
  instance.startNewLog();
  for (int i = 1; i <= 19; ++i) periodic(i, 1, "");
  EXPECT_EQ(output().find(" ! Time"), std::string::npos);
}

TEST_F(SearchLog, KeyPerformanceIndicators) {
  repeatable();
  engine.objective = false;
  QacLaIntVar* load = model.createPersistentIntVar(0, 10, 0, nullptr, "load");
  QacLaIntVar* cost = model.createPersistentIntVar(0, 10, 0, nullptr, "cost");
  model.addKPI(load, "load");
  model.addKPI(cost, "co\xC3\xBBt moyen");
  instance.setLayerModel(&model);
  engine.incumbent[load] = 7;
  solution(nullptr, 0, 3);  // cost has no value: its evaluation fails
  const std::string blankObjective(13, ' '), noTimeNoWorker(16, ' ');
  EXPECT_EQ(output(), " * " + blankObjective + "        3 " + noTimeNoWorker + "\n I load: 7; co\xC3\xBBt moyen: NaN\n");
  instance.setIntParameter(KPIDisplay, MultipleLines);
  engine.incumbent[cost] = 2.5;
  solution(nullptr, 0, 4);
  EXPECT_EQ(output(), " * " + blankObjective + "        4 " + noTimeNoWorker +
                          "\n I load       : 7\n I co\xC3\xBBt moyen : 2.500000\n");
  instance.printKPIsAfterSearch(solver.output);
  EXPECT_EQ(output(), " ! load                   : 7\n ! co\xC3\xBBt moyen             : 2.500000\n");
}

TEST_F(SearchLog, ClosingBlockWithTimesAndSpeed) {
  QacLaObjective* o = objective(true, false);
  engine.solutions = 2;
  engine.upper = value(o, {5000});
  engine.failStatus = SearchHasFailedNormally;
  engine.ints[NumberOfBranches] = 1500;
  engine.ints[NumberOfFails] = 700;
  engine.ints[NumberOfBlackboxCalls] = 9;
  engine.ints[QacCommon::EngineMemoryUsage] = 3000000;
  solveTime(2.5);
  solver.modelMemory = 1000000;
  instance.engineAfterSearch();
  EXPECT_EQ(output(),
            " ! ----------------------------------------------------------------------------\n"
            " ! Search completed, 2 solutions found.\n"
            " ! Best objective         : 5000 (optimal - effective tol. is 0.5)\n"
            " ! Best bound             : -Infinity (no gap)\n"
            " ! ----------------------------------------------------------------------------\n"
            " ! Number of branches     : 1500\n"
            " ! Number of fails        : 700\n"
            " ! Number of b-box calls  : 9\n"
            " ! Total memory usage     : 4.0 MB (3.0 MB Zentra + 1.0 MB Korvel)\n"
            " ! Time spent in solve    : 2.50s (2.50s engine + 0.00s extraction)\n"
            " ! Search speed (br. / s) : 600.0\n"
            " ! ----------------------------------------------------------------------------\n");
}

TEST_F(SearchLog, TerminationWordings) {
  struct {
    long failStatus;
    long solutions;
    const char* line;
  } cases[] = {{SearchHasNotFailed, 0, " ! Search completed, model has no solution.\n"},
               {SearchHasFailedNormally, 1, " ! Search completed, 1 solution found.\n"},
               {SearchStoppedByLimit, 0, " ! Search terminated by limit, no solution found.\n"},
               {SearchStoppedByLabel, 3, " ! Search terminated by failing to a non-existant label, 3 solutions found.\n"},
               {SearchStoppedByExit, 1, " ! Search terminated by exit request, 1 solution found.\n"},
               {SearchStoppedByAbort, 0, " ! Search terminated by abort, no solution found.\n"},
               {SearchStoppedByException, 0, " ! Search terminated by exception, no solution found.\n"},
               {UnknownFailureStatus, 2, " ! Search terminated for an unknown reason, 2 solutions found.\n"}};
  for (const auto& c : cases) {
    engine.solutions = c.solutions;
    instance.printTerminationLine(solver.output, c.failStatus);
    EXPECT_EQ(output(), c.line);
  }
}

TEST_F(SearchLog, UniqueMessagesOncePerSearch) {
  for (long i = 0; i < NumberOfUniqueMessages; ++i) {
    instance.writeUniqueMessage(UniqueMessage(i));
    instance.writeUniqueMessage(UniqueMessage(i));
  }
  EXPECT_EQ(output(),
            " ! Using failure-directed search.\n"
            " ! Using temporal relaxation.\n"
            " ! Using iterative diving.\n"
            " ! Starting point is not consistent with constraints.\n"
            " ! Starting point is complete and consistent with constraints.\n"
            " ! Giving up trying to complete the starting point to a full assignment.\n"
            " ! Starting point was completed to a full assignment.\n");
  instance.clearUniqueMessageMarks();
  instance.writeUniqueMessage(UsingIterativeDiving);
  EXPECT_EQ(output(), " ! Using iterative diving.\n");
  for (long bad : {-1L, 7L}) {
    try {
      instance.writeUniqueMessage(UniqueMessage(bad));
      ADD_FAILURE() << bad;
    } catch (const QacException& e) {
      EXPECT_EQ(std::string(e.getMessage()), "Unique message index (" + std::to_string(bad) + ") out of range.");
    }
  }
  EXPECT_EQ(output(), "");
}

TEST_F(SearchLog, StreamFormatRestoredAfterEachBlock) {
  QacLaObjective* o = objective(true);
  solver.output.precision(3);
  solver.output.setf(std::ios_base::left, std::ios_base::adjustfield);
  engine.solutions = 1;
  engine.upper = value(o, {12.5});
  engine.lower = value(o, {10});
  instance.writeInfoLogAux(SOLUTION, 7, 0, 0, nullptr, Restart);
  instance.engineAfterSearch();
  EXPECT_EQ(solver.output.precision(), 3);
  EXPECT_TRUE(solver.output.flags() & std::ios_base::left);
  EXPECT_FALSE(solver.output.flags() & std::ios_base::fixed);
}

}  // namespace
