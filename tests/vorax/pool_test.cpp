// The solution pool: populate, its limits and gaps, filters, capacity,
// filter and solution files.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vorax/vrx_test_util.h"

namespace {

struct Pool : VrxFixture {
  // four binaries, at most two of them, as many as possible
  void pickTwo() {
    cols({1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, "BBBB", {"a", "b", "c", "d"});
    row({1, 1, 1, 1}, 'L', 2);
    ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  }
  int populate() {
    EXPECT_EQ(VRXLpopulate(env, lp), 0);
    return VRXLgetstat(env, lp);
  }
  std::vector<std::vector<double>> members() {
    std::vector<std::vector<double>> out;
    int n = VRXLgetnumcols(env, lp);
    for (int k = 0; k < VRXLgetsolnpoolnumsolns(env, lp); ++k) {
      std::vector<double> v(n);
      EXPECT_EQ(VRXLgetsolnpoolx(env, lp, k, v.data(), 0, n - 1), 0);
      out.push_back(v);
    }
    return out;
  }
  static std::string slurp(const std::string& file) {
    std::ifstream is(file);
    std::stringstream ss;
    ss << is.rdbuf();
    return ss.str();
  }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// Every member is a distinct feasible point with its objective.
void expectDistinctFeasible(const std::vector<std::vector<double>>& pool, double maxOnes) {
  std::set<std::vector<double>> distinct(pool.begin(), pool.end());
  EXPECT_EQ(distinct.size(), pool.size());
  for (const auto& v : pool) {
    double s = 0;
    for (double x : v) {
      EXPECT_NEAR(x, std::round(x), 1e-9);
      s += x;
    }
    EXPECT_LE(s, maxOnes + 1e-9);
  }
}

TEST_F(Pool, PopulateEnumeratesEveryBinaryPointAndSaysSo) {
  pickTwo();
  EXPECT_EQ(populate(), VRXMIP_OPTIMAL_POPULATED);
  auto pool = members();
  EXPECT_EQ(pool.size(), 11u);  // the empty set, 4 singles, 6 pairs
  expectDistinctFeasible(pool, 2);
  EXPECT_NEAR(objval(), 2, 1e-9);
  double mean = 0;
  ASSERT_EQ(VRXLgetsolnpoolmeanobjval(env, lp, &mean), 0);
  EXPECT_NEAR(mean, (0 + 4 * 1 + 6 * 2) / 11.0, 1e-9);
}

TEST_F(Pool, PopulateStopsAtItsLimitAndGoesOnWhenCalledAgain) {
  pickTwo();
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_MIP_Limits_Populate, 4), 0);
  EXPECT_EQ(populate(), VRXMIP_POPULATESOL_LIM);
  EXPECT_EQ(VRXLgetsolnpoolnumsolns(env, lp), 4);
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_MIP_Limits_Populate, 7), 0);
  EXPECT_EQ(populate(), VRXMIP_POPULATESOL_LIM);
  auto pool = members();
  EXPECT_EQ(pool.size(), 7u);
  expectDistinctFeasible(pool, 2);
}

TEST_F(Pool, GapsKeepOnlyTheOptimaAndTheStatusTellsTheTolerance) {
  pickTwo();
  ASSERT_EQ(VRXLsetdblparam(env, VRXPARAM_MIP_Pool_AbsGap, 0), 0);
  EXPECT_EQ(populate(), VRXMIP_OPTIMAL_POPULATED_TOL);
  auto pool = members();
  EXPECT_EQ(pool.size(), 6u);
  for (int k = 0; k < (int)pool.size(); ++k) {
    double v = 0;
    ASSERT_EQ(VRXLgetsolnpoolobjval(env, lp, k, &v), 0);
    EXPECT_NEAR(v, 2, 1e-9);
  }
}

TEST_F(Pool, GeneralIntegersAreEnumeratedToo) {
  // x in 0..3, y in 0..2, x + y <= 3: nine points
  cols({1, 2}, {0, 0}, {3, 2}, "II");
  row({1, 1}, 'L', 3);
  EXPECT_EQ(populate(), VRXMIP_OPTIMAL_POPULATED);
  auto pool = members();
  ASSERT_EQ(pool.size(), 9u);
  std::set<std::vector<double>> distinct(pool.begin(), pool.end());
  EXPECT_EQ(distinct.size(), 9u);
  for (const auto& v : pool) EXPECT_LE(v[0] + v[1], 3 + 1e-9);
}

