// Basic presolve (implied bounds, redundant rows) and the certificate of a
// quadratic objective that is not convex.
#include <cmath>

#include "vrx_test_util.h"

namespace {

using Presolve = VrxFixture;

struct Reduced {
  std::vector<double> lb, ub;
  std::vector<int> rstat;
};

Reduced presolve(VrxFixture& f, int expect = 0) {
  Reduced r;
  int n = VRXLgetnumcols(f.env, f.lp), m = VRXLgetnumrows(f.env, f.lp);
  r.lb.assign(n, 0);
  r.ub.assign(n, 0);
  r.rstat.assign(m, 7);
  EXPECT_EQ(VRXLbasicpresolve(f.env, f.lp, r.lb.data(), r.ub.data(), r.rstat.data()), expect);
  return r;
}

// x + y <= 4 with y >= 1 gives x <= 3; 2x - z >= 1 with z >= 0 then gives
// x >= 0.5 (rounded to 1 for an integer x); x <= 10 is implied by the first row.
TEST_F(Presolve, RowsTightenBoundsInRoundsAndRoundIntegers) {
  cols({0, 0, 0}, {0, 1, 0}, {VRX_INFBOUND, 5, 1}, "ICC");
  row({1, 1, 0}, 'L', 4);
  row({2, 0, -1}, 'G', 1);
  row({1, 0, 0}, 'L', 10);
  Reduced r = presolve(*this);
  EXPECT_EQ(r.lb[0], 1);
  EXPECT_EQ(r.ub[0], 3);
  EXPECT_EQ(r.lb[1], 1);
  EXPECT_EQ(r.ub[1], 3);  // y <= 4 - x with x >= 1
  EXPECT_EQ(r.lb[2], 0);
  EXPECT_EQ(r.ub[2], 1);
  // with the reduced bounds, 2x - z >= 1 and x <= 10 always hold
  EXPECT_EQ(r.rstat[0], 0);
  EXPECT_EQ(r.rstat[1], -1);
  EXPECT_EQ(r.rstat[2], -1);
  // the problem keeps its own bounds
  double lb = -1;
  ASSERT_EQ(VRXLgetlb(env, lp, &lb, 0, 0), 0);
  EXPECT_EQ(lb, 0);
}

TEST_F(Presolve, ContinuousBoundsStayFractionalAndEqualitiesWorkBothWays) {
  cols({0, 0}, {0, 0}, {VRX_INFBOUND, VRX_INFBOUND});
  row({2, 4}, 'E', 3);
  Reduced r = presolve(*this);
  EXPECT_DOUBLE_EQ(r.ub[0], 1.5);
  EXPECT_DOUBLE_EQ(r.ub[1], 0.75);
  EXPECT_EQ(r.rstat[0], 0);
}

TEST_F(Presolve, SemiContinuousColumnsKeepZeroAndTheirBounds) {
  cols({0, 0}, {2, 0}, {8, 10}, "SC");
  row({1, 1}, 'G', 12);  // y >= 4 only if x may reach 8
  Reduced r = presolve(*this);
  EXPECT_EQ(r.lb[0], 2);
  EXPECT_EQ(r.ub[0], 8);
  EXPECT_EQ(r.lb[1], 4);
}

TEST_F(Presolve, ContradictoryRowsAreReportedInfeasible) {
  cols({0, 0}, {0, 0}, {1, 1}, "BB");
  row({1, 1}, 'G', 3);
  Reduced r = presolve(*this, VRXERR_PRESOLVE_INFEASIBLE);
  EXPECT_NE(errorText(VRXERR_PRESOLVE_INFEASIBLE).find("infeasible"), std::string::npos);
}

using Certificate = VrxFixture;

void quad(VrxFixture& f, int i, int j, double v) { ASSERT_EQ(VRXchgqpcoef(f.env, f.lp, i, j, v), 0); }

// x^2 - y^2 + 4xy has eigenvalues +-sqrt(5); the certificate gives x'Qx < 0.
TEST_F(Certificate, IndefiniteObjectiveGivesANegativeDirection) {
  cols({0, 0, 1}, {-1, -1, 0}, {1, 1, 1});
  quad(*this, 0, 0, 2);
  quad(*this, 1, 1, -2);
  quad(*this, 0, 1, 4);
  std::vector<double> z(3, 9);
  ASSERT_EQ(VRXLqpindefcertificate(env, lp, z.data()), 0);
  double q = 2 * z[0] * z[0] - 2 * z[1] * z[1] + 8 * z[0] * z[1];
  EXPECT_LT(q, -1e-6);
  EXPECT_EQ(z[2], 0);
  // maximising, the same matrix needs x'Qx > 0
  VRXLchgobjsen(env, lp, VRX_MAX);
  ASSERT_EQ(VRXLqpindefcertificate(env, lp, z.data()), 0);
  EXPECT_GT(2 * z[0] * z[0] - 2 * z[1] * z[1] + 8 * z[0] * z[1], 1e-6);
}

TEST_F(Certificate, ConvexOrMissingObjectiveHasNone) {
  cols({0, 0}, {0, 0}, {1, 1});
  std::vector<double> z(2);
  EXPECT_EQ(VRXLqpindefcertificate(env, lp, z.data()), VRXERR_NOT_FOR_QP);
  quad(*this, 0, 0, 2);
  quad(*this, 1, 1, 2);
  quad(*this, 0, 1, 1);
  EXPECT_EQ(VRXLqpindefcertificate(env, lp, z.data()), VRXERR_Q_NOT_INDEFINITE);
}

}  // namespace
