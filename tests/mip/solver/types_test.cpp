#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/env/env.h"

namespace {

class VoraxTypes : public ::testing::Test {
 protected:
  void SetUp() override { s->setOut(log); }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  // max sum c_j x_j over columns in [0, ub], with rows sum x <= cap.
  void build(int n, double ub) {
    for (int j = 0; j < n; ++j) {
      cols.push_back(s->makeCol(nullptr, 0, ub, 2, nullptr));
      s->setObjCoef(j + 1, cols.back());
    }
    s->setObjSense(-1);
  }
  int* row(double cap, std::vector<int> which) {
    int* r = s->makeRow(nullptr, -1e30, cap, nullptr);
    for (int j : which) QorVoraxRow(s, r).add(1.0, cols[j]);
    return r;
  }
  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
  std::vector<int*> cols;
};

TEST_F(VoraxTypes, ATypeChangeMakesTheProblemDiscrete) {
  build(1, 10);
  int* r = s->makeRow(nullptr, -1e30, 7, nullptr);
  QorVoraxRow(s, r).add(2.0, cols[0]);  // 2x <= 7
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 3.5, 1e-6);
  EXPECT_FALSE(s->isMIP());
  s->setType(cols[0], QorVoraxI::Integer);
  EXPECT_EQ(s->getNIntCols(), 1);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 3, 1e-6);
  EXPECT_EQ(s->getAlgorithm(), QorVorax::MIP);
  QorCarray<int*> cells;
  cells.add(cols[0]);
  QorCarray<char> letters;
  letters.add('C');
  s->setType(cells, letters);
  EXPECT_EQ(s->getNIntCols(), 0);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 3.5, 1e-6);
  QorCarray<char> out;
  s->getType(out, cells);
  ASSERT_EQ(out.num, 1);
  EXPECT_EQ(out[0], 'C');
}

TEST_F(VoraxTypes, RemovedRowsFreeTheirColumns) {
  build(3, 10);
  int* r0 = row(1, {0});
  int* r1 = row(2, {1});
  int* r2 = row(3, {2});
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 1 + 4 + 9, 1e-6);
  s->removeRow(r1);
  EXPECT_EQ(*r0, 0);
  EXPECT_EQ(*r2, 1);
  EXPECT_EQ(s->getVoraxNrows(), 2);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 1 + 20 + 9, 1e-6);
  QorCarray<int*> both;
  both.add(r0);
  both.add(r2);
  s->removeRows(both);
  EXPECT_EQ(s->getVoraxNrows(), 0);
  EXPECT_EQ(VRXLgetnumrows(s->getVoraxEnv(), s->getVoraxLP()), 0);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 60, 1e-6);
}

TEST_F(VoraxTypes, RemovedColumnsRenumberTheRestAndTheirTypes) {
  build(4, 1);
  s->setType(cols[1], QorVoraxI::Boolean);
  s->setType(cols[3], QorVoraxI::Integer);
  row(2, {0, 1, 2, 3});
  s->removeColumn(cols[0]);
  EXPECT_EQ(*cols[1], 0);
  EXPECT_EQ(*cols[3], 2);
  EXPECT_EQ(std::string(s->getCtype().data, s->getCtype().num), "BCI");
  QorCarray<int*> gone;
  gone.add(cols[1]);
  gone.add(cols[2]);
  s->removeColumns(gone);
  EXPECT_EQ(*cols[3], 0);
  EXPECT_EQ(s->getVoraxNcols(), 1);
  EXPECT_EQ(s->getNIntCols(), 1);
  EXPECT_EQ(std::string(s->getCtype().data, s->getCtype().num), "I");
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 4, 1e-6);
  QorCarray<int*> none;
  s->removeColumns(none);
  EXPECT_EQ(s->getVoraxNcols(), 1);
}

TEST_F(VoraxTypes, RemovalWorksWithTheSeparateCache) {
  s->setParam(QorVorax::CacheMode, 1);
  s->clear();
  build(3, 5);
  row(4, {0, 1, 2});
  s->removeColumn(cols[2]);  // the best column goes
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 8, 1e-6);  // 4 units of column 1 at 2
}

}  // namespace
