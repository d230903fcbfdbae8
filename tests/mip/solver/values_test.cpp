#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "mip/extraction/column_extractor.h"
#include "mip/extraction/default_extractor.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/range.h"
#include "modelling/env/arrays.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/extractable_array.h"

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
    record(x, cell, true);
    s->setObjCoef(obj, cell);
    return cell;
  }
  // Records a cell in the extractor manager's tables as extraction does.
  void record(const QorExtractableI* o, int* cell, bool column) {
    QorLPExtractorManager* m = s->getExtractorManager();
    m->setMaxId();
    ExtractionRecord* r = column ? m->exprRecord(o->getId()) : m->objectRecord(o->getId());
    r->data = m->makeData(cell, 0, 0);
    r->extractor = column ? static_cast<QorVrxExtractor*>(s->getColumnExtractor())
                          : static_cast<QorVrxExtractor*>(s->getDefaultExtractor());
    r->useCount = 1;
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

TEST_F(VoraxValues, SlacksDualsReducedCostsAndPoolValues) {
  // max 3x + 2y, c1: x + y <= 4, c2: x + 3y <= 7, x <= 3 (x, y integer): x = 3, y = 1.
  QorNumVar x(env, 0, 3, QORINT);
  QorNumVar y(env, 0, 10, QORINT);
  QorNumVar c1(env, 0, 1), c2(env, 0, 1);  // stand-ins for the two constraints
  int* cx = column(x, 3);
  int* cy = column(y, 2);
  s->setObjSense(-1);
  int* r1 = s->makeRow(c1.getImpl(), -1e30, 4, nullptr);
  int* r2 = s->makeRow(c2.getImpl(), -1e30, 7, nullptr);
  record(c1.getImpl(), r1, false);
  record(c2.getImpl(), r2, false);
  QorVoraxRow(s, r1).add(1.0, cx);
  QorVoraxRow(s, r1).add(1.0, cy);
  QorVoraxRow(s, r2).add(1.0, cx);
  QorVoraxRow(s, r2).add(3.0, cy);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 11, 1e-6);

  QorExtractableArray cons(env);
  cons.add(QorExtractable(c1.getImpl()));
  cons.add(QorExtractable(c2.getImpl()));
  QorNumArray vals(env, 0);
  s->getSlacks(vals, cons);
  ASSERT_EQ(vals.getSize(), 2);
  EXPECT_NEAR(vals[0], 0, 1e-6);
  EXPECT_NEAR(vals[1], 1, 1e-6);
  EXPECT_NEAR(s->getAX(c2.getImpl()), 6, 1e-6);

  // The pool holds the solution found; its values agree with the current ones.
  EXPECT_NEAR(s->getObjValue(0L), 11, 1e-6);
  EXPECT_NEAR(s->getValue(y.getImpl(), 0L), 1, 1e-6);
  // An expression evaluated on the pool solution; null gives 0.
  QorNumExprArg objExpr = 3.0 * x + 2.0 * y + 1.0;
  EXPECT_NEAR(s->getValue(objExpr.getImpl(), 0L), 12, 1e-6);
  EXPECT_EQ(s->getValue(static_cast<const QorNumExprI*>(nullptr), 0L), 0.0);
  // Activities of both rows at once.
  QorNumArray ax(env, 0);
  s->getAX(ax, cons);
  ASSERT_EQ(ax.getSize(), 2);
  EXPECT_NEAR(ax[0], 4, 1e-6);
  EXPECT_NEAR(ax[1], 6, 1e-6);
  // Dual slack vectors exist only for quadratically constrained programs.
  QorNumVarArray slackVars(env);
  try {
    s->getQCDSlack(c1.getImpl(), ax, slackVars);
    FAIL();
  } catch (const QorVorax::Exception& e) {
    EXPECT_STREQ(e.getMessage(), "Not a quadratically constrained program");
    EXPECT_EQ(e.getStatus(), -1);
  }

  // As an LP the duals and reduced costs exist: x + y <= 4 binds with x at its bound.
  QorCarray<int*> both;
  both.add(cx);
  both.add(cy);
  QorCarray<char> cc;
  cc.add('C');
  cc.add('C');
  s->setType(both, cc);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 11, 1e-6);
  EXPECT_NEAR(std::fabs(s->getDual(c1.getImpl())), 2, 1e-6);
  EXPECT_NEAR(s->getDual(c2.getImpl()), 0, 1e-6);
  EXPECT_NEAR(std::fabs(s->getReducedCost(x.getImpl())), 1, 1e-6);
  s->getDuals(vals, cons);
  EXPECT_EQ(vals.getSize(), 2);
  QorNumVar never(env, 0, 1);
  EXPECT_THROW(s->getDual(never.getImpl()), QorAlgorithm::NotExtractedException);
  cons.end();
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

