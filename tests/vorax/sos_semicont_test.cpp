// Special ordered sets and semi-continuous columns through the C interface.
#include <string>
#include <vector>

#include "vrx_test_util.h"

namespace {

struct SosSemi : VrxFixture {
  void sos(char type, const std::vector<int>& idx, const std::vector<double>& wt) {
    vrxlong beg = 0;
    ASSERT_EQ(VRXLaddsos(env, lp, 1, (vrxlong)idx.size(), &type, &beg, idx.data(), wt.data(), nullptr), 0);
  }
  void mip() { ASSERT_EQ(VRXLchgprobtype(env, lp, 1), 0); }
};

// max x + 2y + 3z, x + y + z <= 10, each in [0, 8]: 28 free, 24 as a type-1 set.
TEST_F(SosSemi, Sos1AllowsOneNonZero) {
  cols({1, 2, 3}, {0, 0, 0}, {8, 8, 8});
  row({1, 1, 1}, 'L', 10);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  mip();
  sos('1', {0, 1, 2}, {1, 2, 3});
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_NEAR(24, objval(), 1e-6);
  ASSERT_EQ(VRXLdelsos(env, lp, 0, 0), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_NEAR(28, objval(), 1e-6);
}

// Equal or unsorted weights still give the set its meaning.
TEST_F(SosSemi, SetWeightsNeedNotBeDistinctOrSorted) {
  for (std::vector<double> wt : {std::vector<double>{1, 1, 1}, std::vector<double>{3, 1, 2}}) {
    VRXLfreeprob(env, &lp);
    int st = 0;
    lp = VRXLcreateprob(env, &st, "w");
    ASSERT_EQ(st, 0);
    cols({1, 2, 3}, {0, 0, 0}, {8, 8, 8});
    row({1, 1, 1}, 'L', 10);
    ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
    mip();
    sos('1', {0, 1, 2}, wt);
    ASSERT_EQ(VRXLmipopt(env, lp), 0);
    EXPECT_NEAR(24, objval(), 1e-6);
  }
}

// A column listed twice in a set is still one column of the set.
TEST_F(SosSemi, RepeatedColumnInASet) {
  cols({1, 2, 3}, {0, 0, 0}, {8, 8, 8});
  row({1, 1, 1}, 'L', 10);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  mip();
  sos('1', {1, 2, 1}, {1, 2, 3});
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_NEAR(26, objval(), 1e-6);  // z = 8 and x = 2: y = 2 would break the set
}

// max x1 + 3x2 + 2x3 + 4x4, sum <= 8, each in [0, 5]: 29 free, 26 with adjacent pairs only.
TEST_F(SosSemi, Sos2AllowsTwoAdjacentNonZeros) {
  cols({1, 3, 2, 4}, {0, 0, 0, 0}, {5, 5, 5, 5});
  row({1, 1, 1, 1}, 'L', 8);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  mip();
  sos('2', {0, 1, 2, 3}, {1, 2, 3, 4});
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_NEAR(26, objval(), 1e-6);
}

// min x + 2y, x + y >= 3, x semi-continuous in {0} u [l, u].
TEST_F(SosSemi, SemiContinuousColumns) {
  struct Case {
    const char* name;
    char type;
    double l, u;
    double obj;
  };
  std::vector<Case> cases = {
      {"threshold above the need", 'S', 4, 10, 4},
      {"threshold below the need", 'S', 2, 10, 3},
      {"threshold above the upper bound: only 0", 'S', 9, 8, 6},
      {"semi-integer", 'N', 2.5, 10, 3},
      {"semi-integer without an integer above the threshold", 'N', 3.2, 3.8, 6},
  };
  for (const Case& c : cases) {
    VRXLfreeprob(env, &lp);
    int st = 0;
    lp = VRXLcreateprob(env, &st, "semi");
    ASSERT_EQ(st, 0);
    std::string types = std::string(1, c.type) + "C";
    cols({1, 2}, {c.l, 0}, {c.u, 10}, types);
    row({1, 1}, 'G', 3);
    mip();
    ASSERT_EQ(VRXLmipopt(env, lp), 0) << c.name;
    EXPECT_NEAR(c.obj, objval(), 1e-6) << c.name;
  }
}

TEST_F(SosSemi, InfiniteUpperBoundIsRefused) {
  cols({1, 2}, {4, 0}, {VRX_INFBOUND, 10}, "SC");
  row({1, 1}, 'G', 3);
  mip();
  int st = VRXLmipopt(env, lp);
  EXPECT_NE(0, st);
  EXPECT_NE(std::string::npos, errorText(st).find("finite upper bound"));
}

// A continuous problem ignores the column types a MIP left behind.
TEST_F(SosSemi, ContinuousProblemIgnoresSemiContinuousTypes) {
  cols({1, 2}, {4, 0}, {10, 10}, "SC");
  row({1, 1}, 'G', 3);
  mip();
  ASSERT_EQ(VRXLchgprobtype(env, lp, 0), 0);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_NEAR(4, objval(), 1e-6);  // x >= 4 as its bounds say
}

}  // namespace
