// Conflict refinement and feasibility relaxation of infeasible problems.
#include <cmath>
#include <vector>

#include "vorax/vrx_test_util.h"

namespace {

struct Groups {
  std::vector<double> pref;
  std::vector<vrxlong> beg;
  std::vector<int> ind;
  std::vector<char> type;
  void add(double p, std::vector<std::pair<char, int>> elements) {
    pref.push_back(p);
    beg.push_back((vrxlong)ind.size());
    for (auto [t, i] : elements) {
      type.push_back(t);
      ind.push_back(i);
    }
  }
};

struct Relax : VrxFixture {
  // x + y >= 10 (0), x <= 3 (1), y <= 4 (2), x - y <= 100 (3): rows 0-2 conflict.
  void smallInfeasible() {
    cols({1, 1}, {0, 0}, {1e20, 1e20}, "", {"x", "y"});
    row({1, 1}, 'G', 10, 0, "need");
    row({1, 0}, 'L', 3, 0, "capX");
    row({0, 1}, 'L', 4, 0, "capY");
    row({1, -1}, 'L', 100, 0, "loose");
  }
  Groups rowGroups(int n, double p = 1) {
    Groups g;
    for (int i = 0; i < n; ++i) g.add(p, {{3, i}});
    return g;
  }
  void fresh() {
    TearDown();
    SetUp();
  }
  int refine(Groups& g) {
    return VRXLrefineconflictext(env, lp, (vrxlong)g.pref.size(), (vrxlong)g.ind.size(), g.pref.data(), g.beg.data(),
                                 g.ind.data(), g.type.data());
  }
  std::vector<int> groupStats(int n) {
    std::vector<int> s(n, 99);
    EXPECT_EQ(VRXLgetconflictext(env, lp, s.data(), 0, n - 1), 0);
    return s;
  }
  // Solves a copy of the rows kept; answers the status.
  int statusWithout(int dropRow) {
    std::vector<int> del = {dropRow};
    // a free row stands in for the dropped one
    char l = 'L';
    double big = 1e20;
    EXPECT_EQ(VRXLchgsense(env, lp, 1, del.data(), &l), 0);
    EXPECT_EQ(VRXLchgrhs(env, lp, 1, del.data(), &big), 0);
    EXPECT_EQ(VRXLlpopt(env, lp), 0);
    return VRXLgetstat(env, lp);
  }
};

}  // namespace

TEST_F(Relax, TheConflictOfThreeRowsLeavesTheLooseRowOut) {
  smallInfeasible();
  Groups g = rowGroups(4);
  ASSERT_EQ(refine(g), 0);
  EXPECT_EQ(VRX_STAT_CONFLICT_MINIMAL, VRXLgetstat(env, lp));
  EXPECT_EQ((std::vector<int>{3, 3, 3, -1}), groupStats(4));
  int overall = 0, nrows = -1, ncols = -1, rows[4], rstat[4];
  ASSERT_EQ(VRXLgetconflict(env, lp, &overall, rows, rstat, &nrows, nullptr, nullptr, &ncols), 0);
  EXPECT_EQ(VRX_STAT_CONFLICT_MINIMAL, overall);
  EXPECT_EQ(3, nrows);
  EXPECT_EQ(0, ncols);
}

// Minimal: each member dropped alone makes the problem feasible.
TEST_F(Relax, EveryMemberIsNeeded) {
  for (int drop = 0; drop < 3; ++drop) {
    fresh();
    smallInfeasible();
    Groups g = rowGroups(4);
    ASSERT_EQ(refine(g), 0);
    ASSERT_EQ(3, groupStats(4)[drop]);
    EXPECT_EQ(VRX_STAT_OPTIMAL, statusWithout(drop)) << "row " << drop;
  }
}

TEST_F(Relax, AColumnBoundGroupIsReportedByItsSide) {
  cols({1}, {0}, {3}, "", {"x"});
  row({1}, 'G', 5);
  row({1}, 'G', -7);
  Groups g;
  g.add(1, {{2, 0}});  // upper bound of x
  g.add(1, {{1, 0}});  // lower bound of x
  g.add(1, {{3, 0}});
  g.add(1, {{3, 1}});
  ASSERT_EQ(refine(g), 0);
  EXPECT_EQ((std::vector<int>{3, -1, 3, -1}), groupStats(4));
  int overall = 0, nr = 0, nc = 0, ri[4], rs[4], ci[4], cs[4];
  ASSERT_EQ(VRXLgetconflict(env, lp, &overall, ri, rs, &nr, ci, cs, &nc), 0);
  ASSERT_EQ(1, nc);
  EXPECT_EQ(0, ci[0]);
  EXPECT_EQ(5, cs[0]);  // the upper bound
  ASSERT_EQ(1, nr);
  EXPECT_EQ(0, ri[0]);
}

