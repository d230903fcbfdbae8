#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/column.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/sos.h"

namespace {

constexpr double INF = 1e30;

struct Col {
  double obj;
  std::vector<double> rows;
  double ub;
  QorNumVarType type;
};

// max/min obj·x subject to lb_i <= row_i·x <= ub_i, built column by column or row by row.
struct Lp {
  QorObjective::Sense sense;
  std::vector<std::pair<double, double>> bounds;
  std::vector<Col> cols;
};

double solve(const Lp& lp, bool byColumns, std::vector<double>* values = nullptr) {
  QorEnv env;
  double result = 0;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorModel m(env);
    std::vector<QorNumVar> vars;
    if (byColumns) {
      QorObjective obj(env, 0.0, lp.sense);
      std::vector<QorRange> rows;
      for (auto [lb, ub] : lp.bounds) rows.push_back(QorRange(env, lb, ub));
      for (const Col& c : lp.cols) {
        QorNumColumn col(QorAddValueToObj(obj.getImpl(), c.obj));
        for (size_t i = 0; i < rows.size(); ++i) col += QorAddValueToRange(rows[i].getImpl(), c.rows[i]);
        vars.push_back(QorNumVarFromColumn(col, 0, c.ub, c.type));
        col.end();
      }
      m.add(obj);
      for (QorRange& r : rows) m.add(r);
    } else {
      for (const Col& c : lp.cols) vars.push_back(QorNumVar(env, 0, c.ub, c.type));
      QorNumExpr o(env, 0.0);
      for (size_t j = 0; j < vars.size(); ++j) o += lp.cols[j].obj * QorNumExprArg(vars[j].getImpl());
      m.add(QorObjective(env, o, lp.sense));
      o.end();
      for (size_t i = 0; i < lp.bounds.size(); ++i) {
        QorNumExpr e(env, 0.0);
        for (size_t j = 0; j < vars.size(); ++j) e += lp.cols[j].rows[i] * QorNumExprArg(vars[j].getImpl());
        m.add(QorRange(env, lp.bounds[i].first, e, lp.bounds[i].second));
        e.end();
      }
    }
    vorax.extract(m);
    EXPECT_TRUE(vorax.solve());
    result = vorax.getObjValue();
    if (values)
      for (QorNumVar& v : vars) values->push_back(vorax.getValue(v));
    vorax.end();
  }
  env.end();
  return result;
}

TEST(ColumnWiseModels, SolveLikeTheirRowWiseTwins) {
  struct Case {
    const char* name;
    Lp lp;
    double obj;
  } cases[] = {
      {"continuous",  // max 3x + 2y, x + y <= 4, x + 3y <= 6
       {QorObjective::Maximize, {{-INF, 4}, {-INF, 6}}, {{3, {1, 1}, INF, QORFLOAT}, {2, {1, 3}, INF, QORFLOAT}}},
       12},
      {"integer with a zero coefficient and a lower bound",  // min x + y, 2x + 2y >= 3, y >= 1
       {QorObjective::Minimize, {{3, INF}, {1, INF}}, {{1, {2, 0}, 10, QORINT}, {1, {2, 1}, 10, QORINT}}},
       2},
      {"knapsack",  // max 5a + 4b + 3c, 2a + 3b + c <= 5, binaries
       {QorObjective::Maximize, {{-INF, 5}}, {{5, {2}, 1, QORBOOL}, {4, {3}, 1, QORBOOL}, {3, {1}, 1, QORBOOL}}},
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(solve(c.lp, true), c.obj, 1e-6);
    EXPECT_NEAR(solve(c.lp, false), c.obj, 1e-6);
  }
  std::vector<double> x;
  solve(cases[0].lp, true, &x);
  ASSERT_EQ(x.size(), 2u);
  EXPECT_NEAR(x[0], 4, 1e-6);
  EXPECT_NEAR(x[1], 0, 1e-6);
}

}  // namespace

namespace {

// A column installed after extraction reaches the solver object.
TEST(ColumnWiseModels, AColumnAddedAfterExtraction) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorModel m(env);
    QorObjective obj(env, 0.0, QorObjective::Maximize);
    QorRange cap(env, -INF, 4.0);
    QorNumColumn first(QorAddValueToObj(obj.getImpl(), 1.0));
    first += QorAddValueToRange(cap.getImpl(), 1.0);
    QorNumVar x = QorNumVarFromColumn(first, 0, 10);
    first.end();
    m.add(obj);
    m.add(cap);
    vorax.extract(m);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 4, 1e-6);
    QorNumColumn second(QorAddValueToObj(obj.getImpl(), 3.0));
    second += QorAddValueToRange(cap.getImpl(), 2.0);
    QorNumVar y = QorNumVarFromColumn(second, 0, 10);
    second.end();
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 6, 1e-6);
    EXPECT_NEAR(vorax.getValue(y), 2, 1e-6);
    vorax.end();
  }
  env.end();
}

}  // namespace

namespace {

// Each row entry of a column takes one use of the variable's column; the
// rows give them back when their ranges go.
TEST(ColumnWiseModels, RowEntriesGiveTheirColumnUsesBack) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    QorVoraxI* s = vorax.getImpl();
    s->setOut(log);
    QorModel m(env);
    QorObjective obj(env, 0.0, QorObjective::Maximize);
    QorRange a(env, -INF, 4.0), b(env, -INF, 9.0);
    QorNumVar x(env, 0, 10);
    m.add(obj);
    m.add(a);
    m.add(b);
    m.add(x);
    vorax.extract(m);
    QorNumColumn col(QorAddValueToObj(obj.getImpl(), 1.0));
    col += QorAddValueToRange(a.getImpl(), 1.0);
    col += QorAddValueToRange(b.getImpl(), 3.0);
    QorNumVar y = QorNumVarFromColumn(col, 0, 10, QORFLOAT, "y");
    col.end();
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 3, 1e-6);
    QorLPExtractorManager* mgr = s->getExtractorManager();
    long id = y.getImpl()->getId();
    long uses = mgr->exprRecord(id)->useCount;
    EXPECT_EQ(uses, 3);  // objective, two rows
    m.remove(b);
    EXPECT_EQ(mgr->exprRecord(id)->useCount, uses - 1);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 4, 1e-6);
    vorax.end();
  }
  env.end();
}

}  // namespace

