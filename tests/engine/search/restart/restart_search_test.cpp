// The restart search on small models: the optimum it ends with is the one an
// exhaustive search proves, the solutions it reports improve one after the
// other, a warm start replays its values, pushes move the bounds, and
// decision problems enumerate each solution once.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/core/alldiff/alldiff.h"
#include "engine/core/arith/int_mul.h"
#include "engine/core/arith/int_sums.h"
#include "engine/core/base/exception.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/sums/array_sum.h"
#include "engine/search/conflict/conflict_aggregator.h"
#include "engine/search/int_goals.h"
#include "restart_test_support.h"

namespace {

using kal_test::Assignment;
using kal_test::Domain;
using kal_test::RestartFixture;

Domain Range(long lo, long hi) {
  Domain d;
  for (long v = lo; v <= hi; ++v) d.push_back(v);
  return d;
}

// A model with an objective: domains, constraints and objective to post,
// and the same in plain code for an exhaustive search.
struct OptModel {
  const char* name;
  std::vector<Domain> domains;
  QacObjective::Direction direction;
  // Posts the constraints; returns the objective expression.
  std::function<QacZTRIntExpI*(RestartFixture&)> post;
  std::function<bool(const Assignment&)> holds;
  std::function<long(const Assignment&)> value;
};

QacZTRIntExpI* WeightedSum(RestartFixture& f, const std::vector<long>& w) {
  auto** terms = static_cast<QacZTRIntExpI**>(f.m()->allocate(w.size() * sizeof(QacZTRIntExpI*)));
  for (size_t i = 0; i < w.size(); ++i) terms[i] = QacMul(w[i], f.store.vars[i]);
  return QacSum(f.m(), static_cast<long>(w.size()), terms);
}

// The weighted sum as a variable, as the engine extracts an objective.
QacZTRIntExpI* WeightedVar(RestartFixture& f, const std::vector<long>& w) {
  QacZTRIntExpI* sum = WeightedSum(f, w);
  QacZTRIntVarI* z = QacZTRNewIntVar(f.m(), sum->getMin(), sum->getMax(), nullptr);
  f.m()->add(QacEq(sum, z), nullptr);
  return z;
}

long Weighted(const Assignment& a, const std::vector<long>& w) {
  long s = 0;
  for (size_t i = 0; i < w.size(); ++i) s += w[i] * a[i];
  return s;
}

bool AllDifferent(const Assignment& a, size_t n) {
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (a[i] == a[j]) return false;
  return true;
}

// Graph colouring on a wheel of five around a hub: edges of the rim and
// spokes; the objective is the largest colour.
const std::vector<std::pair<int, int>> Wheel = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0},
                                               {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}};

std::vector<OptModel> OptModels() {
  return {
      {"knapsack",
       {Range(0, 3), Range(0, 3), Range(0, 3)},
       QacObjective::Maximize,
       [](RestartFixture& f) {
         f.m()->add(QacLeCst(WeightedSum(f, {2, 3, 4}), 10, 0), nullptr);
         return WeightedSum(f, {3, 4, 5});
       },
       [](const Assignment& a) { return Weighted(a, {2, 3, 4}) <= 10; },
       [](const Assignment& a) { return Weighted(a, {3, 4, 5}); }},
      {"weighted permutation",
       {Range(1, 5), Range(1, 5), Range(1, 5), Range(1, 5), Range(1, 5)},
       QacObjective::Minimize,
       [](RestartFixture& f) {
         f.m()->add(QacAllDiff(f.m(), 5, f.store.vars.data(), 1), nullptr);
         return WeightedVar(f, {1, 2, 3, 4, 5});
       },
       [](const Assignment& a) { return AllDifferent(a, 5); },
       [](const Assignment& a) { return Weighted(a, {1, 2, 3, 4, 5}); }},
      {"spread",
       {Range(0, 9), Range(0, 9), Range(0, 9), Range(0, 9), Range(0, 9)},
       QacObjective::Minimize,
       [](RestartFixture& f) {
         auto& x = f.store.vars;
         for (size_t i = 0; i < x.size(); ++i)
           for (size_t j = i + 1; j < x.size(); ++j) {
             f.m()->add(QacNeq(x[i], x[j]), nullptr);
             f.m()->add(QacNeq(x[i], QacAdd(x[j], 1)), nullptr);
             f.m()->add(QacNeq(x[j], QacAdd(x[i], 1)), nullptr);
           }
         return WeightedVar(f, {3, 1, 4, 1, 5});
       },
       [](const Assignment& a) {
         for (size_t i = 0; i < a.size(); ++i)
           for (size_t j = i + 1; j < a.size(); ++j)
             if (std::labs(a[i] - a[j]) < 2) return false;
         return true;
       },
       [](const Assignment& a) { return Weighted(a, {3, 1, 4, 1, 5}); }},
      {"wheel colouring",
       {Range(0, 5), Range(0, 5), Range(0, 5), Range(0, 5), Range(0, 5), Range(0, 5)},
       QacObjective::Minimize,
       [](RestartFixture& f) {
         auto& x = f.store.vars;
         for (auto [a, b] : Wheel) f.m()->add(QacNeq(x[a], x[b]), nullptr);
         // The largest colour: not a decision variable, fixed at the end.
         QacZTRIntVarI* top = QacZTRNewIntVar(f.m(), 0, 5, nullptr);
         for (QacZTRIntVarI* v : x) f.m()->add(QacLe(v, top), nullptr);
         return static_cast<QacZTRIntExpI*>(top);
       },
       [](const Assignment& a) {
         for (auto [u, v] : Wheel)
           if (a[u] == a[v]) return false;
         return true;
       },
       [](const Assignment& a) { return *std::max_element(a.begin(), a.end()); }},
      {"infeasible",
       {Range(1, 3), Range(1, 3), Range(1, 3), Range(1, 3)},
       QacObjective::Minimize,
       [](RestartFixture& f) {
         // Pairwise differences: only the search proves there is no solution.
         auto& x = f.store.vars;
         for (size_t i = 0; i < x.size(); ++i)
           for (size_t j = i + 1; j < x.size(); ++j) f.m()->add(QacNeq(x[i], x[j]), nullptr);
         return WeightedVar(f, {1, 1, 1, 1});
       },
       [](const Assignment& a) { return AllDifferent(a, 4); },
       [](const Assignment& a) { return Weighted(a, {1, 1, 1, 1}); }},
  };
}

