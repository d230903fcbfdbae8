#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "mip/extraction/column_extractor.h"
#include "mip/extraction/default_extractor.h"
#include "mip/extraction/expr_parser.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/change.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

constexpr double INF = 1e30;

// Everything goes through the solver handle: extract, solve, read back.
class Wired : public ::testing::Test {
 protected:
  void SetUp() override { vorax.getImpl()->setOut(log); }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  QorVoraxI* s() const { return vorax.getImpl(); }
  std::string colName(int j) {
    s()->flush(1);
    char* name = nullptr;
    char store[256];
    int surplus = 0;
    if (VRXgetcolname(s()->getVoraxEnv(), s()->getVoraxLP(), &name, store, sizeof store, &surplus, j, j)) return "?";
    return name ? name : "";
  }
  char colType(const QorNumVar& v) { return s()->getCtype()[*s()->getVarIndexOrException(v.getImpl())]; }

  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{env};
};

struct ModelCase {
  const char* name;
  std::function<QorModel(QorEnv, std::vector<QorNumVar>&)> build;
  QorAlgorithm::Status status;
  double obj;
  std::vector<double> x;
};

TEST_F(Wired, ModelsExtractedThroughTheHandleSolveToKnownOptima) {
  std::vector<ModelCase> cases = {
      {"lp_two_rows",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, 0, INF, QORFLOAT, "x"), QorNumVar(e, 0, INF, QORFLOAT, "y")};
         mod.add(v[0] + 2.0 * v[1] <= 14.0);
         mod.add(3.0 * v[0] - v[1] >= 0.0);
         mod.add(v[0] - v[1] <= 2.0);
         mod.add(QorObjective(e, 3.0 * v[0] + 4.0 * v[1], QorObjective::Maximize));
         return mod;
       },
       QorAlgorithm::Optimal, 34, {6, 4}},
      {"mip_integer_rounding",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, 0, 100, QORINT, "a"), QorNumVar(e, 0, 100, QORINT, "b")};
         mod.add(2.0 * v[0] + 2.0 * v[1] >= 7.0);
         mod.add(QorObjective(e, 3.0 * v[0] + 2.0 * v[1], QorObjective::Minimize));
         return mod;
       },
       QorAlgorithm::Optimal, 8, {0, 4}},
      {"binary_choice_with_offset",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, 0, 1, QORBOOL, "p"), QorNumVar(e, 0, 1, QORBOOL, "q"), QorNumVar(e, 0, 1, QORBOOL, "r")};
         mod.add(4.0 * v[0] + 3.0 * v[1] + 2.0 * v[2] <= 5.0);
         mod.add(QorObjective(e, 5.0 * v[0] + 4.0 * v[1] + 3.0 * v[2] + 1.0, QorObjective::Maximize));
         return mod;
       },
       QorAlgorithm::Optimal, 8, {0, 1, 1}},
      {"free_variable_and_equality",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, -INF, INF, QORFLOAT, "u"), QorNumVar(e, 0, 4, QORFLOAT, "w")};
         mod.add(v[0] + v[1] == 1.0);
         mod.add(QorObjective(e, v[0] + 0.0, QorObjective::Minimize));
         return mod;
       },
       QorAlgorithm::Optimal, -3, {-3, 4}},
      {"integer_with_huge_bounds",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, -9007199254740991.0, 9007199254740991.0, QORINT, "k")};
         mod.add(2.0 * v[0] >= -7.0);
         mod.add(QorObjective(e, v[0] + 0.0, QorObjective::Minimize));
         return mod;
       },
       QorAlgorithm::Optimal, -3, {-3}},
      {"infeasible",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, 0, 1, QORFLOAT, "x")};
         mod.add(v[0] >= 2.0);
         mod.add(QorObjective(e, v[0] + 0.0, QorObjective::Minimize));
         return mod;
       },
       QorAlgorithm::Infeasible, 0, {}},
      {"unbounded",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, 0, INF, QORFLOAT, "x")};
         mod.add(v[0] >= 2.0);
         mod.add(QorObjective(e, v[0] + 0.0, QorObjective::Maximize));
         return mod;
       },
       QorAlgorithm::Unbounded, 0, {}},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    env = QorEnv();
    vorax = QorVorax(env);
    SetUp();
    std::vector<QorNumVar> v;
    QorModel mod = c.build(env, v);
    vorax.extract(mod);
    EXPECT_EQ(s()->getVoraxNcols(), static_cast<int>(v.size()));
    bool solved = vorax.solve();
    QorAlgorithm::Status st = vorax.getStatus();
    if (c.status == QorAlgorithm::Unbounded)
      EXPECT_TRUE(st == QorAlgorithm::Unbounded || st == QorAlgorithm::InfeasibleOrUnbounded) << st;
    else if (c.status == QorAlgorithm::Infeasible)
      EXPECT_TRUE(st == QorAlgorithm::Infeasible || st == QorAlgorithm::InfeasibleOrUnbounded) << st;
    else
      EXPECT_EQ(st, c.status);
    if (c.status != QorAlgorithm::Optimal) {
      EXPECT_FALSE(solved);
      continue;
    }
    ASSERT_TRUE(solved);
    EXPECT_NEAR(vorax.getObjValue(), c.obj, 1e-6);
    for (size_t j = 0; j < c.x.size(); ++j) EXPECT_NEAR(vorax.getValue(v[j]), c.x[j], 1e-6) << v[j].getName();
  }
}

