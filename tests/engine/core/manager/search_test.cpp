// Searches over reversible values: every choice point must see the values it
// was made with again when backtracking reaches it, with and without nested
// searches, and every way of ending a search must leave the right values.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/bits/bits_test_support.h"
#include "engine/core/bits/rev_tree_bitset.h"
#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/propagation.h"
#include "engine/core/manager/search.h"
#include "manager_test_support.h"

namespace {

using kal_test::goal;

uint64_t mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb93fe53a87c3ULL;
  return x ^ (x >> 33);
}

// A binary tree search of fixed depth over a bank of reversible cells. Each
// branch writes pseudo-random values into pseudo-random cells (some cells
// several times); each choice point keeps a copy of the cells, and each
// branch first checks that the cells equal that copy. Leaves whose path hash
// is divisible by `failEvery` fail.
class TreeSearch {
public:
  TreeSearch(QacZTRManagerI* m, int depth, int cells, uint64_t failEvery, bool nested)
      : _m(m), _depth(depth), _failEvery(failEvery), _nested(nested), _snapshots(depth + 1) {
    for (int i = 0; i < cells; ++i) _ints.emplace_back(m, 1000 + i);
    for (int i = 0; i < cells; ++i) _floats.emplace_back(m, 0.5 * i);
    _initial = values();
  }

  std::vector<int64_t> values() const {
    std::vector<int64_t> v;
    for (const auto& c : _ints) v.push_back(c.getValue());
    for (const auto& c : _floats) v.push_back(static_cast<int64_t>(c.getValue() * 4));
    return v;
  }
  const std::vector<int64_t>& initial() const { return _initial; }

  QacZTRGoalI* root() { return node(0, 1); }
  long mismatches = 0;
  long leaves = 0;
  // Leaves reached and solutions, computed without the engine.
  std::pair<long, long> expected(int level = 0, uint64_t path = 1) const {
    if (level == _depth) return {1, fails(path) ? 0 : 1};
    std::pair<long, long> sum{0, 0};
    for (uint64_t child : {path * 2, path * 2 + 1}) {
      if (_nested && level % 2 == 1 && !innerHasSolution(child)) continue;
      auto [leaves, solutions] = expected(level + 1, child);
      sum.first += leaves;
      sum.second += solutions;
    }
    return sum;
  }

private:
  bool fails(uint64_t path) const { return _failEvery && mix(path) % _failEvery == 0; }
  bool innerHasSolution(uint64_t path) const {
    for (uint64_t b = 0; b < 8; ++b)
      if (mix(path * 8 + b + 3) % 3 == 0) return true;
    return false;
  }

  QacZTRGoalI* node(int level, uint64_t path) {
    return goal(_m, [this, level, path]() -> QacZTRGoalI* {
      if (level == _depth) {
        ++leaves;
        if (fails(path)) _m->fail();
        return nullptr;
      }
      _snapshots[level] = values();
      return QacOr(branch(level, path * 2), branch(level, path * 2 + 1));
    });
  }

  QacZTRGoalI* branch(int level, uint64_t path) {
    return goal(_m, [this, level, path]() -> QacZTRGoalI* {
      if (values() != _snapshots[level]) ++mismatches;
      mutate(path);
      if (_nested && level % 2 == 1) {
        // A nested search that fails a few times before keeping a solution.
        return QacAnd(QacOnce(innerSearch(path, 0)), node(level + 1, path));
      }
      return node(level + 1, path);
    });
  }

  QacZTRGoalI* innerSearch(uint64_t path, int level) {
    return goal(_m, [this, path, level]() -> QacZTRGoalI* {
      mutate(path * 31 + level);
      if (level == 3) {
        if (mix(path + level) % 3 != 0) _m->fail();
        return nullptr;
      }
      return QacOr(innerSearch(path * 2, level + 1), innerSearch(path * 2 + 1, level + 1));
    });
  }

  void mutate(uint64_t seed) {
    for (int k = 0; k < 6; ++k) {
      const uint64_t r = mix(seed * 7 + k);
      const size_t at = r % _ints.size();
      if (r & 1) _ints[at].setValue(_m, static_cast<int64_t>(r >> 20) - 7);
      else _floats[at].setValue(_m, static_cast<double>(r % 97) / 4.0);
    }
  }

  QacZTRManagerI* _m;
  int _depth;
  uint64_t _failEvery;
  bool _nested;
  std::vector<QacZTRRevInt> _ints;
  std::vector<QacZTRRevFloat> _floats;
  std::vector<std::vector<int64_t>> _snapshots;
  std::vector<int64_t> _initial;
};

struct TreeCase {
  const char* name;
  int depth;
  uint64_t failEvery;
  bool nested;
};