TEST_F(Pool, FiltersDecideWhatThePoolAdmits) {
  pickTwo();
  // a + b <= 1, and at distance at least 2 from (1, 1, 0, 0)
  int ab[] = {0, 1};
  double ones[] = {1, 1};
  ASSERT_EQ(VRXLaddsolnpoolrngfilter(env, lp, -1e20, 1, 2, ab, ones, "oneOfAB"), 0);
  int all[] = {0, 1, 2, 3};
  double ref[] = {1, 1, 0, 0};
  ASSERT_EQ(VRXLaddsolnpooldivfilter(env, lp, 2, 1e20, 4, all, nullptr, ref, "far"), 0);
  EXPECT_EQ(VRXLgetsolnpoolnumfilters(env, lp), 2);
  populate();
  auto pool = members();
  ASSERT_FALSE(pool.empty());
  int expected = 0;  // points with a + b <= 1 and distance >= 2, worked out by hand
  for (int m = 0; m < 16; ++m) {
    int a = m & 1, b = (m >> 1) & 1, c = (m >> 2) & 1, d = (m >> 3) & 1;
    if (a + b + c + d > 2 || a + b > 1) continue;
    if ((1 - a) + (1 - b) + c + d >= 2) ++expected;
  }
  EXPECT_EQ((int)pool.size(), expected);
  for (const auto& v : pool) {
    EXPECT_LE(v[0] + v[1], 1 + 1e-9);
    EXPECT_GE(std::fabs(v[0] - 1) + std::fabs(v[1] - 1) + v[2] + v[3], 2 - 1e-9);
  }
  // the incumbent is the optimum whatever the filters keep
  EXPECT_NEAR(objval(), 2, 1e-9);
}

TEST_F(Pool, AFullPoolDropsItsWorstUnderTheObjectivePolicy) {
  pickTwo();
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_MIP_Pool_Capacity, 3), 0);
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_MIP_Pool_Replace, 1), 0);
  populate();
  EXPECT_EQ(VRXLgetsolnpoolnumsolns(env, lp), 3);
  for (int k = 0; k < 3; ++k) {
    double v = 0;
    ASSERT_EQ(VRXLgetsolnpoolobjval(env, lp, k, &v), 0);
    EXPECT_NEAR(v, 2, 1e-9);
  }
  EXPECT_GT(VRXLgetsolnpoolnumreplaced(env, lp), 0);
}

TEST_F(Pool, FilterFilesRoundTripAndBadOnesAreRefusedWithTheirLine) {
  pickTwo();
  int cd[] = {2, 3};
  double w[] = {2, 0.5}, ref[] = {1, 0};
  ASSERT_EQ(VRXLaddsolnpooldivfilter(env, lp, 0.5, 3, 2, cd, w, ref, "two words"), 0);
  double coef[] = {1, -1};
  ASSERT_EQ(VRXLaddsolnpoolrngfilter(env, lp, -1, 1e75, 2, cd, coef, nullptr), 0);
  const std::string file = testing::TempDir() + "pool_filters.flt";
  ASSERT_EQ(VRXLfltwrite(env, lp, file.c_str()), 0);
  ASSERT_EQ(VRXLdelsolnpoolfilters(env, lp, 0, 1), 0);
  EXPECT_EQ(VRXLgetsolnpoolnumfilters(env, lp), 0);
  ASSERT_EQ(VRXLreadcopysolnpoolfilters(env, lp, file.c_str()), 0);
  ASSERT_EQ(VRXLgetsolnpoolnumfilters(env, lp), 2);
  int type = 0, nz = 0, surplus = 0, ind[2];
  double lo = 0, hi = 0, val[2], rv[2];
  ASSERT_EQ(VRXLEgetsolnpoolfilter(env, lp, 0, &type, &lo, &hi, &nz, ind, val, rv, 2, &surplus), 0);
  EXPECT_EQ(type, VRX_FILTER_DIVERSITY);
  EXPECT_EQ(lo, 0.5);
  EXPECT_EQ(hi, 3);
  EXPECT_EQ(nz, 2);
  EXPECT_EQ(ind[0], 2);
  EXPECT_EQ(val[1], 0.5);
  EXPECT_EQ(rv[0], 1);
  char name[32];
  ASSERT_EQ(VRXLgetsolnpoolfiltername(env, lp, name, sizeof name, &surplus, 0), 0);
  EXPECT_STREQ(name, "two words");
  EXPECT_EQ(VRXLgetsolnpoolfiltername(env, lp, name, 3, &surplus, 0), VRXERR_NEGATIVE_SURPLUS);
  EXPECT_EQ(surplus, 3 - 10);
  ASSERT_EQ(VRXLEgetsolnpoolfilter(env, lp, 1, &type, &lo, &hi, &nz, ind, val, rv, 2, &surplus), 0);
  EXPECT_EQ(type, VRX_FILTER_RANGE);
  EXPECT_EQ(hi, 1e75);
  EXPECT_EQ(val[1], -1);

  const struct {
    const char* text;
    const char* why;
  } bad[] = {
      {"range \"r\" 0 1\n  a 1\n", "missing 'end'"},
      {"range \"r\" 0 1\n  zz 1\nend\n", "line 2: unknown column"},
      {"diversity \"r\" 0 1\n  a 1\nend\n", "line 2: expected a column, a weight"},
      {"band \"r\" 0 1\nend\n", "line 1: expected 'diversity' or 'range'"},
      {"range \"r 0 1\nend\n", "line 1: unterminated quoted name"},
      {"range \"r\" 0 one\nend\n", "line 1: bad bound"},
  };
  for (const auto& c : bad) {
    {
      std::ofstream os(file);
      os << c.text;
    }
    EXPECT_EQ(VRXLreadcopysolnpoolfilters(env, lp, file.c_str()), VRXERR_FILE_FORMAT) << c.text;
    char buf[512];
    std::string msg = VRXLgeterrorstring(env, VRXERR_FILE_FORMAT, buf);
    EXPECT_NE(msg.find(c.why), std::string::npos) << msg;
    EXPECT_EQ(VRXLgetsolnpoolnumfilters(env, lp), 2) << "a bad file keeps the filters";
  }
  std::remove(file.c_str());
}

