// Quality measures of the current solution and of pool members: values and
// where each maximum is reached.
#include <vector>

#include "vorax/vrx_test_util.h"

namespace {

struct Quality : VrxFixture {
  // min x + 2y, x + y >= 3, x <= 2, y <= 5: x = 2, y = 1, duals 2, -1 and 0
  void smallLp() {
    cols({1, 2}, {0, 0}, {10, 10});
    row({1, 1}, 'G', 3);
    row({1, 0}, 'L', 2);
    row({0, 1}, 'L', 5);
    ASSERT_EQ(VRXLlpopt(env, lp), 0);
  }
  double measure(int what, int* at = nullptr, int soln = -1) {
    double v = -1;
    EXPECT_EQ(VRXLgetsolnpooldblquality(env, lp, soln, &v, what), 0) << what;
    if (at) EXPECT_EQ(VRXLgetsolnpoolintquality(env, lp, soln, at, what), 0) << what;
    return v;
  }
};

}  // namespace

TEST_F(Quality, MeasuresOfAnLpSolutionAndWhereTheyAreReached) {
  smallLp();
  struct {
    int what;
    double value;
    int at;
  } cases[] = {
      {VRX_MAX_PRIMAL_INFEAS, 0, -1}, {VRX_MAX_X, 2, 0},     {VRX_SUM_X, 3, -1},
      {VRX_MAX_PI, 2, 0},             {VRX_MAX_SLACK, 4, 2}, {VRX_SUM_SLACK, 4, -1},
      {VRX_MAX_RED_COST, 0, -1},      {VRX_MAX_DUAL_INFEAS, 0, -1}, {VRX_MAX_INT_INFEAS, 0, -1},
      {VRX_MAX_QCSLACK_INFEAS, 0, -1}, {VRX_MAX_PWLSLACK_INFEAS, 0, -1},
  };
  for (auto& c : cases) {
    int at = -2;
    EXPECT_NEAR(measure(c.what, &at), c.value, 1e-7) << c.what;
    EXPECT_EQ(at, c.at) << c.what;
    double direct = -1;
    ASSERT_EQ(VRXLgetdblquality(env, lp, &direct, c.what), 0) << c.what;
    EXPECT_EQ(direct, measure(c.what)) << c.what;
  }
  double v = 0;
  EXPECT_EQ(VRXLgetdblquality(env, lp, &v, VRX_KAPPA_STABLE), VRXERR_NOT_AVAILABLE);
  EXPECT_EQ(VRXLgetdblquality(env, lp, &v, 51), VRXERR_BAD_ARGUMENT);
}

TEST_F(Quality, PoolMembersHaveNoDualsAndUnsolvedProblemsNoMeasures) {
  double v = 0;
  EXPECT_EQ(VRXLgetsolnpooldblquality(env, lp, -1, &v, VRX_MAX_X), VRXERR_NO_SOLN);
  // at most two of four binaries, as many as possible
  cols({1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, "BBBB");
  row({1, 1, 1, 1}, 'L', 2);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  ASSERT_EQ(VRXLpopulate(env, lp), 0);
  ASSERT_GT(VRXLgetsolnpoolnumsolns(env, lp), 0);
  int at = -2;
  EXPECT_EQ(measure(VRX_MAX_INT_INFEAS, &at, 0), 0);
  EXPECT_EQ(measure(VRX_SUM_X, nullptr, 0), 2);
  EXPECT_EQ(VRXLgetsolnpooldblquality(env, lp, 0, &v, VRX_MAX_PI), VRXERR_NOT_AVAILABLE);
  EXPECT_EQ(VRXLgetsolnpooldblquality(env, lp, 0, &v, VRX_OBJ_GAP), VRXERR_NOT_AVAILABLE);
  EXPECT_EQ(VRXLgetdblquality(env, lp, &v, VRX_MAX_PI), VRXERR_NOT_FOR_MIP);
}
