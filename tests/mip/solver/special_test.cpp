#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"

namespace {

class VoraxSpecial : public ::testing::Test {
 protected:
  void SetUp() override {
    s->setOut(log);
    for (int j = 0; j < 3; ++j) cols.push_back(s->makeCol(nullptr, 0, 10, 2, nullptr));
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  int probType() { return VRXLgetprobtype(s->getVoraxEnv(), s->getVoraxLP()); }
  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
  std::vector<int*> cols;
};

TEST_F(VoraxSpecial, KindTableGrowsByThreeTimesPlusTwo) {
  std::vector<QorNumVar> vars;
  QorExtractableI* ten = nullptr;
  for (int k = 0; k < 40 && !ten; ++k) {
    vars.emplace_back(env, 0, 1);
    if (vars.back().getImpl()->getId() == 10) ten = vars.back().getImpl();
  }
  ASSERT_NE(ten, nullptr);
  QorCarray<int*> cells;
  QorCarray<double> weights;
  cells.add(cols[0]);
  cells.add(cols[1]);
  weights.add(1);
  weights.add(2);
  int* sos = s->addSOS(ten, '1', cells, weights, "s1");
  EXPECT_EQ(*sos, 0);
  EXPECT_EQ(s->getGCTypeSize(), 26);
  EXPECT_EQ(s->getGCType(ten), 5);
  EXPECT_EQ(s->getGCType(vars[0].getImpl()), -1);
  EXPECT_EQ(s->getNSOS(), 1);
  EXPECT_TRUE(s->isMIP());
  s->flush(1);
  EXPECT_EQ(probType(), 1);
  s->removeSOS(sos);
  EXPECT_EQ(s->getNSOS(), 0);
  EXPECT_EQ(s->getGCType(ten), -1);
  EXPECT_EQ(probType(), 0);
}

TEST_F(VoraxSpecial, MaximumConstraintsSolveAndTheLastOneRelaxesTheType) {
  // y = max(x0, x1, 4) with x0 <= 10, x1 <= 10: min y -> 4.
  int* y = s->makeCol(nullptr, -1e30, 1e30, 2, nullptr);
  QorCarray<int*> ops;
  ops.add(cols[0]);
  ops.add(cols[1]);
  int* g1 = s->addMax(nullptr, y, ops, 4, "m1");
  int* g2 = s->addMax(nullptr, y, ops, -1e30, "m2");
  EXPECT_TRUE(s->isMIP());
  EXPECT_TRUE(s->hasGeneralConstraints());
  s->setObjCoef(1, y);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 4, 1e-6);
  s->removeGC(g1, 9);
  EXPECT_EQ(*g2, 0);
  EXPECT_EQ(probType(), 1);  // one maximum left
  s->removeGC(g2, 9);
  EXPECT_FALSE(s->hasGeneralConstraints());
  EXPECT_EQ(probType(), 0);
}

TEST_F(VoraxSpecial, QuadraticConstraintIsCountedAndTurnsIntoARowWithoutItsSquare) {
  // x0 + x1 + x2 * x2 <= 3.
  QorCarray<double> lin, quad;
  QorCarray<int*> linCells, qr, qc;
  lin.add(1);
  lin.add(1);
  linCells.add(cols[0]);
  linCells.add(cols[1]);
  quad.add(1);
  qr.add(cols[2]);
  qc.add(cols[2]);
  int* q = s->addQC(nullptr, lin, linCells, quad, qr, qc, 'L', 3, "q");
  EXPECT_EQ(*q, 0);
  EXPECT_EQ(s->getVoraxNQCs(), 1);
  EXPECT_EQ(s->qcIndexManager->getSize(), 1);
  // Removing the only column of the quadratic part leaves a linear row.
  s->removeColumn(cols[2]);
  EXPECT_EQ(s->getVoraxNQCs(), 0);
  EXPECT_EQ(s->getVoraxNrows(), 1);
  EXPECT_EQ(probType(), 0);
}

TEST_F(VoraxSpecial, ReplacingTheObjectBehindAnIndexTouchesOneManager) {
  QorExtractableI* a = reinterpret_cast<QorExtractableI*>(0x10);
  QorExtractableI* b = reinterpret_cast<QorExtractableI*>(0x20);
  int* r = s->makeRow(a, 0, 1, nullptr);
  int* g = s->gcIndexManagers[8]->newIndex(a);
  ASSERT_EQ(*r, *g);
  s->replaceObject(r, a, b);
  EXPECT_EQ(s->rowIndexManager->getObject(0), b);
  EXPECT_EQ(s->gcIndexManagers[8]->getObject(0), a);
  s->replaceObject(nullptr, a, b);
  s->gcIndexManagers[8]->remove(0);
}

TEST_F(VoraxSpecial, ProblemAndObjectiveNames) {
  s->setName("mine");
  char buf[64];
  int surplus = 0;
  ASSERT_EQ(VRXLgetprobname(s->getVoraxEnv(), s->getVoraxLP(), buf, sizeof buf, &surplus), 0);
  EXPECT_STREQ(buf, "mine");
  s->setObjName("cost");
  ASSERT_EQ(VRXLgetobjname(s->getVoraxEnv(), s->getVoraxLP(), buf, sizeof buf, &surplus), 0);
  EXPECT_STREQ(buf, "cost");
  s->deleteNames();
}

}  // namespace
