// Float search goals: the split point, the order of the halves, the
// choosers' candidates and ties, the cyclic split, and bound shaving that
// leaves bounds a probe can support.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/floats/float_arrays.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/search.h"
#include "engine/search/float_goals.h"

namespace {

constexpr double M = 1.7976931348623157e308;
constexpr double Inf = std::numeric_limits<double>::infinity();

struct FloatStore {
  QacZTRManagerI m{1, nullptr};
  FloatStore() { m._editMode = 0; }
  QacZTRFloatVar var(double lo, double hi) { return QacZTRFloatVar(QacZTRNewFloatVar(&m, lo, hi)); }
  QacZTRFloatVarArray array(std::initializer_list<QacZTRFloatVar> vars) {
    auto* a = new (&m) QacZTRFloatVarArrayI(&m, static_cast<long>(vars.size()));
    long i = 0;
    for (const QacZTRFloatVar& v : vars) a->_elements[i++] = v.getImpl();
    return QacZTRFloatVarArray(a);
  }
  // The value of x at the first solution of the goal.
  double first(QacZTRGoalI* goal, QacZTRFloatVar x) {
    QacZTRSearchI* s = m.startSearch(goal);
    EXPECT_TRUE(s->next());
    const double v = x._getMin();
    EXPECT_TRUE(x._isFixed());
    s->endSearch();
    return v;  // the search keeps its state: one variable per search
  }
};

TEST(FloatSplitPoint, MidpointsAndUnboundedRanges) {
  FloatStore f;
  EXPECT_EQ(QacComputeFloatVarMid(f.var(-Inf, Inf)), 0);
  EXPECT_EQ(QacComputeFloatVarMid(f.var(-Inf, 5)), -M);
  EXPECT_EQ(QacComputeFloatVarMid(f.var(3, Inf)), M);
  EXPECT_EQ(QacComputeFloatVarMid(f.var(M / 2, M)), 0.75 * M);
  EXPECT_EQ(QacComputeFloatVarMid(f.var(-1, 3)), 1);
}

TEST(FloatInstantiate, TheDirectionOrdersTheHalves) {
  FloatStore f;
  QacZTRFloatVar low = f.var(0, 1), high = f.var(0, 1), x = f.var(0, 1);
  EXPECT_LT(f.first(QacInstantiate(low, 0, 0), low), 1e-6);
  EXPECT_GT(f.first(QacInstantiate(high, 1, 0), high), 1 - 1e-6);
  // One split only: the upper half, not fixed.
  QacZTRSearchI* s = f.m.startSearch(QacBestInstantiate(x, 1, 0));
  ASSERT_TRUE(s->next());
  EXPECT_EQ(x._getMin(), 0.5);
  EXPECT_EQ(x._getMax(), 1);
  s->endSearch();
}

TEST(FloatChoosers, CandidatesKeysAndTies) {
  FloatStore f;
  QacZTRFloatVarArray wide = f.array({f.var(-Inf, Inf), f.var(0, Inf)});
  EXPECT_EQ(QacChooseMinSizeFloat(wide), -1);
  EXPECT_EQ(QacChooseMinMaxFloat(wide), -1);
  EXPECT_EQ(QacChooseMaxMinFloat(wide), 1);
  EXPECT_EQ(QacChooseFirstUnboundFloat(wide), 0);
  // Sizes 4, 2, 2, 0 (fixed): the first of the two smallest.
  QacZTRFloatVarArray a = f.array({f.var(0, 4), f.var(5, 7), f.var(-3, -1), f.var(2, 2)});
  EXPECT_EQ(QacChooseFirstUnboundFloat(a), 0);
  EXPECT_EQ(QacChooseMinSizeFloat(a), 1);
  EXPECT_EQ(QacChooseMaxSizeFloat(a), 0);
  EXPECT_EQ(QacChooseMinMinFloat(a), 2);
  EXPECT_EQ(QacChooseMinMaxFloat(a), 2);
  EXPECT_EQ(QacChooseMaxMinFloat(a), 1);
  EXPECT_EQ(QacChooseMaxMaxFloat(a), 1);
}

TEST(FloatGenerate, EveryChosenVariableEndsFixed) {
  FloatStore f;
  using Make = QacZTRGoalI* (*)(QacZTRFloatVarArray);
  const Make makers[] = {[](QacZTRFloatVarArray v) { return QacGenerate(v, QacChooseMinSizeFloat, 0, 0); },
                         [](QacZTRFloatVarArray v) { return QacBestGenerate(v, QacChooseMaxSizeFloat, 1, 0); },
                         [](QacZTRFloatVarArray v) { return QacSplit(v, 0); }};
  for (Make make : makers) {
    QacZTRFloatVar x = f.var(0, 1), y = f.var(-2, 2);
    QacZTRSearchI* s = f.m.startSearch(make(f.array({x, y})));
    ASSERT_TRUE(s->next());
    EXPECT_TRUE(x._isFixed());
    EXPECT_TRUE(y._isFixed());
    s->endSearch();
  }
  EXPECT_TRUE(f.m.solve(QacSplit(f.array({}), 0), 1));
}

TEST(FloatBounds, ShavingKeepsBoundsThatAProbeSupports) {
  FloatStore f;
  QacZTRFloatVar x = f.var(0, 10);
  QacZTRFloatVarArray a = f.array({x});
  // Nothing constrains x: every probe succeeds and nothing moves.
  f.m._editMode = 1;
  EXPECT_TRUE(QacSolveBounds(a, 0.01));
  EXPECT_EQ(x._getMin(), 0);
  EXPECT_EQ(x._getMax(), 10);
  f.m._editMode = 0;
  EXPECT_TRUE(f.m.solve(QacGenerateBounds(x, 0.01), 1));
  EXPECT_FALSE(QacSolveVar(x, 0.2));
}

}  // namespace

