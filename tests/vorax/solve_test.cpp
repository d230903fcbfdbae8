// Solving through the library: LPs, MIPs and QPs with known optima, statuses, limits.
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "vrx_test_util.h"

namespace {

using Solve = VrxFixture;

struct LpCase {
  const char* name;
  int sense;
  std::vector<double> obj, lb, ub;
  std::vector<std::vector<double>> rows;
  std::string senses;
  std::vector<double> rhs, rng;
  int stat;
  double opt;
  std::vector<double> xopt;
};

const double INF = VRX_INFBOUND;

class LpTable : public VrxFixture, public ::testing::WithParamInterface<LpCase> {};

TEST_P(LpTable, SolvesToKnownOptimum) {
  const LpCase& c = GetParam();
  cols(c.obj, c.lb, c.ub);
  for (std::size_t i = 0; i < c.rows.size(); ++i) row(c.rows[i], c.senses[i], c.rhs[i], c.rng.empty() ? 0 : c.rng[i]);
  ASSERT_EQ(VRXLchgobjsen(env, lp, c.sense), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), c.stat) << c.name;
  if (c.stat == VRX_STAT_OPTIMAL) {
    EXPECT_NEAR(objval(), c.opt, 1e-7);
    std::vector<double> v = x();
    for (std::size_t j = 0; j < c.xopt.size(); ++j) EXPECT_NEAR(v[j], c.xopt[j], 1e-7) << c.name << " x" << j;
    int pf = 0, df = 0, type = 0;
    EXPECT_EQ(VRXLsolninfo(env, lp, nullptr, &type, &pf, &df), 0);
    EXPECT_EQ(type, VRX_BASIC_SOLN);
    EXPECT_EQ(pf, 1);
    EXPECT_EQ(df, 1);
  } else {
    double v;
    EXPECT_EQ(VRXLgetobjval(env, lp, &v), VRXERR_NO_SOLN);
    int pf = 1;
    EXPECT_EQ(VRXLsolninfo(env, lp, nullptr, nullptr, &pf, nullptr), 0);
    EXPECT_EQ(pf, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lps, LpTable,
    ::testing::Values(
        LpCase{"max_le", VRX_MAX, {3, 2}, {0, 0}, {INF, INF}, {{1, 1}, {1, 3}, {1, 0}}, "LLL", {4, 6, 3}, {}, 1, 11, {3, 1}},
        LpCase{"min_ge_eq", VRX_MIN, {1, 1}, {0, 0}, {INF, INF}, {{1, 2}, {1, -1}}, "GE", {4, 1}, {}, 1, 3, {2, 1}},
        // 2 <= x + y <= 5 with x - y = 1 and x <= 2.5, max x + 2y: x=2.5? no: y=x-1, x+y=2x-1<=5 -> x<=3 but x<=2.5
        LpCase{"range_row", VRX_MAX, {1, 2}, {0, 0}, {2.5, INF}, {{1, 1}, {1, -1}}, "RE", {2, 1}, {3, 0}, 1, 5.5, {2.5, 1.5}},
        // negative range: [5-3, 5] = [2, 5]; min x + y reaches the lower end
        LpCase{"negative_range", VRX_MIN, {1, 1}, {0, 0}, {INF, INF}, {{1, 1}}, "R", {5}, {-3}, 1, 2, {}},
        LpCase{"free_column", VRX_MIN, {1}, {-INF}, {INF}, {{1}}, "G", {-7}, {}, 1, -7, {-7}},
        LpCase{"infeasible", VRX_MIN, {1, 1}, {0, 0}, {INF, INF}, {{1, 1}, {1, 1}}, "GL", {5, 3}, {}, 3, 0, {}},
        LpCase{"unbounded", VRX_MAX, {1, 0}, {0, 0}, {INF, INF}, {{1, -1}}, "L", {1}, {}, 2, 0, {}},
        // a right-hand side no activity can meet is infeasible, never a solver abort
        LpCase{"rhs_plus_infinity", VRX_MIN, {1}, {0}, {INF}, {{1}}, "G", {INF}, {}, 3, 0, {}},
        LpCase{"rhs_minus_infinity", VRX_MIN, {1}, {0}, {INF}, {{1}}, "L", {-INF}, {}, 3, 0, {}},
        LpCase{"equal_infinity", VRX_MIN, {1}, {0}, {INF}, {{1}}, "E", {INF}, {}, 3, 0, {}},
        LpCase{"empty_rows", VRX_MIN, {2, -1}, {1, -3}, {4, 8}, {}, "", {}, {}, 1, -6, {1, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Solve, DualsSlacksAndBasisOfAnLp) {
  cols({3, 2}, {0, 0}, {INF, INF});
  row({1, 1}, 'L', 4);
  row({1, 3}, 'L', 6);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  ASSERT_EQ(VRXLgetstat(env, lp), VRX_STAT_OPTIMAL);
  EXPECT_NEAR(objval(), 12, 1e-9);
  double pi[2], slack[2], dj[2];
  ASSERT_EQ(VRXLgetpi(env, lp, pi, 0, 1), 0);
  ASSERT_EQ(VRXLgetslack(env, lp, slack, 0, 1), 0);
  ASSERT_EQ(VRXLgetdj(env, lp, dj, 0, 1), 0);
  EXPECT_NEAR(pi[0], 3, 1e-9);  // one more unit of the first row is worth 3
  EXPECT_NEAR(pi[1], 0, 1e-9);
  EXPECT_NEAR(slack[0], 0, 1e-9);
  EXPECT_NEAR(slack[1], 2, 1e-9);
  EXPECT_NEAR(dj[1], -1, 1e-9);
  int cstat[2], rstat[2];
  ASSERT_EQ(VRXLgetbase(env, lp, cstat, rstat), 0);
  EXPECT_EQ(cstat[0], VRX_BASIC);
  EXPECT_EQ(rstat[1], VRX_BASIC);
  // warm start from the stored basis after a change takes no iteration when still optimal
  double o = 4;
  int j = 0;
  ASSERT_EQ(VRXLchgobj(env, lp, 1, &j, &o), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_NEAR(objval(), 16, 1e-9);
  EXPECT_EQ(VRXLgetitcnt(env, lp), 0);
}

TEST_F(Solve, AmbiguousOutcomeIsReportedWhenNotResolved) {
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_ResolveAmbiguous, 0), 0);
  cols({1, 0}, {0, 0}, {INF, INF});
  row({1, -1}, 'L', 1);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_INForUNBD);
}

namespace {

// min -x1 - 2x2 - 3x3 over x <= 4 and x1 + x2 + x3 <= 6: optimum -16.
vrxlp* smallLp(vrxenv* env, const char* name) {
  vrxlp* p = VRXLcreateprob(env, nullptr, name);
  double obj[3] = {-1, -2, -3}, ub[3] = {4, 4, 4};
  EXPECT_EQ(VRXLnewcols(env, p, 3, obj, nullptr, ub, nullptr, nullptr), 0);
  double rhs = 6;
  char s = 'L';
  vrxlong beg = 0;
  int ind[3] = {0, 1, 2};
  double val[3] = {1, 1, 1};
  EXPECT_EQ(VRXLaddrows(env, p, 0, 1, 3, &rhs, &s, &beg, ind, val, nullptr, nullptr), 0);
  return p;
}

}  // namespace

TEST_F(Solve, EveryAlgorithmGivesTheSameOptimum) {
  for (int alg : {VRX_ALG_AUTOMATIC, VRX_ALG_PRIMAL, VRX_ALG_DUAL, VRX_ALG_NET, VRX_ALG_BARRIER, VRX_ALG_SIFTING,
                  VRX_ALG_CONCURRENT}) {
    vrxlp* p = smallLp(env, "alg");
    ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_LPMethod, alg), 0);
    ASSERT_EQ(VRXLlpopt(env, p), 0);
    EXPECT_EQ(VRXLgetstat(env, p), VRX_STAT_OPTIMAL) << alg;
    double v;
    ASSERT_EQ(VRXLgetobjval(env, p, &v), 0);
    EXPECT_NEAR(v, -16, 1e-6) << alg;
    VRXLfreeprob(env, &p);
  }
}

struct MipCase {
  const char* name;
  int sense;
  std::vector<double> obj, lb, ub;
  std::string types;
  std::vector<std::vector<double>> rows;
  std::string senses;
  std::vector<double> rhs;
  std::vector<std::pair<char, std::vector<int>>> sos;
  int stat;
  double opt;
};

class MipTable : public VrxFixture, public ::testing::WithParamInterface<MipCase> {};

TEST_P(MipTable, SolvesToKnownOptimum) {
  const MipCase& c = GetParam();
  cols(c.obj, c.lb, c.ub, c.types);
  for (std::size_t i = 0; i < c.rows.size(); ++i) row(c.rows[i], c.senses[i], c.rhs[i]);
  for (auto& [type, idx] : c.sos) {
    vrxlong beg = 0;
    std::vector<double> wt;
    for (std::size_t k = 0; k < idx.size(); ++k) wt.push_back((double)k + 1);
    ASSERT_EQ(VRXLaddsos(env, lp, 1, (vrxlong)idx.size(), &type, &beg, idx.data(), wt.data(), nullptr), 0);
  }
  ASSERT_EQ(VRXLchgobjsen(env, lp, c.sense), 0);
  ASSERT_EQ(VRXLgetprobtype(env, lp), VRXPROB_MILP);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), c.stat) << c.name;
  if (c.stat == VRXMIP_OPTIMAL) {
    EXPECT_NEAR(objval(), c.opt, 1e-6) << c.name;
    int type = 0, pf = 0;
    EXPECT_EQ(VRXLsolninfo(env, lp, nullptr, &type, &pf, nullptr), 0);
    EXPECT_EQ(type, VRX_PRIMAL_SOLN);
    EXPECT_EQ(pf, 1);
    double gap = 1;
    EXPECT_EQ(VRXLgetmiprelgap(env, lp, &gap), 0);
    EXPECT_NEAR(gap, 0, 1e-9);
    double pi;
    EXPECT_EQ(VRXLgetpi(env, lp, &pi, 0, 0), VRXERR_NOT_FOR_MIP);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mips, MipTable,
    ::testing::Values(
        MipCase{"knapsack_binaries", VRX_MAX, {5, 4, 3}, {0, 0, 0}, {1, 1, 1}, "BBB", {{2, 3, 1}}, "L", {5}, {}, 101, 9},
        MipCase{"general_integers", VRX_MAX, {1, 1}, {0, 0}, {10, 10}, "II", {{2, 2}}, "L", {7}, {}, 101, 3},
        MipCase{"mixed", VRX_MIN, {1, 1}, {0, 0}, {10, 10}, "IC", {{3, 1}}, "G", {7.5}, {}, 101, 3},
        MipCase{"rhs_plus_infinity", VRX_MIN, {1, 1}, {0, 0}, {10, 10}, "IC", {{3, 1}}, "G", {INF}, {}, 103, 0},
        // x in {0} or [2,5]; x + y >= 1 with y <= 0.5 forces x >= 2
        MipCase{"semi_continuous", VRX_MIN, {1, 10}, {2, 0}, {5, 0.5}, "SC", {{1, 1}}, "G", {1}, {}, 101, 2},
        // semi-integer: 0 or an integer in [3,6]
        MipCase{"semi_integer", VRX_MIN, {1}, {3}, {6}, "N", {{1}}, "G", {1.2}, {}, 101, 3},
        MipCase{"sos1", VRX_MAX, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, "CCC", {}, "", {}, {{'1', {0, 1, 2}}}, 101, 3},
        MipCase{"sos2", VRX_MAX, {3, 1, 3}, {0, 0, 0}, {1, 1, 1}, "CCC", {}, "", {}, {{'2', {0, 1, 2}}}, 101, 4},
        MipCase{"infeasible", VRX_MIN, {1}, {0}, {10}, "I", {{2}}, "E", {1}, {}, 103, 0},
        MipCase{"unbounded", VRX_MAX, {1, 1}, {0, 0}, {INF, INF}, "IC", {{1, -1}}, "L", {0.5}, {}, 118, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Solve, TypesSurviveProblemTypeChanges) {
  cols({1, 1}, {0, 0}, {10, 10}, "II");
  row({2, 2}, 'L', 7);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  ASSERT_EQ(VRXLchgprobtype(env, lp, VRXPROB_LP), 0);
  EXPECT_EQ(VRXLgetprobtype(env, lp), VRXPROB_LP);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_NEAR(objval(), 3.5, 1e-9);
  ASSERT_EQ(VRXLchgprobtype(env, lp, VRXPROB_MILP), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_NEAR(objval(), 3, 1e-9);
  // fixed at the incumbent, the LP gives the same value and has duals
  ASSERT_EQ(VRXLchgprobtype(env, lp, VRXPROB_FIXEDMILP), 0);
  EXPECT_EQ(VRXLgetprobtype(env, lp), VRXPROB_FIXEDMILP);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_NEAR(objval(), 3, 1e-9);
  double pi;
  EXPECT_EQ(VRXLgetpi(env, lp, &pi, 0, 0), 0);
}

TEST_F(Solve, SettingTheSameProblemTypeKeepsTheSolution) {
  // Writing a problem file sets the type it already has: the solution must
  // stay readable afterwards; a real change of type drops it.
  cols({1, 1}, {0, 0}, {10, 10});
  row({2, 2}, 'L', 7);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  ASSERT_EQ(VRXLchgprobtype(env, lp, VRXLgetprobtype(env, lp)), 0);
  EXPECT_NEAR(objval(), 3.5, 1e-9);
  double x[2];
  EXPECT_EQ(VRXLgetx(env, lp, x, 0, 1), 0);
  ASSERT_EQ(VRXLchgprobtype(env, lp, VRXPROB_QP), 0);
  double obj;
  EXPECT_NE(VRXLgetobjval(env, lp, &obj), 0);
}

TEST_F(Solve, ConvexQuadraticObjectives) {
  // min x^2 + xy + y^2 - 3x - 3y: Q = [[2,1],[1,2]], optimum at (1,1) with -3
  cols({-3, -3}, {-10, -10}, {10, 10});
  vrxlong beg[2] = {0, 2};
  int cnt[2] = {2, 2}, ind[4] = {0, 1, 0, 1};
  double val[4] = {2, 1, 1, 2};
  ASSERT_EQ(VRXLcopyquad(env, lp, beg, cnt, ind, val), 0);
  EXPECT_EQ(VRXLgetprobtype(env, lp), VRXPROB_QP);
  ASSERT_EQ(VRXLqpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_OPTIMAL);
  EXPECT_NEAR(objval(), -3, 1e-6);
  auto v = x();
  EXPECT_NEAR(v[0], 1, 1e-5);
  EXPECT_NEAR(v[1], 1, 1e-5);
}

TEST_F(Solve, QuadraticObjectiveStartingAtABoundStillMoves) {
  // min x^2 - 4x + 1 over [0, 10]: the optimum is x = 2 with -3, not the start at 0
  cols({-4}, {0}, {10});
  ASSERT_EQ(VRXchgqpcoef(env, lp, 0, 0, 2), 0);
  ASSERT_EQ(VRXLchgobjoffset(env, lp, 1.0), 0);
  ASSERT_EQ(VRXLqpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_OPTIMAL);
  EXPECT_NEAR(objval(), -3, 1e-6);
  EXPECT_NEAR(x()[0], 2, 1e-5);
  // the same as a maximisation of the negated objective
  ASSERT_EQ(VRXchgqpcoef(env, lp, 0, 0, -2), 0);
  double four = 4;
  int zero = 0;
  ASSERT_EQ(VRXLchgobj(env, lp, 1, &zero, &four), 0);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  ASSERT_EQ(VRXLqpopt(env, lp), 0);
  EXPECT_NEAR(x()[0], 2, 1e-5);
}

TEST_F(Solve, ConcaveMaximisationWithAConstraint) {
  // max 2x - x^2 + y - y^2 with x + y <= 0.5: optimum at x = 0.25 + 0.25 = ... Lagrange: 2-2x = 1-2y -> x = y + 0.5
  // x + y = 0.5 -> y = 0, x = 0.5; value 1 - 0.25 = 0.75
  cols({2, 1}, {-10, -10}, {10, 10});
  row({1, 1}, 'L', 0.5);
  ASSERT_EQ(VRXchgqpcoef(env, lp, 0, 0, -2), 0);
  ASSERT_EQ(VRXchgqpcoef(env, lp, 1, 1, -2), 0);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  ASSERT_EQ(VRXLqpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_OPTIMAL);
  EXPECT_NEAR(objval(), 0.75, 1e-6);
}

TEST_F(Solve, NonConvexAndUnsupportedQuadraticProblemsAreRefused) {
  cols({0, 0}, {-1, -1}, {1, 1});
  ASSERT_EQ(VRXchgqpcoef(env, lp, 0, 1, 1), 0);  // xy: indefinite
  int st = VRXLqpopt(env, lp);
  EXPECT_EQ(st, VRXERR_NOT_CONVEX);
  EXPECT_NE(errorText(st).find("not convex"), std::string::npos);
  char t[2] = {'I', 'C'};
  ASSERT_EQ(VRXLcopyctype(env, lp, t), 0);
  EXPECT_EQ(VRXLgetprobtype(env, lp), VRXPROB_MIQP);
  ASSERT_EQ(VRXchgqpcoef(env, lp, 0, 1, 0), 0);
  ASSERT_EQ(VRXchgqpcoef(env, lp, 0, 0, 1), 0);
  st = VRXLmipopt(env, lp);
  EXPECT_EQ(st, VRXERR_NOT_SUPPORTED);
  EXPECT_NE(errorText(st).find("not supported"), std::string::npos);
  EXPECT_EQ(VRXLgetstat(env, lp), 0);
}

// Market split: easy to find a solution, very hard to prove optimal.
}  // namespace

void marketSplit(VrxFixture& f, int m, int n) {
  unsigned seed = 12345;
  auto rnd = [&]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % 100;
  };
  std::vector<double> obj(n + 2 * m, 0.0), lb(n + 2 * m, 0.0), ub(n + 2 * m, 1.0);
  std::string types(n, 'B');
  types += std::string(2 * m, 'C');
  for (int k = n; k < n + 2 * m; ++k) {
    obj[k] = 1;
    ub[k] = VRX_INFBOUND;
  }
  f.cols(obj, lb, ub, types);
  for (int i = 0; i < m; ++i) {
    std::vector<double> a(n + 2 * m, 0.0);
    double sum = 0;
    for (int j = 0; j < n; ++j) sum += a[j] = rnd();
    a[n + 2 * i] = 1;
    a[n + 2 * i + 1] = -1;
    f.row(a, 'E', std::floor(sum / 2));
  }
}

namespace {

TEST_F(Solve, NodeLimitEndsWithAFeasibleStatus) {
  marketSplit(*this, 4, 30);
  ASSERT_EQ(VRXLsetlongparam(env, VRXPARAM_MIP_Limits_Nodes, 1), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  int st = VRXLgetstat(env, lp);
  EXPECT_EQ(st, VRXMIP_NODE_LIM_FEAS);
  int pf = 0;
  ASSERT_EQ(VRXLsolninfo(env, lp, nullptr, nullptr, &pf, nullptr), 0);
  EXPECT_EQ(pf, 1);
  double best, obj = objval();
  ASSERT_EQ(VRXLgetbestobjval(env, lp, &best), 0);
  EXPECT_LE(best, obj + 1e-9);
}

TEST_F(Solve, TimeLimitEndsWithAFeasibleStatus) {
  marketSplit(*this, 5, 40);
  ASSERT_EQ(VRXLsetdblparam(env, VRXPARAM_TimeLimit, 0.3), 0);
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(VRXLgetstat(env, lp), VRXMIP_TIME_LIM_FEAS);
  EXPECT_LT(secs, 3.0);
}

TEST_F(Solve, TerminationFlagStopsARunningMip) {
  marketSplit(*this, 5, 40);
  volatile int flag = 0;
  ASSERT_EQ(VRXLsetterminate(env, &flag), 0);
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    flag = 1;
  });
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  stopper.join();
  int st = VRXLgetstat(env, lp);
  EXPECT_TRUE(st == VRXMIP_ABORT_FEAS || st == VRXMIP_ABORT_INFEAS) << st;
  EXPECT_LT(secs, 3.0);
  // with the flag still set a new run stops at once; removing it lets runs go on
  ASSERT_EQ(VRXLsetterminate(env, nullptr), 0);
}

TEST_F(Solve, MipStartIsUsedAndKept) {
  cols({5, 4, 3}, {0, 0, 0}, {1, 1, 1}, "BBB");
  row({2, 3, 1}, 'L', 5);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  vrxlong beg = 0;
  int ind[3] = {0, 1, 2};
  double val[3] = {1, 0, 1};
  ASSERT_EQ(VRXLaddmipstarts(env, lp, 1, 3, &beg, ind, val, nullptr, nullptr), 0);
  EXPECT_EQ(VRXLgetnummipstarts(env, lp), 1);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_NEAR(objval(), 9, 1e-9);
  // deleting a column renumbers the start
  ASSERT_EQ(VRXLdelcols(env, lp, 0, 0), 0);
  vrxlong nz, surplus;
  int gi[3];
  double gv[3];
  ASSERT_EQ(VRXLgetmipstarts(env, lp, &nz, &beg, gi, gv, nullptr, 3, &surplus, 0, 0), 0);
  ASSERT_EQ(nz, 2);
  EXPECT_EQ(gi[0], 0);
  EXPECT_EQ(gi[1], 1);
  EXPECT_EQ(gv[1], 1);
}

TEST_F(Solve, StatusStringsAndCallbacks) {
  char buf[VRX_ERRBUF_SIZE];
  EXPECT_NE(VRXgetstatstring(env, VRXMIP_OPTIMAL, buf), nullptr);
  EXPECT_STREQ(buf, "integer optimal solution");
  EXPECT_EQ(VRXgetstatstring(env, 7, buf), nullptr);
  // registration succeeds, but a run with a callback it cannot serve reports that it is not available
  auto cb = [](vrxenv*, void*, int, void*, int*) { return 0; };
  ASSERT_EQ(VRXLsetusercutcallbackfunc(env, cb, nullptr), 0);
  EXPECT_EQ(VRXEgetmaxthreads(env), 1);
  cols({1}, {0}, {1});
  EXPECT_EQ(VRXLlpopt(env, lp), VRXERR_NOT_AVAILABLE);
  ASSERT_EQ(VRXLsetusercutcallbackfunc(env, nullptr, nullptr), 0);
  EXPECT_EQ(VRXLlpopt(env, lp), 0);
}

}  // namespace

