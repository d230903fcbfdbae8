// Impact records and the estimator on small stores whose search-space
// reductions can be counted by hand: x, y in 0..3 with x < y leave, after
// x = v, the 3 - v values above v for y, out of 4 x 4 combinations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/manager/demons.h"
#include "engine/core/propagation/queue.h"
#include "engine/search/engine_state.h"
#include "engine/search/filters.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/strategy_manager.h"
#include "../search_test_support.h"

namespace {

using kal_test::SearchStore;

constexpr double Inf = std::numeric_limits<double>::infinity();

// An estimator over the store's variables, as the strategy manager makes it.
struct ImpactFixture {
  SearchStore s;
  QacGoalEngineState state;
  QacStrategyManagerI strategy;
  QacIntImpactEstimator estimator;

  explicit ImpactFixture(const std::vector<kal_test::Domain>& domains, QacImpactParameters p = {})
      : s(domains), state(s.m()), strategy(&state), estimator(&strategy) {
    estimator.setParameters(p);
    estimator.initialize(s.array());
  }
  QacZTRIntVarI* x() const { return s.vars[0]; }
  QacZTRIntVarI* y() const { return s.vars[1]; }
  void postXLessThanY() { s.m()->add(QacGt(y(), x()), nullptr); }
  // One equality decision between the hooks, undone afterwards; false when
  // its propagation fails.
  bool decide(QacZTRIntVarI* var, long value) {
    QacZTRManagerI* m = s.m();
    return m->solve(kal_test::goal(m,
                                   [this, var, value]() -> QacZTRGoalI* {
                                     estimator.beforeEqualBranch(var, value);
                                     var->setValue(value);
                                     estimator.afterEqualBranch(var, value);
                                     return nullptr;
                                   }),
                    1);
  }
  // One bound decision (relation 2 for <=, 3 for >=), undone afterwards.
  bool bound(QacZTRIntVarI* var, long relation, long value) {
    QacZTRManagerI* m = s.m();
    return m->solve(kal_test::goal(m,
                                   [this, var, relation, value]() -> QacZTRGoalI* {
                                     estimator.beforeBoundBranch(var, relation, value);
                                     if (relation == QacIntImpactEstimator::LessOrEqual)
                                       var->setMax(value);
                                     else
                                       var->setMin(value);
                                     estimator.afterBoundBranch(var);
                                     return nullptr;
                                   }),
                    1);
  }
};

std::vector<long> Keys(const QacMapIntToPtr& map) {
  std::vector<long> keys;
  for (long i = 0; i < map.getUsedSize(); ++i) keys.push_back(map.getKey(i));
  return keys;
}

TEST(ImpactRecords, TheValueMapKeepsKeysSortedAndGrowsByOnePointFortyTwo) {
  QacMassAllocator alloc(nullptr, "test");
  QacMapIntToPtr map(&alloc);
  EXPECT_EQ(map.getCapacity(), 10);
  for (long k : {5, -3, 9, 0, 7, 1, 2, 3, 4, 6}) map.get(k)->_restSum = static_cast<double>(k);
  EXPECT_EQ(map.getCapacity(), 10);
  map.get(100);
  EXPECT_EQ(map.getCapacity(), 14);
  map.get(-100);
  EXPECT_EQ(Keys(map), (std::vector<long>{-100, -3, 0, 1, 2, 3, 4, 5, 6, 7, 9, 100}));
  // Records moved with their keys through the growth and the shifts.
  for (long k : {-3, 0, 5, 9}) EXPECT_EQ(map.find(k)->_restSum, static_cast<double>(k));
  EXPECT_EQ(map.get(-100)->_nbBranches, 0);
  EXPECT_EQ(map.get(-100)->_invNbBranches, Inf);
  map.get(101), map.get(102);
  EXPECT_EQ(map.getCapacity(), 14);
  map.get(103);
  EXPECT_EQ(map.getCapacity(), 19);
  EXPECT_EQ(map.find(8), nullptr);
}

TEST(ImpactRecords, ValueStatisticsWeakenAndCapTheirVariations) {
  QacIntAssignmentImpact r;
  for (int i = 0; i < 30; ++i) r.countBranch();
  for (int i = 0; i < 15; ++i) r.newRest(0.5);
  EXPECT_EQ(r.getNbFail(), 15);
  EXPECT_DOUBLE_EQ(r.getRest(), 0.5);
  EXPECT_DOUBLE_EQ(r.getRestWithFails(), 0.25);
  r.weaken(20, 1.0);
  EXPECT_EQ(r._nbBranches, 20);
  EXPECT_DOUBLE_EQ(r._nbSuccesses, 10);
  EXPECT_DOUBLE_EQ(r.getRest(), 0.5);
  r.weaken(25, 1.0);  // not above n: unchanged
  EXPECT_EQ(r._nbBranches, 20);

  QacIntAssignmentImpact never;
  never.weaken(0, 1.0);
  EXPECT_EQ(never._invNbBranches, Inf);

  r.newVariation(1, 4, 10, 12);  // lower rose by 3, upper moved the wrong way
  EXPECT_DOUBLE_EQ(r._lowerVariationSum, 3);
  EXPECT_DOUBLE_EQ(r._upperVariationSum, 0);
  r.newVariation(-1e308, 1.7e308, 0, 0);
  EXPECT_EQ(r._lowerVariationSum, std::numeric_limits<double>::max());
}

TEST(ImpactRecords, RangesSplitIntoExactUnionsWithTheStatisticsOfTheirOrigin) {
  QacMassAllocator alloc(nullptr, "test");
  QacIntRangeVarImpact ranges(&alloc);
  QacZTRExtArray<long> list(&alloc);
  ranges.newFailure(list, 5, 5);
  ASSERT_EQ(ranges.getCount(), 4);
  EXPECT_EQ(ranges.getRange(0)._start, QacRangeImpact::MinStart);
  EXPECT_EQ(ranges.getRange(1)._start, 5);
  EXPECT_EQ(ranges.getRange(2)._start, 6);
  EXPECT_EQ(ranges.getRange(3)._start, QacRangeImpact::Sentinel);
  ASSERT_EQ(list.getSize(), 1);
  EXPECT_EQ(list[0], 1);
  EXPECT_EQ(ranges.getRange(1)._nbBranches, 1);
  ranges.newSuccess(list, 0.25);

  // [2, 8] covers the tail of the first range, [5, 5] and the head of the
  // third: two splits, and the copies keep their origin's counts.
  ranges.updateChangedRanges(2, 8, list);
  ASSERT_EQ(ranges.getCount(), 6);
  EXPECT_EQ(std::vector<long>(list.getData(), list.getData() + list.getSize()), (std::vector<long>{1, 2, 3}));
  EXPECT_EQ(ranges.getRange(1)._start, 2);
  EXPECT_EQ(ranges.getRange(2)._nbSuccesses, 1);
  EXPECT_DOUBLE_EQ(ranges.getRange(2)._restSum, 0.25);
  EXPECT_EQ(ranges.getRange(4)._start, 9);
  EXPECT_EQ(ranges.getRangeIndexContaining(8), 3);
  EXPECT_EQ(ranges.getRangeIndexContaining(QacRangeImpact::Sentinel + 5), 4);

  // An interval that coincides with existing ranges splits nothing.
  ranges.updateChangedRanges(5, 8, list);
  EXPECT_EQ(ranges.getCount(), 6);
  EXPECT_EQ(list.getSize(), 2);
  EXPECT_TRUE(ranges.checkRangeImpacts());
  ranges.reset();
  EXPECT_EQ(ranges.getCount(), 2);
}

TEST(ImpactEstimator, EqualityDecisionsRecordTheHandCountedRestAndTheFailures) {
  ImpactFixture f({{0, 1, 2, 3}, {0, 1, 2, 3}});
  f.postXLessThanY();  // y loses 0, x loses 3: 3 x 3 left
  EXPECT_DOUBLE_EQ(f.estimator.getLogSize(), 2 * std::log2(3.0));

  EXPECT_TRUE(f.decide(f.x(), 1));   // y in {2, 3}: rest 2 / 9
  EXPECT_TRUE(f.decide(f.x(), 1));
  EXPECT_FALSE(f.decide(f.x(), 3));  // not in the domain any more: a branch, no success
  EXPECT_TRUE(f.decide(f.y(), 1));   // x = 0: rest 1 / 9

  EXPECT_NEAR(f.estimator.getImpact(f.x(), 1, 0), 1 - 2.0 / 9, 1e-12);
  EXPECT_NEAR(f.estimator.getImpact(f.x(), 1, 1), 1 - 2.0 / 9, 1e-12);
  EXPECT_EQ(f.estimator.getNumberOfInstantiations(f.x(), 1), 2);
  EXPECT_EQ(f.estimator.getNumberOfFails(f.x(), 3), 1);
  EXPECT_DOUBLE_EQ(f.estimator.getImpact(f.x(), 3, 0), 1.0);  // always failed: rest 0
  EXPECT_DOUBLE_EQ(f.estimator.getSuccessRate(f.x(), 3), 0.0);
  EXPECT_DOUBLE_EQ(f.estimator.getImpact(f.x(), 0, 0), 1 - 1e-11);  // never tried
  EXPECT_DOUBLE_EQ(f.estimator.getSuccessRate(f.x()), 2.0 / 3);
  EXPECT_NEAR(f.estimator.getImpact(f.y(), 1, 0), 1 - 1.0 / 9, 1e-12);
  // Whole domain of x, {0, 1, 2}: only 1 has a record.
  EXPECT_NEAR(f.estimator.getImpact(f.x()), 1 - (2.0 / 9 + 2 * 1e-11), 1e-12);
  // No bound decision and no forcing: no range record.
  EXPECT_EQ(f.estimator.getRangeImpact(f.x()), nullptr);
  EXPECT_DOUBLE_EQ(f.estimator.getSuccessRateWithRange(f.x(), 1), 1.0);
}

TEST(ImpactEstimator, VariablesOutsideTheModelGetNoRecords) {
  ImpactFixture f({{0, 1, 2, 3}});
  QacZTRIntVarI* other = f.s.add({0, 1});
  EXPECT_EQ(f.estimator.getModelIndex(other), -1);
  EXPECT_TRUE(f.decide(other, 1));
  EXPECT_EQ(f.estimator.getVarImpact(other), nullptr);
  EXPECT_DOUBLE_EQ(f.estimator.getImpact(other, 1, 0), 0.0);
  EXPECT_DOUBLE_EQ(f.estimator.getSuccessRate(other, 1), 1.0);
  EXPECT_DOUBLE_EQ(f.estimator.getDomainSuccessRate(other), 1.0);
}

TEST(ImpactEstimator, ObjectiveVariationsAreMeasuredOnASingleCriterionOnly) {
  for (long type : {1L, 2L}) {
    ImpactFixture f({{0, 1, 2, 3}, {0, 1, 2, 3}});
    f.postXLessThanY();
    f.estimator.setObjective(f.y(), type, 0);  // minimise y, now in [1, 3]
    EXPECT_TRUE(f.decide(f.x(), 2));             // y = 3: lower bound rises by 2
    EXPECT_TRUE(f.decide(f.x(), 0));             // nothing moves
    const double expected = type == 1 ? 2.0 : 0.0;
    EXPECT_DOUBLE_EQ(f.estimator.getLowerObjVariation(f.x(), 2), expected) << type;
    EXPECT_DOUBLE_EQ(f.estimator.getUpperObjVariation(f.x(), 2), 0.0) << type;
    // Per variable: the sum of the per-value averages over the domain size 3.
    EXPECT_DOUBLE_EQ(f.estimator.getLowerObjVariation(f.x()), expected / 3) << type;
  }
  ImpactFixture g({{0, 1, 2, 3}, {0, 1, 2, 3}});
  g.postXLessThanY();
  g.estimator.setObjective(g.y(), 1, 1);  // maximise y: its upper bound in minimisation form is -1
  EXPECT_TRUE(g.decide(g.y(), 2));
  EXPECT_DOUBLE_EQ(g.estimator.getUpperObjVariation(g.y(), 2), 1.0);  // -min went from -1 to -2
  EXPECT_DOUBLE_EQ(g.estimator.getLowerObjVariation(g.y(), 2), 1.0);  // -max went from -3 to -2
}

TEST(ImpactEstimator, BoundDecisionsKeepRangeRecordsThatLaterEqualitiesUpdate) {
  // z in {6, 7}, y <= z, y != z: x >= 6 forces y = 7 = z and fails.
  ImpactFixture f({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {6, 7}});
  f.postXLessThanY();  // x in 0..6, y in 1..7: 49 combinations (z unchanged)
  f.s.m()->add(QacLe(f.y(), f.s.vars[2]), nullptr);
  f.s.m()->add(QacNeq(f.y(), f.s.vars[2]), nullptr);
  EXPECT_TRUE(f.bound(f.x(), QacIntImpactEstimator::LessOrEqual, 2));  // x in 0..2, y 1..7: 21
  const QacIntRangeVarImpact* ranges = f.estimator.getRangeImpact(f.x());
  ASSERT_NE(ranges, nullptr);
  EXPECT_EQ(ranges->getCount(), 4);  // [.., -1], [0, 2], [3, ..], sentinel
  EXPECT_NEAR(f.estimator.getRestWithRange(f.x(), 1), 21.0 / 49, 1e-12);
  EXPECT_DOUBLE_EQ(f.estimator.getSuccessRateWithRange(f.x(), 2), 1.0);
  EXPECT_DOUBLE_EQ(f.estimator.getRestWithRange(f.x(), 5), 1e-11);  // unexplored

  EXPECT_FALSE(f.bound(f.x(), QacIntImpactEstimator::GreaterOrEqual, 6));
  EXPECT_DOUBLE_EQ(f.estimator.getSuccessRateWithRange(f.x(), 6), 0.0);
  EXPECT_DOUBLE_EQ(f.estimator.getExpectedSuccessRateOverRange(f.x(), 6, 6), 0.0);
  EXPECT_DOUBLE_EQ(f.estimator.getExpectedFailureOverRange(f.x(), 5, 6), 1.0);

  // Equalities now update the range records too: x = 1 leaves 6 of 49.
  EXPECT_TRUE(f.decide(f.x(), 1));
  EXPECT_NEAR(f.estimator.getRestWithRange(f.x(), 1), (21.0 / 49 + 6.0 / 49) / 2, 1e-12);
  EXPECT_DOUBLE_EQ(f.estimator.getExpectedSuccessRateOverRange(f.x(), 0, 0), 1.0);
  // [0, 2] split into [0, 0], [1, 1], [2, 2]: three values each with rate 1.
  EXPECT_DOUBLE_EQ(f.estimator.getExpectedSuccessRateOverRange(f.x(), 0, 2), 3.0);
  EXPECT_DOUBLE_EQ(f.estimator.getExpectedSuccessOverRange(f.x(), 0, 2), 1 + 2 + 1);
  EXPECT_DOUBLE_EQ(f.estimator.getExpectedFailureOverRange(f.x(), 0, 6), 1.0);  // x >= 6
}

TEST(ImpactEstimator, ExpectedRestsCountExploredRangesOnceAndUnexploredValuesByDefault) {
  ImpactFixture f({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}});
  f.postXLessThanY();  // x in 0..6
  EXPECT_DOUBLE_EQ(f.estimator.getOverallRest(f.x()), 7 * 1e-11);  // no range record
  EXPECT_DOUBLE_EQ(f.estimator.getExpectedRestOverRange(f.x(), 0, 6), 0.0);
  EXPECT_TRUE(f.bound(f.x(), QacIntImpactEstimator::LessOrEqual, 2));  // [0, 2]: rest 21 / 49
  EXPECT_NEAR(f.estimator.getExpectedRestOverRange(f.x(), 0, 6), 21.0 / 49 + 4 * 1e-11, 1e-15);
  EXPECT_NEAR(f.estimator.getOverallRest(f.x()), 21.0 / 49 + 4 * 1e-11, 1e-15);
  EXPECT_NEAR(f.estimator.getExpectedImpactOverRange(f.x(), 1, 1), 1 - 21.0 / 49, 1e-15);
  // A domain with holes scales by its density: x in {0, 2, 4, 6} over 0..6.
  ImpactFixture g({{0, 2, 4, 6}});
  EXPECT_TRUE(g.bound(g.x(), QacIntImpactEstimator::GreaterOrEqual, 4));  // rest 2 / 4
  EXPECT_NEAR(g.estimator.getExpectedRestOverRange(g.x(), 0, 6), 4.0 / 7 * (4 * 1e-11 + 0.5), 1e-15);
  EXPECT_DOUBLE_EQ(g.estimator.getOverallSuccessRateTimesDomSize(g.x()), 4.0);
}