namespace {

TEST(FloatBranching, DefaultGoalSplitsTheSmallestUntilAllAreBound) {
  FloatStore f;
  QacZTRFloatVar x = f.var(0, 8), y = f.var(0, 1), z = f.var(3, 3);
  QacZTRFloatVarArray a = f.array({x, y, z});
  EXPECT_EQ(QacIndexOfSmallestDomain(a), 1);
  EXPECT_EQ(QacIndexOfSmallestDomain(f.array({z})), -1);
  EXPECT_EQ(QacFloatVarMid(f.var(-Inf, 5).getImpl()), -M);
  // Fixed variables pass the check; an unfixed one is an error, not a fail.
  EXPECT_TRUE(f.m.solve(QacCheckFloatGoal(&f.m, f.array({z})), 1));
  QacZTRSearchI* s = f.m.startSearch(QacAnd(QacDefaultFloatGoal(&f.m, a), QacCheckFloatGoal(&f.m, a)));
  ASSERT_TRUE(s->next());
  EXPECT_TRUE(x._isFixed() && y._isFixed());
  s->endSearch();

  FloatStore g;
  try {
    g.m.solve(QacCheckFloatGoal(&g.m, g.array({g.var(0, 1)})), 1);
    ADD_FAILURE() << "the variable is not fixed";
  } catch (const QacException& e) {
    EXPECT_STREQ(e.getMessage(), "At least one floating-point variable is not fixed.");
  }
}

TEST(FloatBranching, HalvesNarrowToHalfLines) {
  FloatStore f;
  QacZTRFloatVar x = f.var(0, 8);
  EXPECT_TRUE(f.m.solve(QacAnd(QacFloatVarBranchUp(&f.m, x.getImpl(), 2), QacFloatVarBranchDown(&f.m, x.getImpl(), 5)), 0));
  EXPECT_EQ(x._getMin(), 2);
  EXPECT_EQ(x._getMax(), 5);
  EXPECT_FALSE(f.m.solve(QacFloatVarBranchUp(&f.m, x.getImpl(), 9), 1));
}

}  // namespace
