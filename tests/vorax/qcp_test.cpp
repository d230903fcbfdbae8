// Quadratic constraints: storage, queries, convexity, and solves through the
// nonlinear branch and bound.
#include <cmath>

#include "vrx_test_util.h"

namespace {

struct Qc : VrxFixture {
  // adds lin'x + sum q (sense) rhs; quadratic terms as (i, j, value)
  int addQc(const std::vector<std::pair<int, double>>& lin, const std::vector<std::tuple<int, int, double>>& quad,
            char sense, double rhs, const char* name = nullptr) {
    std::vector<int> li, qi, qj;
    std::vector<double> lv, qv;
    for (auto& [j, v] : lin) {
      li.push_back(j);
      lv.push_back(v);
    }
    for (auto& [i, j, v] : quad) {
      qi.push_back(i);
      qj.push_back(j);
      qv.push_back(v);
    }
    return VRXLaddqconstr(env, lp, (int)li.size(), (vrxlong)qi.size(), rhs, sense, li.data(), lv.data(), qi.data(),
                          qj.data(), qv.data(), name);
  }
};

// maximise x + y on the disk x^2 + y^2 <= 8: (2, 2), value 4
TEST_F(Qc, ContinuousDiskReachesItsOptimumAndAnswersQueries) {
  cols({1, 1}, {-10, -10}, {10, 10});
  VRXLchgobjsen(env, lp, VRX_MAX);
  ASSERT_EQ(addQc({}, {{0, 0, 1}, {1, 1, 1}}, 'L', 8, "disk"), 0);
  EXPECT_EQ(VRXLgetprobtype(env, lp), VRXPROB_QCP);
  EXPECT_EQ(VRXLgetnumqconstrs(env, lp), 1);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_OPTIMAL);
  EXPECT_NEAR(objval(), 4, 1e-6);
  std::vector<double> v = x();
  EXPECT_NEAR(v[0], 2, 1e-6);
  EXPECT_NEAR(v[1], 2, 1e-6);
  double xqx = 0, slack = 1, infeas = 1;
  ASSERT_EQ(VRXLgetxqxax(env, lp, &xqx, 0, 0), 0);
  EXPECT_NEAR(xqx, 8, 1e-5);
  ASSERT_EQ(VRXLgetqconstrslack(env, lp, &slack, 0, 0), 0);
  EXPECT_NEAR(slack, 0, 1e-5);
  ASSERT_EQ(VRXLgetqconstrinfeas(env, lp, nullptr, &infeas, 0, 0), 0);
  EXPECT_LT(infeas, 1e-6);
  const double outside[2] = {3, 0};
  ASSERT_EQ(VRXLgetqconstrinfeas(env, lp, outside, &infeas, 0, 0), 0);
  EXPECT_DOUBLE_EQ(infeas, 1);
}

TEST_F(Qc, ConstraintReadsBackThroughSizedQueries) {
  cols({0, 0, 0}, {0, 0, 0}, {5, 5, 5});
  ASSERT_EQ(addQc({{2, 3}}, {{0, 1, 2}, {1, 1, 1}}, 'G', -1), 0);
  int nl = -1, ls = 0;
  vrxlong nq = -1, qs = 0;
  EXPECT_EQ(VRXLgetqconstr(env, lp, &nl, &nq, nullptr, nullptr, nullptr, nullptr, 0, &ls, nullptr, nullptr, nullptr,
                           0, &qs, 0),
            VRXERR_NEGATIVE_SURPLUS);
  EXPECT_EQ(ls, -1);
  EXPECT_EQ(qs, -2);
  int li[1], qi[2], qj[2];
  double lv[1], qv[2], rhs = 0;
  char sense = 0;
  ASSERT_EQ(VRXLgetqconstr(env, lp, &nl, &nq, &rhs, &sense, li, lv, 1, &ls, qi, qj, qv, 2, &qs, 0), 0);
  EXPECT_EQ(li[0], 2);
  EXPECT_EQ(lv[0], 3);
  EXPECT_EQ(qi[0], 0);
  EXPECT_EQ(qj[0], 1);
  EXPECT_EQ(qv[1], 1);
  EXPECT_EQ(sense, 'G');
  EXPECT_EQ(rhs, -1);
  char name[8];
  int surplus = 0;
  ASSERT_EQ(VRXLgetqconstrname(env, lp, name, sizeof name, &surplus, 0), 0);
  EXPECT_STREQ(name, "q1");
  // removing column 0 drops the x0*x1 term and renumbers the rest
  ASSERT_EQ(VRXLdelcols(env, lp, 0, 0), 0);
  ASSERT_EQ(VRXLgetqconstr(env, lp, &nl, &nq, &rhs, &sense, li, lv, 1, &ls, qi, qj, qv, 2, &qs, 0), 0);
  EXPECT_EQ(nq, 1);
  EXPECT_EQ(li[0], 1);
  EXPECT_EQ(qi[0], 0);
  ASSERT_EQ(VRXLdelqconstrs(env, lp, 0, 0), 0);
  EXPECT_EQ(VRXLgetnumqconstrs(env, lp), 0);
  EXPECT_EQ(VRXLdelqconstrs(env, lp, 0, 0), VRXERR_INDEX_RANGE);
}