TEST(ImpactEstimator, ReductionsAreZeroWhileNoRecordIsRefreshed) {
  ImpactFixture f({{0, 1, 2, 3}, {0, 1, 2, 3}});
  f.postXLessThanY();
  QacReductionEstimatorI* r = f.estimator.getReductionEstimator();
  EXPECT_EQ(r->getAbsoluteReduction(0, f.x()), 0);
  EXPECT_DOUBLE_EQ(r->getRelativeReduction(0, f.x()), 0.0);
  EXPECT_FALSE(r->getHasBeenReduced(0, f.x()));
  EXPECT_EQ(r->getAbsoluteReduction(7, f.x()), 0);
}

TEST(ImpactEstimator, OverallBoundChangesAreCachedUntilAPositiveChange) {
  ImpactFixture f({{0, 1, 2, 3}, {0, 1, 2, 3, 4, 5, 6, 7}});
  f.postXLessThanY();
  f.estimator.setObjective(f.y(), 1, 0);
  EXPECT_TRUE(f.bound(f.x(), QacIntImpactEstimator::GreaterOrEqual, 2));  // y >= 3: dLB 2
  // The explored range [2, 2^53 - 1] is wide; the average is its own.
  EXPECT_DOUBLE_EQ(f.estimator.getOverallLowerBoundChange(f.x()), 2.0);
  EXPECT_DOUBLE_EQ(f.estimator.getExpectedLoweBoundChangeOverRange(f.x(), 2, 3), 2.0);
  EXPECT_DOUBLE_EQ(f.estimator.getOverallUpperBoundChange(f.x()), 0.0);
  // A change with no positive movement keeps the cache.
  EXPECT_TRUE(f.bound(f.x(), QacIntImpactEstimator::LessOrEqual, 0));
  EXPECT_DOUBLE_EQ(f.estimator.getOverallLowerBoundChange(f.x()), 2.0);
  // x >= 3 covers [3, 3] (3 is the maximum): y >= 4, dLB 3. The split
  // leaves [2, 2] at 2 / 1 and [3, 3] at (2 + 3) / 2, and [0, 0] explored at 0.
  EXPECT_TRUE(f.bound(f.x(), QacIntImpactEstimator::GreaterOrEqual, 3));
  EXPECT_DOUBLE_EQ(f.estimator.getOverallLowerBoundChange(f.x()), (0 + 2 + 2.5) / 3);
}

