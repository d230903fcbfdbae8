#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/env.h"

namespace {

struct Col {
  double lb, ub;
  int type;  // 1 integer, 2 float, other boolean
  double obj;
};
struct Row {
  double lb, ub;
  std::vector<std::pair<int, double>> coefs;
};
struct Case {
  const char* name;
  int sense;  // 1 minimise, -1 maximise
  std::vector<Col> cols;
  std::vector<Row> rows;
  QorVorax::VoraxStatus status;
  QorAlgorithm::Status algStatus;
  double obj;
  std::vector<double> x;
};

constexpr double INF = 1e30;

class SolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vorax = QorVorax(env);
    s = vorax.getImpl();
    s->setOut(log);
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  void build(const Case& c) {
    cols.clear();
    rows.clear();
    for (const Col& col : c.cols) cols.push_back(s->makeCol(nullptr, col.lb, col.ub, col.type, nullptr));
    for (size_t j = 0; j < c.cols.size(); ++j)
      if (c.cols[j].obj != 0) s->setObjCoef(c.cols[j].obj, cols[j]);
    for (const Row& r : c.rows) {
      int* cell = s->makeRow(nullptr, r.lb, r.ub, nullptr);
      ASSERT_NE(cell, nullptr);
      rows.push_back(cell);
      QorVoraxRow row(s, cell);
      for (auto [j, v] : r.coefs) row.add(v, cols[j]);
    }
    s->setObjSense(c.sense);
  }
  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{static_cast<QorVoraxI*>(nullptr)};
  QorVoraxI* s = nullptr;
  std::vector<int*> cols, rows;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      // max 3x + 2y, x + y <= 4, x + 3y <= 6, x <= 3: optimum x=3, y=1, 11.
      {"lp_max", -1, {{0, 3, 2, 3}, {0, INF, 2, 2}}, {{-INF, 4, {{0, 1}, {1, 1}}}, {-INF, 6, {{0, 1}, {1, 3}}}},
       QorVorax::Optimal, QorAlgorithm::Optimal, 11, {3, 1}},
      // min x + y, x + 2y >= 4, 3x + y >= 6: x=1.6, y=1.2, 2.8.
      {"lp_min_ge", 1, {{0, INF, 2, 1}, {0, INF, 2, 1}}, {{4, INF, {{0, 1}, {1, 2}}}, {6, INF, {{0, 3}, {1, 1}}}},
       QorVorax::Optimal, QorAlgorithm::Optimal, 2.8, {1.6, 1.2}},
      // Ranged and equality rows: min x - y, 2 <= x + y <= 5, x - y = -1 ... optimum -1.
      {"lp_range_eq", 1, {{0, 10, 2, 1}, {0, 10, 2, -1}}, {{2, 5, {{0, 1}, {1, 1}}}, {-1, -1, {{0, 1}, {1, -1}}}},
       QorVorax::Optimal, QorAlgorithm::Optimal, -1, {}},
      // Free columns: min x, x >= -7 through a row.
      {"lp_free_col", 1, {{-INF, INF, 2, 1}}, {{-7, INF, {{0, 1}}}}, QorVorax::Optimal, QorAlgorithm::Optimal, -7,
       {-7}},
      // Integer knapsack: max 5a + 4b + 3c, 2a + 3b + c <= 5, 4a + b + 2c <= 11, 3a + 4b + 2c <= 8 (ints >= 0): 13.
      {"mip_int", -1, {{0, INF, 1, 5}, {0, INF, 1, 4}, {0, INF, 1, 3}},
       {{-INF, 5, {{0, 2}, {1, 3}, {2, 1}}}, {-INF, 11, {{0, 4}, {1, 1}, {2, 2}}}, {-INF, 8, {{0, 3}, {1, 4}, {2, 2}}}},
       QorVorax::Optimal, QorAlgorithm::Optimal, 13, {2, 0, 1}},
      // Binary knapsack: max 10a + 13b + 7c, 4a + 6b + 3c <= 9: a and b... 4+6=10 > 9, so a+c (17) or b+c (20).
      {"mip_bool", -1, {{0, 1, 0, 10}, {0, 1, 0, 13}, {0, 1, 0, 7}}, {{-INF, 9, {{0, 4}, {1, 6}, {2, 3}}}},
       QorVorax::Optimal, QorAlgorithm::Optimal, 20, {0, 1, 1}},
      // The integer optimum differs from the relaxed one: max y, -x + y <= 1, 3x + 2y <= 12, 2x + 3y <= 12.
      {"mip_gap", -1, {{0, INF, 1, 0}, {0, INF, 1, 1}},
       {{-INF, 1, {{0, -1}, {1, 1}}}, {-INF, 12, {{0, 3}, {1, 2}}}, {-INF, 12, {{0, 2}, {1, 3}}}},
       QorVorax::Optimal, QorAlgorithm::Optimal, 2, {}},
      // Infeasible LP: x >= 3 and x <= 1.
      {"lp_infeasible", 1, {{0, INF, 2, 1}}, {{3, INF, {{0, 1}}}, {-INF, 1, {{0, 1}}}}, QorVorax::Infeasible,
       QorAlgorithm::Infeasible, 0, {}},
      // Unbounded LP: max x + y, x - y <= 1.
      {"lp_unbounded", -1, {{0, INF, 2, 1}, {0, INF, 2, 1}}, {{-INF, 1, {{0, 1}, {1, -1}}}}, QorVorax::Unbounded,
       QorAlgorithm::Unbounded, 0, {}},
      // Infeasible MIP: 2x = 1 with x integer.
      {"mip_infeasible", 1, {{0, 10, 1, 1}}, {{1, 1, {{0, 2}}}}, QorVorax::Infeasible, QorAlgorithm::Infeasible, 0,
       {}},
  };
  return table;
}

