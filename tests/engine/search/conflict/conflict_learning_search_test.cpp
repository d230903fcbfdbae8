// Restarted dives that learn the frontier of each failed dive: the learned
// clauses spare later dives the failures of earlier ones, and the solutions
// found are those of the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "engine/core/memory/allocators.h"
#include "engine/search/conflict/aggregator_constraint.h"
#include "engine/search/conflict/conflict_aggregator.h"
#include "engine/search/learn/branch_tracker.h"
#include "engine/search/search_test_support.h"

namespace {

using kal_test::Assignment;
using kal_test::SearchStore;

struct RunResult {
  long fails = 0;  // failures of the model's constraints, not of the dive limit
  long dives = 0;
  bool exhausted = false;
  std::vector<Assignment> solutions;
};

// Restarts dives over randomly ordered variables, each stopped after
// `limit` failures (growing by half each time); with learning, the failed
// dives' frontiers become clauses. Every solution found is forbidden by a
// clause and the dives go on until one is exhausted.
class RestartRunner {
 public:
  RestartRunner(const std::vector<kal_test::Domain>& domains, const std::function<void(SearchStore&)>& post,
                bool learn, unsigned seed)
      : _store(domains), _learn(learn), _rng(seed) {
    for (size_t i = 0; i < _store.vars.size(); ++i) _store.vars[i]->_searchIndex = static_cast<long>(i);
    post(_store);
    _host = std::make_unique<QacConflictHost>(_store.m(), &_heap);
    _host->setIndexedVars(_store.array());
    _aggregator = std::make_unique<QacConflictAggregator>(_host.get());
    _aggregator->initialize(_store.array());
    _tracker = std::make_unique<QacIntBranchTrackerI>(_store.m(), &_heap, nullptr);
    if (learn) _store.m()->add(QacConflictAggregatorConstraint(_store.m(), _aggregator.get(), _store.array(), nullptr));
  }

  RunResult run(long maxDives = 10000) {
    RunResult r;
    QacZTRManagerI* m = _store.m();
    double limit = 2;
    for (; r.dives < maxDives; ++r.dives) {
      _order.resize(_store.vars.size());
      for (size_t i = 0; i < _order.size(); ++i) _order[i] = static_cast<long>(i);
      std::shuffle(_order.begin(), _order.end(), _rng);
      _cut = false;
      _cuts = 0;
      _limit = static_cast<long>(limit);
      const long before = m->getNumberOfFails();
      _start = before;
      QacZTRGoalI* root = QacAnd(kal_test::goal(m,
                                                [this]() -> QacZTRGoalI* {
                                                  _aggregator->propagateUnaries();
                                                  return nullptr;
                                                }),
                                 dive());
      Assignment solution;
      // The state goes back to the root once the solution is read.
      const bool found = m->solve(QacAnd(root, kal_test::goal(m,
                                                              [this, &solution]() -> QacZTRGoalI* {
                                                                solution = _store.values();
                                                                return nullptr;
                                                              })),
                                  1);
      r.fails += m->getNumberOfFails() - before - _cuts;

      if (found) {
        r.solutions.push_back(solution);
        forbid(solution);
        continue;
      }
      if (!_cut) {
        r.exhausted = true;
        break;
      }
      if (_learn)
        _tracker->addLimitedFrontierConflictsOnFailure(_aggregator.get(), std::numeric_limits<double>::infinity(),
                                                       1000, 1000);
      limit = limit * 1.5 + 1;
    }
    return r;
  }

  QacConflictAggregator* aggregator() const { return _aggregator.get(); }

 private:
  // A solution is forbidden for every dive: the clause of its values. The
  // dives without learning keep such clauses too, so both enumerate.
  void forbid(const Assignment& solution) {
    if (!_learn) {
      _forbidden.push_back(solution);
      return;
    }
    _aggregator->resetConflictAddition();
    for (size_t i = 0; i < solution.size(); ++i)
      _aggregator->addLiteral(_aggregator->getConflictVar(_store.vars[i]), solution[i]);
    _aggregator->addClause(0);
    _aggregator->resetConflictAddition();
  }

  void check() {
    QacZTRManagerI* m = _store.m();
    if (m->getNumberOfFails() - _start >= _limit) {
      _cut = true;
      ++_cuts;
      m->fail();
    }
  }