TEST(ImpactEstimator, LocalRestsMeasureNowAndUndoTheirTrials) {
  ImpactFixture f({{0, 1, 2, 3}, {0, 1, 2, 3}});
  f.postXLessThanY();
  EXPECT_NEAR(f.estimator.getValueLocalRest(f.x(), 0), 3.0 / 9, 1e-12);
  EXPECT_DOUBLE_EQ(f.estimator.getValueLocalRest(f.x(), 3), 0.0);  // fails
  EXPECT_NEAR(f.estimator.getLocalImpact(f.x(), 2), 1 - 1.0 / 9, 1e-12);
  EXPECT_EQ(f.estimator.getVarImpact(f.x()), nullptr);  // nothing recorded
  EXPECT_EQ(f.x()->getSize(), 3);

  // Depth -1 splits down to every value: 3/9 + 2/9 + 1/9.
  EXPECT_NEAR(f.estimator.getVarLocalRest(f.x(), -1), 6.0 / 9, 1e-12);
  EXPECT_EQ(f.estimator.getNumberOfInstantiations(f.x(), 2), 1);
  EXPECT_NEAR(f.estimator.getImpact(f.x(), 2, 0), 1 - 1.0 / 9, 1e-12);
  EXPECT_EQ(f.x()->getSize(), 3);
  EXPECT_EQ(f.y()->getSize(), 3);

  // Depth 0 does not split: each value gets 1 / size, a branch, no success.
  ImpactFixture g({{0, 1, 2, 3}, {0, 1, 2, 3}});
  EXPECT_NEAR(g.estimator.getVarLocalRest(g.x(), 0), 1.0, 1e-12);
  EXPECT_EQ(g.estimator.getNumberOfInstantiations(g.x(), 3), 1);
  EXPECT_DOUBLE_EQ(g.estimator.getSuccessRate(g.x(), 3), 0.0);
}

