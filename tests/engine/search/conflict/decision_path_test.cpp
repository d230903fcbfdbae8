// The decision path of the repair search: decisions posted, negated and
// tested against domains, the path edited, compressed, moved and printed,
// conflicts disclosed by sub-searches, and the repair limit.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "../restart/restart_test_support.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/util/random.h"
#include "engine/search/conflict/decision_path.h"
#include "engine/search/conflict/repair_goals.h"

namespace {

using kal_test::Domain;
using kal_test::SearchStore;
using B = QacTDRBranchI;

Domain Range(long lo, long hi) {
  Domain d;
  for (long v = lo; v <= hi; ++v) d.push_back(v);
  return d;
}

// A path over a bare store, without restart search or conflicts.
using kal_test::CallGoal;

struct PathFixture {
  SearchStore store;
  QacFastAllocator allocator{nullptr, "path"};
  QacDecisionPath path;
  explicit PathFixture(const std::vector<Domain>& domains)
      : store(domains), path(store.m(), nullptr, &allocator) {}
  QacZTRManagerI* m() { return store.m(); }
  QacZTRIntVarI* x(size_t i) { return store.vars[i]; }
  // Whether the goal has a solution; the state is restored.
  bool solves(QacZTRGoalI* g) { return m()->solve(g, 1); }
  void setLength(long n) { path._length = n; }
};

// Posting (x type 4) on x in 2..6, and its negation.
struct DecisionCase {
  B::DecisionType type;
  long lo, hi;          // the domain after the posting
  long nlo, nhi;        // the domain after the negation
  const char* text;
};

TEST(TDRBranch, PostsNegatesAndPrintsEveryType) {
  const DecisionCase cases[] = {
      {B::Equal, 4, 4, 2, 6, " == "},        {B::NotEqual, 2, 6, 4, 4, " <> "},
      {B::LessOrEqual, 2, 4, 5, 6, " <= "},  {B::Less, 2, 3, 4, 6, " < "},
      {B::GreaterOrEqual, 4, 6, 2, 3, " >= "}, {B::Greater, 5, 6, 2, 4, " > "},
  };
  for (const DecisionCase& c : cases) {
    PathFixture f({Range(2, 6)});
    QacZTRIntVarI* x = f.x(0);
    x->setName("x");
    const B d(c.type, x, 4);
    std::ostringstream text;
    d.print(text);
    EXPECT_EQ(text.str(), std::string("x") + c.text + "4");
    EXPECT_FALSE(d.isTrue());
    EXPECT_FALSE(d.isFalse());
    f.solves(new (f.m()) CallGoal(f.m(), [&] {
      d.addToSolver();
      EXPECT_EQ(x->getMin(), c.lo) << c.text;
      EXPECT_EQ(x->getMax(), c.hi) << c.text;
      EXPECT_TRUE(d.isTrue()) << c.text;
    }));
    f.solves(new (f.m()) CallGoal(f.m(), [&] {
      d.addNegationToSolver();
      EXPECT_EQ(x->getMin(), c.nlo) << c.text;
      EXPECT_EQ(x->getMax(), c.nhi) << c.text;
      EXPECT_TRUE(d.isFalse()) << c.text;
    }));
    B twice = d;
    twice.negateItself();
    EXPECT_NE(twice.getType(), d.getType());
    twice.negateItself();
    EXPECT_EQ(twice.getType(), d.getType());
  }
  B nop;
  std::ostringstream text;
  nop.print(text);
  EXPECT_EQ(text.str(), " NOP ");
  EXPECT_TRUE(nop.isTrue());
  EXPECT_FALSE(nop.isFalse());
  nop.negateItself();
  EXPECT_TRUE(nop.isNop());
}

TEST(TDRBranch, ImplicationTable) {
  SearchStore s({Range(0, 9), Range(0, 9)});
  QacZTRIntVarI* x = s.vars[0];
  QacZTRIntVarI* y = s.vars[1];
  struct Case {
    B a, b;
    bool implies;
  } cases[] = {
      {{B::Less, x, 5}, {B::LessOrEqual, x, 4}, true},   {{B::Less, x, 5}, {B::NotEqual, x, 5}, true},
      {{B::Less, x, 5}, {B::LessOrEqual, x, 3}, false},  {{B::Equal, x, 3}, {B::Greater, x, 2}, true},
      {{B::Equal, x, 3}, {B::Greater, x, 3}, false},     {{B::Equal, x, 3}, {B::NotEqual, x, 4}, true},
      {{B::NotEqual, x, 3}, {B::NotEqual, x, 3}, true},  {{B::NotEqual, x, 3}, {B::LessOrEqual, x, 9}, false},
      {{B::Greater, x, 4}, {B::GreaterOrEqual, x, 5}, true}, {{B::Greater, x, 4}, {B::NotEqual, x, 4}, true},
      {{B::GreaterOrEqual, x, 5}, {B::Greater, x, 4}, true}, {{B::Equal, x, 3}, {B::Equal, y, 3}, false},
      {{B::Nop, x, 3}, {B::Nop, x, 3}, false},
  };
  for (const Case& c : cases) {
    std::ostringstream text;
    c.a.print(text);
    text << " => ";
    c.b.print(text);
    EXPECT_EQ(c.a.imply(c.b), c.implies) << text.str();
  }
  // The negation of x <= 4 is x > 4: it implies x >= 5 and x <> 4.
  const B le(B::LessOrEqual, x, 4);
  EXPECT_TRUE(le.negationImply(B(B::GreaterOrEqual, x, 5)));
  EXPECT_TRUE(le.negationImply(B(B::NotEqual, x, 4)));
  EXPECT_FALSE(le.negationImply(B(B::LessOrEqual, x, 4)));
}

TEST(TDRBranch, ChooseDecisionSplitsAtZeroOrTheMiddle) {
  struct Case {
    long lo, hi, split;
  } cases[] = {{-5, 8, 0}, {3, 8, 5}, {-9, -2, -6}};
  for (const Case& c : cases) {
    SearchStore s({Range(c.lo, c.hi)});
    for (long seed = 0; seed < 4; ++seed) {
      s.m()->getRandom()->reSeed(seed);
      const B d = QacChooseDecision(s.m()->getRandom(), s.array());
      EXPECT_EQ(d.getVar(), s.vars[0]);
      EXPECT_EQ(d.getValue(), c.split);
      EXPECT_TRUE(d.getType() == B::LessOrEqual || d.getType() == B::Greater);
    }
  }
  // A start on a fixed variable takes the first unfixed one from index 0.
  SearchStore s({Range(1, 1), Range(0, 3), Range(1, 1), Range(0, 3)});
  for (long seed = 0; seed < 20; ++seed) {
    s.m()->getRandom()->reSeed(seed);
    const B d = QacChooseDecision(s.m()->getRandom(), s.array());
    EXPECT_TRUE(d.getVar() == s.vars[1] || d.getVar() == s.vars[3]);
  }
  SearchStore fixed({Range(1, 1), Range(2, 2)});
  EXPECT_TRUE(QacChooseDecision(fixed.m()->getRandom(), fixed.array()).isNop());
}

// The path as text: positions with their marks, variables by name.
std::string Show(PathFixture& f) {
  std::ostringstream out;
  f.path.printPath(out);
  return out.str();
}

TEST(DecisionPath, SetPathGrowsPathAndMarks) {
  PathFixture f({Range(0, 9)});
  f.x(0)->setName("x");
  for (long i = 0; i < 3; ++i) f.path.setPath(i, B::Equal, f.x(0), i, 0);
  f.path.setPath(7, B::LessOrEqual, f.x(0), 7, 1);
  EXPECT_EQ(f.path._path.getSize(), 8);
  EXPECT_EQ(f.path._marks.getSize(), 8);
  for (long i = 3; i < 7; ++i) EXPECT_TRUE(f.path.at(i).isNop()) << i;
  for (long i = 3; i < 8; ++i) EXPECT_EQ(f.path._marks[i], 1) << i;
  EXPECT_EQ(f.path.at(7).getType(), B::LessOrEqual);
  EXPECT_EQ(f.path.getLength(), 0);  // left to the caller
}

TEST(DecisionPath, PrintsMarksAndTheCurrentLevel) {
  PathFixture f({Range(0, 9)});
  f.x(0)->setName("x");
  f.path.setPath(0, B::Equal, f.x(0), 3, 0);
  f.path.setPath(1, B::Greater, f.x(0), 1, 1);
  f.setLength(2);
  f.path._currentLevel = 0;
  EXPECT_EQ(Show(f), "Path:0/$x == 3, 1/*x > 1, \n");
}

TEST(DecisionPath, CompressRemovesHolesAndFollowsTheCurrentLevel) {
  PathFixture f({Range(0, 9), Range(0, 9)});
  f.x(0)->setName("a");
  f.x(1)->setName("b");
  f.path.setPath(0, B::Equal, f.x(0), 1, 0);
  f.path.setPath(1, B(), 0);
  f.path.setPath(2, B::Equal, f.x(1), 2, 1);
  f.setLength(3);
  f.path._currentLevel = 2;
  f.path.compressPath();
  EXPECT_EQ(f.path.getLength(), 2);
  EXPECT_EQ(f.path._currentLevel, 1);
  EXPECT_EQ(Show(f), "Path:0/a == 1, 1/*$b == 2, \n");
  // Without holes nothing moves.
  f.path.compressPath();
  EXPECT_EQ(Show(f), "Path:0/a == 1, 1/*$b == 2, \n");
  // A path of holes only becomes empty.
  PathFixture g({Range(0, 9)});
  g.path.setPath(1, B(), 0);
  g.setLength(2);
  g.path.compressPath();
  EXPECT_EQ(g.path.getLength(), 0);
}

// d0..d7 as x_i == i, named by position.
void FillEight(PathFixture& f) {
  for (long i = 0; i < 8; ++i) {
    f.path.setPath(i, B::Equal, f.x(0), i, 0);
  }
  f.setLength(8);
}

std::vector<long> Values(PathFixture& f) {
  std::vector<long> out;
  for (long i = 0; i < f.path.getLength(); ++i) out.push_back(f.path.at(i).getValue());
  return out;
}

std::vector<long> Conflict(PathFixture& f) {
  std::vector<long> out;
  for (long i = 0; i < f.path._currentConflict.getSize(); ++i) out.push_back(f.path._currentConflict[i]);
  return out;
}

TEST(DecisionPath, RelocateGroupMovesTheBlockDown) {
  PathFixture f({Range(0, 9)});
  FillEight(f);
  f.path._groupStart = 5;
  f.path._groupEnd = 7;
  f.path.relocateGroup(2);
  EXPECT_EQ(Values(f), (std::vector<long>{0, 1, 5, 6, 7, 2, 3, 4}));
  EXPECT_EQ(f.path._groupStart, 2);
  EXPECT_EQ(f.path._groupEnd, 4);
  EXPECT_EQ(Conflict(f), (std::vector<long>{4, 3, 2}));
  EXPECT_TRUE(f.path.isIdenticalPreviousGroups());
}

TEST(DecisionPath, RelocateConflictPacksTheOthersAboveIt) {
  PathFixture f({Range(0, 9)});
  FillEight(f);
  f.path._currentConflict.add(6);
  f.path._currentConflict.add(3);
  f.path.relocateConflict(2);
  EXPECT_EQ(Values(f), (std::vector<long>{0, 1, 3, 6, 2, 4, 5, 7}));
  EXPECT_EQ(Conflict(f), (std::vector<long>{3, 2}));
  EXPECT_EQ(f.path._groupStart, 2);
  EXPECT_EQ(f.path._groupEnd, 3);
}

TEST(DecisionPath, ReachingADepthCopiesTheStackAndSetsTheCredit) {
  PathFixture f({Range(0, 9)});
  for (long i = 0; i <= 40; ++i) {
    f.path._stack.useIndex(i, B());
    f.path._stack[i] = B(B::Equal, f.x(0), 100 + i);
  }
  f.path._maxDepth = 4;
  f.path._lowestChangedDepth = 3;
  f.path.hasReachedDepth(10);
  for (long i = 3; i <= 10; ++i) EXPECT_EQ(f.path.at(i).getValue(), 100 + i) << i;
  EXPECT_EQ(f.path._currentLevel, 11);
  EXPECT_EQ(f.path._lowestChangedDepth, 11);
  EXPECT_EQ(f.path._stubbornCredit, 30);
  f.path.hasReachedDepth(40);
  EXPECT_EQ(f.path._stubbornCredit, 40);
  f.path.hasReachedDepth(12);  // not deeper: nothing
  EXPECT_EQ(f.path._maxDepth, 40);
  f.path.hasBacktrackedToDepth(7);
  EXPECT_EQ(f.path._lowestChangedDepth, 7);
}

TEST(DecisionPath, SafeLevelFollowsTheConflictFromThePrefix) {
  PathFixture f({Range(0, 9)});
  for (long p : {9, 2, 1, 0}) f.path._currentConflict.add(p);
  EXPECT_EQ(f.path.safeLevel(-1), 2);
  f.path._currentConflict.clear();
  for (long p : {9, 6, 5}) f.path._currentConflict.add(p);
  EXPECT_EQ(f.path.safeLevel(4), 6);
  EXPECT_EQ(f.path.safeLevel(3), 3);
}

// Twenty decisions b_i == 1 over 0-1 variables and z == 1, with z == 1 and
// b_12 == 1 incompatible: the conflict {z == 1} fails with the prefix up to
// 12 and not before.
TEST(DecisionPath, FindMaxElementGallopsThenBisects) {
  std::vector<Domain> domains(21, Range(0, 1));
  PathFixture f(domains);
  QacZTRIntVarI* z = f.x(20);
  f.m()->add(QacNeq(z, f.x(12)), nullptr);
  for (long i = 0; i < 20; ++i) f.path.setPath(i, B::Equal, f.x(i), 1, 0);
  f.path.setPath(20, B::Equal, z, 1, 0);
  f.setLength(21);
  f.path._currentConflict.add(20);
  const long count0 = f.path.getDecisionCount();
  EXPECT_EQ(f.path.findMaxElementInConflict(0, 20), 12);
  EXPECT_GT(f.path.getDecisionCount(), count0);
  EXPECT_EQ(f.path.findMaxElementInConflict(5, 5), 5);
  // No prefix below 12 fails: the upper end comes back.
  EXPECT_EQ(f.path.findMaxElementInConflict(0, 10), 10);
  EXPECT_FALSE(z->isBound());
}

TEST(DecisionPath, DecisionLimitCountsDecisionsFailsAndSteps) {
  PathFixture f({Range(0, 9)});
  long reached = -1;
  QacTDRDecisionLimitI* limit = QacDecisionLimit(f.m(), &f.path, 100, &reached);
  f.path._decisionCount = 1000;
  limit->init();
  EXPECT_EQ(limit->check(), 0);
  EXPECT_EQ(reached, 0);
  f.path._decisionCount = 1099;
  EXPECT_EQ(limit->check(), 0);
  f.path._decisionCount = 1100;
  EXPECT_EQ(limit->check(), 1);
  EXPECT_EQ(reached, 1);
  f.path._decisionCount = 1000;
  for (int i = 0; i < 14; ++i) limit->countOne();
  EXPECT_EQ(limit->check(), 0);
  limit->countOne();
  EXPECT_EQ(limit->check(), 1);
  limit->resetCounter();
  EXPECT_EQ(limit->check(), 0);
  f.m()->_numberOfFails += 100;
  EXPECT_EQ(limit->check(), 1);
}

TEST(DecisionPath, GoalsDisplayTheirBuilderName) {
  PathFixture f({Range(0, 9)});
  struct Case {
    QacZTRGoalI* goal;
    const char* text;
  } cases[] = {
      {QacRepairPathLoop(f.m(), nullptr, &f.path), "QacRepairPathLoop"},
      {QacDRAddOrRemoveStartingAtGoalCheck(f.m(), &f.path, 5, nullptr), "QacDRAddOrRemoveStartingAtGoalCheck"},
      {QacCallTDRSearch(f.m(), &f.path, 1, nullptr), "QacCallTDRSearch"},
      {QacDRMakeConflict(f.m(), &f.path), "QacDRMakeConflict"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    c.goal->display(out);
    EXPECT_EQ(out.str(), c.text);
  }
  QacZTRGoalI* named = QacRepairPathLoop(f.m(), nullptr, &f.path);
  named->setName("loop");
  std::ostringstream out;
  named->display(out);
  EXPECT_EQ(out.str(), "loop");
}

// Replaying a path whose decisions all hold already drops every one.
TEST(DecisionPath, ReplayDropsEntailedDecisions) {
  PathFixture f({Range(0, 9), Range(0, 9)});
  f.path.setPath(0, B::LessOrEqual, f.x(0), 9, 0);
  f.path.setPath(1, B::GreaterOrEqual, f.x(1), 0, 1);
  f.setLength(2);
  f.path._firstChange = 0;
  EXPECT_EQ(f.path.addOrRemoveStartingAt(0, nullptr), nullptr);
  EXPECT_TRUE(f.path.at(0).isNop());
  EXPECT_TRUE(f.path.at(1).isNop());
}

// An undetermined free decision stops the scan with a choice; a right
// branch below the first change is posted without one.
TEST(DecisionPath, ReplayOpensChoicesOnlyForFreeDecisions) {
  PathFixture f({Range(0, 9), Range(0, 9)});
  f.path.setPath(0, B::LessOrEqual, f.x(0), 5, 1);
  f.path.setPath(1, B::GreaterOrEqual, f.x(1), 3, 0);
  f.setLength(2);
  f.path._firstChange = 2;
  f.solves(new (f.m()) CallGoal(f.m(), [&] {
    EXPECT_NE(f.path.addOrRemoveStartingAt(0, nullptr), nullptr);
    EXPECT_EQ(f.x(0)->getMax(), 5);  // posted at once
    EXPECT_EQ(f.x(1)->getMin(), 0);  // left to the choice
    EXPECT_EQ(f.path._currentLevel, 0);
  }));
}

}  // namespace