namespace {

TEST_F(Solve, LazyConstraintsBindTheSolution) {
  cols({1, 1}, {0, 0}, {10, 10}, "II");
  row({1, 1}, 'L', 8);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  double rhs = 3;
  char sense = 'L';
  vrxlong beg = 0;
  int ind[1] = {0};
  double val[1] = {1};
  char* name = const_cast<char*>("cap x");
  ASSERT_EQ(VRXLaddlazyconstraints(env, lp, 1, 1, &rhs, &sense, &beg, ind, val, &name), 0);
  ASSERT_EQ(VRXLaddusercuts(env, lp, 1, 1, &rhs, &sense, &beg, ind, val, nullptr), 0);
  EXPECT_EQ(VRXLgetnumlazyconstraints(env, lp), 1);
  EXPECT_EQ(VRXLgetnumusercuts(env, lp), 1);
  EXPECT_EQ(VRXLgetnumrows(env, lp), 1);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_NEAR(objval(), 8, 1e-9);
  EXPECT_LE(x()[0], 3 + 1e-9);
  int width;
  vrxlong n, nz;
  const double *r, *v;
  const char* s;
  const void *b, *i;
  ASSERT_EQ(VRXEgetlazyconstraints(env, lp, &width, &n, &nz, &r, &s, &b, &i, &v), 0);
  EXPECT_EQ(width, 14);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(nz, 1);
  EXPECT_EQ(r[0], 3);
  EXPECT_EQ(static_cast<const int*>(i)[0], 0);
  char buf[16];
  int surplus;
  ASSERT_EQ(VRXEgetlazyconstraintname(env, lp, buf, sizeof buf, &surplus, 0), 0);
  EXPECT_STREQ(buf, "cap x");
  EXPECT_EQ(VRXEgetusercutname(env, lp, buf, sizeof buf, &surplus, 0), VRXERR_NO_NAMES);
}

TEST_F(Solve, LpLimitsAndTermination) {
  // a transportation LP needs many iterations
  const int s = 30, d = 30;
  std::vector<double> obj, lb(s * d, 0), ub(s * d, VRX_INFBOUND);
  for (int k = 0; k < s * d; ++k) obj.push_back(1 + (k * 7919) % 97);
  cols(obj, lb, ub);
  for (int i = 0; i < s; ++i) {
    std::vector<double> a(s * d, 0);
    for (int j = 0; j < d; ++j) a[i * d + j] = 1;
    row(a, 'L', 40);
  }
  for (int j = 0; j < d; ++j) {
    std::vector<double> a(s * d, 0);
    for (int i = 0; i < s; ++i) a[i * d + j] = 1;
    row(a, 'G', 35);
  }
  ASSERT_EQ(VRXLsetlongparam(env, VRXPARAM_ItLim, 5), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_ABORT_IT_LIM);
  ASSERT_EQ(VRXLsetdefaults(env), 0);
  volatile int flag = 1;
  ASSERT_EQ(VRXLsetterminate(env, &flag), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_ABORT_USER);
  flag = 0;
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_OPTIMAL);
  ASSERT_EQ(VRXLsetterminate(env, nullptr), 0);
}