TEST(ImpactEstimator, AValueTrialOnAnEightValueVariableLeavesAnEighth) {
  ImpactFixture f({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}});
  EXPECT_DOUBLE_EQ(f.estimator.getValueLocalRest(f.x(), 5), 0.125);
  QacZTRIntVarI* outside = f.s.add({0, 1, 2});
  EXPECT_DOUBLE_EQ(f.estimator.getValueLocalRest(outside, 2), 1.0);
  EXPECT_DOUBLE_EQ(f.estimator.getValueLocalRest(outside, 9), 0.0);
}

TEST(ImpactEstimator, RandomProbesDrawDistinctValuesByDomainSize) {
  struct Case {
    long size;
    long count;
    long probed;
  };
  for (const Case& c : std::vector<Case>{{5, -1, 1}, {6, -1, 2}, {101, -1, 3}, {4, 10, 4}, {6, 0, 0}, {6, 4, 4}}) {
    std::vector<long> values;
    for (long v = 0; v < c.size; ++v) values.push_back(v);
    ImpactFixture f({values});
    f.estimator.randomProbes(f.x(), c.count);
    const QacIntVarImpact* r = f.estimator.getVarImpact(f.x());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->_values.getUsedSize(), c.probed) << c.size << " " << c.count;
    EXPECT_EQ(r->_nbBranches, c.probed);
    for (long i = 0; i < r->_values.getUsedSize(); ++i) EXPECT_EQ(r->_values.getRecord(i)._nbBranches, 1);
  }
}