namespace {

// Max x + 2y + 3z over x + y + z <= 10, each in [0, 8], one of them nonzero;
// then w joins the objective (5), the row (1) and the set, so w stands alone.
TEST(ColumnWiseModels, ASetElementInAColumn) {
  QorEnv env;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    QorNumVar x(env, 0, 8), y(env, 0, 8), z(env, 0, 8);
    QorNumExpr sum(env, 0.0), obj(env, 0.0);
    sum += QorNumExprArg(x.getImpl());
    sum += QorNumExprArg(y.getImpl());
    sum += QorNumExprArg(z.getImpl());
    obj += QorNumExprArg(x.getImpl());
    obj += 2.0 * QorNumExprArg(y.getImpl());
    obj += 3.0 * QorNumExprArg(z.getImpl());
    QorRange cap(env, -INF, sum, 10.0);
    QorObjective o(env, obj, QorObjective::Maximize);
    sum.end();
    obj.end();
    QorNumArray weights(env, 3);
    weights[0] = 1;
    weights[1] = 2;
    weights[2] = 3;
    QorSOS1 s(env, QorNumVarArray(env, 3, x, y, z), weights, "s");
    QorModel m(env);
    m.add(cap);
    m.add(o);
    m.add(s);
    vorax.extract(m);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 24, 1e-6);
    QorNumColumn col(QorAddValueToObj(o.getImpl(), 5.0));
    col += QorAddValueToRange(cap.getImpl(), 1.0);
    QorAddVarToSOS1* joins = s(4);
    col += *joins;
    joins->destroy();
    QorNumVar w = QorNumVarFromColumn(col, 0, 8, QORFLOAT, "w");
    col.end();
    EXPECT_EQ(s->getVarArray().getSize(), 4);
    ASSERT_TRUE(vorax.solve());
    EXPECT_NEAR(vorax.getObjValue(), 40, 1e-6);
    EXPECT_NEAR(vorax.getValue(w), 8, 1e-6);
    vorax.end();
  }
  env.end();
}

}  // namespace

#include "modelling/constraints/comparison.h"
#include "modelling/constraints/logical.h"

namespace {

// max 2y - x, x integer in [0, 10], y in [0, 10], (x <= 4) => (y <= 1): x = 5,
// y = 10, 15. A column w (integer, [0, 10]) then joins the range, used as a
// value: x + w <= 4, with or without an objective entry and an entry in a
// plain row. The solver object refuses the change in place; extracted again,
// and in a fresh solver, the changed model reaches its optimum.
TEST(ColumnWiseModels, AColumnReachingARangeUsedAsAValue) {
  struct Case {
    const char* name;
    double objCoef;  // w's objective entry
    bool limited;    // w also in the row 0 <= w <= 3
    double before, after;
  } cases[] = {
      {"range entry only", 0, false, 15, 20},            // x = 0, w = 5
      {"objective entry and a plain row", -0.5, true, 15, 16.5},  // x = 2, w = 3
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    QorEnv env;
    {
      std::ostringstream log;
      QorVorax vorax(env);
      vorax.getImpl()->setOut(log);
      QorModel m(env);
      QorNumVar x(env, 0, 10, QORINT, "x"), y(env, 0, 10, QORFLOAT, "y");
      QorObjective obj(env, 2.0 * QorNumExprArg(y.getImpl()) - QorNumExprArg(x.getImpl()), QorObjective::Maximize);
      QorRange cap(env, -INF, QorNumExprArg(x.getImpl()), 4.0, "cap");
      QorRange lim(env, 0.0, 3.0, "lim");
      m.add(obj);
      m.add(QorIfThen(env, cap, QorNumExprArg(y.getImpl()) <= 1.0));
      if (t.limited) m.add(lim);
      vorax.extract(m);
      ASSERT_TRUE(vorax.solve());
      EXPECT_NEAR(vorax.getObjValue(), t.before, 1e-6);

      QorNumColumn col(QorAddValueToRange(cap.getImpl(), 1.0));
      if (t.objCoef != 0) col += QorAddValueToObj(obj.getImpl(), t.objCoef);
      if (t.limited) col += QorAddValueToRange(lim.getImpl(), 1.0);
      bool refused = false;
      try {
        QorNumVarFromColumn(col, 0, 10, QORINT, "w");
      } catch (QorAlgorithm::CannotChangeException& e) {
        refused = true;
        e.end();
      }
      col.end();
      EXPECT_TRUE(refused);

      vorax.extract(m);
      ASSERT_TRUE(vorax.solve());
      EXPECT_NEAR(vorax.getObjValue(), t.after, 1e-6);

      QorVorax fresh(env);
      fresh.getImpl()->setOut(log);
      fresh.extract(m);
      ASSERT_TRUE(fresh.solve());
      EXPECT_NEAR(fresh.getObjValue(), t.after, 1e-6);
      fresh.end();
      vorax.end();
    }
    env.end();
  }
}

}  // namespace
