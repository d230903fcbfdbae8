// Lexicographic multi-objective solves of the library.
#include <cmath>
#include <limits>
#include <vector>

#include "vorax/vrx_test_util.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct MultiObj : VrxFixture {
  // dense criterion k over all columns
  void crit(int k, const std::vector<double>& c, int prio, double weight = 1, double abstol = 0,
            double reltol = 0, double offset = 0) {
    std::vector<int> idx;
    for (int j = 0; j < (int)c.size(); ++j) idx.push_back(j);
    ASSERT_EQ(VRXLmultiobjsetobj(env, lp, k, (int)c.size(), idx.data(), c.data(), offset, weight, prio, abstol,
                                 reltol, nullptr),
              0);
  }
  int solve() {
    EXPECT_EQ(VRXLmultiobjopt(env, lp, nullptr), 0);
    return VRXLgetstat(env, lp);
  }
  // x, y, z in [0, 10], x + y + z <= 12
  void box(const char* types = "") {
    cols({0, 0, 0}, {0, 0, 0}, {10, 10, 10}, types);
    row({1, 1, 1}, 'L', 12);
  }
};

TEST_F(MultiObj, LevelsKeepTheOptimaOfTheLevelsAbove) {
  box("III");
  ASSERT_EQ(VRXLsetnumobjs(env, lp, 3), 0);
  EXPECT_EQ(VRXEismultiobj(env, lp), 1);
  crit(0, {-1, 0, 0}, 5);  // most x
  crit(1, {0, -1, 0}, 3);  // then most y
  crit(2, {0, 0, -1}, 1);  // then most z
  EXPECT_EQ(VRXEgetnumprios(env, lp), 3);
  EXPECT_EQ(solve(), VRX_STAT_MULTIOBJ_OPTIMAL);
  std::vector<double> v = x();
  EXPECT_NEAR(v[0], 10, 1e-6);
  EXPECT_NEAR(v[1], 2, 1e-6);
  EXPECT_NEAR(v[2], 0, 1e-6);
  // the objective value is that of the first criterion
  EXPECT_NEAR(objval(), -10, 1e-6);
  EXPECT_EQ(VRXLmultiobjgetnumsolves(env, lp), 3);
  double level = 0;
  ASSERT_EQ(VRXLmultiobjgetdblinfo(env, lp, 1, &level, VRX_MULTIOBJ_OBJVAL), 0);
  EXPECT_NEAR(level, -2, 1e-6);
  int prio = 0, nobjs = 0, stat = 0;
  ASSERT_EQ(VRXLmultiobjgetdiminfo(env, lp, 2, &prio, VRX_MULTIOBJ_PRIORITY), 0);
  EXPECT_EQ(prio, 1);
  ASSERT_EQ(VRXLmultiobjgetdiminfo(env, lp, 0, &nobjs, VRX_MULTIOBJ_NOBJS), 0);
  EXPECT_EQ(nobjs, 1);
  ASSERT_EQ(VRXLmultiobjgetintinfo(env, lp, 0, &stat, VRX_MULTIOBJ_STATUS), 0);
  EXPECT_EQ(stat, VRXMIP_OPTIMAL);
  EXPECT_NE(VRXLmultiobjgetintinfo(env, lp, 3, &stat, VRX_MULTIOBJ_STATUS), 0);
  // each level's feasibility flags, counters and time
  int pfeas = 0, dfeas = 0;
  ASSERT_EQ(VRXLmultiobjgetintinfo(env, lp, 1, &pfeas, VRX_MULTIOBJ_PFEAS), 0);
  ASSERT_EQ(VRXLmultiobjgetintinfo(env, lp, 1, &dfeas, VRX_MULTIOBJ_DFEAS), 0);
  EXPECT_EQ(pfeas, 1);
  EXPECT_EQ(dfeas, 0);  // a mixed-integer level has no dual solution
  vrxlong count = 0;
  ASSERT_EQ(VRXLmultiobjgetcntinfo(env, lp, 0, &count, VRX_MULTIOBJ_PPUSH), 0);
  EXPECT_EQ(count, -1);
  ASSERT_EQ(VRXLmultiobjgetcntinfo(env, lp, 0, &count, VRX_MULTIOBJ_NODECNT), 0);
  EXPECT_GE(count, 0);
  double seconds = -1;
  ASSERT_EQ(VRXLmultiobjgetdblinfo(env, lp, 2, &seconds, VRX_MULTIOBJ_TIME), 0);
  EXPECT_GE(seconds, 0);
  EXPECT_EQ(VRXLmultiobjgetintinfo(env, lp, 0, &stat, VRX_MULTIOBJ_PRIORITY), VRXERR_BAD_ARGUMENT);
}

