// The strong inference manager: inferencers run in reverse order of their
// addition, on the schedule of their choice-point clock; an interrupted run
// repeats incrementally; registrations made in a branch are undone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/manager/manager.h"
#include "engine/search/inference/strong_inference.h"
#include "../search_test_support.h"

namespace {

using kal_test::SearchStore;

// Counts its runs; fails the node on the runs listed in failOn.
class Counting : public QacCustomInferencerI {
public:
  Counting(QacZTRManagerI* m, long fixedPeriod, long period, std::string* log, char name)
      : QacCustomInferencerI(nullptr, fixedPeriod, period), _m(m), _log(log), _name(name) {}
  void execute() override {
    *_log += _name;
    ++runs;
    if (failNext) {
      failNext = false;
      throw QacZTRFailException();
    }
  }
  void incrementalExecute() override {
    *_log += std::string("i") + _name;
    ++runs;
  }
  int runs = 0;
  bool failNext = false;

private:
  QacZTRManagerI* _m;
  std::string* _log;
  char _name;
};

// Calls buildor n times and lists at which calls (from 1) the log grew.
std::vector<int> RunsAt(QacStrongInferenceManager& sim, SearchStore& s, int n, const std::string& log) {
  std::vector<int> at;
  size_t before = log.size();
  QacZTRGoalI* g = kal_test::goal(s.m(), [] { return nullptr; });
  for (int k = 1; k <= n; ++k) {
    EXPECT_NE(sim.buildor(g, g), nullptr);
    if (log.size() != before) at.push_back(k);
    before = log.size();
  }
  return at;
}

TEST(StrongInference, FixedPeriodsCountChoicePointsSinceTheLastRun) {
  SearchStore s;
  std::string log;
  Counting every(s.m(), 1, 0, &log, 'a');
  Counting third(s.m(), 1, 3, &log, 'b');
  QacCustomInferencerList list(s.m());
  list.add(&every);
  QacStrongInferenceManager sim(s.m());
  sim.addCustomInferencers(list);
  EXPECT_EQ(RunsAt(sim, s, 4, log), (std::vector<int>{2, 3, 4}));  // not the first after its addition

  QacCustomInferencerList list3(s.m());
  list3.add(&third);
  QacStrongInferenceManager sim3(s.m());
  sim3.addCustomInferencers(list3);
  EXPECT_EQ(RunsAt(sim3, s, 9, log), (std::vector<int>{5, 9}));  // the fourth after the last run
  EXPECT_EQ(sim3.getOrCount(), 9);
}

TEST(StrongInference, InferencersRunLatestAddedFirst) {
  SearchStore s;
  std::string log;
  Counting a(s.m(), 1, 0, &log, 'a'), b(s.m(), 1, 0, &log, 'b'), c(s.m(), 1, 0, &log, 'c');
  QacCustomInferencerList list(s.m());
  list.add(&a);
  list.add(&b);
  QacStrongInferenceManager sim(s.m());
  sim.addCustomInferencers(list);
  QacStrongInferenceManager::finalExecuteCustomInferencers(list);
  EXPECT_EQ(log, "ab");  // the masters, in registration order
  log.clear();
  sim.execute();
  sim.execute();  // the clock only moves through buildor
  EXPECT_EQ(log, "");
  RunsAt(sim, s, 2, log);
  EXPECT_EQ(log, "ba");
  QorInferencer extra(&c);
  extra._master = &extra;
  sim.add(&extra);
  EXPECT_EQ(sim.getHead(), &extra);
}

TEST(StrongInference, AnInterruptedRunRepeatsIncrementallyAndCountsItsFailures) {
  SearchStore s;
  std::string log;
  Counting a(s.m(), 1, 0, &log, 'a');
  QacCustomInferencerList list(s.m());
  list.add(&a);
  QacStrongInferenceManager sim(s.m());
  sim.addCustomInferencers(list);
  auto* copy = static_cast<QorInferencer*>(sim.getHead());
  QacZTRGoalI* g = kal_test::goal(s.m(), [] { return nullptr; });
  sim.buildor(g, g);
  a.failNext = true;
  EXPECT_THROW(sim.buildor(g, g), QacZTRFailException);
  EXPECT_EQ(copy->_running, 1);
  EXPECT_EQ(sim.getOrCount(), 1);  // no or-goal was built
  sim.buildor(g, g);
  EXPECT_EQ(log, "aia");
  EXPECT_EQ(copy->_failedRuns, 1);
  EXPECT_EQ(copy->_running, 0);
  sim.beforeRestart();
  EXPECT_EQ(copy->_master->_running, 0);
}

TEST(StrongInference, AnAdaptiveInferencerThatNeverFailsRunsLessOften) {
  SearchStore s;
  std::string log;
  Counting a(s.m(), 0, 0, &log, 'a');
  QacCustomInferencerList list(s.m());
  list.add(&a);
  QacStrongInferenceManager sim(s.m());
  sim.addCustomInferencers(list);
  auto* copy = static_cast<QorInferencer*>(sim.getHead());
  EXPECT_EQ(RunsAt(sim, s, 3, log), (std::vector<int>{2, 3}));  // default cost 0
  EXPECT_DOUBLE_EQ(copy->_frequencyRatio, 20.0);                // 10, then 20, capped
  EXPECT_DOUBLE_EQ(copy->_costFactor, 1.0);
}

TEST(StrongInference, ARegistrationInABranchIsUndoneOnBacktrack) {
  SearchStore s;
  std::string log;
  Counting a(s.m(), 1, 0, &log, 'a'), b(s.m(), 1, 0, &log, 'b');
  QacCustomInferencerList list(s.m());
  QacZTRManagerI* m = s.m();
  m->add(QacInferencerConstraint(m, &list, &a), nullptr);  // registered by posting
  EXPECT_EQ(list.getSize(), 1);
  m->pushState();
  m->add(QacInferencerConstraint(m, &list, &b), nullptr);
  EXPECT_EQ(list.getSize(), 2);
  m->popState();
  EXPECT_EQ(list.getSize(), 1);
  list.add(&b);
  QacStrongInferenceManager::finalExecuteCustomInferencers(list);
  EXPECT_EQ(log, "ab");
}

}  // namespace