TEST_F(Qc, RefusesBadInput) {
  cols({0}, {0}, {1});
  EXPECT_EQ(addQc({}, {{0, 0, 1}}, 'E', 1), VRXERR_BAD_SENSE);
  EXPECT_EQ(addQc({{3, 1}}, {}, 'L', 1), VRXERR_COL_INDEX_RANGE);
  EXPECT_EQ(addQc({}, {{0, 2, 1}}, 'L', 1), VRXERR_COL_INDEX_RANGE);
  EXPECT_EQ(addQc({}, {{0, 0, NAN}}, 'L', 1), VRXERR_NAN);
  EXPECT_EQ(VRXLgetnumqconstrs(env, lp), 0);
}

// A constraint bounds a convex function from above or a concave one from below;
// anything else is refused before the solve.
struct ConvexCase {
  const char* what;
  std::vector<std::tuple<int, int, double>> quad;
  char sense;
  bool convex;
};

class QcConvexity : public Qc, public ::testing::WithParamInterface<ConvexCase> {};

TEST_P(QcConvexity, SolvesOrRefusesWithItsStatus) {
  const ConvexCase& c = GetParam();
  cols({1, 1}, {-3, -3}, {3, 3});
  ASSERT_EQ(addQc({}, c.quad, c.sense, c.sense == 'L' ? 4 : -4), 0);
  int st = VRXLlpopt(env, lp);
  if (c.convex) {
    EXPECT_EQ(st, 0) << c.what;
    EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_OPTIMAL) << c.what;
  } else {
    EXPECT_EQ(st, VRXERR_NOT_CONVEX) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, QcConvexity,
    ::testing::Values(ConvexCase{"sum of squares below", {{0, 0, 1}, {1, 1, 1}}, 'L', true},
                      ConvexCase{"concave above", {{0, 0, -1}, {1, 1, -1}}, 'G', true},
                      ConvexCase{"square with a cross term, semidefinite", {{0, 0, 1}, {0, 1, 2}, {1, 1, 1}}, 'L', true},
                      ConvexCase{"square from below", {{0, 0, 1}, {1, 1, 1}}, 'G', false},
                      ConvexCase{"concave below", {{0, 0, -1}}, 'L', false},
                      ConvexCase{"product alone", {{0, 1, 1}}, 'L', false},
                      ConvexCase{"cross term too strong", {{0, 0, 1}, {0, 1, 3}, {1, 1, 1}}, 'L', false}));

// integers on the disk: 3x + 2y - z, z >= x - y, z >= 0, x^2 + y^2 <= 20 -> (3, 3), 15
TEST_F(Qc, IntegerColumnsGoThroughTheBranchAndBound) {
  cols({3, 2, -1}, {0, 0, 0}, {10, 10, 1e20}, "IIC");
  VRXLchgobjsen(env, lp, VRX_MAX);
  row({-1, 1, 1}, 'G', 0);
  ASSERT_EQ(addQc({}, {{0, 0, 1}, {1, 1, 1}}, 'L', 20), 0);
  EXPECT_EQ(VRXLgetprobtype(env, lp), VRXPROB_MIQCP);
  EXPECT_EQ(VRXLlpopt(env, lp), VRXERR_NOT_FOR_MIP);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRXMIP_OPTIMAL);
  EXPECT_NEAR(objval(), 15, 1e-6);
  std::vector<double> v = x();
  EXPECT_EQ(v[0], 3);
  EXPECT_EQ(v[1], 3);
}

TEST_F(Qc, QuadraticObjectiveWithAConstraint) {
  // min x^2 + y^2 - 4x - 4y on x^2 + y^2 <= 2: (1, 1), -6
  cols({-4, -4}, {-5, -5}, {5, 5});
  int cnt[2] = {1, 1}, ind[2] = {0, 1};
  double val[2] = {2, 2};
  vrxlong lbeg[2] = {0, 1};
  ASSERT_EQ(VRXLcopyquad(env, lp, lbeg, cnt, ind, val), 0);
  ASSERT_EQ(addQc({}, {{0, 0, 1}, {1, 1, 1}}, 'L', 2), 0);
  ASSERT_EQ(VRXLqpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_OPTIMAL);
  EXPECT_NEAR(objval(), -6, 1e-6);
}