TEST_F(SolverTest, SmallProblemsReachTheirKnownOptima) {
  for (int mode = 0; mode < 2; ++mode) {
    for (const Case& c : cases()) {
      SCOPED_TRACE(std::string(c.name) + (mode ? " (separate cache)" : ""));
      if (mode) {
        s->setParam(QorVorax::CacheMode, 1);
      }
      s->clear();
      EXPECT_EQ(s->isExternalCache(), mode);
      build(c);
      bool feasible = s->solve(nullptr, 0, false);
      EXPECT_EQ(s->getVoraxStatus(), c.status);
      EXPECT_EQ(s->getStatus(), c.algStatus);
      if (c.status != QorVorax::Optimal) {
        EXPECT_FALSE(feasible);
        continue;
      }
      EXPECT_TRUE(feasible);
      EXPECT_NEAR(s->getObjValue(), c.obj, 1e-6);
      for (size_t j = 0; j < c.x.size(); ++j) EXPECT_NEAR(s->getColValue(cols[j]), c.x[j], 1e-6) << "column " << j;
      bool isMip = false;
      for (const Col& col : c.cols) isMip = isMip || col.type != 2;
      EXPECT_EQ(s->isMIP(), isMip);
      EXPECT_EQ(s->getAlgorithm() == QorVorax::MIP, isMip);
    }
    s->setParam(QorVorax::CacheMode, 0);
  }
}

TEST_F(SolverTest, ChangesAfterASolveAreSeenByTheNextOne) {
  build(cases()[0]);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 11, 1e-6);
  // Loosen x to 4: x=4, y=0 gives 12.
  s->setBounds(cols[0], 0, 4);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 12, 1e-6);
  EXPECT_NEAR(s->getColValue(cols[0]), 4, 1e-6);
  // Objective offset and a new coefficient.
  s->setObjOffset(100);
  s->setCoef(2, rows[0], cols[0]);  // 2x + y <= 4
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  // max 3x + 2y s.t. 2x + y <= 4, x + 3y <= 6: x=1.2, y=1.6 -> 6.8 + 100.
  EXPECT_NEAR(s->getObjValue(), 106.8, 1e-6);
  EXPECT_NEAR(s->getRowSlack(rows[0]), 0, 1e-6);
  EXPECT_NEAR(s->getAX(rows[1]), 6, 1e-6);
}