TEST_F(Relax, AFeasibleProblemHasNoConflict) {
  cols({1, 1}, {0, 0}, {10, 10});
  row({1, 1}, 'L', 4);
  Groups g = rowGroups(1);
  ASSERT_EQ(refine(g), 0);
  EXPECT_EQ(VRX_STAT_CONFLICT_FEASIBLE, VRXLgetstat(env, lp));
  EXPECT_EQ((std::vector<int>{-1}), groupStats(1));
}

// Two separate conflicts: excluding a member of the first reveals the second.
TEST_F(Relax, ExcludedGroupsGiveTheNextConflict) {
  cols({0, 0}, {0, 0}, {1e20, 1e20});
  row({1, 0}, 'G', 5);
  row({1, 0}, 'L', 2);
  row({0, 1}, 'G', 8);
  row({0, 1}, 'L', 1);
  Groups g = rowGroups(4);
  ASSERT_EQ(refine(g), 0);
  std::vector<int> first = groupStats(4);
  int members = 0;
  for (int s : first) members += s == 3;
  EXPECT_EQ(2, members);
  // exclude what was found
  for (int i = 0; i < 4; ++i)
    if (first[i] == 3) g.pref[i] = -1;
  ASSERT_EQ(refine(g), 0);
  std::vector<int> second = groupStats(4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(first[i] == 3 ? -1 : 3, second[i]) << i;
  // and with all four excluded nothing conflicts
  for (double& p : g.pref) p = -1;
  ASSERT_EQ(refine(g), 0);
  EXPECT_EQ(VRX_STAT_CONFLICT_FEASIBLE, VRXLgetstat(env, lp));
}

// 2x = 3 has a fractional solution: only the integrality makes it infeasible.
TEST_F(Relax, AnIntegerConflictIsFoundByMipRuns) {
  cols({0, 0}, {0, 0}, {10, 10}, "IC");
  row({2, 0}, 'E', 3);
  row({0, 1}, 'L', 4);
  Groups g = rowGroups(2);
  ASSERT_EQ(refine(g), 0);
  EXPECT_EQ(VRX_STAT_CONFLICT_MINIMAL, VRXLgetstat(env, lp));
  EXPECT_EQ((std::vector<int>{3, -1}), groupStats(2));
}

TEST_F(Relax, BadGroupsAreRefused) {
  smallInfeasible();
  int st[1];
  EXPECT_EQ(VRXERR_NO_CONFLICT, VRXLgetconflictext(env, lp, st, 0, 0));
  struct Case {
    char type;
    int index;
    int status;
  } cases[] = {{3, 4, VRXERR_INDEX_RANGE}, {1, -1, VRXERR_INDEX_RANGE}, {0, 0, VRXERR_BAD_ARGUMENT},
               {42, 0, VRXERR_BAD_ARGUMENT}, {4, 0, VRXERR_NOT_SUPPORTED}};
  for (const Case& c : cases) {
    Groups g;
    g.add(1, {{c.type, c.index}});
    EXPECT_EQ(c.status, refine(g)) << (int)c.type << " " << c.index;
  }
  Groups g = rowGroups(2);
  g.beg[1] = 9;  // past the element count
  EXPECT_EQ(VRXERR_BAD_ARGUMENT, refine(g));
  ASSERT_EQ(refine(g = rowGroups(4)), 0);
  EXPECT_EQ(VRXERR_INDEX_RANGE, VRXLgetconflictext(env, lp, st, 3, 4));
}

TEST_F(Relax, AMipStartConflictHoldsTheStartFixed) {
  cols({0, 0}, {0, 0}, {10, 10}, "II");
  row({1, 1}, 'L', 6);
  row({1, -1}, 'G', -100);
  int beg = 0, idx[2] = {0, 1};
  double val[2] = {4, 5};
  ASSERT_EQ(VRXaddmipstarts(env, lp, 1, 2, &beg, idx, val, nullptr, nullptr), 0);
  Groups g = rowGroups(2);
  ASSERT_EQ(VRXLrefinemipstartconflictext(env, lp, 0, 2, 2, g.pref.data(), g.beg.data(), g.ind.data(),
                                          g.type.data()),
            0);
  EXPECT_EQ((std::vector<int>{3, -1}), groupStats(2));
  EXPECT_EQ(VRXERR_INDEX_RANGE, VRXLrefinemipstartconflictext(env, lp, 1, 2, 2, g.pref.data(), g.beg.data(),
                                                              g.ind.data(), g.type.data()));
}

// ---- Feasibility relaxation ----

namespace {
struct FeasCase {
  const char* what;
  std::vector<double> rhsPref;  // one per row of the small problem
  double objective;             // x + y after the second phase
  std::vector<double> x;
};
}  // namespace

TEST_F(Relax, RelaxingRowsMovesTheCheapestSideAndThenOptimises) {
  // Preference 1 everywhere: any mix moving 3 units costs the same; the
  // second phase picks the cheapest objective, the demand row lowered to 7.
  // A zero preference keeps a row hard; a larger one makes moving it cheaper.
  FeasCase cases[] = {
      {"equal", {1, 1, 1, 1}, 7, {3, 4}},
      {"demand hard, capY cheaper", {0, 1, 2, 0}, 10, {3, 7}},
      {"demand hard, capX cheaper", {0, 4, 1, 0}, 10, {6, 4}},
  };
  for (const FeasCase& c : cases) {
    fresh();
    smallInfeasible();
    ASSERT_EQ(VRXEfeasopt(env, lp, c.rhsPref.data(), nullptr, nullptr, nullptr, nullptr), 0) << c.what;
    EXPECT_EQ(VRX_STAT_OPTIMAL_RELAXED_SUM, VRXLgetstat(env, lp)) << c.what;
    EXPECT_NEAR(c.objective, objval(), 1e-6) << c.what;
    std::vector<double> got = x();
    EXPECT_NEAR(c.x[0], got[0], 1e-6) << c.what;
    EXPECT_NEAR(c.x[1], got[1], 1e-6) << c.what;
    double ax[4];
    ASSERT_EQ(VRXLgetax(env, lp, ax, 0, 3), 0);
    EXPECT_NEAR(c.x[0] + c.x[1], ax[0], 1e-6) << c.what;
  }
}

TEST_F(Relax, ColumnBoundsRelaxThroughTheirPreferences) {
  cols({1}, {0}, {3}, "", {"x"});
  row({1}, 'G', 5);
  double ubPref = 1, lbPref = 1;
  ASSERT_EQ(VRXEfeasopt(env, lp, nullptr, nullptr, &lbPref, &ubPref, nullptr), 0);
  EXPECT_EQ(VRX_STAT_OPTIMAL_RELAXED_SUM, VRXLgetstat(env, lp));
  EXPECT_NEAR(5, x()[0], 1e-6);
  // the problem itself keeps its bound
  double ub = 0;
  ASSERT_EQ(VRXLgetub(env, lp, &ub, 0, 0), 0);
  EXPECT_EQ(3, ub);
}

TEST_F(Relax, NothingRelaxableLeavesTheProblemInfeasible) {
  smallInfeasible();
  std::vector<double> none(4, 0.0);
  ASSERT_EQ(VRXEfeasopt(env, lp, none.data(), nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(VRX_STAT_INFEASIBLE, VRXLgetstat(env, lp));
  double v;
  EXPECT_NE(0, VRXLgetobjval(env, lp, &v));
}

TEST_F(Relax, RangeRowsRelaxEachEndByItsOwnPreference) {
  cols({1}, {0}, {1e20});
  row({1}, 'G', 8);
  row({1}, 'R', 2, 3);  // 2 <= x <= 5
  double rhsPref[2] = {0, 1}, rngPref[2] = {0, 0};
  ASSERT_EQ(VRXEfeasopt(env, lp, rhsPref, rngPref, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(VRX_STAT_INFEASIBLE, VRXLgetstat(env, lp));  // only the lower end may move
  rngPref[1] = 1;
  ASSERT_EQ(VRXEfeasopt(env, lp, rhsPref, rngPref, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(VRX_STAT_OPTIMAL_RELAXED_SUM, VRXLgetstat(env, lp));
  EXPECT_NEAR(8, x()[0], 1e-6);
}

TEST_F(Relax, GroupsShareOnePreferenceAndMipsGetTheirStatus) {
  cols({1, 1}, {0, 0}, {10, 10}, "II");
  row({2, 2}, 'E', 5);
  row({1, 0}, 'G', 1);
  Groups g;
  g.add(1, {{3, 0}});
  g.add(0, {{3, 1}});
  ASSERT_EQ(VRXLfeasoptext(env, lp, 2, 2, g.pref.data(), g.beg.data(), g.ind.data(), g.type.data()), 0);
  EXPECT_EQ(VRXMIP_OPTIMAL_RELAXED_SUM, VRXLgetstat(env, lp));
  std::vector<double> got = x();
  double ax = 2 * got[0] + 2 * got[1];
  EXPECT_NEAR(1, std::fabs(ax - 5), 1e-6);  // the least move of an even sum
  EXPECT_GE(got[0], 1 - 1e-6);
  EXPECT_NEAR(2, got[0] + got[1], 1e-6);  // and the lower of the two sums
}