// A fixture model: max 3x + 2y, cap: x + y <= 4, mix: x + 3y <= 6, x <= 3.
struct Plan {
  explicit Plan(QorEnv e)
      : mod(e, "plan"), x(e, 0, 3, QORFLOAT, "x"), y(e, 0, INF, QORFLOAT, "y"), cap(x + y <= 4.0),
        mix(x + 3.0 * y <= 6.0) {
    mod.add(cap);
    mod.add(mix);
    obj = QorObjective(e, 3.0 * x + 2.0 * y, QorObjective::Maximize);
    mod.add(obj);
  }
  QorModel mod;
  QorNumVar x, y;
  QorRange cap, mix;
  QorObjective obj;
};

TEST_F(Wired, ChangesAfterExtractionReachTheNextSolve) {
  Plan p(env);
  vorax.extract(p.mod);
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getObjValue(), 11, 1e-6);  // x = 3, y = 1

  p.x.setUB(1.0);  // variable bound: x = 1, y = 5/3
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getValue(p.x), 1, 1e-6);
  EXPECT_NEAR(vorax.getValue(p.y), 5.0 / 3, 1e-6);
  EXPECT_NEAR(vorax.getObjValue(), 3 + 10.0 / 3, 1e-6);

  p.x.setBounds(0, 3);
  p.obj.setLinearCoef(p.y, 4.0);  // objective coefficient: max 3x + 4y -> x = 3, y = 1 (13)
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getValue(p.x), 3, 1e-6);
  EXPECT_NEAR(vorax.getValue(p.y), 1, 1e-6);
  EXPECT_NEAR(vorax.getObjValue(), 13, 1e-6);
  p.obj.setLinearCoef(p.y, 12.0);  // now y pays more: x = 0, y = 2 (24)
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getValue(p.y), 2, 1e-6);
  EXPECT_NEAR(vorax.getObjValue(), 24, 1e-6);
  p.obj.setLinearCoef(p.y, 4.0);

  QorRange extra = p.y <= 0.5;  // a constraint added to the extracted model
  p.mod.add(extra);
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getObjValue(), 11, 1e-6);  // x = 3, y = 0.5
  p.mod.remove(extra);  // and taken out again
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getObjValue(), 13, 1e-6);
}

TEST_F(Wired, RowBoundAndCoefficientChangesReachTheNextSolve) {
  Plan p(env);
  vorax.extract(p.mod);
  ASSERT_TRUE(vorax.solve());
  int row = *s()->getConIndexOrException(p.cap.getImpl());
  // Every extracted object is known to the change broadcast.
  for (QorExtractable o : {QorExtractable(p.cap.getImpl()), QorExtractable(p.obj.getImpl()), QorExtractable(p.x.getImpl())})
    EXPECT_TRUE(s()->uses(o.getImpl()->getId()));
  p.cap.setUB(5.0);  // in place: mix still binds, x = 3, y = 1
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getObjValue(), 11, 1e-6);
  double rhs = 0;
  VRXLgetrhs(s()->getVoraxEnv(), s()->getVoraxLP(), &rhs, row, row);
  EXPECT_EQ(rhs, 5);
  EXPECT_EQ(*s()->getConIndexOrException(p.cap.getImpl()), row);

  p.mix.setLinearCoef(p.y, 1.0);  // mix: x + y <= 6, cap binds: x = 3, y = 2
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getValue(p.y), 2, 1e-6);
  EXPECT_NEAR(vorax.getObjValue(), 13, 1e-6);

  p.cap.setBounds(-INF, INF);  // becomes free: the row is made again; mix binds, y = 3
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getValue(p.y), 3, 1e-6);
  EXPECT_NEAR(vorax.getObjValue(), 15, 1e-6);

  p.mix.setLinearCoef(p.x, 0.0);  // mix: y <= 6 alone
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getValue(p.y), 6, 1e-6);
  EXPECT_NEAR(vorax.getObjValue(), 21, 1e-6);
  EXPECT_EQ(s()->getVoraxNcols(), 2);  // x keeps its column: it is still a model member
}