  QacZTRGoalI* dive() {
    QacZTRManagerI* m = _store.m();
    return kal_test::goal(m, [this, m]() -> QacZTRGoalI* {
      QacZTRIntVarI* x = nullptr;
      for (long i : _order)
        if (!_store.vars[static_cast<size_t>(i)]->isBound()) {
          x = _store.vars[static_cast<size_t>(i)];
          break;
        }
      if (!x) {
        // Without learning the forbidden solutions are refused here.
        if (std::find(_forbidden.begin(), _forbidden.end(), _store.values()) != _forbidden.end()) m->fail();
        return nullptr;
      }
      const long v = x->getMin();
      QacZTRGoalI* left = kal_test::goal(m, [this, x, v]() -> QacZTRGoalI* {
        check();
        _tracker->addBranch(x, QacIntUnaryCt::Equal, v, 0);
        x->setValue(v);
        return nullptr;
      });
      QacZTRGoalI* right = kal_test::goal(m, [this, x, v]() -> QacZTRGoalI* {
        check();
        _tracker->addBranch(x, QacIntUnaryCt::Diff, v, 1);
        x->removeValue(v);
        return nullptr;
      });
      return QacAnd(QacOr(left, right), dive());
    });
  }

  QacSimpleAllocator _heap{nullptr, "learning"};
  SearchStore _store;
  bool _learn;
  std::mt19937 _rng;
  std::unique_ptr<QacConflictHost> _host;
  std::unique_ptr<QacConflictAggregator> _aggregator;
  std::unique_ptr<QacIntBranchTrackerI> _tracker;
  std::vector<long> _order;
  std::vector<Assignment> _forbidden;
  long _limit = 0;
  long _start = 0;
  long _cuts = 0;
  bool _cut = false;
};

// n + 1 pigeons in n holes, pairwise different: no solution, and nothing
// but search shows it.
void Pigeons(SearchStore& s) {
  for (size_t i = 0; i < s.vars.size(); ++i)
    for (size_t j = i + 1; j < s.vars.size(); ++j) s.m()->add(QacNeq(s.vars[i], s.vars[j]), nullptr);
}

std::vector<kal_test::Domain> Holes(long pigeons, long holes) {
  kal_test::Domain d;
  for (long h = 0; h < holes; ++h) d.push_back(h);
  return std::vector<kal_test::Domain>(static_cast<size_t>(pigeons), d);
}

TEST(ConflictLearningSearch, LearnedClausesCutTheFailuresOfRestartedDivesOnPigeonholes) {
  for (unsigned seed : {1u, 2u, 3u}) {
    RestartRunner plain(Holes(7, 6), Pigeons, false, seed);
    RestartRunner learning(Holes(7, 6), Pigeons, true, seed);
    const RunResult a = plain.run();
    const RunResult b = learning.run();
    ASSERT_TRUE(a.exhausted);
    ASSERT_TRUE(b.exhausted) << "learning must still prove that no pigeon layout exists";
    EXPECT_TRUE(a.solutions.empty());
    EXPECT_TRUE(b.solutions.empty());
    EXPECT_LT(b.fails, a.fails) << "seed " << seed;
    EXPECT_GT(learning.aggregator()->getNumberOfClauses() + learning.aggregator()->getNumberOfUnaryClauses(), 0);
    EXPECT_TRUE(learning.aggregator()->checkStructure());
  }
}

TEST(ConflictLearningSearch, LearningKeepsEverySolutionOfTheModel) {
  // Four pigeons in five holes, the first one left of the second: the
  // clauses learned from failed dives never remove a solution.
  auto post = [](SearchStore& s) {
    Pigeons(s);
    s.m()->add(QacLe(s.vars[0], s.vars[1]), nullptr);
    s.m()->add(QacNeqCst(s.vars[2], 0), nullptr);
  };
  auto holds = [](const Assignment& a) {
    for (size_t i = 0; i < a.size(); ++i)
      for (size_t j = i + 1; j < a.size(); ++j)
        if (a[i] == a[j]) return false;
    return a[0] <= a[1] && a[2] != 0;
  };
  std::set<Assignment> expected;
  for (long a = 0; a < 5; ++a)
    for (long b = 0; b < 5; ++b)
      for (long c = 0; c < 5; ++c)
        for (long d = 0; d < 5; ++d)
          if (holds({a, b, c, d})) expected.insert({a, b, c, d});
  for (unsigned seed : {4u, 5u}) {
    RestartRunner learning(Holes(4, 5), post, true, seed);
    const RunResult r = learning.run();
    ASSERT_TRUE(r.exhausted);
    const std::set<Assignment> found(r.solutions.begin(), r.solutions.end());
    EXPECT_EQ(found.size(), r.solutions.size()) << "a forbidden solution came back";
    EXPECT_EQ(found, expected) << "seed " << seed;
  }
}

}  // namespace