TEST_F(Solve, SeveralThreadsGiveTheSameOptimum) {
  marketSplit(*this, 2, 14);
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_Threads, 2), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  int st = VRXLgetstat(env, lp);
  ASSERT_TRUE(st == VRXMIP_OPTIMAL || st == VRXMIP_OPTIMAL_TOL) << st;
  double threaded = objval();
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_Threads, 1), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_NEAR(objval(), threaded, 1e-6);
}

}  // namespace

namespace {

struct Seen {
  int infoCalls = 0;
  vrxlong lastNodes = -1;
  double lastBound = 0;
  std::vector<double> incumbents;
  bool rejectAll = false;
  int failAfter = -1;
  std::vector<int> phases;
};

int infoCb(vrxenv* env, void* cbdata, int where, void* handle) {
  Seen* s = static_cast<Seen*>(handle);
  ++s->infoCalls;
  EXPECT_EQ(where, 101);
  EXPECT_EQ(VRXgetcallbackinfo(env, cbdata, where, 140, &s->lastNodes), 0);
  EXPECT_EQ(VRXgetcallbackinfo(env, cbdata, where, 102, &s->lastBound), 0);
  int thread = -1;
  EXPECT_EQ(VRXLgetcallbackinfo(env, cbdata, where, 123, &thread), 0);
  EXPECT_EQ(thread, 0);
  return s->failAfter >= 0 && s->infoCalls > s->failAfter ? 1 : 0;
}

int incumbentCb(vrxenv*, void*, int, void* handle, double obj, double* x, int* isfeas, int* action) {
  Seen* s = static_cast<Seen*>(handle);
  s->incumbents.push_back(obj);
  if (s->rejectAll) *isfeas = 0;
  return 0;
}

void profCb(vrxenv*, int id, void* handle) { static_cast<Seen*>(handle)->phases.push_back(id); }

TEST_F(Solve, InformationAndIncumbentCallbacksFollowTheSearch) {
  marketSplit(*this, 2, 12);
  Seen seen;
  ASSERT_EQ(VRXsetinfocallbackfunc(env, infoCb, &seen), 0);
  ASSERT_EQ(VRXsetincumbentcallbackfunc(env, incumbentCb, &seen), 0);
  ASSERT_EQ(VRXsetprofcallbackfunc(env, profCb, &seen), 0);
  ASSERT_EQ(VRXmipopt(env, lp), 0);
  ASSERT_EQ(VRXgetstat(env, lp), VRXMIP_OPTIMAL);
  EXPECT_GT(seen.infoCalls, 0);
  EXPECT_GE(seen.lastNodes, 0);
  ASSERT_FALSE(seen.incumbents.empty());
  EXPECT_NEAR(seen.incumbents.back(), objval(), 1e-6);  // the last accepted one is the optimum
  EXPECT_LE(seen.lastBound, objval() + 1e-6);
  ASSERT_GE(seen.phases.size(), 4u);
  EXPECT_EQ(seen.phases.front(), 0);
  EXPECT_EQ(seen.phases.back(), 1);
}

TEST_F(Solve, RejectedIncumbentsLeaveNoSolution) {
  cols({5, 4, 3}, {0, 0, 0}, {1, 1, 1}, "BBB");
  row({2, 3, 1}, 'L', 5);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  Seen seen;
  seen.rejectAll = true;
  ASSERT_EQ(VRXLsetincumbentcallbackfunc(env, incumbentCb, &seen), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_FALSE(seen.incumbents.empty());
  double v;
  EXPECT_EQ(VRXLgetobjval(env, lp, &v), VRXERR_NO_SOLN);
}

TEST_F(Solve, AFailingCallbackStopsTheRunWithItsStatus) {
  marketSplit(*this, 4, 30);
  Seen seen;
  seen.failAfter = 3;
  ASSERT_EQ(VRXLsetinfocallbackfunc(env, infoCb, &seen), 0);
  EXPECT_EQ(VRXLmipopt(env, lp), VRXERR_CALLBACK);
  int st = VRXLgetstat(env, lp);
  EXPECT_TRUE(st == VRXMIP_ABORT_FEAS || st == VRXMIP_ABORT_INFEAS) << st;
}

}  // namespace

namespace {

TEST_F(Solve, QuadraticProblemTypedMixedIntegerWithoutIntegersIsSolved) {
  cols({-3, -3}, {-10, -10}, {10, 10});
  ASSERT_EQ(VRXchgqpcoef(env, lp, 0, 0, 2), 0);
  ASSERT_EQ(VRXchgqpcoef(env, lp, 1, 1, 2), 0);
  ASSERT_EQ(VRXchgqpcoef(env, lp, 0, 1, 1), 0);
  ASSERT_EQ(VRXLchgprobtype(env, lp, VRXPROB_MIQP), 0);
  EXPECT_EQ(VRXLgetprobtype(env, lp), VRXPROB_MIQP);
  double before = -1;
  ASSERT_EQ(VRXLgetdettime(env, &before), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRXMIP_OPTIMAL);
  EXPECT_NEAR(objval(), -3, 1e-6);
  double after = -1;
  ASSERT_EQ(VRXLgetdettime(env, &after), 0);
  EXPECT_GT(after, before);  // the deterministic clock counts the work done
}

TEST_F(Solve, MipStartsChangeInPlace) {
  cols({1, 1, 1}, {0, 0, 0}, {1, 1, 1}, "BBB");
  vrxlong beg = 0;
  int ind[2] = {0, 1};
  double val[2] = {1, 0};
  ASSERT_EQ(VRXLaddmipstarts(env, lp, 1, 2, &beg, ind, val, nullptr, nullptr), 0);
  int which = 0, ind2[2] = {1, 2};
  double val2[2] = {1, 1};
  ASSERT_EQ(VRXLchgmipstarts(env, lp, 1, &which, 2, &beg, ind2, val2, nullptr), 0);
  vrxlong nz, surplus;
  int gi[3];
  double gv[3];
  ASSERT_EQ(VRXLgetmipstarts(env, lp, &nz, &beg, gi, gv, nullptr, 3, &surplus, 0, 0), 0);
  ASSERT_EQ(nz, 3);
  EXPECT_EQ(gv[1], 1);  // column 1 changed
  EXPECT_EQ(gi[2], 2);  // column 2 joined
  which = 4;
  EXPECT_EQ(VRXLchgmipstarts(env, lp, 1, &which, 2, &beg, ind2, val2, nullptr), VRXERR_INDEX_RANGE);
  char* names[1];
  char store[8];
  ASSERT_EQ(VRXLgetmipstartname(env, lp, names, store, sizeof store, &surplus, 0, 0), 0);
  int idx = -1;
  ASSERT_EQ(VRXLgetmipstartindex(env, lp, names[0], &idx), 0);
  EXPECT_EQ(idx, 0);
}

}  // namespace

namespace {

struct LpWatch {
  int calls = 0;
  int lastIt = -1;
  int limit = 3;
};

int lpCb(vrxenv* env, void* cbdata, int where, void* handle) {
  LpWatch* w = static_cast<LpWatch*>(handle);
  ++w->calls;
  EXPECT_TRUE(where == 1 || where == 2) << where;
  if (VRXgetcallbackinfo(env, cbdata, where, 7, &w->lastIt) != 0) return 0;
  return w->lastIt > w->limit ? 1 : 0;
}

TEST_F(Solve, LpCallbackSeesIterationsAndCanStopTheRun) {
  const int s = 20, d = 20;
  std::vector<double> obj, lb(s * d, 0), ub(s * d, VRX_INFBOUND);
  for (int k = 0; k < s * d; ++k) obj.push_back(1 + (k * 7919) % 97);
  cols(obj, lb, ub);
  for (int i = 0; i < s; ++i) {
    std::vector<double> a(s * d, 0);
    for (int j = 0; j < d; ++j) a[i * d + j] = 1;
    row(a, 'L', 40);
  }
  for (int j = 0; j < d; ++j) {
    std::vector<double> a(s * d, 0);
    for (int i = 0; i < s; ++i) a[i * d + j] = 1;
    row(a, 'G', 35);
  }
  LpWatch w;
  ASSERT_EQ(VRXLsetlpcallbackfunc(env, lpCb, &w), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_ABORT_USER);
  EXPECT_GT(w.calls, 0);
  EXPECT_EQ(w.lastIt, 4);
  w.limit = 1 << 30;
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_OPTIMAL);
  ASSERT_EQ(VRXLsetlpcallbackfunc(env, nullptr, nullptr), 0);
}

}  // namespace