TEST_F(Wired, ArrayBoundChangeReachesOnlyExtractedColumnsInOneCall) {
  Plan p(env);
  QorNumVar loose(env, 0, 1, QORFLOAT, "loose");  // never extracted
  vorax.extract(p.mod);
  QorNumVarArray vars(env);
  vars.add(p.x);
  vars.add(loose);
  vars.add(p.y);
  QorNumArray lbs(env, 3, 0.0, 0.0, -1e30), ubs(env, 3, 2.0, 1.0, 1e30);
  vars.setBounds(lbs, ubs);
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getValue(p.x), 2, 1e-6);
  EXPECT_NEAR(vorax.getValue(p.y), 4.0 / 3, 1e-6);
  s()->flush(1);
  double lb = 0, ub = 0;
  int j = *s()->getVarIndexOrException(p.y.getImpl());
  VRXLgetlb(s()->getVoraxEnv(), s()->getVoraxLP(), &lb, j, j);
  VRXLgetub(s()->getVoraxEnv(), s()->getVoraxLP(), &ub, j, j);
  EXPECT_EQ(lb, -1e20);  // infinite bounds arrive clamped
  EXPECT_EQ(ub, 1e20);
  EXPECT_THROW(s()->getVarIndexOrException(loose.getImpl()), QorAlgorithm::NotExtractedException);
}

TEST_F(Wired, ColumnsCarryTypesBoundsAndNames) {
  QorModel mod(env);
  QorNumVar f(env, -9007199254740991.0, 9007199254740991.0, QORFLOAT, "f");
  QorNumVar i(env, -9007199254740991.0, 9007199254740991.0, QORINT, "i");
  QorNumVar b(env, 0, 1, QORBOOL, "b");
  mod.add(f + i + b <= 10.0);
  vorax.extract(mod);
  EXPECT_EQ(colType(f), 'C');
  EXPECT_EQ(colType(i), 'I');
  EXPECT_EQ(colType(b), 'B');
  EXPECT_EQ(s()->getNIntCols(), 2);
  s()->flush(1);
  double lb[3] = {}, ub[3] = {};
  VRXLgetlb(s()->getVoraxEnv(), s()->getVoraxLP(), lb, 0, 2);
  VRXLgetub(s()->getVoraxEnv(), s()->getVoraxLP(), ub, 0, 2);
  int jf = *s()->getVarIndexOrException(f.getImpl()), ji = *s()->getVarIndexOrException(i.getImpl());
  // The float keeps its bounds; the integer's become infinite (clamped in the cache).
  EXPECT_EQ(lb[jf], -9007199254740991.0);
  EXPECT_EQ(ub[jf], 9007199254740991.0);
  EXPECT_EQ(lb[ji], -1e20);
  EXPECT_EQ(ub[ji], 1e20);
  EXPECT_EQ(colName(jf), "f");
  f.setName("renamed");
  EXPECT_EQ(colName(jf), "renamed");
}

TEST_F(Wired, EndedVariableLeavesTheProblem) {
  Plan p(env);
  QorNumVar z(env, 0, 10, QORFLOAT, "z");
  p.mod.add(z <= 4.0);
  vorax.extract(p.mod);
  EXPECT_EQ(s()->getVoraxNcols(), 3);
  z.end();
  EXPECT_EQ(s()->getVoraxNcols(), 2);
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getObjValue(), 11, 1e-6);
  EXPECT_NEAR(vorax.getValue(p.x), 3, 1e-6);
}