TEST_F(SolverTest, RowBoundsBecomeSenseRhsAndRange) {
  struct RowCase {
    double lb, ub;
    char sense;
    double rhs, rng;
  };
  const RowCase table[] = {
      {2, 5, 'R', 2, 3},         {-5, -2, 'R', -2, -3},   {-3, 3, 'R', -3, 6},       {-INF, 4, 'L', 4, 0},
      {4, INF, 'G', 4, 0},       {4, 4, 'E', 4, 0},       {-INF, INF, 'L', 1e20, 0}, {-INF, -INF, 'L', -1e20, 0},
      {INF, INF, 'G', 1e20, 0},  {-1e20, 7, 'L', 7, 0},
  };
  s->makeCol(nullptr, 0, 1, 2, nullptr);
  std::vector<int*> cells;
  for (const RowCase& r : table) cells.push_back(s->makeRow(nullptr, r.lb, r.ub, nullptr));
  // Rows that cannot be satisfied are not made.
  EXPECT_EQ(s->makeRow(nullptr, 5, 3, nullptr), nullptr);
  EXPECT_EQ(s->makeRow(nullptr, INF, 3, nullptr), nullptr);
  EXPECT_EQ(s->getVoraxNrows(), static_cast<int>(std::size(table)));
  s->flush(1);
  for (size_t k = 0; k < std::size(table); ++k) {
    SCOPED_TRACE(k);
    int i = *cells[k];
    EXPECT_EQ(i, static_cast<int>(k));
    char sense = 0;
    double rhs = 0, rng = 0;
    ASSERT_EQ(VRXLgetsense(s->getVoraxEnv(), s->getVoraxLP(), &sense, i, i), 0);
    ASSERT_EQ(VRXLgetrhs(s->getVoraxEnv(), s->getVoraxLP(), &rhs, i, i), 0);
    ASSERT_EQ(VRXLgetrngval(s->getVoraxEnv(), s->getVoraxLP(), &rng, i, i), 0);
    EXPECT_EQ(sense, table[k].sense);
    EXPECT_DOUBLE_EQ(rhs, table[k].rhs);
    if (sense == 'R') {
      EXPECT_DOUBLE_EQ(rng, table[k].rng);
    }
  }
}

TEST_F(SolverTest, ColumnsAreClampedAndTyped) {
  int* f = s->makeCol(nullptr, -INF, INF, 2, nullptr);
  int* i = s->makeCol(nullptr, 0, 5, 1, nullptr);
  int* b = s->makeCol(nullptr, 0, 1, 7, nullptr);
  EXPECT_EQ(std::string(s->getCtype().data, 3), "CIB");
  EXPECT_TRUE(s->isMIP());
  s->flush(1);
  double lb = 0, ub = 0, obj = 1;
  VRXLgetlb(s->getVoraxEnv(), s->getVoraxLP(), &lb, *f, *f);
  VRXLgetub(s->getVoraxEnv(), s->getVoraxLP(), &ub, *f, *f);
  VRXLgetobj(s->getVoraxEnv(), s->getVoraxLP(), &obj, *f, *f);
  EXPECT_EQ(lb, -1e20);
  EXPECT_EQ(ub, 1e20);
  EXPECT_EQ(obj, 0);
  char types[3] = {};
  ASSERT_EQ(VRXLgetctype(s->getVoraxEnv(), s->getVoraxLP(), types, 0, 2), 0);
  EXPECT_EQ(std::string(types, 3), "CIB");
  EXPECT_EQ(*i, 1);
  EXPECT_EQ(*b, 2);
  EXPECT_EQ(VRXLgetprobtype(s->getVoraxEnv(), s->getVoraxLP()), 1);
}