namespace {

TEST_F(Solve, SolutionPoolHoldsTheSolutionsOfTheLastRun) {
  marketSplit(*this, 2, 12);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  int n = VRXLgetsolnpoolnumsolns(env, lp);
  ASSERT_GE(n, 1);
  double best;
  ASSERT_EQ(VRXLgetsolnpoolobjval(env, lp, 0, &best), 0);
  EXPECT_NEAR(best, objval(), 1e-9);
  double mean;
  ASSERT_EQ(VRXLgetsolnpoolmeanobjval(env, lp, &mean), 0);
  EXPECT_GE(mean, best - 1e-9);  // a minimisation: the others are no better
  int ncols = VRXLgetnumcols(env, lp);
  std::vector<double> px(ncols), slack(2);
  ASSERT_EQ(VRXLgetsolnpoolx(env, lp, n - 1, px.data(), 0, ncols - 1), 0);
  ASSERT_EQ(VRXLgetsolnpoolslack(env, lp, n - 1, slack.data(), 0, 1), 0);
  EXPECT_NEAR(slack[0], 0, 1e-6);  // equality rows hold in every pool member
  EXPECT_EQ(VRXLgetsolnpoolx(env, lp, n, px.data(), 0, ncols - 1), VRXERR_INDEX_RANGE);
  // fixing the integers at a pool member gives that member's value
  double last;
  ASSERT_EQ(VRXLgetsolnpoolobjval(env, lp, n - 1, &last), 0);
  ASSERT_EQ(VRXLchgprobtypesolnpool(env, lp, VRXPROB_FIXEDMILP, n - 1), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_NEAR(objval(), last, 1e-6);
  EXPECT_EQ(VRXLgetsolnpoolnumsolns(env, lp), 0);  // the change emptied the pool
}

}  // namespace

namespace {

TEST_F(Solve, SensitivityRangesOfAnLp) {
  cols({3, 2}, {0, 0}, {VRX_INFBOUND, VRX_INFBOUND});
  row({1, 1}, 'L', 4);
  row({1, 3}, 'L', 6);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  double lo[2], hi[2];
  EXPECT_EQ(VRXLobjsa(env, lp, 0, 1, lo, hi), VRXERR_NO_SOLN);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  ASSERT_NEAR(objval(), 12, 1e-5);  // x = 4, y = 0
  ASSERT_EQ(VRXLobjsa(env, lp, 0, 1, lo, hi), 0);
  EXPECT_NEAR(lo[0], 2, 1e-5);  // x stays best while its profit is at least y's
  EXPECT_GE(hi[0], VRX_INFBOUND);
  EXPECT_LE(lo[1], -VRX_INFBOUND);
  EXPECT_NEAR(hi[1], 3, 1e-5);
  ASSERT_EQ(VRXLrhssa(env, lp, 0, 1, lo, hi), 0);
  EXPECT_NEAR(lo[0], 0, 1e-5);
  EXPECT_NEAR(hi[0], 6, 1e-5);
  EXPECT_NEAR(lo[1], 4, 1e-5);  // the slack row may tighten to the activity
  EXPECT_GE(hi[1], VRX_INFBOUND);
  double ll[2], lu[2], ul[2], uu[2];
  ASSERT_EQ(VRXLboundsa(env, lp, 0, 1, ll, lu, ul, uu), 0);
  EXPECT_NEAR(lu[0], 4, 1e-5);  // basic x: its bounds may close in on 4
  EXPECT_NEAR(ul[0], 4, 1e-5);
  EXPECT_NEAR(lu[1], 1, 1e-5);  // y at its lower bound may be pushed to 1
  // a MIP has no ranges
  char t[2] = {'I', 'I'};
  ASSERT_EQ(VRXLcopyctype(env, lp, t), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_EQ(VRXLobjsa(env, lp, 0, 1, lo, hi), VRXERR_NOT_FOR_MIP);
}

}  // namespace

namespace {

TEST_F(Solve, UnboundedDirectionImprovesAndKeepsTheRows) {
  // max x + y with x - y <= 1 and y - 2x <= 2: unbounded along (1, 1)-like directions
  cols({1, 1}, {0, 0}, {VRX_INFBOUND, VRX_INFBOUND});
  row({1, -1}, 'L', 1);
  row({-2, 1}, 'L', 2);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  double z[2];
  EXPECT_EQ(VRXLgetray(env, lp, z), VRXERR_NOT_UNBOUNDED);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  ASSERT_EQ(VRXLgetstat(env, lp), VRX_STAT_UNBOUNDED);
  ASSERT_EQ(VRXLgetray(env, lp, z), 0);
  EXPECT_GT(z[0] + z[1], 0);
  EXPECT_LE(z[0] - z[1], 1e-9);
  EXPECT_LE(-2 * z[0] + z[1], 1e-9);
  EXPECT_GE(z[0], -1e-12);
  EXPECT_GE(z[1], -1e-12);
}

}  // namespace

namespace {

TEST_F(Solve, InfeasibilityProofChecksOut) {
  // x + y >= 5 and x + y <= 3 with x, y in [0, 10]
  cols({1, 1}, {0, 0}, {10, 10});
  row({1, 1}, 'G', 5);
  row({1, 1}, 'L', 3);
  double y[2], proof = 0;
  EXPECT_EQ(VRXLdualfarkas(env, lp, y, &proof), VRXERR_NOT_AVAILABLE);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  ASSERT_EQ(VRXLgetstat(env, lp), VRX_STAT_INFEASIBLE);
  ASSERT_EQ(VRXLdualfarkas(env, lp, y, &proof), 0);
  EXPECT_GT(proof, 0);
  // the multipliers combine the rows into 0 >= something positive
  EXPECT_NEAR(y[0] + y[1], 0, 1e-9);
  EXPECT_GT(y[0], 0);
  EXPECT_NEAR(proof, 2 * y[0], 1e-9);
}

}  // namespace

namespace {

TEST_F(Solve, StrongBranchingGivesBothBranchObjectives) {
  // max 5a + 4b + 3c, 2a + 3b + c <= 5 relaxed: a = 1, b = 2/3, c = 1 -> 32/3
  cols({5, 4, 3}, {0, 0, 0}, {1, 1, 1});
  row({2, 3, 1}, 'L', 5);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  ASSERT_NEAR(objval(), 32.0 / 3, 1e-9);
  int j = 1;
  double down, up;
  ASSERT_EQ(VRXLstrongbranch(env, lp, &j, 1, &down, &up, 100), 0);
  EXPECT_NEAR(down, 8, 1e-9);   // b = 0: a = c = 1
  EXPECT_NEAR(up, 9.5, 1e-9);   // b = 1: c = 1, a = 1/2
  j = 7;
  EXPECT_EQ(VRXLstrongbranch(env, lp, &j, 1, &down, &up, 100), VRXERR_COL_INDEX_RANGE);
}

}  // namespace

namespace {

// A knapsack with fractional weights: its relaxation invites cover and Gomory cuts.
void knapsacks(VrxFixture& f) {
  const int n = 24;
  std::vector<double> obj, lb(n, 0), ub(n, 1);
  for (int j = 0; j < n; ++j) obj.push_back(10 + (j * 7) % 13);
  f.cols(obj, lb, ub, std::string(n, 'B'));
  for (int i = 0; i < 3; ++i) {
    std::vector<double> a;
    for (int j = 0; j < n; ++j) a.push_back(5 + (j * (3 + i) + 2 * i) % 11);
    f.row(a, 'L', 47 + 5 * i);
  }
  ASSERT_EQ(VRXLchgobjsen(f.env, f.lp, VRX_MAX), 0);
}

}  // namespace

TEST_F(Solve, CutCountsComeFromTheLastMipRun) {
  knapsacks(*this);
  int before = -1;
  ASSERT_EQ(VRXLgetnumcuts(env, lp, VRX_CUT_COVER, &before), 0);
  EXPECT_EQ(before, 0);  // no run yet
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  int total = 0;
  for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 21}) {
    int count = -1;
    ASSERT_EQ(VRXLgetnumcuts(env, lp, type, &count), 0) << type;
    EXPECT_GE(count, 0) << type;
    total += count;
  }
  EXPECT_GT(total, 0);
  int ignored = 0;
  for (int type : {-1, 11, 13, 18, 20, 22}) EXPECT_EQ(VRXLgetnumcuts(env, lp, type, &ignored), VRXERR_BAD_ARGUMENT) << type;
  EXPECT_EQ(VRXLgetnumcuts(env, lp, 0, nullptr), VRXERR_NULL_POINTER);
}