TEST_F(Wired, NaNBoundsFollowTheDataCheckLevel) {
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    TearDown();
    env = QorEnv();
    vorax = QorVorax(env);
    SetUp();
    s()->setParam(QorVorax::DataCheck, level);
    ASSERT_EQ(s()->getDataCheck(), level);
    QorModel mod(env);
    QorNumVar x(env, 0, 1, QORFLOAT, "x");
    x.getImpl()->setBounds(std::nan(""), 1, 0);  // quietly, before extraction
    mod.add(x <= 5.0);
    if (level == 0) {
      EXPECT_NO_THROW(vorax.extract(mod));
    } else {
      try {
        vorax.extract(mod);
        ADD_FAILURE() << "no error";
      } catch (const QorVorax::Exception& e) {
        EXPECT_EQ(e.getStatus(), 1225);
      } catch (const QorException&) {
      }
    }
  }
}

TEST_F(Wired, EnumeratedVariableGetsNoColumnFromTheColumnExtractor) {
  QorNumVar x(env, 0, 5, QORINT, "x");
  x.getImpl()->setPossibleValues(QorIntArray(env, 2, 1, 3));
  EXPECT_EQ(s()->getColumnExtractor()->extractNumVar(x.getImpl()), nullptr);
  EXPECT_EQ(s()->getVoraxNcols(), 0);
}

struct ScCase {
  char code;
  double lb, sc, ub;
  char wantCode;
  double wantLb, wantUb;
};

TEST(ColumnTyping, SemiContinuousCodesAndBounds) {
  const ScCase table[] = {
      {'S', 0, 2, 10, 'S', 2, 10}, {'S', 1, 2, 10, 'C', 2, 10}, {'S', 0, -1, 10, 'C', 0, 10},
      {'S', 3, 2, 10, 'C', 3, 10}, {'N', 0, 2, 10, 'N', 2, 10}, {'N', 1, 2, 10, 'I', 2, 10},
      {'B', 0, 0, 4, 'B', 0, 1},   {'C', -1, 5, 9, 'C', -1, 9},
  };
  for (const ScCase& c : table) {
    double lb = c.lb, ub = c.ub;
    char code = c.code;
    QorColumnExtractor::setTypeBounds(lb, c.sc, ub, code);
    EXPECT_EQ(code, c.wantCode) << c.code << " " << c.lb << " " << c.sc;
    EXPECT_EQ(lb, c.wantLb);
    EXPECT_EQ(ub, c.wantUb);
  }
  double lb = std::nan(""), ub = 10;
  char code = 'S';
  QorColumnExtractor::setTypeBounds(lb, 4, ub, code);
  EXPECT_EQ(code, 'C');
  EXPECT_EQ(lb, 4);
  double up = 7;
  EXPECT_EQ(QorColumnExtractor::getScType(QORBOOL, up), 'N');
  EXPECT_EQ(up, 1);
  up = 7;
  EXPECT_EQ(QorColumnExtractor::getScType(QORINT, up), 'N');
  EXPECT_EQ(QorColumnExtractor::getScType(QORFLOAT, up), 'S');
  EXPECT_EQ(up, 7);
}

int addonsMade = 0, addonsEnded = 0;
QorExprExtractor* makeAddon(QorEnv env, QorColumnExtractor*) {
  ++addonsMade;
  return new QorExprExtractor(env);
}
void endAddon(QorExprExtractor* x) {
  ++addonsEnded;
  delete x;
}

TEST_F(Wired, ColumnAddonIsMadeOnceAndEndedWithTheSolver) {
  addonsMade = addonsEnded = 0;
  s()->getColumnExtractor()->addAddon(env, &makeAddon, &endAddon);
  s()->getColumnExtractor()->addAddon(env, &makeAddon, &endAddon);
  EXPECT_EQ(addonsMade, 1);
  EXPECT_EQ(s()->getColumnExtractor()->getAddonCount(), 1);
  vorax.end();
  EXPECT_EQ(addonsEnded, 1);
  vorax = QorVorax(env);
}

TEST_F(Wired, ParserStackHandsTheMarksOn) {
  QorExprParser* first = s()->getCurrentBaseExprParser();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(s()->getDefaultExtractor()->getParser(), first);
  QorExprParser* old = s()->popExprParser();
  EXPECT_EQ(old, first);
  QorExprParser* fresh = s()->getCurrentBaseExprParser();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  s()->pushExprParser(old);  // deletes the fresh one
  EXPECT_EQ(s()->getCurrentBaseExprParser(), first);
}

