// Run seeds: each run solves the MIP from scratch under its own seed, reports
// itself, and leaves the problem and the seed parameter as they were.
#include <string>

#include "vorax/vrx_test_util.h"

namespace {

void collect(void* handle, const char* text) { *static_cast<std::string*>(handle) += text; }
void countMipRuns(vrxenv*, int id, void* handle) {
  if (id == 0) ++*static_cast<int*>(handle);
}

}  // namespace

TEST_F(VrxFixture, RunSeedsSolvesEachRunAndReportsIt) {
  // max a + b + c, a + b <= 1, b + c <= 1 over binaries: optimum 2
  cols({1, 1, 1}, {0, 0, 0}, {1, 1, 1}, "BBB");
  row({1, 1, 0}, 'L', 1);
  row({0, 1, 1}, 'L', 1);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  vrxchannel *res, *warn, *err, *log;
  ASSERT_EQ(VRXLgetchannels(env, &res, &warn, &err, &log), 0);
  std::string out;
  ASSERT_EQ(VRXLaddfuncdest(env, res, &out, collect), 0);
  int runs = 0;
  ASSERT_EQ(VRXsetprofcallbackfunc(env, countMipRuns, &runs), 0);
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_RandomSeed, 7), 0);
  ASSERT_EQ(VRXErunseeds(env, lp, 3), 0);
  EXPECT_EQ(runs, 3);
  EXPECT_NE(out.find("Run 1, seed 7: objective 2,"), std::string::npos) << out;
  EXPECT_NE(out.find("Run 3, seed 9: objective 2,"), std::string::npos) << out;
  EXPECT_NE(out.find("Mean over 3 runs: "), std::string::npos) << out;
  int seed = 0;
  ASSERT_EQ(VRXLgetintparam(env, VRXPARAM_RandomSeed, &seed), 0);
  EXPECT_EQ(seed, 7);
  // the problem itself was not solved
  double v = 0;
  EXPECT_NE(VRXLgetobjval(env, lp, &v), 0);
  VRXsetprofcallbackfunc(env, nullptr, nullptr);
  VRXLdelfuncdest(env, res, &out, collect);
}

TEST_F(VrxFixture, RunSeedsNeedsAMip) {
  cols({1}, {0}, {1});
  EXPECT_EQ(VRXErunseeds(env, lp, 2), VRXERR_NOT_MIP);
  cols({1}, {0}, {1}, "B");
  EXPECT_EQ(VRXErunseeds(env, lp, -1), VRXERR_BAD_ARGUMENT);
}
