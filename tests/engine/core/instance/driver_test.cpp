#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "instance_fixture.h"

namespace {

using namespace QacCPIConstants;
using Strings = std::vector<std::string>;

// Records the callback types it sees and may run a nested top-level call.
struct Listener : QacCPI::Callback {
  Strings seen;
  bool nestedSolve = false;
  std::string nestedError;
  void invoke(QacCPI* instance, Type type) override {
    seen.push_back(GetTypeName(type));
    if (nestedSolve && type == Solution) {
      try {
        instance->solve();
      } catch (const QacException& e) {
        nestedError = e.getMessage();
      }
    }
  }
};

struct Profiler : QacProfilerInterface {
  Strings calls;
  void profileBeginImproveSolution() override { calls.push_back("improve"); }
  void profileEndCurrentSection() override { calls.push_back("end"); }
};

class Driver : public InstanceTest {
 protected:
  Listener listener;
};

TEST_F(Driver, SolveStepsUntilNoSolutionWithAnObjective) {
  objective(true);
  engine.results = {1, 1, 1};
  instance.addUserCallback(&listener);
  EXPECT_TRUE(instance.solve());
  EXPECT_EQ(engine.trace, (Strings{"start0", "next0", "next0", "next0", "next0", "end0"}));
  EXPECT_EQ(listener.seen, (Strings{"StartSolve", "EndSolve"}));
  EXPECT_EQ(instance.getSearchMode(), 3);
  EXPECT_EQ(instance.getEntryDepth(), 0);
  instance.removeAllCallbacks();
}

TEST_F(Driver, SolveMakesOneStepWithoutObjective) {
  engine.results = {1, 1};
  EXPECT_TRUE(instance.solve());
  EXPECT_EQ(engine.trace, (Strings{"start0", "next0", "end0"}));
  engine.trace.clear();
  engine.results = {0};
  engine.nextResult = 0;
  EXPECT_FALSE(instance.solve());
}

TEST_F(Driver, SteppedSearchEnumeratesAndEnds) {
  engine.results = {1, 1, 0};
  instance.startSearch();
  long found = 0;
  while (instance.searchNext()) ++found;
  instance.endSearch();
  EXPECT_EQ(found, 2);
  EXPECT_EQ(engine.trace, (Strings{"start1", "next1", "next1", "next1", "end1"}));
  engine.trace.clear();
  instance.search();
  EXPECT_EQ(engine.trace, (Strings{"start1", "next1", "end1"}));
}

TEST_F(Driver, AbandonedSearchEndsQuietlyAtTheNextStart) {
  Profiler profiler;
  QacCPI profiled(&solver, &profiler);
  profiled.setEngineView(&engine);
  engine.instance = &profiled;
  profiled.addUserCallback(&listener);
  profiled.startSearch();
  EXPECT_TRUE(profiled.areEngineCallbacksActive());
  listener.seen.clear();
  profiler.calls.clear();
  profiled.startSearch();
  // The old search ended with no EndSolve and no profiler section closed for it.
  EXPECT_EQ(engine.trace, (Strings{"start1", "end1", "start1"}));
  EXPECT_EQ(listener.seen, Strings{"StartSolve"});
  EXPECT_EQ(profiler.calls, Strings{"end"});  // destroyEngine closes the open section once
  EXPECT_TRUE(profiled.areEngineCallbacksActive());
  profiled.endSearch();
  profiled.removeAllCallbacks();
}

TEST_F(Driver, UserCallbackCannotEnterTheTopLevel) {
  objective(true);
  listener.nestedSolve = true;
  instance.addUserCallback(&listener);
  instance.invokeUserCallbacks(QacUserCallbackConstants::Solution);
  EXPECT_EQ(listener.nestedError, "Top-level API cannot be invoked from user callback.");
  EXPECT_TRUE(engine.trace.empty());
  EXPECT_EQ(instance.getEntryDepth(), 0);
  listener.nestedSolve = false;
  engine.results = {1};
  EXPECT_TRUE(instance.solve());
  instance.removeAllCallbacks();
}

TEST_F(Driver, NestedEntryIsRefusedAndLeavesTheDepth) {
  QacSolverEntryGuard outer(&instance);
  try {
    instance.startSearch();
    ADD_FAILURE();
  } catch (const QacException& e) {
    EXPECT_EQ(std::string(e.getMessage()).rfind("Wrong context: ", 0), 0u) << e.getMessage();
  }
  EXPECT_EQ(instance.getEntryDepth(), 1);
  EXPECT_TRUE(engine.trace.empty());
}

TEST_F(Driver, RoundingModeAfterATopLevelCall) {
  struct {
    int callerMode;
    int after;
  } cases[] = {{FE_UPWARD, FE_UPWARD}, {FE_DOWNWARD, FE_DOWNWARD}, {FE_TOWARDZERO, FE_TONEAREST},
               {FE_TONEAREST, FE_TONEAREST}};
  for (const auto& c : cases) {
    std::fesetround(c.callerMode);
    instance.solve();
    int after = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(after, c.after) << c.callerMode;
  }
}

TEST_F(Driver, FailingStepRestoresStateAndKeepsTheSearchOpen) {
  Profiler profiler;
  QacCPI profiled(&solver, &profiler);
  profiled.setEngineView(&engine);
  engine.instance = &profiled;
  engine.solutions = 1;
  profiled.startSearch();
  engine.failNext = true;
  profiler.calls.clear();
  EXPECT_THROW(profiled.searchNext(), QacException);
  EXPECT_EQ(profiler.calls, (Strings{"improve", "end"}));
  EXPECT_EQ(profiled.getSearchMode(), 3);
  EXPECT_EQ(profiled.getEntryDepth(), 0);
  EXPECT_FALSE(profiled.getSearchTimer().isRunning());
  engine.failNext = false;
  engine.trace.clear();
  profiled.startSearch();  // ends the failed search first
  EXPECT_EQ(engine.trace, (Strings{"end1", "start1"}));
  profiled.endSearch();
}

TEST_F(Driver, PropagateRunsNoUserCallback) {
  instance.addUserCallback(&listener);
  EXPECT_EQ(instance.propagate(nullptr, 21), 42);
  EXPECT_EQ(engine.trace, Strings{"propagate2"});
  EXPECT_TRUE(listener.seen.empty());
  instance.removeAllCallbacks();
}

TEST_F(Driver, ClearEndsARunningSearchQuietly) {
  instance.startSearch();
  engine.trace.clear();
  instance.clear();
  EXPECT_EQ(engine.trace, (Strings{"end1", "clear3"}));
  EXPECT_EQ(instance.getIntParameter(LogVerbosity), Normal);
  engine.trace.clear();
  instance.clear();
  EXPECT_EQ(engine.trace, Strings{"clear3"});
}

double fakeNow = 0;
double fakeClock() { return fakeNow; }

TEST_F(Driver, PeriodicCallbacksFollowTheMinimumDelay) {
  struct Hooks : CapturingSolver {
    int periodic = 0;
    void triggerPeriodicCallback() override { ++periodic; }
  } hooks;
  QacCPI timed(&hooks);
  timed.addUserCallback(&listener);
  QacTimer& timer = timed.getSearchTimer();
  timer = QacTimer(fakeClock);
  fakeNow = 0;
  timed.resetSearchTimer();
  timer.start();
  timed.setNumParameter(PeriodicCallbackMinDelay, 1.0);
  timed.handlePeriodicEvent();  // the first one always runs
  fakeNow = 0.5;
  timed.handlePeriodicEvent();
  fakeNow = 1.25;
  timed.handlePeriodicEvent();
  EXPECT_EQ(listener.seen, (Strings{"Periodic", "Periodic"}));
  timed.setNumParameter(PeriodicCallbackMinDelay, 0.0);
  fakeNow = 1.3;
  timed.handlePeriodicEvent();
  EXPECT_EQ(listener.seen.size(), 3u);
  timed.setNumParameter(PeriodicCallbackMinDelay, std::numeric_limits<double>::infinity());
  timed.handlePeriodicEvent();
  EXPECT_EQ(listener.seen.size(), 3u);
  EXPECT_EQ(hooks.periodic, 5);
  timed.removeAllCallbacks();
}

TEST_F(Driver, TimeLimitReachedOnTheSearchTimer) {
  QacTimer& timer = instance.getSearchTimer();
  timer = QacTimer(fakeClock);
  fakeNow = 10;
  instance.setNumParameter(TimeLimit, 2.0);
  EXPECT_FALSE(instance.isTimeLimitReached());  // idle timer
  timer.start();
  fakeNow = 11.5;
  EXPECT_FALSE(instance.isTimeLimitReached());
  fakeNow = 12;
  EXPECT_TRUE(instance.isTimeLimitReached());
  EXPECT_TRUE(instance.shouldEndParallelSearchWithAbort());
  instance.setIntParameter(ParallelAbortSearchWhenTimeLimitReached, 0);
  EXPECT_FALSE(instance.shouldEndParallelSearchWithAbort());
  instance.setNumParameter(TimeLimit, std::numeric_limits<double>::infinity());
  fakeNow = 1e9;
  EXPECT_FALSE(instance.isTimeLimitReached());
}

}  // namespace