class TreeSearchTest : public ::testing::TestWithParam<TreeCase> {
protected:
  QacZTRManagerI m{1, nullptr};
};

TEST_P(TreeSearchTest, BacktrackingRestoresEveryValue) {
  const TreeCase& c = GetParam();
  TreeSearch tree(&m, c.depth, 24, c.failEvery, c.nested);
  QacZTRSearchI* search = m.startSearch(tree.root());
  long solutions = 0;
  while (search->next()) ++solutions;
  const auto [leaves, expectedSolutions] = tree.expected();
  EXPECT_EQ(solutions, expectedSolutions);
  EXPECT_EQ(tree.leaves, leaves);
  EXPECT_GT(expectedSolutions, 0);
  EXPECT_EQ(tree.mismatches, 0);
  // An exhausted search is back at its start.
  EXPECT_EQ(tree.values(), tree.initial());
  EXPECT_EQ(m.getFailStatus(), QacCommon::SearchHasFailedNormally);
  search->endSearch();
  EXPECT_EQ(m._solveDepth, 0);
  EXPECT_TRUE(m.isInEditMode());
  EXPECT_FALSE(m._trail->isTrailing());
}

INSTANTIATE_TEST_SUITE_P(Trees, TreeSearchTest,
                         ::testing::Values(TreeCase{"flat", 8, 0, false}, TreeCase{"failing", 10, 3, false},
                                           TreeCase{"nested", 8, 0, true},
                                           TreeCase{"nestedFailing", 9, 4, true},
                                           // Deep enough for the trail to cross parts.
                                           TreeCase{"deep", 14, 5, false}),
                         [](const auto& info) { return info.param.name; });

class ManagerSearchTest : public ::testing::Test {
protected:
  QacZTRManagerI m{1, nullptr};
  QacZTRRevInt x{&m, 0};
  QacZTRGoalI* set(long v) {
    return goal(&m, [this, v]() -> QacZTRGoalI* {
      x.setValue(&m, v);
      return nullptr;
    });
  }
};

TEST_F(ManagerSearchTest, SolveWithRestoreLeavesNoTraceWithoutKeepsTheSolution) {
  EXPECT_TRUE(m.solve(set(7), 1));
  EXPECT_EQ(x.getValue(), 0);
  EXPECT_TRUE(m.solve(set(8), 0));
  EXPECT_EQ(x.getValue(), 8);
  EXPECT_EQ(m._solveDepth, 0);
}

TEST_F(ManagerSearchTest, NextOnAnExhaustedSearchAnswersFalseAtOnce) {
  QacZTRSearchI* search = m.startSearch(QacGoalFailAux(&m));
  EXPECT_FALSE(search->next());
  const unsigned long orIndex = m._orStack->getIndex();
  const int64_t fails = m._numberOfFails;
  EXPECT_FALSE(search->next());
  EXPECT_EQ(m._orStack->getIndex(), orIndex);
  EXPECT_EQ(m._numberOfFails, fails);
  search->endSearch();
}

TEST_F(ManagerSearchTest, FailOutsideASearchRaisesTheFailException) {
  EXPECT_THROW(m.fail(), QacZTRFailException);
  EXPECT_THROW(m.silentFail(), QacZTRFailException);
  EXPECT_EQ(m._numberOfFails, 1);
}

TEST_F(ManagerSearchTest, FailWithALabelResumesAtTheLabelledChoicePoint) {
  static const long outer = 0, inner = 0;
  std::vector<long> seen;
  auto record = [&](long v) {
    return goal(&m, [&seen, v]() -> QacZTRGoalI* {
      seen.push_back(v);
      return nullptr;
    });
  };
  // (1 || 2 labelled outer) then (3 || 4 labelled inner) then fail(outer)
  QacZTRGoalI* failOuter = goal(&m, [this]() -> QacZTRGoalI* { m.fail(&outer); });
  QacZTRGoalI* root = QacAnd(QacOr(record(1), record(2), &outer), QacOr(record(3), record(4), &inner),
                             goal(&m, [&seen, failOuter]() -> QacZTRGoalI* {
                               return seen.back() == 3 && seen.size() == 2 ? failOuter : nullptr;
                             }));
  QacZTRSearchI* search = m.startSearch(root);
  ASSERT_TRUE(search->next());
  // 4 was skipped: the jump went past the inner choice point.
  EXPECT_EQ(seen, (std::vector<long>{1, 3, 2, 3}));
  search->endSearch();
}