TEST_F(MultiObj, ToleranceLetsTheNextLevelsTrade) {
  // Criteria of the same priority are summed with their weights; the
  // top level may lose 3 (absolute) or 20% (relative) of its optimum.
  struct Case {
    double abstol, reltol, x, y;
  } cases[] = {{0, 0, 10, 2}, {3, 0, 7, 5}, {0, 0.2, 8, 4}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    box();
    ASSERT_EQ(VRXLsetnumobjs(env, lp, 3), 0);
    crit(0, {-1, 0, 0}, 2, 0.5, c.abstol, c.reltol);
    crit(1, {-1, 0, 0}, 2, 0.5, c.abstol, c.reltol);  // together: most x
    crit(2, {0, -1, 0}, 1);
    EXPECT_EQ(VRXEgetnumprios(env, lp), 2);
    EXPECT_EQ(solve(), VRX_STAT_MULTIOBJ_OPTIMAL);
    std::vector<double> v = x();
    EXPECT_NEAR(v[0], c.x, 1e-6) << c.abstol << " " << c.reltol;
    EXPECT_NEAR(v[1], c.y, 1e-6) << c.abstol << " " << c.reltol;
  }
}

TEST_F(MultiObj, TheProblemSenseAppliesToEveryCriterionAndNaNMeansDefault) {
  box();
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  ASSERT_EQ(VRXLsetnumobjs(env, lp, 2), 0);
  crit(0, {0, 1, 0}, 1, kNaN, kNaN, kNaN, 100);  // most y
  crit(1, {0, 0, -1}, 0, kNaN, kNaN, kNaN);      // then least z
  double w = 0, abstol = -1, offset = 0;
  ASSERT_EQ(VRXmultiobjgetobj(env, lp, 0, nullptr, 0, 2, &offset, &w, nullptr, &abstol, nullptr), 0);
  EXPECT_EQ(w, 1.0);
  EXPECT_GE(abstol, 0.0);
  EXPECT_EQ(offset, 100.0);
  EXPECT_EQ(solve(), VRX_STAT_MULTIOBJ_OPTIMAL);
  std::vector<double> v = x();
  EXPECT_NEAR(v[1], 10, 1e-5);
  EXPECT_NEAR(v[2], 0, 1e-5);
  EXPECT_NEAR(objval(), 110, 1e-5);
}

TEST_F(MultiObj, InfeasibleAndUnboundedTopLevels) {
  cols({0, 0}, {0, 0}, {1e20, 1e20});
  row({1, 1}, 'G', 5);
  ASSERT_EQ(VRXLsetnumobjs(env, lp, 2), 0);
  crit(0, {-1, 0}, 1);  // x unbounded above
  crit(1, {0, 1}, 0);
  int st = solve();
  EXPECT_TRUE(st == VRX_STAT_MULTIOBJ_UNBOUNDED || st == VRX_STAT_MULTIOBJ_INForUNBD) << st;
  row({1, 0}, 'L', -1);  // now infeasible
  st = solve();
  EXPECT_TRUE(st == VRX_STAT_MULTIOBJ_INFEASIBLE || st == VRX_STAT_MULTIOBJ_INForUNBD) << st;
  double v = 0;
  EXPECT_NE(VRXLgetx(env, lp, &v, 0, 0), 0);
}