// The best value by exhaustive search; LONG_MAX without solution.
long ExhaustiveOptimum(const OptModel& model) {
  long best = LONG_MAX;
  Assignment a(model.domains.size());
  std::function<void(size_t)> walk = [&](size_t i) {
    if (i == a.size()) {
      if (!model.holds(a)) return;
      const long v = model.direction == QacObjective::Minimize ? model.value(a) : -model.value(a);
      best = std::min(best, v);
      return;
    }
    for (long v : model.domains[i]) {
      a[i] = v;
      walk(i + 1);
    }
  };
  walk(0);
  return best == LONG_MAX ? best : (model.direction == QacObjective::Minimize ? best : -best);
}

void PrintTo(const OptModel& model, std::ostream* out) { *out << model.name; }

class RestartOptimum : public ::testing::TestWithParam<OptModel> {};

TEST_P(RestartOptimum, EndsWithTheProvenOptimumAfterImprovingSolutions) {
  const OptModel& model = GetParam();
  const long optimum = ExhaustiveOptimum(model);
  // The last run also narrows bounds by probing before its dives.
  for (long seed : {0L, 7L, 12345L}) {
    RestartFixture f(model.domains);
    QacZTRIntExpI* objective = model.post(f);
    f.setObjective(objective, model.direction);
    f.host->getParameters().IntegerAdaptiveBoundReduction = seed == 12345 ? 1 : 0;
    f.build(seed);
    // The second run starts with a repair call, whose solution the restart
    // goal reports like any other.
    if (seed == 7) f.search->_optimizationState = QacRestartSearch::optRepair;
    const std::vector<long> values = f.objectives();
    if (seed == 7) EXPECT_GE(f.search->_tdrOpt->_starts, 1) << model.name;
    if (optimum == LONG_MAX) {
      EXPECT_TRUE(values.empty()) << model.name;
      continue;
    }
    ASSERT_FALSE(values.empty()) << model.name << " seed " << seed;
    EXPECT_EQ(values.back(), optimum) << model.name << " seed " << seed;
    for (size_t i = 1; i < values.size(); ++i) {
      if (model.direction == QacObjective::Minimize)
        EXPECT_LT(values[i], values[i - 1]) << model.name;
      else
        EXPECT_GT(values[i], values[i - 1]) << model.name;
    }
    // The search ended by proof: the bound met the best value.
    const double lb = f.search->_lowerBound[0], best = f.search->_bestValue[0];
    EXPECT_EQ(lb, best) << model.name;
    EXPECT_EQ(model.direction == QacObjective::Minimize ? best : -best, double(optimum)) << model.name;
  }
}