TEST_F(ManagerSearchTest, FailToAMissingLabelStopsTheTopSearchByLabel) {
  static const long missing = 0;
  QacZTRGoalI* root =
      QacAnd(QacOr(set(1), set(2)), goal(&m, [this]() -> QacZTRGoalI* { m.fail(&missing); }));
  QacZTRSearchI* search = m.startSearch(root);
  EXPECT_FALSE(search->next());
  EXPECT_EQ(m.getFailStatus(), QacCommon::SearchStoppedByLabel);
  EXPECT_TRUE(m.isStopped());
  search->endSearch();
}

TEST_F(ManagerSearchTest, AddedGoalsRunRightAfterTheGoalThatAddsThem) {
  std::vector<int> order;
  auto mark = [&](int v) {
    return goal(&m, [&order, v]() -> QacZTRGoalI* {
      order.push_back(v);
      return nullptr;
    });
  };
  QacZTRGoalI* adder = goal(&m, [&, this]() -> QacZTRGoalI* {
    order.push_back(0);
    m.add(mark(1));
    m.add(mark(2));
    m.addLast(mark(9));
    return nullptr;
  });
  EXPECT_TRUE(m.solve(QacAnd(adder, mark(5)), 0));
  EXPECT_EQ(order, (std::vector<int>{0, 9, 1, 2, 5}));
}

TEST_F(ManagerSearchTest, NextSolutionRunsTheAddedGoalsAndRefusesInsideAGoal) {
  std::vector<long> values;
  bool insideAnswer = true;
  m.add(QacOr(set(3), set(4)));
  m.add(goal(&m, [&, this]() -> QacZTRGoalI* {
    values.push_back(x.getValue());
    insideAnswer = m.nextSolution();
    return nullptr;
  }));
  EXPECT_TRUE(m.nextSolution());
  EXPECT_TRUE(m.nextSolution());
  EXPECT_FALSE(m.nextSolution());
  EXPECT_EQ(values, (std::vector<long>{3, 4}));
  EXPECT_FALSE(insideAnswer);
  m.endSearch();
}

TEST_F(ManagerSearchTest, RestartStartsOverAndEndOnSolutionKeepsIt) {
  QacZTRSearchI* search = m.startSearch(QacOr(set(1), set(2)));
  ASSERT_TRUE(search->next());
  ASSERT_TRUE(search->next());
  EXPECT_EQ(x.getValue(), 2);
  search->restart();
  EXPECT_EQ(x.getValue(), 0);
  ASSERT_TRUE(search->next());
  EXPECT_EQ(x.getValue(), 1);
  search->endSearch();
  EXPECT_EQ(x.getValue(), 1);
  EXPECT_EQ(m._orStack->_depth, 0);
}

TEST_F(ManagerSearchTest, OnceKeepsTheFirstSolutionOfItsGoal) {
  QacZTRRevInt y(&m, 0);
  long outerRuns = 0;
  QacZTRGoalI* inner = QacOr(set(5), set(6));
  QacZTRGoalI* after = goal(&m, [&, this]() -> QacZTRGoalI* {
    ++outerRuns;
    y.setValue(&m, x.getValue() * 10);
    return nullptr;
  });
  QacZTRSearchI* search = m.startSearch(QacAnd(QacOnce(inner), after));
  ASSERT_TRUE(search->next());
  EXPECT_EQ(x.getValue(), 5);
  EXPECT_EQ(y.getValue(), 50);
  // The nested search's choice point is gone: no second solution.
  EXPECT_FALSE(search->next());
  EXPECT_EQ(outerRuns, 1);
  EXPECT_EQ(x.getValue(), 0);
  EXPECT_EQ(y.getValue(), 0);
  search->endSearch();
}

TEST_F(ManagerSearchTest, StartingASearchOutsideNextIsWrongNesting) {
  QacZTRSearchI* search = m.startSearch(set(1));
  testing::internal::CaptureStderr();
  try {
    m.startSearch(set(2));
    FAIL() << "no error";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 65);
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Wrong nesting of startSearch and next methods"),
            std::string::npos);
  search->endSearch();
}

TEST_F(ManagerSearchTest, StateMarksRestoreAndReportTooManyPops) {
  m.pushState();
  x.setValue(&m, 4);
  m.pushState();
  x.setValue(&m, 5);
  m.popState();
  EXPECT_EQ(x.getValue(), 4);
  m.popState();
  EXPECT_EQ(x.getValue(), 0);
  testing::internal::CaptureStderr();
  try {
    m.popState();
    FAIL() << "no error";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 65);
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Too much pop State"), std::string::npos);
}

