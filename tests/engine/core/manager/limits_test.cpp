// Search limits, monitors and the owner's callbacks: limits stop a search or
// the goal they guard with the right status; monitors see events in order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/manager/limits.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/manager_handle.h"
#include "engine/core/manager/search.h"
#include "manager_test_support.h"

namespace {

using kal_test::goal;

// An endless binary tree whose leaves all fail: only a limit ends it.
QacZTRGoalI* failingTree(QacZTRManagerI* m, int depth) {
  return goal(m, [m, depth]() -> QacZTRGoalI* {
    if (depth == 0) m->fail();
    return QacOr(failingTree(m, depth - 1), failingTree(m, depth - 1));
  });
}

enum class Kind { Fails, ChoicePoints, Branches, Time };

struct LimitCase {
  const char* name;
  Kind kind;
  long budget;
};

class GlobalLimitTest : public ::testing::TestWithParam<LimitCase> {
protected:
  kal_test::CountingMaster master;
  QacZTRManagerI m{0, &master};
};

// The global limit stops the whole search: next answers false with the
// status "stopped by limit", after the budget and not long after.
TEST_P(GlobalLimitTest, StopsTheWholeSearchWithTheLimitStatus) {
  const LimitCase& c = GetParam();
  master.tick = 0.001;
  constexpr double NoTime = HUGE_VAL;
  constexpr long NoCount = QacZTRManagerI::ParameteredLimitI::NoCount;
  QacZTRSearchLimitI* limit = nullptr;
  switch (c.kind) {
    case Kind::Fails: limit = QacManagerLimit(&m, NoTime, c.budget, NoCount, NoCount); break;
    case Kind::ChoicePoints: limit = QacManagerLimit(&m, NoTime, NoCount, c.budget, NoCount); break;
    case Kind::Branches: limit = QacManagerLimit(&m, NoTime, NoCount, NoCount, c.budget); break;
    case Kind::Time: limit = QacManagerLimit(&m, c.budget * 0.001, NoCount, NoCount, NoCount); break;
  }
  m.setGlobalLimit(limit);
  m.clearStatistics();
  QacZTRSearchI* search = m.startSearch(QacAnd(QacZTRActivateLimit(&m, limit), failingTree(&m, 40)));
  EXPECT_FALSE(search->next());
  EXPECT_EQ(m.getFailStatus(), QacCommon::SearchStoppedByLimit);
  EXPECT_TRUE(m.isStopped());
  EXPECT_EQ(master["proof"], 0);
  EXPECT_EQ(master["failure"], 1);
  // Limits are checked at choice points, after fails and at solutions: a
  // count may pass its budget by the one event before the next check.
  long used = 0;
  switch (c.kind) {
    case Kind::Fails: used = m.getNumberOfFails(); break;
    case Kind::ChoicePoints: used = m.getNumberOfChoicePoints(); break;
    case Kind::Branches: used = m.getNumberOfBranches(); break;
    case Kind::Time: used = static_cast<long>(std::lround(master.clock / master.tick)); break;
  }
  EXPECT_GE(used, c.budget);
  EXPECT_LE(used, c.budget + 2);
  search->endSearch();
  EXPECT_EQ(m._orStack->_depth, 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, GlobalLimitTest,
                         ::testing::Values(LimitCase{"fails", Kind::Fails, 25},
                                           LimitCase{"choicePoints", Kind::ChoicePoints, 30},
                                           LimitCase{"branches", Kind::Branches, 40},
                                           LimitCase{"time", Kind::Time, 50},
                                           LimitCase{"zeroFails", Kind::Fails, 0}),
                         [](const auto& info) { return info.param.name; });

class LimitTest : public ::testing::Test {
protected:
  QacZTRManagerI m{1, nullptr};
  QacZTRManager handle{&m};
};

TEST_F(LimitTest, ALimitedGoalFailsAsAWholeAndTheSearchGoesOn) {
  bool alternativeRan = false;
  QacZTRGoalI* other = goal(&m, [&]() -> QacZTRGoalI* {
    alternativeRan = true;
    return nullptr;
  });
  QacSearchLimit limit = QacFailLimit(handle, 7);
  m.clearStatistics();
  QacZTRSearchI* search = m.startSearch(QacOr(QacLimitSearch(failingTree(&m, 30), limit), other));
  ASSERT_TRUE(search->next());
  EXPECT_TRUE(alternativeRan);
  EXPECT_EQ(m.getNumberOfFails(), 7);
  EXPECT_EQ(m.getFailStatus(), QacCommon::SearchHasNotFailed);
  EXPECT_FALSE(m.isStopped());
  // The activation was undone with the branch.
  EXPECT_FALSE(limit.getImpl()->isActive());
  search->endSearch();
}

TEST_F(LimitTest, LimitsStatusOffKeepsALimitFromChecking) {
  QacSearchLimit limit = QacFailLimit(handle, 3);
  long reachedAfter = -1;
  QacZTRGoalI* body = goal(&m, [&, this]() -> QacZTRGoalI* {
    m.setLimitsStatus(0);
    for (int i = 0; i < 5; ++i) ++m._numberOfFails;
    return goal(&m, [&]() -> QacZTRGoalI* {
      limit.getImpl()->stopIfNeeded();
      reachedAfter = limit.getImpl()->isReached();
      return nullptr;
    });
  });
  EXPECT_TRUE(m.solve(QacAnd(QacZTRActivateLimit(&m, limit.getImpl()), body), 0));
  EXPECT_EQ(reachedAfter, 0);
}

TEST_F(LimitTest, AManagerWithoutOwnerHasNoClockSoTimeLimitsNeverStop) {
  QacSearchLimit forever = QacTimeLimit(handle, 1e-9);
  QacZTRSearchLimitI* infinite = QacTimeLimit(handle, HUGE_VAL).getImpl();
  forever.getImpl()->activate();
  infinite->activate();
  m.startSearch(QacGoalTrueAux(&m));
  EXPECT_EQ(forever.getImpl()->check(), 0);
  EXPECT_EQ(infinite->check(), 0);
  // A negative time is used up at once.
  QacZTRSearchLimitI* negative = QacTimeLimit(handle, -1).getImpl();
  EXPECT_EQ(negative->check(), 1);
  m.endSearch();
}

TEST_F(LimitTest, ActivatingTwiceInABranchKeepsTheFirstBases) {
  QacZTRSearchLimitI* limit = QacFailLimit(handle, 4).getImpl();
  long checkAfter = -1;
  QacZTRGoalI* body = goal(&m, [&, this]() -> QacZTRGoalI* {
    m._numberOfFails += 3;
    return QacAnd(QacZTRActivateLimit(&m, limit), goal(&m, [&, this]() -> QacZTRGoalI* {
                    m._numberOfFails += 1;
                    checkAfter = limit->check();
                    limit->deactivate();
                    return nullptr;
                  }));
  });
  m.clearStatistics();
  EXPECT_TRUE(m.solve(QacAnd(QacZTRActivateLimit(&m, limit), body), 0));
  EXPECT_EQ(checkAfter, 1);
}

// Records the events it sees, tagged with its name.
class Recorder : public QacZTRSearchMonitorI {
public:
  Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
  void whenSuccess() override { _log.push_back(_name + ":success"); }
  void whenChoicePoint() override { _log.push_back(_name + ":choicePoint"); }
  void whenBranch(long d) override { _log.push_back(_name + ":branch" + std::to_string(d)); }
  void whenAfterFail() override { _log.push_back(_name + ":afterFail"); }
  void whenRestartSearch() override { _log.push_back(_name + ":restart"); }
  void whenEndSearch() override { _log.push_back(_name + ":end"); }
  bool isRecursive() const override { return _name == "R"; }

private:
  std::vector<std::string>& _log;
  std::string _name;
};

TEST_F(LimitTest, MonitorsHearEventsInTheOrderTheyWereAdded) {
  std::vector<std::string> log;
  Recorder a(log, "A"), b(log, "B");
  QacZTRGoalI* failOnce = goal(&m, [this, calls = 0]() mutable -> QacZTRGoalI* {
    if (calls++ == 0) m.fail();
    return nullptr;
  });
  QacZTRSearchI* search = m.startSearch(QacAnd(QacOr(failOnce, QacGoalTrueAux(&m)), QacGoalTrueAux(&m)));
  search->addMonitor(&a);
  search->addMonitor(&b);
  ASSERT_TRUE(search->next());
  search->endSearch();
  EXPECT_EQ(log, (std::vector<std::string>{"A:choicePoint", "B:choicePoint", "A:branch0", "B:branch0", "A:afterFail",
                                           "B:afterFail", "A:branch1", "B:branch1", "A:success", "B:success",
                                           "A:end", "B:end"}));
}

TEST_F(LimitTest, AMonitorAddedInABranchLeavesWithIt) {
  std::vector<std::string> log;
  Recorder late(log, "L");
  QacZTRSearchI* search = nullptr;
  QacZTRGoalI* addThenFail = goal(&m, [&, this]() -> QacZTRGoalI* {
    search->addMonitor(&late);
    m.fail();
  });
  search = m.startSearch(QacOr(addThenFail, QacGoalTrueAux(&m)));
  ASSERT_TRUE(search->next());
  // The monitor was gone before the alternative's events.
  EXPECT_TRUE(log.empty() || log == std::vector<std::string>{});
  EXPECT_EQ(search->getMonitors() ? search->getMonitors()->getHead() : nullptr, nullptr);
  search->endSearch();
}

TEST_F(LimitTest, RestartRightAfterStartOnlyTellsRestart) {
  std::vector<std::string> log;
  Recorder a(log, "A");
  QacZTRSearchI* search = m.startSearch(QacGoalTrueAux(&m));
  search->addMonitor(&a);
  search->restart();
  EXPECT_EQ(log, (std::vector<std::string>{"A:restart"}));
  search->endSearch();
}

TEST_F(LimitTest, RecursiveMonitorsFollowIntoNestedSearches) {
  std::vector<std::string> log;
  Recorder r(log, "R"), plain(log, "P");
  QacZTRSearchI* search = m.startSearch(QacOnce(QacOr(QacGoalTrueAux(&m), QacGoalTrueAux(&m))));
  search->addMonitor(&r);
  search->addMonitor(&plain);
  ASSERT_TRUE(search->next());
  search->endSearch();
  // The nested search's choice point reached R only.
  EXPECT_EQ(log.front(), "R:choicePoint");
  EXPECT_EQ(std::count(log.begin(), log.end(), "P:choicePoint"), 0);
}

TEST(ManagerCallbacksTest, OwnerHearsTheSearchFromStartToProof) {
  kal_test::CountingMaster master;
  QacZTRManagerI m(0, &master);
  QacZTRSearchI* search = m.startSearch(QacOr(QacGoalTrueAux(&m), QacGoalTrueAux(&m)));
  EXPECT_EQ(master["resetSolve"], 1);
  EXPECT_TRUE(search->next());
  EXPECT_TRUE(search->next());
  EXPECT_FALSE(search->next());
  search->endSearch();
  EXPECT_EQ(master["beforeSearch"], 1);
  EXPECT_EQ(master["beforePost"], 1);
  EXPECT_EQ(master["afterPost"], 1);
  EXPECT_EQ(master["choicePoint"], 1);
  EXPECT_EQ(master.branches, (std::vector<long>{0, 1}));
  EXPECT_EQ(master["success"], 2);
  EXPECT_EQ(master["failure"], 1);
  EXPECT_EQ(master["proof"], 1);
  EXPECT_EQ(master["afterSearch"], 1);
  EXPECT_EQ(m.getFailStatus(), QacCommon::SearchHasFailedNormally);
}

TEST(ManagerCallbacksTest, TheOwnerMakesAndTakesBackTheReversibleAllocator) {
  kal_test::CountingMaster master;
  {
    QacZTRManagerI m(0, &master);
    EXPECT_EQ(master["createReversibleAllocator"], 1);
    EXPECT_EQ(m.getReversibleAllocator(), reinterpret_cast<QacAllocator*>(&master.reversibleToken));
    EXPECT_EQ(m.getErrorReporter(), &master.reporter);
  }
  EXPECT_EQ(master["destroyReversibleAllocator"], 1);
}

TEST(ManagerCallbacksTest, AnAbortRequestedBeforeTheStartSurvivesIt) {
  QacZTRManagerI m(1, nullptr);
  m.setStoppedByAbort();
  bool ran = false;
  QacZTRSearchI* search = m.startSearch(kal_test::goal(&m, [&]() -> QacZTRGoalI* {
    ran = true;
    return nullptr;
  }));
  EXPECT_FALSE(search->next());
  EXPECT_FALSE(ran);
  EXPECT_EQ(m.getFailStatus(), QacCommon::SearchStoppedByAbort);
  search->endSearch();
  m.clearAbort();
  EXPECT_TRUE(m.solve(QacGoalTrueAux(&m), 0));
}

}  // namespace