TEST_F(Wired, NestedAddLeavesAParseInProgressAlone) {
  QorExprParser* p = s()->getCurrentBaseExprParser();
  QorNumVar x(env, 0, 10, QORFLOAT, "x"), y(env, 0, 10, QORFLOAT, "y");
  ASSERT_TRUE(p->extract((2.0 * x + 3.0).getImpl()));
  ASSERT_EQ(p->linCoefs.num, 1);
  QorObjective aux(env, y * y + y, QorObjective::Minimize);  // its extraction parses too
  s()->getExtractorManager()->add(aux.getImpl());                // an auxiliary extraction in between
  EXPECT_EQ(s()->getCurrentBaseExprParser(), p);
  ASSERT_EQ(p->linCoefs.num, 1);  // the parse in progress is untouched
  EXPECT_EQ(p->linCoefs[0], 2.0);
  EXPECT_EQ(p->constant, 3.0);
  EXPECT_EQ(p->quadCoefs.num, 0);
  EXPECT_EQ(s()->hasQuadraticObjective(), 1);
  s()->getExtractorManager()->getAddedStack().num = 0;
}

TEST_F(Wired, ClearForgetsEveryRecord) {
  Plan p(env);
  vorax.extract(p.mod);
  EXPECT_NO_THROW(s()->getVarIndexOrException(p.x.getImpl()));
  s()->clear();
  EXPECT_EQ(s()->getVoraxNcols(), 0);
  EXPECT_THROW(s()->getVarIndexOrException(p.x.getImpl()), QorAlgorithm::NotExtractedException);
  EXPECT_THROW(s()->getConIndexOrException(p.cap.getImpl()), QorAlgorithm::NotExtractedException);
  vorax.extract(p.mod);  // and extraction starts over cleanly
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getObjValue(), 11, 1e-6);
}

}  // namespace

namespace {

TEST_F(Wired, FailedModelExtractionReportsAndLeavesAnEmptyProblem) {
  QorModel mod(env);
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorRange bad(env, 5.0, x + 0.0, 3.0);  // no row admits these bounds
  mod.add(x <= 4.0);
  mod.add(bad);
  EXPECT_THROW(vorax.extract(mod), QorAlgorithm::CannotExtractException);
  EXPECT_EQ(s()->getVoraxNcols(), 0);
  EXPECT_EQ(s()->getVoraxNrows(), 0);
  EXPECT_FALSE(s()->uses(x.getImpl()->getId()));
  // The same solver object takes a sound model afterwards.
  Plan p(env);
  vorax.extract(p.mod);
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getObjValue(), 11, 1e-6);
}

}  // namespace

namespace {

TEST_F(Wired, ExportOfAnExtractedModelReadsBackWithTheSameOptimumAndNames) {
  Plan p(env);
  vorax.extract(p.mod);
  std::string file = ::testing::TempDir() + "wired_plan.lp";
  s()->exportModel(file.c_str());
  ASSERT_TRUE(vorax.solve());
  int st = 0;
  vrxenv* e = VRXLopenVORAX(&st);
  ASSERT_EQ(st, 0);
  vrxlp* lp = VRXLcreateprob(e, &st, "copy");
  ASSERT_EQ(VRXLreadcopyprob(e, lp, file.c_str(), nullptr), 0);
  EXPECT_EQ(VRXLgetnumcols(e, lp), 2);
  EXPECT_EQ(VRXLgetnumrows(e, lp), 2);
  ASSERT_EQ(VRXLlpopt(e, lp), 0);
  double obj = 0;
  ASSERT_EQ(VRXLgetobjval(e, lp, &obj), 0);
  EXPECT_NEAR(obj, vorax.getObjValue(), 1e-6);
  int j = -1;
  EXPECT_EQ(VRXLgetcolindex(e, lp, "y", &j), 0);
  EXPECT_EQ(j, *s()->getVarIndexOrException(p.y.getImpl()));
  VRXLfreeprob(e, &lp);
  VRXLcloseVORAX(&e);
  std::remove(file.c_str());
}

}  // namespace

namespace {

TEST_F(Wired, ForAllRangesAnswerOnlyForExtractedForalls) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorModel mod(env);
  QorRange r = (x <= 4.0);
  mod.add(r);
  vorax.extract(mod);
  QorExtractableArray out(env);
  // A range is no forall, and nothing here extracted one.
  EXPECT_THROW(s()->getForAllRanges(out, r.getImpl()), QorAlgorithm::NotExtractedException);
  EXPECT_THROW(s()->getForAllRanges(out, nullptr), QorAlgorithm::NotExtractedException);
  EXPECT_EQ(out.getSize(), 0);
}

}  // namespace
