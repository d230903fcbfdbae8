// Indicator and general constraints: storage, queries and optima through the MIP solver.
#include <functional>
#include <string>
#include <vector>

#include "vrx_test_util.h"

namespace {

using GConstr = VrxFixture;
const double INF = VRX_INFBOUND;

void indicator(VrxFixture& f, int type, int z, int comp, std::vector<int> idx, std::vector<double> val, char sense,
               double rhs, const char* name = nullptr) {
  vrxlong beg = 0;
  char* nm = const_cast<char*>(name);
  ASSERT_EQ(VRXLaddindconstraints(f.env, f.lp, 1, &type, &z, &comp, (vrxlong)idx.size(), &rhs, &sense, &beg,
                                  idx.data(), val.data(), name ? &nm : nullptr),
            0);
}

struct GcCase {
  const char* name;
  std::function<void(VrxFixture&)> build;
  double opt;
};

class GcTable : public VrxFixture, public ::testing::WithParamInterface<GcCase> {};

TEST_P(GcTable, SolvesToKnownOptimum) {
  GetParam().build(*this);
  EXPECT_EQ(VRXLgetprobtype(env, lp), VRXPROB_MILP);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  ASSERT_EQ(VRXLgetstat(env, lp), VRXMIP_OPTIMAL) << GetParam().name;
  EXPECT_NEAR(objval(), GetParam().opt, 1e-6) << GetParam().name;
  EXPECT_EQ((int)x().size(), VRXLgetnumcols(env, lp));  // hidden columns stay hidden
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GcTable,
    ::testing::Values(
        // z = 1 -> x <= 2; max x + 9z
        GcCase{"indicator_big_m",
               [](VrxFixture& f) {
                 f.cols({1, 9}, {0, 0}, {10, 1}, "CB");
                 indicator(f, 1, 1, 0, {0}, {1}, 'L', 2);
                 VRXLchgobjsen(f.env, f.lp, VRX_MAX);
               },
               11},
        // z = 0 -> x <= 2; max x - 9z
        GcCase{"indicator_complemented",
               [](VrxFixture& f) {
                 f.cols({1, -9}, {0, 0}, {10, 1}, "CB");
                 indicator(f, 1, 1, 1, {0}, {1}, 'L', 2);
                 VRXLchgobjsen(f.env, f.lp, VRX_MAX);
               },
               2},
        // no finite bound on x: the set of type 1 carries the implication
        GcCase{"indicator_unbounded_column",
               [](VrxFixture& f) {
                 f.cols({-1, -30}, {0, 0}, {INF, 1}, "CB");
                 f.row({1, 0}, 'L', 20);
                 indicator(f, 1, 1, 0, {0}, {1}, 'L', 3);
               },
               -33},
        // z = 1 -> x >= 5; min x - 6z
        GcCase{"indicator_greater",
               [](VrxFixture& f) {
                 f.cols({1, -6}, {0, 0}, {10, 1}, "CB");
                 indicator(f, 1, 1, 0, {0}, {1}, 'G', 5);
               },
               -1},
        // x <= 4 -> z = 1; min x + z: z = 0 forces x >= 5
        GcCase{"row_implies_indicator",
               [](VrxFixture& f) {
                 f.cols({1, 1}, {0, 0}, {10, 1}, "IB");
                 indicator(f, 2, 1, 0, {0}, {1}, 'L', 4);
               },
               1},
        // z <-> x <= 4; max x + 5z
        GcCase{"equivalence",
               [](VrxFixture& f) {
                 f.cols({1, 5}, {0, 0}, {10, 1}, "IB");
                 indicator(f, 3, 1, 0, {0}, {1}, 'L', 4);
                 VRXLchgobjsen(f.env, f.lp, VRX_MAX);
               },
               10},
        GcCase{"abs",
               [](VrxFixture& f) {
                 f.cols({0, 1}, {-5, 0}, {3, INF});
                 ASSERT_EQ(VRXEaddabs(f.env, f.lp, 1, 0, "a"), 0);
                 VRXLchgobjsen(f.env, f.lp, VRX_MAX);
               },
               5},
        // y = min(x0, x1, 7), max y
        GcCase{"min_with_constant",
               [](VrxFixture& f) {
                 f.cols({0, 0, 1}, {0, 0, -INF}, {10, 10, INF});
                 int pos[2] = {0, 1}, c[2] = {0, 1};
                 double ones[2] = {1, 1};
                 ASSERT_EQ(VRXEaddminexpr(f.env, f.lp, 2, ones, 2, 2, pos, c, ones, "m", 7), 0);
                 VRXLchgobjsen(f.env, f.lp, VRX_MAX);
               },
               7},
        // y = max(x0, x1) with no constant, x0 in [3,10]: min y
        GcCase{"max",
               [](VrxFixture& f) {
                 f.cols({0, 0, 1}, {3, 0, -INF}, {10, 10, INF});
                 int pos[2] = {0, 1}, c[2] = {0, 1};
                 double ones[2] = {1, 1};
                 ASSERT_EQ(VRXEaddmaxexpr(f.env, f.lp, 2, ones, 2, 2, pos, c, ones, nullptr, -1e30), 0);
               },
               3},
        // tent peaking at (2, 5) with slopes 1 and -1, x in [0, 6]: min y is f(6) = 1
        GcCase{"pwl_tent_min",
               [](VrxFixture& f) {
                 f.cols({0, 1}, {0, -INF}, {6, INF});
                 double bp[1] = {2}, sl[2] = {1, -1};
                 ASSERT_EQ(VRXEaddpwl(f.env, f.lp, 1, 1, bp, 2, sl, 2, 5, 0, "tent"), 0);
               },
               1},
        GcCase{"pwl_tent_max",
               [](VrxFixture& f) {
                 f.cols({0, 1}, {0, -INF}, {6, INF});
                 double bp[1] = {2}, sl[2] = {1, -1};
                 ASSERT_EQ(VRXEaddpwl(f.env, f.lp, 1, 1, bp, 2, sl, 2, 5, 0, "tent"), 0);
                 VRXLchgobjsen(f.env, f.lp, VRX_MAX);
               },
               5},
        // no breakpoint: the line of slope 2 through (1, 5), x in [0, 4]: min y is f(0) = 3
        GcCase{"pwl_line_through_anchor",
               [](VrxFixture& f) {
                 f.cols({0, 1}, {0, -INF}, {4, INF});
                 double sl[1] = {2};
                 ASSERT_EQ(VRXEaddpwl(f.env, f.lp, 1, 0, nullptr, 1, sl, 1, 5, 0, nullptr), 0);
               },
               3},
        // a step of 3 at x = 2 over a flat 1: min y - 0.1x reaches 1 - 0.2
        GcCase{"pwl_step",
               [](VrxFixture& f) {
                 f.cols({-0.1, 1}, {0, -INF}, {4, INF});
                 double bp[2] = {2, 2}, sl[3] = {0, 3, 0};
                 ASSERT_EQ(VRXEaddpwl(f.env, f.lp, 1, 2, bp, 3, sl, 0, 1, 0, nullptr), 0);
               },
               0.8},
        // the same step anchored at the jump: (2, 4) is the value after it, 1 the value before
        GcCase{"pwl_anchor_at_jump",
               [](VrxFixture& f) {
                 f.cols({-0.1, 1}, {0, -INF}, {4, INF});
                 double bp[2] = {2, 2}, sl[3] = {0, 3, 0};
                 ASSERT_EQ(VRXEaddpwl(f.env, f.lp, 1, 2, bp, 3, sl, 2, 4, 0, nullptr), 0);
               },
               0.8},
        // y = x up to a drop of 3 at the upper bound 2: max y - 0.1x is the value just before it
        GcCase{"pwl_jump_at_upper_bound",
               [](VrxFixture& f) {
                 f.cols({-0.1, 1}, {0, -INF}, {2, INF});
                 double bp[3] = {1, 2, 2}, sl[4] = {1, 1, -3, 1};
                 ASSERT_EQ(VRXEaddpwl(f.env, f.lp, 1, 3, bp, 4, sl, 0, 0, 0, nullptr), 0);
                 VRXLchgobjsen(f.env, f.lp, VRX_MAX);
               },
               1.8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GConstr, IndicatorsReadBackThroughSizedQueries) {
  cols({1, 1, 0}, {0, 0, 0}, {10, 10, 1}, "CCB");
  indicator(*this, 3, 2, 1, {0, 1}, {2, 3}, 'G', 4, "ind");
  EXPECT_EQ(VRXLgetnumindconstrs(env, lp), 1);
  int type, z, comp, nz, surplus;
  double rhs;
  char sense;
  EXPECT_EQ(VRXgetindconstraints(env, lp, &type, &z, &comp, &nz, &rhs, &sense, nullptr, nullptr, nullptr, 0,
                                 &surplus, 0, 0),
            VRXERR_NEGATIVE_SURPLUS);
  EXPECT_EQ(surplus, -2);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(z, 2);
  EXPECT_EQ(comp, 1);
  EXPECT_EQ(sense, 'G');
  int beg, ind[2];
  double val[2];
  ASSERT_EQ(VRXgetindconstraints(env, lp, &type, &z, &comp, &nz, &rhs, &sense, &beg, ind, val, 2, &surplus, 0, 0), 0);
  EXPECT_EQ(nz, 2);
  EXPECT_EQ(ind[1], 1);
  EXPECT_EQ(val[1], 3);
  char buf[8];
  EXPECT_EQ(VRXgetindconstrname(env, lp, nullptr, 0, &surplus, 0), VRXERR_NEGATIVE_SURPLUS);
  EXPECT_EQ(surplus, -4);
  ASSERT_EQ(VRXgetindconstrname(env, lp, buf, 4, &surplus, 0), 0);
  EXPECT_STREQ(buf, "ind");
  // deleting column 0 renumbers; deleting the indicator column removes the constraint
  ASSERT_EQ(VRXLdelcols(env, lp, 0, 0), 0);
  ASSERT_EQ(VRXgetindconstraints(env, lp, &type, &z, &comp, &nz, &rhs, &sense, &beg, ind, val, 2, &surplus, 0, 0), 0);
  EXPECT_EQ(z, 1);
  EXPECT_EQ(nz, 1);
  EXPECT_EQ(ind[0], 0);
  ASSERT_EQ(VRXLdelcols(env, lp, 1, 1), 0);
  EXPECT_EQ(VRXLgetnumindconstrs(env, lp), 0);
}

TEST_F(GConstr, DeletionByKindAndRefusals) {
  cols({0, 0, 1}, {0, 0, 0}, {10, 10, 10});
  int pos[2] = {0, 1}, c[2] = {0, 1};
  double ones[2] = {1, 1}, twos[2] = {2, 2};
  ASSERT_EQ(VRXEaddminexpr(env, lp, 2, ones, 2, 2, pos, c, ones, "m1", 1e20), 0);
  ASSERT_EQ(VRXEaddmaxexpr(env, lp, 2, ones, 2, 2, pos, c, ones, "m2", -1e20), 0);
  ASSERT_EQ(VRXEaddminexpr(env, lp, 2, ones, 2, 2, pos, c, ones, "m3", 1e20), 0);
  EXPECT_EQ(VRXEaddminexpr(env, lp, 2, ones, 2, 2, pos, c, twos, "bad", 1e20), VRXERR_NOT_SUPPORTED);
  ASSERT_EQ(VRXEdelgconstrs(env, lp, 8, 0, 0), 0);
  EXPECT_EQ(VRXEdelgconstrs(env, lp, 8, 1, 1), VRXERR_INDEX_RANGE);
  ASSERT_EQ(VRXEdelgconstrs(env, lp, 9, 0, 0), 0);
  ASSERT_EQ(VRXEdelgconstrs(env, lp, 8, 0, 0), 0);
  EXPECT_EQ(VRXEdelgconstrs(env, lp, 5, 0, 0), VRXERR_BAD_ARGUMENT);
  // the continuous optimiser refuses what it cannot honour
  ASSERT_EQ(VRXEaddabs(env, lp, 2, 0, nullptr), 0);
  ASSERT_EQ(VRXLchgprobtype(env, lp, VRXPROB_LP), 0);
  EXPECT_EQ(VRXLlpopt(env, lp), VRXERR_NOT_FOR_MIP);
  double bp[2] = {1, 0}, sl[3] = {0, 0, 0};
  EXPECT_EQ(VRXEaddpwl(env, lp, 2, 2, bp, 3, sl, 0, 0, 0, nullptr), VRXERR_BAD_ARGUMENT);
  EXPECT_EQ(VRXEaddpwl(env, lp, 2, 2, bp, 2, sl, 0, 0, 0, nullptr), VRXERR_BAD_ARGUMENT);
  EXPECT_EQ(VRXLgetnumpwl(env, lp), 0);
}

}  // namespace