TEST_F(Qc, InfeasibleDiskIsReportedSo) {
  cols({1, 1}, {2, -5}, {5, 5});
  ASSERT_EQ(addQc({}, {{0, 0, 1}, {1, 1, 1}}, 'L', 1), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_INFEASIBLE);
  double v = 0;
  EXPECT_NE(VRXLgetobjval(env, lp, &v), 0);
}

}  // namespace

namespace {

// maximise x + y on x^2 + y^2 <= 8 with x <= 1.5: y = sqrt(5.75). The duals
// are the objective's change per unit of each right-hand side, and with the
// constraint's dual slack the reduced costs come out 0 for the free columns.
TEST_F(Qc, ContinuousSolveGivesDualsAndDualSlacks) {
  cols({1, 1}, {-10, -10}, {10, 10});
  VRXLchgobjsen(env, lp, VRX_MAX);
  row({1, 0}, 'L', 1.5);
  ASSERT_EQ(addQc({}, {{0, 0, 1}, {1, 1, 1}}, 'L', 8, "disk"), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  double y = std::sqrt(5.75);
  EXPECT_NEAR(objval(), 1.5 + y, 1e-7);
  double pi = 0;
  ASSERT_EQ(VRXLgetpi(env, lp, &pi, 0, 0), 0);
  EXPECT_NEAR(pi, 1 - 1.5 / y, 1e-6);
  int nz = -1, surplus = 0;
  int ind[2] = {-1, -1};
  double val[2] = {0, 0};
  EXPECT_EQ(VRXLgetqconstrdslack(env, lp, 0, &nz, ind, val, 1, &surplus), VRXERR_NEGATIVE_SURPLUS);
  EXPECT_EQ(nz, 2);
  EXPECT_EQ(surplus, -1);
  ASSERT_EQ(VRXLgetqconstrdslack(env, lp, 0, &nz, ind, val, 2, &surplus), 0);
  double qdual = 1 / (2 * y);
  EXPECT_EQ(ind[0], 0);
  EXPECT_EQ(ind[1], 1);
  EXPECT_NEAR(val[0], qdual * 3, 1e-6);
  EXPECT_NEAR(val[1], qdual * 2 * y, 1e-6);
  double dj[2] = {9, 9};
  ASSERT_EQ(VRXLgetdj(env, lp, dj, 0, 1), 0);
  EXPECT_NEAR(dj[0], 0, 1e-6);
  EXPECT_NEAR(dj[1], 0, 1e-6);
  // 1 = pi + dslack_x for x, 1 = dslack_y for y
  EXPECT_NEAR(pi + val[0], 1, 1e-6);
  EXPECT_EQ(VRXLgetqconstrdslack(env, lp, 1, &nz, ind, val, 2, &surplus), VRXERR_INDEX_RANGE);
}

// minimise x + y with x^2 <= y and x >= 1 (a bound): at (1, 1) the bound holds
// x, so x has a reduced cost. The constraint's dual is -1 (raising its right
// side lowers y), its dual slack -1 * (2x, -1), so dj = (1 + 2, 1 - 1).
TEST_F(Qc, ReducedCostOfAColumnHeldAtItsBound) {
  cols({1, 1}, {1, -10}, {10, 10});
  ASSERT_EQ(addQc({{1, -1}}, {{0, 0, 1}}, 'L', 0), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_NEAR(objval(), 2, 1e-7);
  double dj[2] = {0, 0};
  ASSERT_EQ(VRXLgetdj(env, lp, dj, 0, 1), 0);
  EXPECT_NEAR(dj[0], 3, 1e-6);
  EXPECT_NEAR(dj[1], 0, 1e-6);
}

TEST_F(Qc, MixedIntegerSolveHasNoDuals) {
  cols({1, 1}, {1, -10}, {10, 10}, "IC");
  ASSERT_EQ(addQc({{1, -1}}, {{0, 0, 1}}, 'L', 0), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_NEAR(objval(), 2, 1e-6);
  int nz = 0, surplus = 0;
  EXPECT_EQ(VRXLgetqconstrdslack(env, lp, 0, &nz, nullptr, nullptr, 0, &surplus), VRXERR_NOT_FOR_MIP);
  double dj[2];
  EXPECT_EQ(VRXLgetdj(env, lp, dj, 0, 1), VRXERR_NOT_FOR_MIP);
}

}  // namespace
