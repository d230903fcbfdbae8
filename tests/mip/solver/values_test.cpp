#include <gtest/gtest.h>

#include <sstream>

#include "mip/solver/solver.h"
#include "modelling/env/arrays.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"

namespace {

// Variables carry column cells as the extraction will record them.
class VoraxValues : public ::testing::Test {
 protected:
  void SetUp() override { s->setOut(log); }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  int* column(const QorNumVar& v, double obj) {
    QorNumVarI* x = v.getImpl();
    int* cell = s->makeCol(x, x->getLB(), x->getUB(), x->getType(), nullptr);
    s->setVarCell(x, cell);
    s->setObjCoef(obj, cell);
    return cell;
  }
  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
};

TEST_F(VoraxValues, VariablesReadTheirColumnValues) {
  QorNumVar x(env, 0, 10, QORINT);
  QorNumVar y(env, 0, 10);
  QorNumVar never(env, 0, 1);
  int* cx = column(x, 2);
  int* cy = column(y, 1);
  // x + y >= 3.5, x <= 2.5 (x integer): min 2x + y -> x = 0, y = 3.5.
  int* r = s->makeRow(nullptr, 3.5, 1e30, nullptr);
  QorVoraxRow(s, r).add(1.0, cx);
  QorVoraxRow(s, r).add(1.0, cy);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getValue(x.getImpl()), 0, 1e-6);
  EXPECT_NEAR(s->getValue(y.getImpl()), 3.5, 1e-6);
  EXPECT_NEAR(s->getObjValue(), 3.5, 1e-6);

  QorNumVarArray vars(env);
  vars.add(x);
  vars.add(y);
  QorNumArray vals(env, 0);
  s->getValues(vars, vals);
  ASSERT_EQ(vals.getSize(), 2);
  EXPECT_NEAR(vals[1], 3.5, 1e-6);

  EXPECT_THROW(s->getValue(never.getImpl()), QorAlgorithm::NotExtractedException);
  vars.add(never);
  vals.clear();
  EXPECT_THROW(s->getValues(vars, vals), QorAlgorithm::NotExtractedException);
  EXPECT_EQ(vals.getSize(), 2);  // the values before the unknown variable stay

  QorCarray<int*> cells;
  s->getVarIndices(cells, vars);
  ASSERT_EQ(cells.num, 3);
  EXPECT_EQ(cells[0], cx);
  EXPECT_EQ(cells[2], nullptr);
  QorCarray<int> indices;
  cells.num = 2;
  s->copyIndices(indices, cells);
  EXPECT_EQ(indices.num, 2);
  EXPECT_EQ(indices[1], 1);
  // The objective is asked for through the extracted one only.
  EXPECT_THROW(s->getValue(static_cast<const QorObjectiveI*>(nullptr)), QorAlgorithm::NotExtractedException);
  vars.end();
  vals.end();
}

TEST_F(VoraxValues, TheEmptyDeleterEndsObjectsAtOnce) {
  s->setEmptyDeleter(0);
  QorNumVar x(env, 0, 1);
  long id = x.getImpl()->getId();
  EXPECT_GE(id, 0);
  QorBaseDeleterI* d = env.getImpl()->getDeleter();
  ASSERT_NE(d, nullptr);
  d->end(x.getImpl(), 1);  // keep: the identifier goes, the object stays
  EXPECT_EQ(x.getImpl()->getId(), -1);
  d->end(static_cast<QorExtractableI*>(nullptr), 0);  // nothing happens
  delete x.getImpl();
  s->unsetDeleter();
  EXPECT_EQ(env.getImpl()->getDeleter(), nullptr);
}

TEST_F(VoraxValues, StatusOfAnUnsolvedProblemIsUnknown) {
  s->makeCol(nullptr, 0, 1, 2, nullptr);
  EXPECT_EQ(s->getVoraxStatus(), QorVorax::Unknown);
  EXPECT_EQ(s->getStatus(), QorAlgorithm::Unknown);
}

}  // namespace
