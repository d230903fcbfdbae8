#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "mip/solver/solver.h"
#include "modelling/env/env.h"

namespace {

class VoraxChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    s->setOut(log);
    x = s->makeCol(nullptr, 0, 10, 2, nullptr);
    y = s->makeCol(nullptr, 0, 10, 2, nullptr);
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  // A row x + y in [lb, ub], already in the library.
  int* row(double lb, double ub) {
    int* r = s->makeRow(nullptr, lb, ub, nullptr);
    QorVoraxRow(s, r).add(1.0, x);
    QorVoraxRow(s, r).add(1.0, y);
    s->flush(1);
    return r;
  }
  void expectRow(const int* r, char sense, double rhs, double rng = 0) {
    char s0 = 0;
    double h = 0, g = 0;
    int i = *r;
    s->flush(1);
    VRXLgetsense(s->getVoraxEnv(), s->getVoraxLP(), &s0, i, i);
    VRXLgetrhs(s->getVoraxEnv(), s->getVoraxLP(), &h, i, i);
    VRXLgetrngval(s->getVoraxEnv(), s->getVoraxLP(), &g, i, i);
    EXPECT_EQ(s0, sense);
    EXPECT_DOUBLE_EQ(h, rhs);
    if (sense == 'R') {
      EXPECT_DOUBLE_EQ(g, rng);
    }
  }
  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
  int* x = nullptr;
  int* y = nullptr;
};

TEST_F(VoraxChanges, SetRangeFollowsTheRangeRule) {
  struct Row {
    double lb, ub;
    bool ok;
    char sense;
    double rhs, rng;
  };
  const Row table[] = {
      {5, 5, true, 'E', 5, 0},        {5, 5 + 1e-17, true, 'E', 5, 0}, {-1e30, 7, true, 'L', 7, 0},
      {3, 1e25, true, 'G', 3, 0},     {-1e30, 1e30, true, 'L', 1e20, 0}, {2, 6, true, 'R', 2, 4},
      {-6, -2, true, 'R', -6, 4},
  };
  for (const Row& t : table) {
    int* r = row(0, 1);
    EXPECT_EQ(s->setRange(r, t.lb, t.ub), t.ok);
    expectRow(r, t.sense, t.rhs, t.rng);
  }
  int* r = row(1, 2);
  EXPECT_FALSE(s->setRange(r, 6, 5));
  expectRow(r, 'R', 1, 1);
}

TEST_F(VoraxChanges, OneSidedBoundsDeriveTheNewSense) {
  int* g = row(2, 1e30);
  EXPECT_TRUE(s->setUB(g, 5));
  expectRow(g, 'R', 2, 3);
  int* g2 = row(2, 1e30);
  EXPECT_FALSE(s->setUB(g2, 1));
  expectRow(g2, 'G', 2);
  EXPECT_TRUE(s->setUB(g2, 1e21));
  expectRow(g2, 'G', 2);
  int* e = row(4, 4);
  EXPECT_TRUE(s->setUB(e, 1e21));
  expectRow(e, 'G', 4);
  int* e2 = row(4, 4);
  EXPECT_TRUE(s->setLB(e2, -1e25));
  expectRow(e2, 'L', 4);
  int* r = row(2, 6);
  EXPECT_TRUE(s->setUB(r, 2));
  expectRow(r, 'E', 2);
  int* r2 = row(2, 6);
  EXPECT_TRUE(s->setLB(r2, 6));
  expectRow(r2, 'E', 6);
  int* r3 = row(2, 6);
  EXPECT_TRUE(s->setLB(r3, 2));
  expectRow(r3, 'R', 2, 4);
  EXPECT_FALSE(s->setLB(r3, 7));
  int* l = row(-1e30, 5);
  EXPECT_TRUE(s->setLB(l, 3));
  expectRow(l, 'R', 3, 2);
  int* l2 = row(-1e30, 5);
  EXPECT_TRUE(s->setLB(l2, -1e25));
  expectRow(l2, 'L', 5);
  int* n = row(-1e30, 5);
  EXPECT_TRUE(s->setUB(n, std::numeric_limits<double>::quiet_NaN()));
  expectRow(n, 'L', 1e20);
}