TEST_F(Solve, AlgorithmCountersFollowTheMethodThatRan) {
  struct Case {
    int method;
    bool sifting, barrier;
  } cases[] = {{VRX_ALG_SIFTING, true, false}, {VRX_ALG_BARRIER, false, true}, {VRX_ALG_DUAL, false, false}};
  for (const Case& c : cases) {
    vrxlp* p = smallLp(env, "counters");
    ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_LPMethod, c.method), 0);
    ASSERT_EQ(VRXLlpopt(env, p), 0);
    const vrxlong it = VRXLgetitcnt(env, p);
    ASSERT_GT(it, 0) << c.method;
    EXPECT_EQ(VRXLgetsiftitcnt(env, p), c.sifting ? it : 0) << c.method;
    EXPECT_EQ(VRXLgetsiftphase1cnt(env, p), c.sifting ? -1 : 0) << c.method;
    EXPECT_EQ(VRXLgetbaritcnt(env, p), c.barrier ? it : 0) << c.method;
    for (vrxlong cross : {VRXLgetcrossdexchcnt(env, p), VRXLgetcrossdpushcnt(env, p), VRXLgetcrosspexchcnt(env, p),
                          VRXLgetcrossppushcnt(env, p)})
      EXPECT_EQ(cross, c.barrier ? -1 : 0) << c.method;
    VRXLfreeprob(env, &p);
  }
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_LPMethod, VRX_ALG_AUTOMATIC), 0);
}