TEST_F(MultiObj, CoefficientsFollowColumnDeletionAndBadArgumentsAreRefused) {
  box();
  ASSERT_EQ(VRXLsetnumobjs(env, lp, 1), 0);
  crit(0, {1, 2, 3}, 0);
  ASSERT_EQ(VRXLdelcols(env, lp, 0, 0), 0);
  double c[2] = {0, 0};
  ASSERT_EQ(VRXmultiobjgetobj(env, lp, 0, c, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(c[0], 2.0);
  EXPECT_EQ(c[1], 3.0);
  int j = 0;
  double one = 1;
  EXPECT_EQ(VRXLmultiobjsetobj(env, lp, 1, 1, &j, &one, 0, 1, 0, 0, 0, nullptr), VRXERR_INDEX_RANGE);
  j = 7;
  EXPECT_NE(VRXLmultiobjsetobj(env, lp, 0, 1, &j, &one, 0, 1, 0, 0, 0, nullptr), 0);
  j = 0;
  EXPECT_EQ(VRXLmultiobjsetobj(env, lp, 0, 1, &j, &one, 0, 1, 0, -1, 0, nullptr), VRXERR_BAD_ARGUMENT);
  EXPECT_EQ(VRXLsetnumobjs(env, lp, -1), VRXERR_BAD_ARGUMENT);
  ASSERT_EQ(VRXLsetnumobjs(env, lp, 0), 0);
  EXPECT_EQ(VRXEismultiobj(env, lp), 0);
  EXPECT_EQ(VRXLgetnumobjs(env, lp), 1);
  EXPECT_NE(VRXLmultiobjopt(env, lp, nullptr), 0);
}

TEST_F(MultiObj, EachLevelRunsWithItsOwnParameterSet) {
  box("III");
  ASSERT_EQ(VRXLsetnumobjs(env, lp, 2), 0);
  crit(0, {-1, 0, 0}, 1);
  crit(1, {0, -1, 0}, 0);
  int st = 0;
  vrxparamset* set = VRXLparamsetcreate(env, &st);
  ASSERT_EQ(st, 0);
  double before = 0, tilim = 0;
  ASSERT_EQ(VRXLgetdblparam(env, VRXPARAM_TimeLimit, &before), 0);
  ASSERT_EQ(VRXLparamsetadddbl(env, set, VRXPARAM_TimeLimit, 50.0), 0);
  vrxparamset* sets[2] = {nullptr, set};
  ASSERT_EQ(VRXLmultiobjopt(env, lp, sets), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_MULTIOBJ_OPTIMAL);
  // the set applied to its level only
  ASSERT_EQ(VRXLgetdblparam(env, VRXPARAM_TimeLimit, &tilim), 0);
  EXPECT_EQ(tilim, before);
  VRXLparamsetfree(env, &set);
}

}  // namespace

namespace {

// A start that is already optimal cuts off the whole relaxation: the run
// keeps the start as its optimum instead of calling the problem infeasible.
TEST_F(MultiObj, AnOptimalMipStartIsTheOptimum) {
  box("III");
  int j[3] = {0, 1, 2};
  double c[3] = {0, 0, -1};
  ASSERT_EQ(VRXLchgobj(env, lp, 3, j, c), 0);
  row({-1, 0, 0}, 'L', -10);
  row({0, -1, 0}, 'L', -2);
  vrxlong beg = 0;
  double start[3] = {10, 2, 0};
  ASSERT_EQ(VRXLaddmipstarts(env, lp, 1, 3, &beg, j, start, nullptr, nullptr), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRXMIP_OPTIMAL);
  EXPECT_NEAR(objval(), 0, 1e-6);
}

}  // namespace