TEST_F(Pool, DeletingAColumnKeepsTheFiltersOnTheirColumns) {
  pickTwo();
  int idx[] = {0, 2, 3};
  double w[] = {1, 2, 3}, ref[] = {0, 1, 0};
  ASSERT_EQ(VRXLaddsolnpooldivfilter(env, lp, 0, 10, 3, idx, w, ref, nullptr), 0);
  ASSERT_EQ(VRXLdelcols(env, lp, 2, 2), 0);
  int nz = 0, surplus = 0, ind[3];
  double val[3], rv[3];
  ASSERT_EQ(VRXLEgetsolnpoolfilter(env, lp, 0, nullptr, nullptr, nullptr, &nz, ind, val, rv, 3, &surplus), 0);
  ASSERT_EQ(nz, 2);
  EXPECT_EQ(ind[0], 0);
  EXPECT_EQ(ind[1], 2);  // former column 3
  EXPECT_EQ(val[1], 3);
  EXPECT_EQ(rv[1], 0);
}

TEST_F(Pool, SolutionFilesHoldTheIncumbentOrEveryMember) {
  pickTwo();
  populate();
  const std::string one = testing::TempDir() + "pool_one.sol", all = testing::TempDir() + "pool_all.sol";
  ASSERT_EQ(VRXLsolwritesolnpool(env, lp, -1, one.c_str()), 0);
  std::string text = slurp(one);
  EXPECT_EQ(count(text, "<VRXSolution "), 1);
  EXPECT_NE(text.find("objectiveValue=\"2\""), std::string::npos);
  EXPECT_NE(text.find("<variable name=\"a\" index=\"0\""), std::string::npos);
  ASSERT_EQ(VRXLsolwritesolnpoolall(env, lp, all.c_str()), 0);
  EXPECT_EQ(count(slurp(all), "<VRXSolution "), VRXLgetsolnpoolnumsolns(env, lp));
  EXPECT_EQ(VRXLsolwritesolnpool(env, lp, 99, one.c_str()), VRXERR_INDEX_RANGE);
  std::remove(one.c_str());
  std::remove(all.c_str());
}

TEST_F(Pool, MembersReportTheirQuality) {
  pickTwo();
  populate();
  double q = -1;
  ASSERT_EQ(VRXLgetsolnpooldblquality(env, lp, 0, &q, VRX_MAX_PRIMAL_INFEAS), 0);
  EXPECT_EQ(q, 0);
  ASSERT_EQ(VRXLgetsolnpooldblquality(env, lp, 0, &q, VRX_MAX_X), 0);
  EXPECT_EQ(q, 1);
  int at = -2;
  ASSERT_EQ(VRXLgetsolnpoolintquality(env, lp, 0, &at, VRX_MAX_X), 0);
  EXPECT_GE(at, 0);
  EXPECT_EQ(VRXLgetsolnpooldblquality(env, lp, 0, &q, 999), VRXERR_BAD_ARGUMENT);
}

TEST_F(Pool, PopulateNeedsIntegerVariablesAndAFeasibleProblem) {
  cols({1}, {0}, {1});
  EXPECT_EQ(VRXLpopulate(env, lp), VRXERR_NOT_MIP);
  // an infeasible MIP: populate leaves the MIP's verdict and an empty pool
  char t = 'I';
  int j = 0;
  ASSERT_EQ(VRXLchgctype(env, lp, 1, &j, &t), 0);
  row({1}, 'G', 2);
  EXPECT_EQ(populate(), VRXMIP_INFEASIBLE);
  EXPECT_EQ(VRXLgetsolnpoolnumsolns(env, lp), 0);
}

}  // namespace