TEST_F(ManagerSearchTest, ReversibleActionsRunOnBacktrackAndSurviveASolvedNestedSearch) {
  std::vector<int> ran;
  auto action = [&](int v) {
    return goal(&m, [&ran, v]() -> QacZTRGoalI* {
      ran.push_back(v);
      return nullptr;
    });
  };
  QacZTRGoalI* registerActions = goal(&m, [&, this]() -> QacZTRGoalI* {
    m.addReversibleAction(action(1));
    m.addFastReversibleAction(action(2));
    return nullptr;
  });
  // The actions are made inside a nested search that ends on a solution;
  // the outer search then fails back past them.
  QacZTRGoalI* root = QacAnd(QacOnce(QacAnd(registerActions, set(3))),
                             goal(&m, [this]() -> QacZTRGoalI* { m.fail(); }));
  EXPECT_FALSE(m.solve(root, 0));
  EXPECT_EQ(ran, (std::vector<int>{2, 1}));
  EXPECT_EQ(x.getValue(), 0);
}

TEST_F(ManagerSearchTest, FastReversibleActionOpensNoRecordingEpoch) {
  const unsigned long stamp = m._stamp;
  m.pushState();
  const unsigned long afterState = m._stamp;
  m.addFastReversibleAction(QacGoalTrueAux(&m));
  EXPECT_EQ(m._stamp, afterState);
  EXPECT_EQ(afterState, stamp + 1);
  m.popState();
}

TEST_F(ManagerSearchTest, SilentChoicePointsCountNoBranchNorDepth) {
  long depthSeen = -1;
  QacZTRGoalI* probe = goal(&m, [&, this]() -> QacZTRGoalI* {
    depthSeen = m.getSearchDepth();
    return nullptr;
  });
  m.clearStatistics();
  EXPECT_TRUE(m.solve(QacAnd(QacSilentOr(set(1), set(2)), probe), 0));
  EXPECT_EQ(m._numberOfBranches, 0);
  EXPECT_EQ(depthSeen, 0);
  EXPECT_EQ(m.getNumberOfChoicePoints(), 1);
  EXPECT_TRUE(m.solve(QacAnd(QacOr(set(1), set(2)), probe), 0));
  EXPECT_EQ(m._numberOfBranches, 1);
  EXPECT_EQ(depthSeen, 1);
}

TEST_F(ManagerSearchTest, GoalBuildersFollowTheNullRules) {
  QacZTRGoalI* g = QacGoalTrueAux(&m);
  EXPECT_EQ(QacAnd(nullptr, g), g);
  EXPECT_EQ(QacOr(nullptr, nullptr), nullptr);
  EXPECT_EQ(QacGoalSilentFail(&m), m._failGoal);
  std::ostringstream out;
  QacOr(g, nullptr)->display(out);
  EXPECT_EQ(out.str(), "(QacGoalTrueAux || QacGoalTrueAux) ");
  g->setName("mine");
  std::ostringstream named;
  QacAnd(g, QacGoalFailAux(&m))->display(named);
  EXPECT_EQ(named.str(), "(mine && QacGoalFailAux) ");
}

TEST_F(ManagerSearchTest, ChoicePointsBringReversibleBitSetsBack) {
  TestBlockAllocator allocator;
  QacBits::StoreI store(&allocator, &m, 1.0);
  m.pushState();
  QacBits::SetI set(&store, 0, 63, true, true);
  std::vector<int64_t> sizesSeen;
  auto removeAll = [&](int64_t from, int64_t step) {
    return goal(&m, [&, from, step]() -> QacZTRGoalI* {
      sizesSeen.push_back(set.getSize());
      for (int64_t v = from; v < 64; v += step) set.remove(v);
      m.fail();
    });
  };
  EXPECT_FALSE(m.solve(QacOr(removeAll(0, 2), QacOr(removeAll(1, 3), removeAll(5, 1))), 0));
  // Every branch started from the full set, and the search left it full.
  EXPECT_EQ(sizesSeen, (std::vector<int64_t>{64, 64, 64}));
  EXPECT_EQ(set.getSize(), 64);
  for (int64_t v = 0; v < 64; ++v) ASSERT_TRUE(set.isIn(v)) << v;
  m.popState();
}

TEST_F(ManagerSearchTest, FailingInitialPropagationLeavesNoRecord) {
  class FailingConstraint : public QacZTRConstraintI {
  public:
    using QacZTRConstraintI::QacZTRConstraintI;
    void post() override {}
    void propagate() override { _manager->fail(); }
  };
  m.add(new (&m) FailingConstraint(&m));
  QacZTRSearchI* search = m.startSearch(set(1));
  EXPECT_FALSE(search->next());
  EXPECT_EQ(m._orStack->_depth, 0);
  EXPECT_EQ(m.getFailStatus(), QacCommon::SearchHasFailedNormally);
  search->endSearch();
}

}  // namespace
