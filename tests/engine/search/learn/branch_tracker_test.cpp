// The branch tracker: decisions in their given and normal forms, depth and
// equality counts restored by backtracking, finished dives, the deepest
// dive, and the frontier conflicts derived from a path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/search/learn/branch_tracker.h"
#include "../search_test_support.h"

namespace {

using kal_test::SearchStore;

struct FixedUnbound : QacUnboundCounterI {
  long count = 10;
  long getNumberOfUnboundModelVariables() const override { return count; }
};

// Writes every call as text: "L" for a left branch, "!" for a negation,
// "ub" for an objective bound, "|k" ends a conflict of kind k.
struct Recorder : QacFrontierConflictReceiverI {
  std::string text;
  int broadcasts = 0;
  void resetConflictAddition() override {}
  void addConflictingBranch(const QacIntBranch& b) override { text += "L" + std::to_string(b.value) + " "; }
  void addConflictingBranchNegation(const QacIntBranch& b) override { text += "!" + std::to_string(b.value) + " "; }
  void addConflictingUpperBoundOnObjective(double bound) override { text += "ub" + std::to_string(long(bound)) + " "; }
  void addConflict(long kind) override { text += "|" + std::to_string(kind) + " "; }
  void broadcastAndReceive() override { ++broadcasts; }
};

struct TrackerFixture {
  SearchStore s{{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 7}, {2, 3, 4}}};
  QacMassAllocator alloc{nullptr, "tracker"};
  FixedUnbound unbound;
  QacIntBranchTrackerI tracker{s.m(), &alloc, &unbound};
};

TEST(BranchTracker, DecisionsAreKeptAsGivenAndInNormalForm) {
  TrackerFixture f;
  f.tracker.addBranch(f.s.vars[1], QacIntUnaryCt::Diff, 3, 1);
  f.tracker.addBranch(f.s.vars[2], QacIntUnaryCt::LessOrEqual, 2, 0);
  f.tracker.addBranch(f.s.vars[0], QacIntUnaryCt::GreaterOrEqual, 5, 0);
  const auto& given = f.tracker.getBranches();
  const auto& dive = f.tracker.getDive();
  EXPECT_EQ(given[0].relation, QacIntUnaryCt::Diff);
  EXPECT_EQ(given[0].right, 1);
  EXPECT_EQ(dive[0].relation, QacIntUnaryCt::Equal);  // {3, 7} without 3 is 7
  EXPECT_EQ(dive[0].value, 7);
  EXPECT_EQ(dive[0].right, 0);
  EXPECT_EQ(dive[1].relation, QacIntUnaryCt::Equal);  // <= the minimum
  EXPECT_EQ(dive[1].value, 2);
  EXPECT_EQ(dive[2].relation, QacIntUnaryCt::GreaterOrEqual);  // not implicit
  EXPECT_EQ(f.tracker.getDepth(), 3);
  EXPECT_EQ(f.tracker.getDiveLength(), 3);
  EXPECT_EQ(f.tracker.getEqualityCount(), 0);
}

TEST(BranchTracker, BacktrackingRestoresDepthAndCountsTheFinishedDive) {
  TrackerFixture f;
  QacZTRManagerI* m = f.s.m();
  f.tracker.addBranch(f.s.vars[0], QacIntUnaryCt::Equal, 1, 0);
  m->pushState();
  f.tracker.addBranch(f.s.vars[2], QacIntUnaryCt::Equal, 3, 0);
  m->pushState();
  f.tracker.addBranch(f.s.vars[1], QacIntUnaryCt::Equal, 7, 0);
  EXPECT_EQ(f.tracker.getEqualityCount(), 3);
  m->popState();
  m->popState();
  EXPECT_EQ(f.tracker.getDepth(), 1);
  EXPECT_EQ(f.tracker.getEqualityCount(), 1);
  EXPECT_EQ(f.tracker.getDiveLength(), 3);  // not reversible
  f.tracker.addBranch(f.s.vars[0], QacIntUnaryCt::Diff, 1, 1);
  EXPECT_EQ(f.tracker.getFinishedDiveCount(), 1);
  EXPECT_EQ(f.tracker.getFinishedDiveLengthSum(), 3);
  EXPECT_EQ(f.tracker.getDiveLength(), 2);
  EXPECT_EQ(f.tracker.getMaxDepth(), 3);
  EXPECT_EQ(f.tracker.getMaxEqualityCount(), 3);
}

