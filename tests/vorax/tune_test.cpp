// Tuning: the search holds the caller's parameters, leaves the chosen
// settings in the environment, reports its progress and stops when asked.
#include <vector>

#include "vorax/vrx_test_util.h"

using Tune = VrxFixture;

namespace {

void knapsack(VrxFixture& f) {
  f.cols({10, 13, 7, 8}, {0, 0, 0, 0}, {1, 1, 1, 1}, "BBBB");
  f.row({5, 7, 3, 4}, 'L', 10);
  ASSERT_EQ(VRXLchgobjsen(f.env, f.lp, VRX_MAX), 0);
}

int changedCount(vrxenv* env) {
  int count = 0, surplus = 0;
  std::vector<int> ids(100);
  EXPECT_EQ(VRXLgetchgparam(env, &count, ids.data(), 100, &surplus), 0);
  return count;
}

struct Progress {
  std::vector<double> seen;
  int stopAfter = -1;
};

int record(void* handle, double percent) {
  auto* p = static_cast<Progress*>(handle);
  p->seen.push_back(percent);
  return p->stopAfter >= 0 && (int)p->seen.size() >= p->stopAfter ? 1 : 0;
}

}  // namespace

TEST_F(Tune, HeldParametersKeepTheirValuesAndTheProblemStaysSolvable) {
  knapsack(*this);
  ASSERT_EQ(VRXLsetdblparam(env, VRXPARAM_MIP_Tolerances_MIPGap, 0.02), 0);
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_LPMethod, 1), 0);
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_Threads, 1), 0);  // not held: back to its default
  int held[] = {VRXPARAM_MIP_Tolerances_MIPGap, VRXPARAM_LPMethod};
  Progress progress;
  int stat = -1;
  ASSERT_EQ(VRXEtuneparam(env, lp, 2, held, 1e75, &record, &progress, &stat), 0);
  EXPECT_EQ(stat, 0);
  double gap = 0;
  int method = 0, threads = -1;
  VRXLgetdblparam(env, VRXPARAM_MIP_Tolerances_MIPGap, &gap);
  VRXLgetintparam(env, VRXPARAM_LPMethod, &method);
  VRXLgetintparam(env, VRXPARAM_Threads, &threads);
  EXPECT_DOUBLE_EQ(gap, 0.02);
  EXPECT_EQ(method, 1);
  EXPECT_EQ(threads, 0);
  // Progress rises to 100 after each trial.
  ASSERT_FALSE(progress.seen.empty());
  for (std::size_t k = 1; k < progress.seen.size(); ++k) EXPECT_GT(progress.seen[k], progress.seen[k - 1]);
  EXPECT_DOUBLE_EQ(progress.seen.back(), 100.0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_NEAR(objval(), 20, 1e-6);
}

TEST_F(Tune, StoppingEarlyGivesItsStatus) {
  knapsack(*this);
  Progress stop;
  stop.stopAfter = 1;
  int stat = -1;
  ASSERT_EQ(VRXEtuneparam(env, lp, 0, nullptr, 1e75, &record, &stop, &stat), 0);
  EXPECT_EQ(stat, VRX_TUNE_ABORT);
  EXPECT_EQ(stop.seen.size(), 1u);
  // A spent time budget ends the search after the first trial.
  stat = -1;
  ASSERT_EQ(VRXEtuneparam(env, lp, 0, nullptr, 0.0, nullptr, nullptr, &stat), 0);
  EXPECT_EQ(stat, VRX_TUNE_TIME_LIM);
  // Nothing better was found: the defaults stay.
  EXPECT_EQ(changedCount(env), 0);
}

TEST_F(Tune, BadArgumentsAreRefused) {
  knapsack(*this);
  int stat = 0;
  int held[] = {VRXPARAM_LPMethod};
  EXPECT_EQ(VRXEtuneparam(nullptr, lp, 0, nullptr, 1, nullptr, nullptr, &stat), VRXERR_NO_ENVIRONMENT);
  EXPECT_EQ(VRXEtuneparam(env, nullptr, 0, nullptr, 1, nullptr, nullptr, &stat), VRXERR_NO_PROBLEM);
  EXPECT_EQ(VRXEtuneparam(env, lp, 0, nullptr, 1, nullptr, nullptr, nullptr), VRXERR_NULL_POINTER);
  EXPECT_EQ(VRXEtuneparam(env, lp, 1, nullptr, 1, nullptr, nullptr, &stat), VRXERR_NULL_POINTER);
  EXPECT_EQ(VRXEtuneparam(env, lp, -1, held, 1, nullptr, nullptr, &stat), VRXERR_BAD_ARGUMENT);
  int unknown[] = {999999};
  EXPECT_NE(VRXEtuneparam(env, lp, 1, unknown, 1, nullptr, nullptr, &stat), 0);
}
