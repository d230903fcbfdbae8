// Variable and value filters: which candidates each selection keeps and in
// what order, the random picks, and the first filters' candidate lists as
// the search goes down and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/util/random.h"
#include "engine/model/int_var_tags.h"
#include "engine/model/model.h"
#include "engine/model/var_nodes.h"
#include "engine/search/engine_state.h"
#include "engine/search/filters.h"
#include "engine/presolve/presolver.h"
#include "engine/search/strategy_manager.h"
#include "search_test_support.h"

namespace {

using kal_test::Domain;
using kal_test::SearchStore;

std::vector<long> Iota(long n) {
  std::vector<long> v(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
  return v;
}

struct ToleranceCase {
  const char* name;
  std::vector<double> evaluations;
  long relative;
  double tolerance;
  std::vector<long> kept;
};

TEST(FilterWithTolerance, KeepsTheCandidatesNearTheBestInOrder) {
  const std::vector<ToleranceCase> cases = {
      {"absolute", {3, 1, 1.0005, 2}, 0, 0.001, {1, 2}},
      {"relative below zero", {-9, -10, -8.9, -9.5}, 1, 0.1, {0, 1, 3}},
      {"relative at zero", {0, 0.1, -0.0, 2}, 1, 0.5, {0, 2}},
      {"relative above zero", {10, 11, 12}, 1, 0.1, {0, 1}},
      {"single", {5}, 0, 0, {0}},
  };
  for (const ToleranceCase& c : cases) {
    std::vector<long> cand = Iota(static_cast<long>(c.evaluations.size()));
    std::vector<double> e = c.evaluations;
    const long k = QacZTRFilterWithTolerance(cand.data(), e.data(), static_cast<long>(cand.size()), c.relative,
                                             c.tolerance);
    EXPECT_EQ(std::vector<long>(cand.begin(), cand.begin() + k), c.kept) << c.name;
  }
}

struct MinNumberCase {
  const char* name;
  std::vector<double> evaluations;
  long k;
  std::vector<long> front;  // the kept candidates, in order when exact
  bool exactOrder;
};

TEST(FilterMinNumber, KeepsTheSmallestAtTheFront) {
  const std::vector<MinNumberCase> cases = {
      {"three of five", {5, 1, 4, 2, 3}, 3, {1, 3, 4}, false},
      {"three of five, all equal", {2, 2, 2, 2, 2}, 3, {0, 1, 2}, true},
      {"one: earliest of equal smallest", {3, 1, 2, 1}, 1, {1}, true},
      {"count - 1 drops the earliest largest", {9, 1, 9, 2}, 3, {3, 1, 2}, true},
      {"more than count", {1, 2}, 5, {0, 1}, true},
      {"zero keeps nothing", {1, 2, 3}, 0, {}, true},
      {"seven of twelve", {12, 3, 7, 1, 11, 5, 9, 2, 10, 4, 8, 6}, 7, {1, 2, 3, 5, 7, 9, 11}, false},
  };
  for (const MinNumberCase& c : cases) {
    const long n = static_cast<long>(c.evaluations.size());
    std::vector<long> cand = Iota(n);
    std::vector<double> e = c.evaluations;
    const long k = QacZTRFilterMinNumber(cand.data(), e.data(), 0, n, c.k);
    std::vector<long> front(cand.begin(), cand.begin() + std::max(0L, std::min(k, n)));
    EXPECT_EQ(k, std::min(c.k, n)) << c.name;
    if (!c.exactOrder) {
      std::sort(front.begin(), front.end());
      std::vector<long> expected = c.front;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(front, expected) << c.name;
    } else {
      EXPECT_EQ(front, c.front) << c.name;
    }
    // Candidates and evaluations move together.
    for (long i = 0; i < n; ++i) EXPECT_EQ(e[i], c.evaluations[cand[i]]) << c.name;
  }
}

// A variable filter that counts its evaluations.
struct CountingVarFilter : QacIntVarFilter {
  CountingVarFilter(QacGoalEngineState* e, long minimise, double value, QorSelectionType type)
      : QacIntVarFilter(e, nullptr, minimise, value, type, "Counting") {}
  double eval(QacZTRIntVarI* x) override {
    ++calls;
    return static_cast<double>(x->getMin());
  }
  long calls = 0;
};

struct SelectionCase {
  const char* name;
  long minimise;
  double value;
  QorSelectionType type;
  std::vector<long> kept;
};

TEST(VarFilter, SelectionTypes) {
  // Minima 5, 7, 6, 2, 9.
  const std::vector<SelectionCase> cases = {
      {"maximise, tolerance 0", 0, 0, AbsoluteTolerance, {4}},
      {"minimise, tolerance 5", 1, 5, AbsoluteTolerance, {0, 1, 2, 3}},
      {"proportion 0.5 of 5 keeps 3", 1, 0.5, RelativeMinNumber, {0, 2, 3}},
      {"unknown type keeps nothing", 1, 1, static_cast<QorSelectionType>(7), {}},
  };
  for (const SelectionCase& c : cases) {
    SearchStore s(std::vector<Domain>{{5, 6}, {7, 8}, {6, 9}, {2, 3}, {9, 10}});
    QacGoalEngineState state(s.m());
    CountingVarFilter f(&state, c.minimise, c.value, c.type);
    std::vector<long> cand = Iota(5);
    const long k = f.filter(cand.data(), 5, nullptr, s.array());
    std::vector<long> kept(cand.begin(), cand.begin() + k);
    if (c.type == RelativeMinNumber) std::sort(kept.begin(), kept.end());
    std::vector<long> expected = c.kept;
    if (c.type == RelativeMinNumber) std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected) << c.name;
  }
  SearchStore s(std::vector<Domain>{{5, 7}, {7, 8}, {7, 9}});
  QacGoalEngineState state(s.m());
  CountingVarFilter maxi(&state, 0, 0, AbsoluteTolerance);
  std::vector<long> cand = Iota(3);
  EXPECT_EQ(maxi.filter(cand.data(), 3, nullptr, s.array()), 2);
  EXPECT_EQ(cand[0], 1);
  EXPECT_EQ(cand[1], 2);
}

TEST(VarFilter, FractionalMinimumNumberIsRoundedAtRandom) {
  SearchStore s(std::vector<Domain>{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  QacGoalEngineState state(s.m());
  CountingVarFilter f(&state, 1, 2.5, MinNumber);
  long three = 0;
  const long trials = 4000;
  for (long t = 0; t < trials; ++t) {
    std::vector<long> cand = Iota(5);
    const long k = f.filter(cand.data(), 5, nullptr, s.array());
    ASSERT_TRUE(k == 2 || k == 3);
    three += k == 3;
  }
  EXPECT_GT(three, trials * 45 / 100);
  EXPECT_LT(three, trials * 55 / 100);
}

TEST(VarFilter, WholeMinimumNumberDrawsNothing) {
  SearchStore a(std::vector<Domain>{{1, 2}, {2, 3}, {3, 4}});
  SearchStore b(std::vector<Domain>{{1, 2}});
  QacGoalEngineState state(a.m());
  CountingVarFilter f(&state, 1, 2.0, MinNumber);
  std::vector<long> cand = Iota(3);
  EXPECT_EQ(f.filter(cand.data(), 3, nullptr, a.array()), 2);
  EXPECT_EQ(a.m()->getRandom()->genrand_int32(), b.m()->getRandom()->genrand_int32());
}

TEST(VarFilter, EngineRandomProportionPicksWithoutEvaluating) {
  SearchStore s(std::vector<Domain>{{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  QacGoalEngineState state(s.m());
  state.setVarFilterRandomProportion(1);
  CountingVarFilter f(&state, 1, 0, AbsoluteTolerance);
  std::vector<int> picked(4);
  for (int t = 0; t < 400; ++t) {
    std::vector<long> cand = Iota(4);
    ASSERT_EQ(f.filter(cand.data(), 4, nullptr, s.array()), 1);
    ++picked[static_cast<size_t>(cand[0])];
  }
  EXPECT_EQ(f.calls, 0);
  for (int n : picked) EXPECT_GT(n, 40);
}

struct CountingValueFilter : QacIntValueFilter {
  explicit CountingValueFilter(QacGoalEngineState* e) : QacIntValueFilter(e, nullptr, 1, 0, AbsoluteTolerance, "C") {}
  double eval(QacZTRIntVarI*, long v) override {
    ++calls;
    return static_cast<double>(v);
  }
  long calls = 0;
};

TEST(ValueFilter, LargerOfTheTwoRandomProportions) {
  SearchStore s(std::vector<Domain>{{1, 2, 3, 4}});
  QacGoalEngineState state(s.m());
  state.setValueFilterRandomProportion(0.5);
  CountingValueFilter f(&state);
  f.setRandomProportion(0.2);
  long evaluated = 0;
  const long trials = 4000;
  for (long t = 0; t < trials; ++t) {
    std::vector<long> values = {1, 2, 3, 4};
    const long before = f.calls;
    ASSERT_EQ(f.filter(values.data(), 4, nullptr, s.vars[0]), 1);
    if (f.calls > before) {
      ++evaluated;
      EXPECT_EQ(values[0], 1);
    }
  }
  EXPECT_GT(evaluated, trials * 45 / 100);
  EXPECT_LT(evaluated, trials * 55 / 100);
}

TEST(ExplicitFilters, ListedEvaluationsAndDefaults) {
  SearchStore s(std::vector<Domain>{{0, 1}, {0, 1}, {0, 1}});
  QacGoalEngineState state(s.m());
  QacZTRIntVarArray listed = s.array({s.vars[2], s.vars[0]});
  const double varEvals[] = {-3, 4};
  QacIntVarFilter* vf = QacExplicitVarFilter(&state, listed, varEvals, 1, 0, AbsoluteTolerance);
  EXPECT_EQ(vf->eval(s.vars[2]), -3);
  EXPECT_EQ(vf->eval(s.vars[0]), 4);
  EXPECT_EQ(vf->eval(s.vars[1]), 0);
  EXPECT_STREQ(vf->getName(), "ExplicitVarEval");
  QacZTRIntArray values;
  const long vs[] = {9, -2, 40};
  values._ctor(s.m(), 3, vs);
  const double valueEvals[] = {1.5, 2.5, 3.5};
  QacIntValueFilter* valf = QacExplicitValueFilter(&state, values, valueEvals, 7, 1, 0, AbsoluteTolerance);
  EXPECT_EQ(valf->eval(s.vars[0], -2), 2.5);
  EXPECT_EQ(valf->eval(s.vars[0], 40), 3.5);
  EXPECT_EQ(valf->eval(s.vars[0], 3), 7);
}

// Runs f inside a search after fixing the listed variables; the fixing is
// undone afterwards.
void AtNode(SearchStore& s, const std::vector<std::pair<long, long>>& fixes, const std::function<void()>& f) {
  s.solutions(kal_test::goal(s.m(), [&]() -> QacZTRGoalI* {
    for (auto [i, v] : fixes) s.vars[static_cast<size_t>(i)]->setValue(v);
    f();
    return nullptr;
  }));
}

std::vector<long> Candidates(QacVarFirstFilterI* first, long k) {
  std::vector<long> out(first->getIndexArray(), first->getIndexArray() + k);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(FixedFirstFilter, FixedVariablesMoveBehindAndComeBack) {
  SearchStore s(std::vector<Domain>{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}});
  QacGoalEngineState state(s.m());
  QacVarFirstFilterI* first = QacFixedFirstFilter(&state, s.array());
  AtNode(s, {{1, 0}, {3, 1}}, [&] {
    const long k = first->filter();
    EXPECT_EQ(Candidates(first, k), (std::vector<long>{0, 2, 4}));
    std::vector<long> behind(first->getIndexArray() + 3, first->getIndexArray() + 5);
    std::sort(behind.begin(), behind.end());
    EXPECT_EQ(behind, (std::vector<long>{1, 3}));
  });
  EXPECT_EQ(Candidates(first, first->filter()), (std::vector<long>{0, 1, 2, 3, 4}));
}

TEST(FixedFirstFilter, EquilibriumAtMostExcludesTheRepeatedVariable) {
  SearchStore s(std::vector<Domain>{{0, 1}, {0, 1}, {0, 1}});
  QacGoalEngineState state(s.m());
  state.getParameters().IntVarEquilibriumAtMost = 2;
  QacVarFirstFilterI* first = QacFixedFirstFilter(&state, s.array());
  for (int t = 0; t < 3; ++t) first->setChosenVar(s.vars[1]);
  EXPECT_EQ(Candidates(first, first->filter()), (std::vector<long>{0, 2}));
  // Alone, it stays a candidate.
  AtNode(s, {{0, 0}, {2, 0}}, [&] { EXPECT_EQ(Candidates(first, first->filter()), (std::vector<long>{1})); });
  first->resetLastVar();
  EXPECT_EQ(first->filter(), 3);
}

TEST(FixedFirstFilter, EquilibriumAtLeastKeepsTheLastVariable) {
  SearchStore s(std::vector<Domain>{{0, 1}, {0, 1}, {0, 1}});
  QacGoalEngineState state(s.m());
  state.getParameters().IntVarEquilibriumAtLeast = 2;
  QacVarFirstFilterI* first = QacFixedFirstFilter(&state, s.array());
  EXPECT_EQ(first->filter(), 3);
  first->setChosenVar(s.vars[first->getIndexArray()[0]]);
  EXPECT_EQ(first->filter(), 1);
  first->setChosenVar(s.vars[first->getIndexArray()[0]]);
  EXPECT_EQ(first->filter(), 3);
}

TEST(ExplicitFirstFilter, SmallestOrderValueAmongTheUnfixed) {
  SearchStore s(std::vector<Domain>{{0, 1}, {0, 1}, {0, 1}, {0, 1}});
  QacGoalEngineState state(s.m());
  const double order[] = {2, 1, 1, 3};
  QacVarFirstFilterI* first = QacExplicitFirstFilter(&state, s.array(), order);
  AtNode(s, {{1, 0}}, [&] {
    EXPECT_EQ(Candidates(first, first->filter()), (std::vector<long>{2}));
    AtNode(s, {{2, 1}}, [&] { EXPECT_EQ(Candidates(first, first->filter()), (std::vector<long>{0})); });
  });
  EXPECT_EQ(Candidates(first, first->filter()), (std::vector<long>{1, 2}));
  AtNode(s, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, [&] { EXPECT_EQ(first->filter(), 0); });
}

}  // namespace

// Valuations come from the presolve's tags: the symbolic filter keeps the
// tagged variables (valuation 1) ahead of untagged ones (-1), in order.
TEST(SymbolicVarFilter, TaggedVariablesFirstThroughTheirValuations) {
  QacLaModel model(nullptr, nullptr, "tags");
  std::vector<const QacLaObject*> nodes;
  for (const char* name : {"a", "b", "c", "d"}) nodes.push_back(model.createPersistentIntVar(0, 3, 0, nullptr, name));
  QacMassAllocator alloc(nullptr, "tags");
  QacIntVarTags tags(&alloc);
  tags.tag(nodes[1], QacIntVarTags::Alldiff);
  tags.tag(nodes[3], QacIntVarTags::DiffAsExpression);
  SearchStore s(std::vector<Domain>(4, Domain{0, 1, 2, 3}));
  QacGoalEngineState state(s.m());
  QacStrategyManagerI sm(&state);
  state.setStrategyManager(&sm);
  QacSymbolicVarFilterI filter(&state);
  std::vector<long> candidates = Iota(4);
  // Without valuations every variable ties.
  EXPECT_EQ(filter.filter(candidates.data(), 4, nullptr, s.array()), 4);
  sm.createValuations(&tags, 4, nodes.data(), s.vars.data());
  EXPECT_EQ(sm.getValuation(s.vars[0]), -1);
  EXPECT_EQ(sm.getValuation(s.vars[1]), 1);
  EXPECT_EQ(sm.getValuation(s.vars[3]), 1);
  QacZTRIntVarI* other = s.add({5});
  EXPECT_EQ(sm.getValuation(other), -1);
  ASSERT_EQ(filter.filter(candidates.data(), 4, nullptr, s.array()), 2);
  EXPECT_EQ(std::vector<long>(candidates.begin(), candidates.begin() + 2), (std::vector<long>{1, 3}));
  // Without tags, no valuation stays.
  sm.createValuations(nullptr, 4, nodes.data(), s.vars.data());
  EXPECT_EQ(sm.getValuation(s.vars[1]), -1);
}

// The manager keeps degrees by model index from the presolve results; the
// degree filters read them, a variable outside the model counting 0.
TEST(DegreeFilters, DegreesByModelIndexFromThePresolveResults) {
  QacLaModel model(nullptr, nullptr, "degrees");
  std::vector<long> ids;
  std::vector<const QacLaObject*> nodes;
  for (const char* name : {"a", "b", "c", "d"}) {
    nodes.push_back(model.createPersistentIntVar(0, 3, 0, nullptr, name));
    ids.push_back(nodes.back()->getId());
  }
  QacLaPresolveFruit fruit;
  const long top = *std::max_element(ids.begin(), ids.end());
  fruit.resetObjectDegree(top);  // the last variable lies outside the table
  for (long i = 0; i < top; ++i) fruit.getObjectDegrees()[i] = 0;
  fruit.getObjectDegrees()[ids[0]] = 2;
  fruit.getObjectDegrees()[ids[1]] = 5;
  fruit.createIntVarTags()->tag(nodes[2], QacIntVarTags::Alldiff);
  SearchStore s({{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1}, {0, 1, 2}});
  QacGoalEngineState state(s.m());
  QacStrategyManagerI sm(&state);
  state.setStrategyManager(&sm);
  sm.initializeModelVars(&fruit, 4, ids.data(), s.vars.data());
  EXPECT_EQ(s.vars[2]->_searchIndex, 2);
  EXPECT_EQ((std::vector<long>{sm.getDegree(0), sm.getDegree(1), sm.getDegree(2), sm.getDegree(3)}),
            (std::vector<long>{2, 5, 0, 0}));
  EXPECT_EQ(sm.getDegree(-1), 0);
  EXPECT_EQ(sm.getDegree(4), 0);
  EXPECT_EQ(sm.getValuation(s.vars[2]), 1);
  EXPECT_EQ(sm.getValuation(s.vars[0]), -1);

  std::vector<long> candidates = Iota(4);
  QacIntVarFilter* degree = QacDegreeFilter(&state, 0, 0, AbsoluteTolerance);
  EXPECT_STREQ(degree->getName(), "Degree");
  ASSERT_EQ(degree->filter(candidates.data(), 4, nullptr, s.array()), 1);
  EXPECT_EQ(candidates[0], 1);
  // Sizes over degrees 2, 0.8, +inf, +inf.
  candidates = Iota(4);
  QacIntVarFilter* ratio = QacSizeOverDegreeFilter(&state, 1, 0, AbsoluteTolerance);
  ASSERT_EQ(ratio->filter(candidates.data(), 4, nullptr, s.array()), 1);
  EXPECT_EQ(candidates[0], 1);
  EXPECT_TRUE(std::isinf(ratio->eval(s.vars[2])));
  QacZTRIntVarI* outside = s.add({0, 1});
  EXPECT_EQ(degree->eval(outside), 0.0);
  EXPECT_TRUE(std::isinf(ratio->eval(outside)));
}

// The probing filters narrow each candidate through the engine's prober and
// keep every candidate.
TEST(ProbingFilters, EvaluatingACandidateProbesItsDomain) {
  struct Case {
    const char* name;
    std::function<QacIntVarFilter*(QacGoalEngineState*)> make;
    Domain after;
  };
  const std::vector<Case> cases = {
      {"ValuePruning", [](QacGoalEngineState* e) { return QacValuePruningFilter(e, 1, 0, AbsoluteTolerance); }, {1}},
      {"BoundPruning", [](QacGoalEngineState* e) { return QacBoundPruningFilter(e, 1, 0, AbsoluteTolerance); },
       {1, 2, 3}},
      {"Dichotomy", [](QacGoalEngineState* e) { return QacDichotomyFilter(e, 3, 1, 0, AbsoluteTolerance); }, {1}},
  };
  for (const Case& c : cases) {
    // x in {1, 2, 3}, y = x + 1, z in {1, 3}, z != x, z != y, x <= z: only x = 1 survives.
    SearchStore s({{1, 2, 3}, {1, 2, 3, 4}, {1, 3}});
    QacZTRManagerI* m = s.m();
    m->add(QacLeOffsetCt(s.vars[1], s.vars[0], 1), nullptr);
    m->add(QacLeOffsetCt(s.vars[0], s.vars[1], -1), nullptr);
    m->add(QacNeq(s.vars[1], s.vars[2]), nullptr);
    m->add(QacNeq(s.vars[0], s.vars[2]), nullptr);
    m->add(QacLe(s.vars[0], s.vars[2]), nullptr);
    QacGoalEngineState state(m);
    QacIntVarFilter* filter = c.make(&state);
    EXPECT_STREQ(filter->getName(), c.name);
    std::vector<long> candidates = {0};
    EXPECT_EQ(filter->filter(candidates.data(), 1, nullptr, s.array()), 1) << c.name;
    Domain d;
    for (long v = s.vars[0]->getMin();; v = s.vars[0]->getNextHigher(v)) {
      d.push_back(v);
      if (v >= s.vars[0]->getMax()) break;
    }
    EXPECT_EQ(d, c.after) << c.name;
  }
}