TEST(ImpactEstimator, EstimateRemovesTheValuesWhoseProbeFailed) {
  ImpactFixture f({{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}});
  // x < y, z in {2, 3} different from both: propagation alone removes
  // nothing from x in {0, 1, 2}, only the probe of x = 2 fails.
  f.s.m()->add(QacGt(f.y(), f.x()), nullptr);
  f.s.m()->add(QacNeq(f.s.vars[2], f.x()), nullptr);
  f.s.m()->add(QacNeq(f.s.vars[2], f.y()), nullptr);
  f.s.m()->add(QacNeqCst(f.s.vars[2], 0), nullptr);
  f.s.m()->add(QacNeqCst(f.s.vars[2], 1), nullptr);  // z in {2, 3}
  // x = 2 forces y = 3 and z = 2 = x: fails. Every other probe succeeds.
  f.estimator.estimate(f.s.array(), 10);
  EXPECT_EQ(f.x()->getSize(), 2);
  EXPECT_FALSE(f.x()->isInDomain(2));
  EXPECT_EQ(f.estimator.getNumberOfFails(f.x(), 2), 1);
  EXPECT_EQ(f.y()->getSize(), 3);

  // Count 0 only resets.
  ImpactFixture g({{0, 1, 2}});
  EXPECT_TRUE(g.decide(g.x(), 1));
  g.estimator.estimate(g.s.array(), 0);
  EXPECT_EQ(g.estimator.getNumberOfInstantiations(g.x(), 1), 0);
  EXPECT_EQ(g.x()->getSize(), 3);
}