TEST_F(VoraxChanges, PendingRowsChangeInTheSeparateCache) {
  s->setParam(QorVorax::CacheMode, 1);
  s->clear();
  x = s->makeCol(nullptr, 0, 10, 2, nullptr);
  int* r = s->makeRow(nullptr, 1, 1e30, nullptr);
  EXPECT_TRUE(s->setUB(r, 4));
  QorVoraxCache* c = s->getCache();
  EXPECT_EQ(c->nPendingRows, 1);
  EXPECT_EQ(c->pendingSense[0], 'R');
  EXPECT_EQ(c->pendingRng[0], 3);
  EXPECT_EQ(VRXLgetnumrows(s->getVoraxEnv(), s->getVoraxLP()), 0);
  expectRow(r, 'R', 1, 3);
}

TEST_F(VoraxChanges, ObjectiveListsZeroTheColumnsNotGiven) {
  int* z = s->makeCol(nullptr, 0, 10, 2, nullptr);
  s->flush(1);
  QorCarray<double> vals;
  QorCarray<int*> cells;
  vals.add(3);
  cells.add(y);
  s->setObjCoef(5, x);
  s->setObjCoef(5, z);
  s->setObj(-1, vals, cells, 2.5);
  double obj[3] = {9, 9, 9}, offset = 0;
  VRXLgetobj(s->getVoraxEnv(), s->getVoraxLP(), obj, 0, 2);
  VRXLgetobjoffset(s->getVoraxEnv(), s->getVoraxLP(), &offset);
  EXPECT_EQ(obj[0], 0);
  EXPECT_EQ(obj[1], 3);
  EXPECT_EQ(obj[2], 0);
  EXPECT_EQ(offset, 2.5);
  EXPECT_EQ(VRXLgetobjsen(s->getVoraxEnv(), s->getVoraxLP()), -1);
  // max 3y + 2.5 with y <= 10.
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 32.5, 1e-6);
}

TEST_F(VoraxChanges, QuadraticObjectiveTermsAndClearing) {
  s->flush(1);
  // A diagonal term reaches the library doubled (the objective holds 1/2 x'Qx).
  s->setObjQuadCoef(3, x, x);
  EXPECT_EQ(s->hasQuadraticObjective(), 1);
  vrxlong nz = 0, beg = 0, surplus = 0;
  int ind[4];
  double val[4];
  ASSERT_EQ(VRXLgetquad(s->getVoraxEnv(), s->getVoraxLP(), &nz, &beg, ind, val, 4, &surplus, *x, *x), 0);
  ASSERT_EQ(nz, 1);
  EXPECT_EQ(val[0], 6);
  s->solve(nullptr, 0, false);
  EXPECT_EQ(VRXLgetprobtype(s->getVoraxEnv(), s->getVoraxLP()), 5);
  s->clearQ();
  EXPECT_EQ(s->hasQuadraticObjective(), 0);
  EXPECT_EQ(VRXLgetprobtype(s->getVoraxEnv(), s->getVoraxLP()), 0);
  // A zero off-diagonal term leaves the objective linear when the library holds no other term.
  s->setObjQuadCoef(0, x, y);
  EXPECT_EQ(s->hasQuadraticObjective(), VRXLgetnumquad(s->getVoraxEnv(), s->getVoraxLP()) > 0 ? 1 : 0);
}

TEST_F(VoraxChanges, RowCoefficientsAreSetAndCleared) {
  int* r = row(-1e30, 4);
  s->setObjCoef(1, x);
  s->setObjCoef(1, y);
  s->setObjSense(-1);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 4, 1e-6);
  s->clearRow(r);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 20, 1e-6);
  QorNumArray vals(env, 0);
  vals.add(2);
  vals.add(2);
  QorCarray<int*> cells;
  cells.add(x);
  cells.add(y);
  s->setRowCoefs(r, vals, cells);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 2, 1e-6);
  vals.end();
}

TEST_F(VoraxChanges, ParameterSetsNeedAMultiObjectiveModel) {
  QorVorax::ParameterSet set(env);
  QorVorax::ParameterSetI* sets[1] = {set.getImpl()};
  try {
    s->solve(sets, 1, true);
    FAIL() << "no exception";
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), 1003);
    EXPECT_STREQ(e.getMessage(), "the paramsets argument can only be specified for a multi-objective model");
  }
  set.end();
}

}  // namespace