TEST_F(VoraxValues, QualityMeasuresNameWhereTheyAreReached) {
  // min x + 2y, c1: x + y >= 3, c2: y <= 5, x <= 2: x = 2, y = 1, c1's dual 2, c2's slack 4.
  QorNumVar x(env, 0, 2);
  QorNumVar y(env, 0, 10);
  int* cx = column(x, 1);
  int* cy = column(y, 2);
  QorRange c1(env, 3, x + y, 1e30), c2(env, -1e30, y, 5);
  int* r1 = s->makeRow(c1.getImpl(), 3, 1e30, nullptr);
  int* r2 = s->makeRow(c2.getImpl(), -1e30, 5, nullptr);
  record(c1.getImpl(), r1, false);
  record(c2.getImpl(), r2, false);
  QorVoraxRow(s, r1).add(1.0, cx);
  QorVoraxRow(s, r1).add(1.0, cy);
  QorVoraxRow(s, r2).add(1.0, cy);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  struct {
    QorVorax::Quality kind;
    double value;
    QorNumVarI* var;
    QorConstraintI* con;
  } cases[] = {
      {QorVorax::MaxX, 2, x.getImpl(), nullptr},
      {QorVorax::MaxSlack, 4, nullptr, c2.getImpl()},
      {QorVorax::MaxPi, 2, nullptr, c1.getImpl()},
      {QorVorax::SumPrimalInfeas, 0, nullptr, nullptr},  // with the quadratic, indicator and piecewise sums
  };
  for (auto& c : cases) {
    QorNumVar var(y.getImpl());
    QorConstraint con(c1.getImpl());
    EXPECT_NEAR(s->getQuality(c.kind, -1, &var, &con), c.value, 1e-7) << c.kind;
    EXPECT_EQ(var.getImpl(), c.var) << c.kind;
    EXPECT_EQ(con.getImpl(), c.con) << c.kind;
  }
  int* varCell = nullptr;
  int* rowCell = nullptr;
  int* qcCell = nullptr;
  EXPECT_NEAR(s->getQuality(QorVorax::MaxX, -1, varCell, rowCell, qcCell), 2, 1e-7);
  EXPECT_EQ(varCell, cx);
  EXPECT_EQ(rowCell, nullptr);
  // The condition statistics ignore the solution index and are not kept.
  try {
    s->getQuality(static_cast<QorVorax::Quality>(55), 999, varCell, rowCell, qcCell);
    FAIL() << "no exception";
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), 1271);
  }
  // A pool member keeps no duals.
  EXPECT_THROW(s->getQuality(QorVorax::MaxPi, 0, varCell, rowCell, qcCell), QorVorax::Exception);
  c1.end();
  c2.end();
}

TEST_F(VoraxValues, BasisStatusesStrongBranchingAndNorms) {
  // min x + 2y, c1: x + y >= 3, c2: y <= 5, x <= 2: x at its upper bound, y and c2 basic.
  QorNumVar x(env, 0, 2);
  QorNumVar y(env, 0, 10);
  int* cx = column(x, 1);
  int* cy = column(y, 2);
  QorRange c1(env, 3, x + y, 1e30), c2(env, -1e30, y, 5);
  int* r1 = s->makeRow(c1.getImpl(), 3, 1e30, nullptr);
  int* r2 = s->makeRow(c2.getImpl(), -1e30, 5, nullptr);
  record(c1.getImpl(), r1, false);
  record(c2.getImpl(), r2, false);
  QorVoraxRow(s, r1).add(1.0, cx);
  QorVoraxRow(s, r1).add(1.0, cy);
  QorVoraxRow(s, r2).add(1.0, cy);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_EQ(s->getBasisStatus(x.getImpl()), QorVorax::AtUpper);
  EXPECT_EQ(s->getBasisStatus(y.getImpl()), QorVorax::Basic);
  EXPECT_NE(s->getBasisStatus(c1.getImpl()), QorVorax::Basic);
  EXPECT_EQ(s->getBasisStatus(c2.getImpl()), QorVorax::Basic);
  QorNumVarArray vars(env, 0);
  vars.add(x);
  vars.add(y);
  QorConstraintArray cons(env, 0);
  cons.add(c1);
  cons.add(c2);
  QorIntArray cstats(env, 0), rstats(env, 0);
  s->getBasisStatuses(cstats, vars, rstats, cons);
  ASSERT_EQ(cstats.getSize(), 2);
  EXPECT_EQ(cstats[0], QorVorax::AtUpper);
  EXPECT_EQ(rstats[1], QorVorax::Basic);
  // The same basis given back: the next solve starts at the optimum.
  s->setBasisStatuses(cstats, vars, rstats, cons);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 4, 1e-9);
  EXPECT_EQ(s->getNiterations(), 0);

  // Strong branching on y (value 1): both branches keep the optimum 4.
  QorExtractableArray which(env, 0);
  which.add(QorExtractable(y.getImpl()));
  QorNumArray down(env, 0), up(env, 0);
  s->getStrongBranch(which, down, up, 100);
  ASSERT_EQ(down.getSize(), 1);
  EXPECT_NEAR(down[0], 4, 1e-9);
  EXPECT_NEAR(up[0], 4, 1e-9);
  // Penalties and norms the library does not keep: its status, outputs untouched.
  EXPECT_THROW(s->getDriebeekPenalties(which, down, up), QorVorax::Exception);
  EXPECT_EQ(down.getSize(), 1);
  QorNumArray colNorms(env, 0), rowNorms(env, 0);
  try {
    s->getPnorms(colNorms, vars, rowNorms, cons);
    FAIL() << "no exception";
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), 1264);
  }
  QorNumArray given(env, 0);
  given.add(2.0);
  given.add(2.0);
  s->setPnorms(given, vars, given, cons);  // every other norm 1: accepted
  s->setDnorms(given, vars, cons);
  QorNumVar never(env, 0, 1);
  QorExtractableArray withUnknown(env, 0);
  withUnknown.add(QorExtractable(y.getImpl()));
  withUnknown.add(QorExtractable(never.getImpl()));
  EXPECT_THROW(s->getStrongBranch(withUnknown, down, up, 100), QorAlgorithm::NotExtractedException);
  EXPECT_NEAR(down[0], 4, 1e-9);
  c1.end();
  c2.end();
}