TEST(ImpactEstimator, WeakeningShrinksTheVariableSuccessStatistics) {
  QacImpactParameters zeroFactor;
  zeroFactor.MeasuresWeakenFactor = 0;  // counts as 1
  for (const QacImpactParameters& p : {QacImpactParameters(), zeroFactor}) {
    ImpactFixture f({{0, 1, 2, 3}, {0, 1, 2, 3}}, p);
    f.estimator.initImpacts(f.x());
    f.estimator.initImpacts(f.y());
    QacIntVarImpact* x = f.estimator.getVarImpact(f.x());
    QacIntVarImpact* y = f.estimator.getVarImpact(f.y());
    x->_nbBranches = 30, x->_nbSuccesses = 15;
    y->_nbBranches = 20, y->_nbSuccesses = 5;
    f.estimator.weakenMeasures();
    EXPECT_EQ(x->_nbBranches, 20);
    EXPECT_DOUBLE_EQ(x->_nbSuccesses, 10);
    EXPECT_EQ(y->_nbBranches, 20);
    EXPECT_DOUBLE_EQ(y->_nbSuccesses, 5);
  }
}

// Tells the estimator of every domain change, as the strategy manager's
// change demon does.
class ChangeDemon : public QacIDemonI {
public:
  ChangeDemon(QacIntImpactEstimator* e, QacZTRIntVarI* x) : _e(e), _x(x) {}
  void propagate() override { _e->domainChanged(_x); }

private:
  QacIntImpactEstimator* _e;
  QacZTRIntVarI* _x;
};