INSTANTIATE_TEST_SUITE_P(SmallModels, RestartOptimum, ::testing::ValuesIn(OptModels()),
                         [](const ::testing::TestParamInfo<OptModel>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// ---------------------------------------------------------------------------

OptModel Permutation() { return OptModels()[1]; }

TEST(RestartWarmStart, ReplaysAConsistentStartingPointAsFirstSolution) {
  const OptModel model = Permutation();
  RestartFixture f(model.domains);
  f.setObjective(model.post(f), model.direction);
  static const long start[] = {1, 2, 3, 4, 5};  // value 55, the worst
  f.host->setStartingPoint(start);
  f.build();
  bool first = true;
  Assignment firstValues;
  long last = 0;
  QacZTRSearchI* s = f.m()->startSearch(QacDefaultRestartGoal(f.search));
  while (s->next()) {
    if (first) firstValues = f.store.values(), first = false;
    last = f.objective->getMin();
  }
  s->endSearch();
  EXPECT_EQ(firstValues, (Assignment{1, 2, 3, 4, 5}));
  EXPECT_EQ(last, 35);
  EXPECT_EQ(f.host->messages, (std::vector<long>{4}));  // complete and consistent
}

TEST(RestartWarmStart, ReportsAStartingPointThatBreaksTheConstraints) {
  const OptModel model = Permutation();
  RestartFixture f(model.domains);
  f.setObjective(model.post(f), model.direction);
  static const long start[] = {1, 1, 3, 4, 5};
  f.host->setStartingPoint(start);
  f.build();
  const std::vector<long> values = f.objectives();
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.back(), 35);
  EXPECT_EQ(f.host->messages, (std::vector<long>{3}));
}

TEST(RestartWarmStart, CompletesAPartialStartingPoint) {
  const OptModel model = Permutation();
  RestartFixture f(model.domains);
  f.setObjective(model.post(f), model.direction);
  static const long start[] = {5, INT64_MIN, INT64_MIN, INT64_MIN, 1};
  f.host->setStartingPoint(start);
  f.build();
  QacZTRSearchI* s = f.m()->startSearch(QacDefaultRestartGoal(f.search));
  ASSERT_TRUE(s->next());
  const Assignment a = f.store.values();
  s->endSearch();
  EXPECT_EQ(a[0], 5);
  EXPECT_EQ(a[4], 1);
  EXPECT_EQ(f.host->messages, (std::vector<long>{6}));
}

// ---------------------------------------------------------------------------

// A model whose root bound is far below its optimum: five values spread by
// at least two, minimise their sum (optimum 0+2+4+6+8 = 20).
OptModel SpreadSum() {
  OptModel m = OptModels()[2];
  m.post = [inner = m.post](RestartFixture& f) {
    inner(f);
    return WeightedVar(f, {1, 1, 1, 1, 1});
  };
  return m;
}

TEST(RestartPush, PushDownRaisesTheLowerBoundOrImprovesTheBest) {
  const OptModel model = SpreadSum();
  RestartFixture f(model.domains);
  f.setObjective(model.post(f), model.direction);
  QacRestartSearch* search = f.build();
  const double rootBound = search->_lowerBound[0];
  QacRestartSearch::Status status = QacRestartSearch::limitReached;
  // A first solution gives the upper end of the push.
  f.inSearch([&] { search->_firstSolOpt->run(); });
  ASSERT_LT(search->_bestValue[0], QacObjective::FloatMax);
  f.inSearch([&] {
    const double best = search->_bestValue[0];
    status = search->_pushDown->run();
    EXPECT_TRUE(search->_lowerBound[0] > rootBound || search->_bestValue[0] < best);
  });
  EXPECT_LE(search->_lowerBound[0], 20.0);
  EXPECT_GE(search->_bestValue[0], 20.0);
  EXPECT_GT(search->_pushDown->_dives, 0);
  EXPECT_NE(status, QacRestartSearch::failure);
}

TEST(RestartPush, PushUpProvesBoundsUpFromTheRoot) {
  const OptModel model = SpreadSum();
  RestartFixture f(model.domains);
  f.setObjective(model.post(f), model.direction);
  f.host->getParameters().RestartUsePushUp = 1;
  QacRestartSearch* search = f.build();
  const double rootBound = search->_lowerBound[0];
  f.inSearch([&] { search->_firstSolOpt->run(); });
  f.inSearch([&] { search->_pushUp->run(); });
  EXPECT_GT(search->_pushUp->_dives, 0);
  EXPECT_GT(search->_lowerBound[0], rootBound);
  EXPECT_LE(search->_lowerBound[0], 20.0);
}

TEST(RestartPush, PushUpStaysOffByDefault) {
  const OptModel model = SpreadSum();
  RestartFixture f(model.domains);
  f.setObjective(model.post(f), model.direction);
  QacRestartSearch* search = f.build();
  EXPECT_FALSE(search->_pushUp->isActive());
  EXPECT_EQ(search->_pushUp->run(), QacRestartSearch::limitReached);
  EXPECT_EQ(search->_pushUp->_starts, 0);
}

TEST(RestartSearch, TryLowerBoundFindsASolutionAtTheBound) {
  // Given the optimum 35 as lower bound, one dive reaches it.
  const OptModel model = Permutation();
  RestartFixture f(model.domains);
  f.setObjective(model.post(f), model.direction);
  QacRestartSearch* search = f.build();
  search->newLowerBound(QacObjectiveValue(search->getObjective(), {35}));
  QacRestartSearch::Status status = QacRestartSearch::failure;
  f.inSearch([&] { status = search->_tryLowerBound->run(); });
  EXPECT_EQ(status, QacRestartSearch::improvingSolutionFound);
  EXPECT_EQ(search->_bestValue[0], 35.0);
  // The bound is tried once until it changes.
  EXPECT_FALSE(search->_tryLowerBound->isActive());
}

TEST(RestartSearch, ObjectiveNotFixedAtASolutionIsAnError) {
  RestartFixture f({Range(0, 3)});
  QacZTRIntVarI* free = QacZTRNewIntVar(f.m(), 0, 9, nullptr);
  f.setObjective(free, QacObjective::Minimize);
  QacRestartSearch* search = f.build();
  QacZTRGoalI* fix = new (f.m()) QacSetValueBasicI(f.m(), f.store.vars[0], 1);
  bool thrown = false;
  f.inSearch([&] {
    try {
      search->dive(nullptr, nullptr, fix, QacRestartSearch::boundedByUpper, QacRestartSearch::noFrontierConflicts,
                   QacRestartSearch::defaultInference, QacRestartSearch::dontStoreDeepest,
                   QacRestartSearch::fromScratch, 100, search->objBottom(), search->objTop());
    } catch (const QacException& e) {
      thrown = std::string(e.getMessage()) == "Objective is not fixed when a solution is found.";
    }
  });
  EXPECT_TRUE(thrown);
}

TEST(RestartSearch, DiveStoppedByItsFailLimitReachesTheLimit) {
  // Pigeons: six values for seven variables, proved infeasible only by a
  // long search under a plain order.
  std::vector<Domain> domains(7, Range(1, 6));
  RestartFixture f(domains);
  for (size_t i = 0; i < 7; ++i)
    for (size_t j = i + 1; j < 7; ++j) f.m()->add(QacNeq(f.store.vars[i], f.store.vars[j]), nullptr);
  QacRestartSearch* search = f.build();
  QacRestartCompletion::DiveGoal* g = search->getCompletion()->getDecisionPortfolio()->getGoal(0);
  QacRestartSearch::Status limited = QacRestartSearch::failure, complete = QacRestartSearch::limitReached;
  f.inSearch([&] {
    limited = search->dive(nullptr, g, nullptr, QacRestartSearch::boundedByUpper,
                           QacRestartSearch::noFrontierConflicts, QacRestartSearch::defaultInference,
                           QacRestartSearch::dontStoreDeepest, QacRestartSearch::fromScratch, 5,
                           search->objBottom(), search->objTop());
    complete = search->dive(nullptr, g, nullptr, QacRestartSearch::boundedByUpper,
                            QacRestartSearch::noFrontierConflicts, QacRestartSearch::defaultInference,
                            QacRestartSearch::dontStoreDeepest, QacRestartSearch::fromScratch, 1L << 40,
                            search->objBottom(), search->objTop());
  });
  EXPECT_EQ(limited, QacRestartSearch::limitReached);
  EXPECT_EQ(complete, QacRestartSearch::failure);
  EXPECT_EQ(search->_diveCount, 2);
}

TEST(RestartSearch, AddPlugInReplacesAndGrows) {
  RestartFixture f({Range(0, 1)});
  QacRestartSearch* search = f.build();
  EXPECT_EQ(search->getPlugIn(9), search->_pushDown);
  EXPECT_EQ(search->getPlugIn(0), search->_adaptiveBoundReduction);
  EXPECT_STREQ(search->getPlugIn(10)->getName(), "LNS-Opt");
  QacRestartSearch::PushDown other(search);
  search->addPlugIn(&other);
  EXPECT_EQ(search->getPlugIn(9), &other);
  EXPECT_EQ(search->getPlugIn(13), nullptr);
}

TEST(RestartSearch, InitializeKeepsAVariableOfBothArraysOnceInItsFirstPlace) {
  RestartFixture f({Range(0, 1), Range(0, 1), Range(0, 1)});
  auto& x = f.store.vars;
  void* block = f.state->getAllocator()->allocBlock(sizeof(QacRestartSearch));
  auto* search = new (block) QacRestartSearch(f.host.get());
  search->initialize(f.store.array({x[0], x[1]}), f.store.array({x[1], x[2], x[0]}));
  EXPECT_EQ(search->getNbVar(), 3);
  EXPECT_EQ(search->_mainVariableCount, 2);
  EXPECT_EQ(search->getPosition(x[1]), 1);
  EXPECT_EQ(search->getPosition(x[2]), 2);
}

// A dive stopped by its fail limit leaves frontier conflicts: the refuted
// left decisions of its path. Repeated dives under the same small limit then
// never walk the same failures again and end by closing the whole space,
// which dives without conflicts never do.
TEST(RestartFrontierConflicts, LimitedDivesCloseTheSpaceThroughTheirConflicts) {
  for (auto conflicts : {QacRestartSearch::noFrontierConflicts, QacRestartSearch::limitedFrontierConflicts,
                         QacRestartSearch::unlimitedFrontierConflicts}) {
    std::vector<Domain> domains(6, Range(1, 5));
    RestartFixture f(domains);
    for (size_t i = 0; i < 6; ++i)
      for (size_t j = i + 1; j < 6; ++j) f.m()->add(QacNeq(f.store.vars[i], f.store.vars[j]), nullptr);
    QacRestartSearch* search = f.build();
    ASSERT_NE(search->getBranchTracker(), nullptr);
    ASSERT_NE(search->getConflictAggregator(), nullptr);
    QacRestartCompletion::DiveGoal* g = search->getCompletion()->getDecisionPortfolio()->getGoal(0);
    QacRestartSearch::Status status = QacRestartSearch::limitReached;
    long dives = 0;
    f.inSearch([&] {
      while (status == QacRestartSearch::limitReached && dives < 2000) {
        status = search->dive(nullptr, g, nullptr, QacRestartSearch::boundedByUpper, conflicts,
                              QacRestartSearch::defaultInference, QacRestartSearch::dontStoreDeepest,
                              QacRestartSearch::fromScratch, 4, search->objBottom(), search->objTop());
        ++dives;
      }
    });
    QacConflictAggregator* aggregator = search->getConflictAggregator();
    const long clauses = aggregator->getNumberOfClauses() + aggregator->getNumberOfUnaryClauses();
    if (conflicts == QacRestartSearch::noFrontierConflicts) {
      EXPECT_EQ(status, QacRestartSearch::limitReached);
      EXPECT_EQ(clauses, 0);
      continue;
    }
    EXPECT_EQ(status, QacRestartSearch::failure) << conflicts;
    EXPECT_GT(clauses, 0) << conflicts;
    EXPECT_LT(dives, 2000) << conflicts;
  }
}

// An optimisation dive learns only below the proven lower bound's range:
// a dive whose range starts above the bound keeps no conflict, one from
// the bound does, and the optimum found stays the exhaustive one.
TEST(RestartFrontierConflicts, OptimisationDivesLearnFromTheLowerBoundOnly) {
  const OptModel model = OptModels()[2];  // spread
  RestartFixture f(model.domains);
  f.setObjective(model.post(f), model.direction);
  QacRestartSearch* search = f.build();
  QacConflictAggregator* aggregator = search->getConflictAggregator();
  ASSERT_NE(aggregator, nullptr);
  QacRestartCompletion::DiveGoal* g = search->getCompletion()->getOptimizationPortfolio()->getGoal(0);
  auto clauses = [&] { return aggregator->getNumberOfClauses() + aggregator->getNumberOfUnaryClauses(); };
  QacObjectiveValue above(search->getObjective(), {search->objMin()[0] + 5});
  f.inSearch([&] {
    search->dive(nullptr, g, nullptr, QacRestartSearch::boundedByUpper, QacRestartSearch::unlimitedFrontierConflicts,
                 QacRestartSearch::defaultInference, QacRestartSearch::dontStoreDeepest,
                 QacRestartSearch::fromScratch, 3, above, search->objTop());
  });
  EXPECT_EQ(clauses(), 0);
  f.inSearch([&] {
    search->dive(nullptr, g, nullptr, QacRestartSearch::boundedByUpper, QacRestartSearch::unlimitedFrontierConflicts,
                 QacRestartSearch::defaultInference, QacRestartSearch::dontStoreDeepest,
                 QacRestartSearch::fromScratch, 3, search->_lowerBound, QacObjectiveValue(search->getObjective(), {20}));
  });
  EXPECT_GT(clauses(), 0);
}

// ---------------------------------------------------------------------------

long CountSolutions(const std::vector<Domain>& domains, const std::function<bool(const Assignment&)>& holds) {
  long count = 0;
  Assignment a(domains.size());
  std::function<void(size_t)> walk = [&](size_t i) {
    if (i == a.size()) {
      count += holds(a);
      return;
    }
    for (long v : domains[i]) a[i] = v, walk(i + 1);
  };
  walk(0);
  return count;
}

TEST(RestartDecision, EnumeratesEverySolutionOnce) {
  const std::vector<Domain> domains = {Range(1, 4), Range(1, 4), Range(1, 4), Range(0, 2)};
  auto holds = [](const Assignment& a) { return AllDifferent(a, 3) && a[0] + a[3] <= a[2]; };
  const long expected = CountSolutions(domains, holds);
  for (long threshold : {1L, 3L, 100L}) {
    RestartFixture f(domains);
    auto& x = f.store.vars;
    f.m()->add(QacAllDiff(f.m(), 3, x.data(), 1), nullptr);
    f.m()->add(QacLe(QacAdd(x[0], x[3]), x[2]), nullptr);
    f.host->getParameters().EnumerationThreshold = threshold;
    f.build();
    const auto sols = f.store.solutions(QacDefaultRestartGoal(f.search));
    EXPECT_EQ(static_cast<long>(sols.size()), expected) << threshold;
    for (size_t i = 0; i < sols.size(); ++i) {
      EXPECT_TRUE(holds(sols[i]));
      for (size_t j = 0; j < i; ++j) EXPECT_NE(sols[i], sols[j]) << threshold;
    }
  }
}

// Each reported solution becomes a clause of the conflict aggregator, which
// then keeps every later search away from it; with the aggregator off the
// solutions are the same.
TEST(RestartDecision, ReportedSolutionsBecomeClauses) {
  const std::vector<Domain> domains = {Range(1, 3), Range(1, 3), Range(1, 3)};
  for (long use : {0L, 1L}) {
    RestartFixture f(domains);
    f.m()->add(QacAllDiff(f.m(), 3, f.store.vars.data(), 1), nullptr);
    f.host->getParameters().RestartUseConflicts = use;
    f.host->getParameters().EnumerationThreshold = 100;  // every solution from a restart step
    f.build();
    const auto sols = f.store.solutions(QacDefaultRestartGoal(f.search));
    EXPECT_EQ(sols.size(), 6u) << use;
    QacConflictAggregator* aggregator = f.search->getConflictAggregator();
    if (!use) {
      EXPECT_EQ(aggregator, nullptr);
      continue;
    }
    ASSERT_NE(aggregator, nullptr);
    EXPECT_GE(aggregator->getNumberOfClauses() + aggregator->getNumberOfUnaryClauses(), 5);
  }
}

TEST(RestartDecision, InfeasibleModelEndsWithoutSolution) {
  std::vector<Domain> domains(5, Range(1, 4));
  RestartFixture f(domains);
  auto& x = f.store.vars;
  for (size_t i = 0; i < x.size(); ++i)
    for (size_t j = i + 1; j < x.size(); ++j) f.m()->add(QacNeq(x[i], x[j]), nullptr);
  f.build();
  EXPECT_TRUE(f.store.solutions(QacDefaultRestartGoal(f.search)).empty());
}

// ---------------------------------------------------------------------------
// Decision-path repair

// Repair calls alone, each asked to improve the best solution, end with the
// optimum proved once they get the smallest effort the restart search gives
// them; a call stopped by a tiny effort may prove nothing, never a wrong
// bound.
class RepairOptimum : public ::testing::TestWithParam<OptModel> {};

TEST_P(RepairOptimum, RepairCallsAloneReachAndProveTheOptimum) {
  const OptModel& model = GetParam();
  const long optimum = ExhaustiveOptimum(model);
  for (long effort : {5L, 300L, 100000L}) {
    for (long seed : {0L, 3L}) {
      RestartFixture f(model.domains);
      f.setObjective(model.post(f), model.direction);
      f.build(seed);
      ASSERT_NE(f.search->getDecisionPath(), nullptr);
      std::vector<long> values;
      QacRestartSearch::Status last = QacRestartSearch::limitReached;
      f.inSearch([&] {
        for (int call = 0; call < 5000; ++call) {
          last = f.search->_tdrOpt->improve(effort);
          if (last == QacRestartSearch::improvingSolutionFound) {
            const double v = f.search->_bestValue[0];
            values.push_back(long(model.direction == QacObjective::Minimize ? v : -v));
          } else if (last == QacRestartSearch::failure) {
            break;
          }
        }
      });
      if (effort < 300) {
        if (last == QacRestartSearch::failure && optimum != LONG_MAX) {
          ASSERT_FALSE(values.empty()) << model.name;
          EXPECT_EQ(values.back(), optimum) << model.name;
        }
        continue;
      }
      EXPECT_EQ(last, QacRestartSearch::failure) << model.name << " effort " << effort;
      if (optimum == LONG_MAX) {
        EXPECT_TRUE(values.empty()) << model.name;
        continue;
      }
      ASSERT_FALSE(values.empty()) << model.name << " effort " << effort << " seed " << seed;
      EXPECT_EQ(values.back(), optimum) << model.name << " effort " << effort << " seed " << seed;
      for (size_t i = 1; i < values.size(); ++i) {
        if (model.direction == QacObjective::Minimize)
          EXPECT_LT(values[i], values[i - 1]) << model.name;
        else
          EXPECT_GT(values[i], values[i - 1]) << model.name;
      }
      EXPECT_EQ(f.search->_lowerBound[0], f.search->_bestValue[0]) << model.name;
    }
  }
}

// Random models: pairwise differences, sums bounded above, a weighted
// objective. The generator is fixed: the same models on every run.
std::vector<OptModel> RandomModels() {
  std::vector<OptModel> models;
  unsigned long long state = 99;
  auto next = [&state](long n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<long>((state >> 33) % static_cast<unsigned long long>(n));
  };
  static const char* const names[] = {"random 0", "random 1", "random 2", "random 3",
                                      "random 4", "random 5", "random 6", "random 7"};
  for (int k = 0; k < 8; ++k) {
    const long n = 4 + next(2);
    std::vector<Domain> domains;
    for (long i = 0; i < n; ++i) domains.push_back(Range(0, 2 + next(3)));
    std::vector<std::pair<long, long>> diff;
    for (long i = 0; i < n; ++i)
      for (long j = i + 1; j < n; ++j)
        if (next(3) == 0) diff.push_back({i, j});
    std::vector<long> a, w;
    for (long i = 0; i < n; ++i) a.push_back(1 + next(3)), w.push_back(next(7) - 2);
    const long cap = 2 + next(3 * n);
    models.push_back({names[k], domains, QacObjective::Minimize,
                      [=](RestartFixture& f) {
                        auto& x = f.store.vars;
                        for (auto [i, j] : diff) f.m()->add(QacNeq(x[size_t(i)], x[size_t(j)]), nullptr);
                        f.m()->add(QacLeCst(WeightedSum(f, a), cap, 0), nullptr);
                        return WeightedVar(f, w);
                      },
                      [=](const Assignment& v) {
                        for (auto [i, j] : diff)
                          if (v[size_t(i)] == v[size_t(j)]) return false;
                        return Weighted(v, a) <= cap;
                      },
                      [=](const Assignment& v) { return Weighted(v, w); }});
  }
  return models;
}

INSTANTIATE_TEST_SUITE_P(RandomModels, RestartOptimum, ::testing::ValuesIn(RandomModels()),
                         [](const ::testing::TestParamInfo<OptModel>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

INSTANTIATE_TEST_SUITE_P(RandomModels, RepairOptimum, ::testing::ValuesIn(RandomModels()),
                         [](const ::testing::TestParamInfo<OptModel>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

INSTANTIATE_TEST_SUITE_P(SmallModels, RepairOptimum, ::testing::ValuesIn(OptModels()),
                         [](const ::testing::TestParamInfo<OptModel>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// Repair calls for any solution, each solution forbidden once found, list
// every solution once and then prove there is no other.
TEST(RepairDecision, RepairCallsListEverySolutionOnce) {
  const std::vector<Domain> domains = {Range(1, 4), Range(1, 4), Range(1, 4), Range(0, 2)};
  auto holds = [](const Assignment& a) { return AllDifferent(a, 3) && a[0] + a[3] <= a[2]; };
  const long expected = CountSolutions(domains, holds);
  for (long seed : {0L, 1L}) {
    RestartFixture f(domains);
    auto& x = f.store.vars;
    f.m()->add(QacAllDiff(f.m(), 3, x.data(), 1), nullptr);
    f.m()->add(QacLe(QacAdd(x[0], x[3]), x[2]), nullptr);
    f.build(seed);
    std::vector<Assignment> found;
    QacRestartSearch::Status last = QacRestartSearch::limitReached;
    f.inSearch([&] {
      for (int call = 0; call < 2000; ++call) {
        last = f.search->_tdrDec->operate();
        if (last == QacRestartSearch::failure) break;
        if (last == QacRestartSearch::limitReached) continue;
        QacRestartPool::Solution* s = f.search->_workingSolution;
        Assignment a;
        for (long i = 0; i < f.search->getNbVar(); ++i) a.push_back(s->getValue(i));
        found.push_back(a);
        f.search->forbidSolution(s);
      }
    });
    EXPECT_EQ(last, QacRestartSearch::failure) << seed;
    EXPECT_EQ(static_cast<long>(found.size()), expected) << seed;
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_TRUE(holds(found[i])) << seed;
      for (size_t j = 0; j < i; ++j) EXPECT_NE(found[i], found[j]) << seed;
    }
  }
}

TEST(RepairDecision, NoDecisionPathWhenSwitchedOff) {
  RestartFixture f({Range(0, 3), Range(0, 3)});
  f.host->getParameters().RestartWithTDRSearch = 0;
  f.build();
  EXPECT_EQ(f.search->getDecisionPath(), nullptr);
  EXPECT_FALSE(f.search->useTDRForDecision());
  EXPECT_FALSE(f.search->useTDRForOptimization());
}

TEST(RepairDecision, EffortFollowsTheShortestConflict) {
  struct Case {
    long k;
    bool optimization;
    double ratio;
    long offset;
    double ratioAfter;
    long offsetAfter;
  } cases[] = {
      {2, true, 0.5, 300, 0.75, 300},  {2, false, 0.5, 300, 0.6, 300},  {INT64_MAX, true, 0.5, 300, 0.5, 600},
      {1, true, 2, 300, 3, 300},       {11, false, 0.12, 300, 0.1, 300}, {5, true, 0.5, 300, 0.5, 300},
  };
  for (const Case& c : cases) {
    double ratio = c.ratio;
    long offset = c.offset;
    QacRestartSearch::AdaptRepairEffort(c.k, c.optimization, ratio, offset);
    EXPECT_DOUBLE_EQ(ratio, c.ratioAfter) << c.k;
    EXPECT_EQ(offset, c.offsetAfter) << c.k;
  }
}

// ---------------------------------------------------------------------------
// Adaptive bound reduction

// x + y == n and x - y >= d: bounds propagation leaves x from d, probing
// shows that x >= (n + d) / 2.
RestartFixture* HiddenBound(std::unique_ptr<RestartFixture>& f, long n, long d) {
  f = std::make_unique<RestartFixture>(std::vector<Domain>{Range(0, n), Range(0, n)});
  auto& x = f->store.vars;
  f->m()->add(QacEq(QacAdd(x[0], x[1]), QacZTRNewIntVar(f->m(), n, n, nullptr)), nullptr);
  f->m()->add(QacGeCst(QacSub(x[0], x[1]), d, 0), nullptr);
  return f.get();
}

TEST(RestartBoundReduction, ProbesRaiseTheMinimumPastWhatPropagationSees) {
  std::unique_ptr<RestartFixture> holder;
  RestartFixture& f = *HiddenBound(holder, 10, 4);
  f.build();
  QacZTRIntVarI* x = f.store.vars[0];
  QacZTRIntVarI* y = f.store.vars[1];
  EXPECT_EQ(x->getMin(), 4);
  QacRestartSearch::AdaptiveBoundReduction* abr = f.search->_adaptiveBoundReduction;
  EXPECT_EQ(abr->increaseMin(x), 7);
  EXPECT_EQ(abr->reduceMax(x), 10);
  EXPECT_EQ(abr->reduceMax(y), 3);
  EXPECT_EQ(abr->increaseMin(y), 0);
  // Without single-value probes the bisection's end comes back.
  f.host->getParameters().IntegerABRMaxProbe = 0;
  EXPECT_EQ(abr->increaseMin(x), 6);
}

TEST(RestartBoundReduction, LargeDomainsAreNarrowedForEveryLaterDive) {
  std::unique_ptr<RestartFixture> holder;
  RestartFixture& f = *HiddenBound(holder, 1000, 400);
  f.host->getParameters().IntegerAdaptiveBoundReduction = 1;
  f.build();
  QacRestartSearch::AdaptiveBoundReduction* abr = f.search->_adaptiveBoundReduction;
  f.inSearch([&] { abr->run(); });
  ASSERT_EQ(abr->_ranges.getSize(), 2);
  EXPECT_EQ(abr->_ranges[0].lo, 700);
  EXPECT_EQ(abr->_ranges[0].hi, 1000);
  EXPECT_EQ(abr->_ranges[1].lo, 0);
  EXPECT_EQ(abr->_ranges[1].hi, 300);
  EXPECT_EQ(abr->_varsReduced, 2);
  long seen = -1;
  f.inSearch([&] {
    f.search->imposeForFindingAnySolution();
    seen = f.store.vars[0]->getMin();
  });
  EXPECT_EQ(seen, 700);
  // Probed once: the next pass leaves the records as they are.
  f.inSearch([&] { abr->run(); });
  EXPECT_EQ(abr->_varOperations, 2);
  std::ostringstream out;
  abr->printMyStatistics(out);
  EXPECT_EQ(out.str(), "  . 2 var. operations (2 var. reduced)\n  . 1 domains reduction, 2 ranges, 2 variables.\n");
}

TEST(RestartBoundReduction, StaysOffByDefault) {
  std::unique_ptr<RestartFixture> holder;
  RestartFixture& f = *HiddenBound(holder, 1000, 400);
  f.build();
  QacRestartSearch::AdaptiveBoundReduction* abr = f.search->_adaptiveBoundReduction;
  f.inSearch([&] { abr->run(); });
  EXPECT_EQ(abr->_ranges.getSize(), 0);
  std::ostringstream out;
  abr->printMyStatistics(out);
  EXPECT_EQ(out.str(), "  This plug-in is OFF (IntegerAdaptiveBoundReduction = QorCP::Off)\n");
}

TEST(RestartBoundReduction, NoValuePassingGivesAnEmptyRange) {
  // x == y + 1 and x + y == 4 hold for no integer, which bounds alone do not
  // see: every probe on the lower half and the upper half fails.
  RestartFixture f({Range(0, 4), Range(0, 4)});
  auto& x = f.store.vars;
  f.m()->add(QacEq(x[0], QacAdd(x[1], 1)), nullptr);
  f.m()->add(QacEq(QacAdd(x[0], x[1]), QacZTRNewIntVar(f.m(), 4, 4, nullptr)), nullptr);
  f.build();
  ASSERT_EQ(x[0]->getMin(), 1);
  ASSERT_EQ(x[0]->getMax(), 4);
  QacRestartSearch::AdaptiveBoundReduction* abr = f.search->_adaptiveBoundReduction;
  EXPECT_EQ(abr->increaseMin(x[0]), 5);
}

// ---------------------------------------------------------------------------
// The choice of the completion goal in optimisation dives

TEST(RestartCompletionChoice, SuccessMeasureEvaporatesWithFruitlessCalls) {
  RestartFixture f({Range(0, 3), Range(0, 3)});
  f.setObjective(WeightedVar(f, {1, 1}), QacObjective::Minimize);
  f.build();
  QacRestartCompletion::Portfolio* p = f.search->getCompletion()->getOptimizationPortfolio();
  QacRestartCompletion::DiveGoal g;
  g._importance = QacIntegerGoalFactory::Solution;
  EXPECT_DOUBLE_EQ(p->getSuccessMeasure(&g), 0.5);
  g._calls = 20;
  EXPECT_DOUBLE_EQ(p->getSuccessMeasure(&g), 0.3);
  g._calls = 60;
  EXPECT_DOUBLE_EQ(p->getSuccessMeasure(&g), -0.1);
  g._importance = QacIntegerGoalFactory::Hard;
  EXPECT_DOUBLE_EQ(p->getSuccessMeasure(&g), 0.5);
  g._successes = 3;
  EXPECT_DOUBLE_EQ(p->getSuccessMeasure(&g), 3);
  // Depths: the average free count plus one, or one without calls; with
  // relative depths, the distance below the phase's largest minimum.
  QacRestartCompletion::DiveGoal h;
  EXPECT_DOUBLE_EQ(p->getAverageDiveDepth(&h, 7), 6);
  h._calls = 2;
  h._freeSum = 8;
  f.host->getParameters().IntegerDecisionUseRelativeDepth = 0;
  EXPECT_DOUBLE_EQ(p->getAverageDiveDepth(&h, 7), 5);
}

TEST(RestartCompletionChoice, GoalsThatCompletedAreChosenInProportion) {
  RestartFixture f({Range(0, 3), Range(0, 3), Range(0, 3)});
  f.setObjective(WeightedVar(f, {1, 2, 3}), QacObjective::Minimize);
  f.build();
  QacRestartCompletion::Portfolio* p = f.search->getCompletion()->getOptimizationPortfolio();
  ASSERT_GE(p->getSize(), 2);
  for (long i = 0; i < p->getSize(); ++i) p->getGoal(i)->_successes = i == 1 ? 1 : 0;
  // Only the second goal has completed: with statistics the choice is it,
  // untried goals keeping a share of 0.5 each until they evaporate.
  f.host->getParameters().RestartGoalEvaporationLimit = 1;
  for (long i = 0; i < p->getSize(); ++i)
    if (i != 1) p->getGoal(i)->_calls = 1;
  for (int k = 0; k < 20; ++k) EXPECT_EQ(p->chooseGoal(1), p->getGoal(1));
  // Without statistics every goal is drawn sooner or later.
  std::vector<bool> drawn(static_cast<size_t>(p->getSize()), false);
  for (int k = 0; k < 200; ++k)
    for (long i = 0; i < p->getSize(); ++i)
      if (p->chooseGoal(0) == p->getGoal(i)) drawn[static_cast<size_t>(i)] = true;
  for (bool d : drawn) EXPECT_TRUE(d);
}

}  // namespace