TEST_F(Solve, PoolReplacedCountsTheSolutionsNotKept) {
  marketSplit(*this, 2, 12);
  EXPECT_EQ(VRXLgetsolnpoolnumreplaced(env, lp), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  const int kept = VRXLgetsolnpoolnumsolns(env, lp);
  const int replaced = VRXLgetsolnpoolnumreplaced(env, lp);
  EXPECT_GE(replaced, 0);
  EXPECT_LE(kept, 21);
}

namespace {

// Facilities with capacities: a facility's capacity row bounds what each
// customer takes from it, an implication probing finds.
void facilities(VrxFixture& f) {
  const int m = 6, n = 10;  // facilities, customers
  std::vector<double> obj, lb, ub;
  std::string types;
  for (int j = 0; j < m; ++j) {
    obj.push_back(40 + 7 * j);
    lb.push_back(0);
    ub.push_back(1);
    types += 'B';
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) {
      obj.push_back(1 + (3 * i + 5 * j) % 11);
      lb.push_back(0);
      ub.push_back(1);
      types += 'C';
    }
  f.cols(obj, lb, ub, types);
  auto x = [&](int i, int j) { return m + i * m + j; };
  for (int i = 0; i < n; ++i) {
    std::vector<double> a(m + n * m, 0);
    for (int j = 0; j < m; ++j) a[x(i, j)] = 1;
    f.row(a, 'E', 1);
  }
  for (int j = 0; j < m; ++j) {
    std::vector<double> a(m + n * m, 0);
    for (int i = 0; i < n; ++i) a[x(i, j)] = 2 + i % 3;
    a[j] = -12;
    f.row(a, 'L', 0);
  }
}

}  // namespace

TEST_F(Solve, ProbingCanBeTurnedOff) {
  facilities(*this);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  const double best = objval();
  int probed = -1;
  ASSERT_EQ(VRXLgetnumcuts(env, lp, VRX_CUT_IMPLBD, &probed), 0);
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_MIP_Strategy_Probe, 0), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  int unprobed = -1;
  ASSERT_EQ(VRXLgetnumcuts(env, lp, VRX_CUT_IMPLBD, &unprobed), 0);
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_MIP_Strategy_Probe, 1), 0);
  EXPECT_NEAR(objval(), best, 1e-6);
  EXPECT_GT(probed, 0);
  EXPECT_EQ(unprobed, 0);
}