TEST(ImpactEstimator, TheCachedRestFollowsDomainChangesAndBacktracking) {
  ImpactFixture f({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}});
  for (long v = 0; v < 10; ++v) EXPECT_TRUE(f.decide(f.x(), v));  // each value: rest 1/10
  const double full = f.estimator.getImpact(f.x());
  EXPECT_NEAR(full, 1 - 10 * 0.1, 1e-12);
  QacIntVarImpact* r = f.estimator.getVarImpact(f.x());
  ASSERT_TRUE(r->isRestValid());
  ChangeDemon demon(&f.estimator, f.x());
  f.x()->whenDomain(&demon);

  QacZTRManagerI* m = f.s.m();
  bool checked = false;
  m->solve(kal_test::goal(m,
                          [&]() -> QacZTRGoalI* {
                            // One value among ten records: followed value by value.
                            f.x()->removeValue(4);
                            EXPECT_TRUE(r->isRestValid());
                            EXPECT_NEAR(r->_rest, 0.9, 1e-12);
                            EXPECT_NEAR(f.estimator.getImpact(f.x()), 0.1, 1e-12);
                            // Two bound values out of eight left: 8 x 2 >= 8 records, recomputed later.
                            f.x()->setRange(1, 8);
                            EXPECT_FALSE(r->isRestValid());
                            EXPECT_NEAR(f.estimator.getImpact(f.x()), 0.3, 1e-12);
                            checked = true;
                            return nullptr;
                          }),
           1);
  EXPECT_TRUE(checked);
  // Undone with the trial, cache included.
  EXPECT_TRUE(r->isRestValid());
  EXPECT_NEAR(r->_rest, 1.0, 1e-12);
  EXPECT_NEAR(f.estimator.getImpact(f.x()), full, 1e-12);
}

TEST(ImpactEstimator, PrintoutsNameTheRecords) {
  ImpactFixture f({{0, 1, 2, 3}, {0, 1, 2, 3}});
  f.postXLessThanY();
  EXPECT_TRUE(f.decide(f.x(), 1));
  std::ostringstream out;
  f.estimator.printImpacts(out);
  EXPECT_NE(out.str().find(" IMPACT ESTIMATOR, 1 variables"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("    .1: 1 branches, 1 success (SR = 1)"), std::string::npos) << out.str();
  std::ostringstream dump;
  f.estimator.dumpImpactData(dump, f.x());
  EXPECT_EQ(dump.str().rfind("(REST = ", 0), 0u);
}

// The impact filters read the strategy manager's estimator: the value of
// least impact comes first and every measure is the estimator's; without an
// estimator every candidate ties.
TEST(ImpactFilters, ReadTheStrategyManagersEstimator) {
  ImpactFixture f({{0, 1, 2, 3}, {0, 1, 2, 3}});
  f.postXLessThanY();  // x in {0, 1, 2}
  f.state.setStrategyManager(&f.strategy);
  QacIntValueFilter* byImpact = QacValueImpactFilter(&f.state, 1, 0, QorSelectionType(0));
  QacIntVarFilter* bySuccess = QacVarSuccessRateFilter(&f.state, 0, 0, QorSelectionType(0));
  EXPECT_STREQ(byImpact->getName(), "ValueImpact");
  EXPECT_STREQ(bySuccess->getName(), "VarSuccessRate");
  std::vector<long> values = {0, 1, 2};
  EXPECT_EQ(byImpact->filter(values.data(), 3, nullptr, f.x()), 3);
  EXPECT_DOUBLE_EQ(bySuccess->eval(f.x()), 0.0);

  f.strategy.setImpactEstimator(&f.estimator);
  EXPECT_TRUE(f.decide(f.x(), 1));  // rest 2 / 9
  EXPECT_TRUE(f.decide(f.x(), 2));  // rest 1 / 9
  ASSERT_EQ(byImpact->filter(values.data(), 3, nullptr, f.x()), 1);
  EXPECT_EQ(values[0], 1);
  EXPECT_DOUBLE_EQ(byImpact->eval(f.x(), 2), f.estimator.getImpact(f.x(), 2, 1));
  EXPECT_DOUBLE_EQ(bySuccess->eval(f.x()), f.estimator.getSuccessRate(f.x()));
  EXPECT_DOUBLE_EQ(QacVarImpactFilter(&f.state, 1, 0, QorSelectionType(0))->eval(f.x()), f.estimator.getImpact(f.x()));
  EXPECT_DOUBLE_EQ(QacValueLocalImpactFilter(&f.state, 1, 0, QorSelectionType(0))->eval(f.x(), 1),
                   f.estimator.getLocalImpact(f.x(), 1));
  f.strategy.setImpactEstimator(nullptr);
}

}  // namespace