TEST_F(SolverTest, NaNBoundsAreRejectedOnlyWithTheDataCheck) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  s->setParam(QorVorax::DataCheck, 1);
  EXPECT_EQ(s->getDataCheck(), 1);
  try {
    s->makeCol(nullptr, nan, 1, 2, nullptr);
    FAIL() << "no exception";
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), 1225);
    EXPECT_STREQ(e.getMessage(), "Numeric entry is not a double precision number (NAN)");
  }
  EXPECT_THROW(s->makeRow(nullptr, 0, nan, nullptr), QorVorax::Exception);
  EXPECT_EQ(s->getVoraxNcols(), 0);
  EXPECT_EQ(s->getVoraxNrows(), 0);
  s->setParam(QorVorax::DataCheck, 0);
  int* c = s->makeCol(nullptr, nan, nan, 2, nullptr);
  ASSERT_NE(c, nullptr);
  // A NaN upper bound under a finite lower bound counts as below minus infinity: no row.
  EXPECT_EQ(s->makeRow(nullptr, 0, nan, nullptr), nullptr);
  int* r = s->makeRow(nullptr, -INF, nan, nullptr);
  ASSERT_NE(r, nullptr);
  s->flush(1);
  double rhs = 0;
  VRXLgetrhs(s->getVoraxEnv(), s->getVoraxLP(), &rhs, *r, *r);
  EXPECT_EQ(rhs, 1e20);
}

TEST_F(SolverTest, NamesReachTheLibrary) {
  int* c = s->makeCol(nullptr, 0, 1, 2, "x");
  int* r = s->makeRow(nullptr, 0, 1, "c1");
  QorVoraxRow(s, r).add(1.0, c);
  s->flush(1);
  int idx = -1;
  ASSERT_EQ(VRXLgetcolindex(s->getVoraxEnv(), s->getVoraxLP(), "x", &idx), 0);
  EXPECT_EQ(idx, *c);
  QorVoraxColumn(s, c).setName("y");
  ASSERT_EQ(VRXLgetcolindex(s->getVoraxEnv(), s->getVoraxLP(), "y", &idx), 0);
  QorVoraxRow(s, r).setName("c2");
  ASSERT_EQ(VRXLgetrowindex(s->getVoraxEnv(), s->getVoraxLP(), "c2", &idx), 0);
  EXPECT_EQ(idx, *r);
}

TEST_F(SolverTest, TheProblemIsNamedAfterTheSolverWithoutAModel) {
  char buf[256];
  EXPECT_STREQ(s->probName(buf), "QorVorax");
}

TEST_F(SolverTest, LibraryErrorsCarryTheirStatus) {
  try {
    s->setParam(QorVorax::IntParam(999999), 1);
    FAIL() << "no exception";
  } catch (const QorVorax::Exception& e) {
    EXPECT_NE(e.getStatus(), 0);
    EXPECT_NE(e.getMessage(), nullptr);
  }
}

TEST_F(SolverTest, AnEmptyDeleterIsInstalledOnlyWhenNoneIsThere) {
  EXPECT_EQ(env.getImpl()->getDeleter(), nullptr);
  s->setEmptyDeleter(0);
  QorBaseDeleterI* d = env.getImpl()->getDeleter();
  ASSERT_NE(d, nullptr);
  s->setEmptyDeleter(0);
  EXPECT_EQ(env.getImpl()->getDeleter(), d);
  EXPECT_FALSE(d->hasLink(nullptr, nullptr));
  s->unsetDeleter();
  EXPECT_EQ(env.getImpl()->getDeleter(), nullptr);
  // A solve installs it for its own length only.
  build(cases()[0]);
  s->solve(nullptr, 0, false);
  EXPECT_EQ(env.getImpl()->getDeleter(), nullptr);
}

}  // namespace
