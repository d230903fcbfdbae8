// Bases and MIP starts through the short C entry points the model's holders
// use: a basis moved to a fresh problem, starts read back and found by name.
#include <cmath>
#include <vector>

#include "vorax/vrx_test_util.h"

using Basis = VrxFixture;

namespace {

void build(VrxFixture& f) {
  f.cols({3, 2}, {0, 0}, {1e20, 1e20}, "", {"x", "y"});
  f.row({1, 1}, 'L', 4);
  f.row({1, 3}, 'L', 6);
  ASSERT_EQ(VRXLchgobjsen(f.env, f.lp, VRX_MAX), 0);
}

}  // namespace

TEST_F(Basis, ABasisMovedToAFreshProblemStartsAtTheOptimum) {
  build(*this);
  int cstat[2] = {-1, -1}, rstat[2] = {-1, -1};
  EXPECT_NE(VRXgetbase(env, lp, cstat, rstat), 0);  // nothing solved yet
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  ASSERT_EQ(VRXgetbase(env, lp, cstat, rstat), 0);
  EXPECT_EQ(VRX_BASIC, cstat[0]);
  EXPECT_EQ(VRX_AT_LOWER, cstat[1]);
  EXPECT_EQ(VRX_BASIC, rstat[1]);

  VRXLfreeprob(env, &lp);
  int st = 0;
  lp = VRXLcreateprob(env, &st, "again");
  build(*this);
  ASSERT_EQ(VRXcopybase(env, lp, cstat, rstat), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_NEAR(objval(), 12, 1e-9);
  EXPECT_EQ(VRXLgetitcnt(env, lp), 0);
}

TEST_F(Basis, CopyRefusesStatusesOutsideTheFourCodes) {
  build(*this);
  int cstat[2] = {0, 4}, rstat[2] = {1, 1};
  EXPECT_NE(VRXcopybase(env, lp, cstat, rstat), 0);
  cstat[1] = -1;
  EXPECT_NE(VRXcopybase(env, lp, cstat, rstat), 0);
  EXPECT_NE(VRXcopybase(env, lp, nullptr, rstat), 0);
}

TEST_F(Basis, MipStartsAreReadBackWithTheirSizeFirst) {
  build(*this);
  int beg[2] = {0, 1}, idx[3] = {0, 1, 1};
  double val[3] = {1, 2, 3};
  ASSERT_EQ(VRXaddmipstarts(env, lp, 2, 3, beg, idx, val, nullptr, nullptr), 0);
  ASSERT_EQ(VRXgetnummipstarts(env, lp), 2);
  int total = 0, surplus = 0;
  // No room: the answer says how much is missing.
  EXPECT_EQ(VRXERR_NEGATIVE_SURPLUS,
            VRXgetmipstarts(env, lp, &total, nullptr, nullptr, nullptr, nullptr, 0, &surplus, 0, 1));
  EXPECT_EQ(-3, surplus);
  int gotBeg[2], gotIdx[3];
  double gotVal[3];
  ASSERT_EQ(VRXgetmipstarts(env, lp, &total, gotBeg, gotIdx, gotVal, nullptr, 3, &surplus, 0, 1), 0);
  EXPECT_EQ(3, total);
  EXPECT_EQ(1, gotBeg[1]);
  EXPECT_EQ(3.0, gotVal[2]);
  // Columns are found again by name; an unknown name is an error code.
  int j = -1;
  ASSERT_EQ(VRXgetcolindex(env, lp, "y", &j), 0);
  EXPECT_EQ(1, j);
  EXPECT_NE(VRXgetcolindex(env, lp, "gone", &j), 0);
  // The name of a column, its size asked first.
  int need = 0;
  EXPECT_EQ(VRXERR_NEGATIVE_SURPLUS, VRXgetcolname(env, lp, nullptr, nullptr, 0, &need, 1, 1));
  std::vector<char> store(-need);
  char* name = nullptr;
  ASSERT_EQ(VRXgetcolname(env, lp, &name, store.data(), -need, &need, 1, 1), 0);
  EXPECT_STREQ("y", name);
  // Deleting every start, and the empty range on a problem without any.
  ASSERT_EQ(VRXdelmipstarts(env, lp, 0, VRXgetnummipstarts(env, lp) - 1), 0);
  EXPECT_EQ(0, VRXgetnummipstarts(env, lp));
  EXPECT_EQ(0, VRXdelmipstarts(env, lp, 0, -1));
}

namespace {

// A transport-like LP large enough that a cold start takes many pivots.
void buildTransport(VrxFixture& f, int n) {
  std::vector<double> obj, lb, ub;
  for (int s = 0; s < n; ++s)
    for (int d = 0; d < n; ++d) {
      obj.push_back(1 + ((s * 7 + d * 13) % 17));
      lb.push_back(0);
      ub.push_back(1e20);
    }
  f.cols(obj, lb, ub);
  for (int s = 0; s < n; ++s) {
    std::vector<double> a(n * n, 0);
    for (int d = 0; d < n; ++d) a[s * n + d] = 1;
    f.row(a, 'L', 10 + s % 5);
  }
  for (int d = 0; d < n; ++d) {
    std::vector<double> a(n * n, 0);
    for (int s = 0; s < n; ++s) a[s * n + d] = 1;
    f.row(a, 'G', 8 + d % 3);
  }
}

}  // namespace

TEST_F(Basis, StartFromValuesReachesTheOptimumInFewerPivots) {
  const int n = 12;
  buildTransport(*this, n);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  const double best = objval();
  const int cold = VRXLgetitcnt(env, lp);
  std::vector<double> opt = x();
  ASSERT_GT(cold, 10);

  VRXLfreeprob(env, &lp);
  int st = 0;
  lp = VRXLcreateprob(env, &st, "again");
  buildTransport(*this, n);
  ASSERT_EQ(VRXLcopystart(env, lp, nullptr, nullptr, opt.data(), nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_NEAR(objval(), best, 1e-6);
  EXPECT_LT(VRXLgetitcnt(env, lp), cold / 2) << "cold start took " << cold;

  // A point inside the bounds, not a vertex: the values pass still ends at the optimum.
  std::vector<double> inner(opt.size(), 0.75);
  ASSERT_EQ(VRXLcopystart(env, lp, nullptr, nullptr, inner.data(), nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_EQ(VRXLgetstat(env, lp), VRX_STAT_OPTIMAL);
  EXPECT_NEAR(objval(), best, 1e-6);
}

TEST_F(Basis, StartsTheLibraryCannotUseAreRefused) {
  build(*this);
  double pi[2] = {1, 0}, dj[2] = {0, 0}, slack[2] = {0, 0}, bad[2] = {0, std::nan("")};
  int rstat[2] = {1, 1};
  struct Case {
    const char* what;
    int expected;
    int status;
  } cases[] = {
      {"duals only", VRXERR_NOT_AVAILABLE, VRXLcopystart(env, lp, nullptr, nullptr, nullptr, nullptr, dj, pi)},
      {"slacks only", VRXERR_NOT_AVAILABLE, VRXLcopystart(env, lp, nullptr, nullptr, nullptr, slack, nullptr, nullptr)},
      {"nothing: the start stays", 0, VRXLcopystart(env, lp, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)},
      {"half a basis", VRXERR_NULL_POINTER, VRXLcopystart(env, lp, nullptr, rstat, nullptr, nullptr, nullptr, nullptr)},
      {"not a number", VRXERR_NAN, VRXLcopystart(env, lp, nullptr, nullptr, bad, nullptr, nullptr, nullptr)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
  // A MIP takes MIP starts, not LP values.
  ASSERT_EQ(VRXLchgprobtype(env, lp, VRXPROB_MILP), 0);
  double x0[2] = {1, 1};
  EXPECT_EQ(VRXLcopystart(env, lp, nullptr, nullptr, x0, nullptr, nullptr, nullptr), VRXERR_NOT_SUPPORTED);
}