TEST(BranchTracker, TheDeepestDiveIsTakenByTheFirstDecisionAfterABacktrack) {
  for (bool store : {true, false}) {
    TrackerFixture f;
    QacZTRManagerI* m = f.s.m();
    if (store)
      f.tracker.clearAndStoreDeepestDive();
    else
      f.tracker.clearAndDontStoreDeepestDive();
    m->pushState();
    f.unbound.count = 10;
    f.tracker.addBranch(f.s.vars[0], QacIntUnaryCt::Equal, 1, 0);
    f.unbound.count = 6;
    f.tracker.addBranch(f.s.vars[2], QacIntUnaryCt::Equal, 3, 0);
    m->popState();
    f.unbound.count = 10;  // backtracked: more unbound than at the last decision
    f.tracker.addBranch(f.s.vars[0], QacIntUnaryCt::Diff, 1, 1);
    if (store) {
      EXPECT_EQ(f.tracker.getDeepestUnbound(), 6);
      ASSERT_EQ(f.tracker.getDeepestDive().getSize(), 2);
      EXPECT_EQ(f.tracker.getDeepestDive()[1].value, 3);
    } else {
      EXPECT_EQ(f.tracker.getDeepestUnbound(), QacIntBranchTrackerI::IntMax);
      EXPECT_EQ(f.tracker.getDeepestDive().getSize(), 0);
    }
  }
}

// Path from "L" and "R" letters, values 0, 1, 2, ... by position.
void Walk(TrackerFixture& f, const std::string& path) {
  for (size_t i = 0; i < path.size(); ++i)
    f.tracker.addBranch(f.s.vars[0], path[i] == 'L' ? QacIntUnaryCt::Equal : QacIntUnaryCt::Diff, long(i),
                        path[i] == 'R');
}

TEST(BranchTracker, FrontierConflictsNameTheRefutedLeftDecisions) {
  struct Case {
    const char* path;
    long maxLength;
    double bound;
    long answer;
    const char* conflicts;
    int broadcasts;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"LRLLR", 100, inf, 1, "L0 !1 |0 L0 L2 L3 |0 ", 1},
      {"LRLLR", 2, inf, 1, "L0 !1 |0 ", 1},
      {"LRLLR", 1, inf, 1, "", 1},
      {"LRLLR", 100, 42, 1, "L0 !1 ub42 |0 L0 L2 L3 ub42 |0 ", 1},
      {"LRLLR", 100, std::nan(""), 1, "L0 !1 |0 L0 L2 L3 |0 ", 1},
      {"RR", 100, inf, 0, "", 0},
      {"", 100, inf, 1, "", 0},
      {"LL", 100, inf, 1, "L0 L1 |0 ", 1},
  };
  for (const Case& c : cases) {
    TrackerFixture f;
    Walk(f, c.path);
    Recorder r;
    EXPECT_EQ(f.tracker.addFrontierConflictsInternal(&r, c.maxLength, c.bound, 0), c.answer) << c.path;
    EXPECT_EQ(r.text, c.conflicts) << c.path << " " << c.maxLength;
    EXPECT_EQ(r.broadcasts, c.broadcasts) << c.path;
    EXPECT_EQ(f.tracker.getDiveLength(), c.answer ? 0 : long(std::string(c.path).size())) << c.path;
  }
  // A second derivation without a new decision does nothing; the restart
  // goal's conflicts are of kind 1.
  TrackerFixture f;
  Walk(f, "LRLR");
  Recorder r;
  EXPECT_EQ(f.tracker.addUnlimitedFrontierForRestartGoal(&r, inf, 100), 1);
  EXPECT_EQ(r.text, "L0 !1 |1 L0 L2 |1 ");
  EXPECT_EQ(f.tracker.addLimitedFrontierConflictsOnFailure(&r, inf, 30, 100), 1);
  EXPECT_EQ(r.text, "L0 !1 |1 L0 L2 |1 ");
  EXPECT_EQ(r.broadcasts, 1);
}

TEST(BranchTracker, DisplayMarksTheGivenEntry) {
  TrackerFixture f;
  Walk(f, "LRL");
  std::ostringstream out;
  f.tracker.display(out, 2);
  const std::string text = out.str();
  EXPECT_LT(text.find(" 1 R "), text.find(" ----"));
  EXPECT_LT(text.find(" ----"), text.find(" 2 L "));
}

}  // namespace
