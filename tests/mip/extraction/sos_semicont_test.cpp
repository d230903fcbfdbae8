#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/conversion.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/sos.h"

namespace {

using Builder = std::function<QorModel(QorEnv, std::vector<QorNumVar>&)>;

struct Solved {
  bool ok = false;
  double obj = 0;
  std::vector<double> x;
};

Solved solveModel(const Builder& build) {
  QorEnv env;
  Solved out;
  {
    std::ostringstream log;
    QorVorax vorax(env);
    vorax.getImpl()->setOut(log);
    std::vector<QorNumVar> v;
    QorModel mod = build(env, v);
    for (QorNumVar& x : v) mod.add(x);
    vorax.extract(mod);
    out.ok = vorax.solve();
    if (out.ok) {
      out.obj = vorax.getObjValue();
      for (QorNumVar& x : v) out.x.push_back(vorax.getValue(x));
    }
    vorax.end();
  }
  env.end();
  return out;
}

QorNumVar fvar(QorEnv e, double lb, double ub, const char* name) { return QorNumVar(e, lb, ub, QORFLOAT, name); }
QorNumVar ivar(QorEnv e, double lb, double ub, const char* name) { return QorNumVar(e, lb, ub, QORINT, name); }
QorNumVar bvar(QorEnv e, const char* name) { return QorNumVar(e, 0, 1, QORBOOL, name); }
QorNumExprArg ex(QorNumVar v) { return QorNumExprArg(v.getImpl()); }

QorNumArray nums(QorEnv e, std::initializer_list<double> w) {
  QorNumArray a(e, 0);
  for (double v : w) a.add(v);
  return a;
}

struct PairCase {
  const char* name;
  Builder special;  // with sets or semi-continuous variables
  Builder byHand;   // the same model with binaries
  double obj;
};

// Max x + 2y + 3z, x + y + z <= 10, each in [0, 8].
QorModel threeVars(QorEnv e, std::vector<QorNumVar>& v) {
  QorModel m(e);
  v = {fvar(e, 0, 8, "x"), fvar(e, 0, 8, "y"), fvar(e, 0, 8, "z")};
  m.add(ex(v[0]) + ex(v[1]) + ex(v[2]) <= 10.0);
  m.add(QorObjective(e, ex(v[0]) + 2.0 * ex(v[1]) + 3.0 * ex(v[2]), QorObjective::Maximize));
  return m;
}

// Max x1 + 3x2 + 2x3 + 4x4, sum <= 8, each in [0, 5].
QorModel fourVars(QorEnv e, std::vector<QorNumVar>& v) {
  QorModel m(e);
  v = {fvar(e, 0, 5, "x1"), fvar(e, 0, 5, "x2"), fvar(e, 0, 5, "x3"), fvar(e, 0, 5, "x4")};
  m.add(ex(v[0]) + ex(v[1]) + ex(v[2]) + ex(v[3]) <= 8.0);
  m.add(QorObjective(e, ex(v[0]) + 3.0 * ex(v[1]) + 2.0 * ex(v[2]) + 4.0 * ex(v[3]), QorObjective::Maximize));
  return m;
}

TEST(SpecialModels, SolveToTheOptimumOfTheirBinaryTwins) {
  std::vector<PairCase> cases = {
      {"sos1",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m = threeVars(e, v);
         m.add(QorSOS1(e, QorNumVarArray(e, 3, v[0], v[1], v[2]), nums(e, {1, 2, 3}), "s"));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m = threeVars(e, v);
         QorNumVar b0 = bvar(e, "b0"), b1 = bvar(e, "b1"), b2 = bvar(e, "b2");
         m.add(ex(v[0]) - 8.0 * ex(b0) <= 0.0);
         m.add(ex(v[1]) - 8.0 * ex(b1) <= 0.0);
         m.add(ex(v[2]) - 8.0 * ex(b2) <= 0.0);
         m.add(ex(b0) + ex(b1) + ex(b2) <= 1.0);
         return m;
       },
       24},
      {"sos1_weights_short_use_the_order",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m = threeVars(e, v);
         m.add(QorSOS1(e, QorNumVarArray(e, 3, v[0], v[1], v[2]), nums(e, {5, 7})));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m = threeVars(e, v);
         QorNumVar b0 = bvar(e, "b0"), b1 = bvar(e, "b1"), b2 = bvar(e, "b2");
         m.add(ex(v[0]) - 8.0 * ex(b0) <= 0.0);
         m.add(ex(v[1]) - 8.0 * ex(b1) <= 0.0);
         m.add(ex(v[2]) - 8.0 * ex(b2) <= 0.0);
         m.add(ex(b0) + ex(b1) + ex(b2) <= 1.0);
         return m;
       },
       24},
      {"sos2",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m = fourVars(e, v);
         m.add(QorSOS2(e, QorNumVarArray(e, 4, v[0], v[1], v[2], v[3]), nums(e, {1, 2, 3, 4}), "s"));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m = fourVars(e, v);
         QorNumVar b1 = bvar(e, "b1"), b2 = bvar(e, "b2"), b3 = bvar(e, "b3");
         m.add(ex(v[0]) - 5.0 * ex(b1) <= 0.0);
         m.add(ex(v[1]) - 5.0 * ex(b1) - 5.0 * ex(b2) <= 0.0);
         m.add(ex(v[2]) - 5.0 * ex(b2) - 5.0 * ex(b3) <= 0.0);
         m.add(ex(v[3]) - 5.0 * ex(b3) <= 0.0);
         m.add(ex(b1) + ex(b2) + ex(b3) == 1.0);
         return m;
       },
       26},
      {"semi_continuous",  // min x + 2y, x + y >= 3, x in {0} u [4, 10]
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {QorSemiContVar(e, 4, 10, QORFLOAT, "x"), fvar(e, 0, 10, "y")};
         m.add(ex(v[0]) + ex(v[1]) >= 3.0);
         m.add(QorObjective(e, ex(v[0]) + 2.0 * ex(v[1]), QorObjective::Minimize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {fvar(e, 0, 10, "x"), fvar(e, 0, 10, "y")};
         QorNumVar b = bvar(e, "b");
         m.add(ex(v[0]) + ex(v[1]) >= 3.0);
         m.add(ex(v[0]) - 4.0 * ex(b) >= 0.0);
         m.add(ex(v[0]) - 10.0 * ex(b) <= 0.0);
         m.add(QorObjective(e, ex(v[0]) + 2.0 * ex(v[1]), QorObjective::Minimize));
         return m;
       },
       4},
      {"semi_integer",  // max x + y, x <= 5.5, x in {0} u {3..7}, y in {0} u [6, 10], y <= 5.9
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {QorSemiContVar(e, 3, 7, QORINT, "x"), QorSemiContVar(e, 6, 10, QORFLOAT, "y")};
         m.add(ex(v[0]) <= 5.5);
         m.add(ex(v[1]) <= 5.9);
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {ivar(e, 0, 7, "x"), fvar(e, 0, 10, "y")};
         QorNumVar b = bvar(e, "b"), c = bvar(e, "c");
         m.add(ex(v[0]) <= 5.5);
         m.add(ex(v[1]) <= 5.9);
         m.add(ex(v[0]) - 3.0 * ex(b) >= 0.0);
         m.add(ex(v[0]) - 7.0 * ex(b) <= 0.0);
         m.add(ex(v[1]) - 6.0 * ex(c) >= 0.0);
         m.add(ex(v[1]) - 10.0 * ex(c) <= 0.0);
         m.add(QorObjective(e, ex(v[0]) + ex(v[1]), QorObjective::Maximize));
         return m;
       },
       5},
      {"sos1_of_semi_continuous",  // max 3x + 2.1y, x + y <= 10, x in {0} u [4, 6], y in {0} u [5, 9], one of them
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         QorSemiContVarArray sc(e, 2, QorSemiContVar(e, 4, 6, QORFLOAT, "x"), QorSemiContVar(e, 5, 9, QORFLOAT, "y"));
         v = {sc(0), sc(1)};
         m.add(ex(v[0]) + ex(v[1]) <= 10.0);
         m.add(QorSOS1(e, sc));
         m.add(QorObjective(e, 3.0 * ex(v[0]) + 2.1 * ex(v[1]), QorObjective::Maximize));
         return m;
       },
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel m(e);
         v = {fvar(e, 0, 6, "x"), fvar(e, 0, 9, "y")};
         QorNumVar bx = bvar(e, "bx"), by = bvar(e, "by");
         m.add(ex(v[0]) + ex(v[1]) <= 10.0);
         m.add(ex(v[0]) - 4.0 * ex(bx) >= 0.0);
         m.add(ex(v[0]) - 6.0 * ex(bx) <= 0.0);
         m.add(ex(v[1]) - 5.0 * ex(by) >= 0.0);
         m.add(ex(v[1]) - 9.0 * ex(by) <= 0.0);
         m.add(ex(bx) + ex(by) <= 1.0);
         m.add(QorObjective(e, 3.0 * ex(v[0]) + 2.1 * ex(v[1]), QorObjective::Maximize));
         return m;
       },
       18.9},
  };
  for (const PairCase& c : cases) {
    Solved a = solveModel(c.special);
    Solved b = solveModel(c.byHand);
    ASSERT_TRUE(a.ok) << c.name;
    ASSERT_TRUE(b.ok) << c.name;
    EXPECT_NEAR(c.obj, a.obj, 1e-6) << c.name;
    EXPECT_NEAR(b.obj, a.obj, 1e-6) << c.name;
  }
}

class SpecialChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    vorax = QorVorax(env);
    vorax.getImpl()->setOut(log);
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  double solve() {
    EXPECT_TRUE(vorax.solve());
    return vorax.getObjValue();
  }
  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{static_cast<QorVoraxI*>(nullptr)};
};

// Max x + 2y + 3z + 5w, x + y + z + w <= 10, each in [0, 8].
TEST_F(SpecialChanges, SetEditsReachTheLibrary) {
  QorModel m(env);
  QorNumVar x = fvar(env, 0, 8, "x"), y = fvar(env, 0, 8, "y"), z = fvar(env, 0, 8, "z"), w = fvar(env, 0, 8, "w");
  m.add(ex(x) + ex(y) + ex(z) + ex(w) <= 10.0);
  m.add(QorObjective(env, ex(x) + 2.0 * ex(y) + 3.0 * ex(z) + 5.0 * ex(w), QorObjective::Maximize));
  QorSOS1 s(env, QorNumVarArray(env, 3, x, y, z), nums(env, {1, 2, 3}), "s");
  m.add(s);
  vorax.extract(m);
  EXPECT_EQ(1, vorax.getImpl()->getNSOS());
  EXPECT_NEAR(46, solve(), 1e-6);  // w = 8, z = 2

  QorAddVarToSOS1* elem = s(0);  // w goes behind the heaviest
  elem->install(w.getImpl());
  elem->destroy();
  EXPECT_EQ(4, s->getValArray()[3]);
  EXPECT_EQ(1, vorax.getImpl()->getNSOS());
  EXPECT_NEAR(40, solve(), 1e-6);  // w alone

  s->removeVar(w);
  EXPECT_NEAR(46, solve(), 1e-6);

  elem = s(0);
  elem->install(w.getImpl());
  elem->destroy();
  EXPECT_NEAR(40, solve(), 1e-6);

  m.remove(s);
  EXPECT_EQ(0, vorax.getImpl()->getNSOS());
  EXPECT_NEAR(46, solve(), 1e-6);  // no set any more: w = 8, z = 2
  m.add(s);
  EXPECT_EQ(1, vorax.getImpl()->getNSOS());
  EXPECT_NEAR(40, solve(), 1e-6);

  w.end();  // gone from the set, the row and the objective
  EXPECT_EQ(3, s->getVarArray().getSize());
  EXPECT_NEAR(24, solve(), 1e-6);
}

TEST_F(SpecialChanges, Sos2EditsReachTheLibrary) {
  QorModel m(env);
  std::vector<QorNumVar> v;
  m = fourVars(env, v);
  QorSOS2 s(env, QorNumVarArray(env, 3, v[0], v[1], v[2]), nums(env, {1, 2, 3}));
  m.add(s);
  vorax.extract(m);
  EXPECT_NEAR(29, solve(), 1e-6);  // x4 is free: x4 = 5, x2 = 3
  QorAddVarToSOS2* elem = s(4);
  elem->install(v[3].getImpl());
  elem->destroy();
  EXPECT_NEAR(26, solve(), 1e-6);  // x3, x4 adjacent
}

TEST_F(SpecialChanges, SemiContinuousBoundChangesRetypeTheColumn) {
  QorModel m(env);
  QorSemiContVar x(env, 4, 10, QORFLOAT, "x");
  QorNumVar y = fvar(env, 0, 10, "y");
  m.add(ex(x) + ex(y) >= 3.0);
  m.add(QorObjective(env, ex(x) + 2.0 * ex(y), QorObjective::Minimize));
  vorax.extract(m);
  EXPECT_NEAR(4, solve(), 1e-6);
  x.setSemiContinuousLb(2);  // x = 3 allowed now
  EXPECT_NEAR(3, solve(), 1e-6);
  x.setSemiContinuousLb(7);  // y = 3 is cheaper than x = 7
  EXPECT_NEAR(6, solve(), 1e-6);
  x.setUB(8);
  x.setSemiContinuousLb(5);
  EXPECT_NEAR(5, solve(), 1e-6);
  EXPECT_NEAR(5, vorax.getValue(x), 1e-6);
  x.setLB(1);  // a positive lower bound makes it an ordinary column over [5, 8]
  EXPECT_NEAR(5, solve(), 1e-6);
  x.setLB(0);
  x.setSemiContinuousLb(9);  // beyond the upper bound: only 0 is left for x
  EXPECT_NEAR(6, solve(), 1e-6);
}

TEST_F(SpecialChanges, ConversionOfASemiContinuousVariableIsUndone) {
  QorModel m(env);
  QorSemiContVar x(env, 4, 10, QORFLOAT, "x");
  QorNumVar y = fvar(env, 0, 10, "y");
  m.add(ex(x) + ex(y) >= 3.0);
  m.add(QorObjective(env, ex(x) + 2.0 * ex(y), QorObjective::Minimize));
  vorax.extract(m);
  EXPECT_NEAR(4, solve(), 1e-6);
  QorConversion conv(env, x, QORFLOAT);
  m.add(conv);  // an ordinary continuous column over [0, 10]
  EXPECT_NEAR(3, solve(), 1e-6);
  m.remove(conv);  // semi-continuous again
  EXPECT_NEAR(4, solve(), 1e-6);
}

TEST_F(SpecialChanges, InfiniteUpperBoundFailsInsteadOfAnswering) {
  QorModel m(env);
  QorSemiContVar x(env, 4, HUGE_VAL, QORFLOAT, "x");
  QorNumVar y = fvar(env, 0, 10, "y");
  m.add(ex(x) + ex(y) >= 3.0);
  m.add(QorObjective(env, ex(x) + 2.0 * ex(y), QorObjective::Minimize));
  vorax.extract(m);
  bool solved = false;
  std::string message;
  try {
    solved = vorax.solve();
  } catch (QorException& e) {
    message = e.getMessage() ? e.getMessage() : "";
  }
  EXPECT_FALSE(solved);
  EXPECT_NE(std::string::npos, message.find("finite upper bound")) << message;
}

TEST_F(SpecialChanges, RenamedSetReachesTheLibrary) {
  QorModel m(env);
  std::vector<QorNumVar> v;
  m = threeVars(env, v);
  QorSOS1 s(env, QorNumVarArray(env, 3, v[0], v[1], v[2]), nums(env, {1, 2, 3}), "first");
  m.add(s);
  vorax.extract(m);
  s.getImpl()->setName("second");
  std::string file = std::string(KAL_BINARY_DIR) + "/sos_rename_test.lp";
  vorax.getImpl()->exportModel(file.c_str());
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(std::string::npos, text.str().find("second")) << text.str();
  EXPECT_EQ(std::string::npos, text.str().find("first")) << text.str();
  std::remove(file.c_str());
}

TEST_F(SpecialChanges, ArrayBoundChangesKeepSemiContinuousColumns) {
  // min 1.1x + z + 2y, x + z + y >= 3, x in {0} u [4, ub]
  QorModel m(env);
  QorSemiContVar x(env, 4, 10, QORFLOAT, "x");
  QorNumVar z = fvar(env, 0, 10, "z");
  QorNumVar y = fvar(env, 0, 10, "y");
  m.add(ex(x) + ex(z) + ex(y) >= 3.0);
  m.add(QorObjective(env, 1.1 * ex(x) + ex(z) + 2.0 * ex(y), QorObjective::Minimize));
  vorax.extract(m);
  EXPECT_NEAR(3, solve(), 1e-6);  // z = 3
  QorNumVarArray both(env, 2, x, z);
  both.setBounds(nums(env, {0, 0}), nums(env, {9, 2}));
  EXPECT_NEAR(4, solve(), 1e-6);  // z = 2, y = 1 (x = 1 would be 3.1)
  both.setBounds(nums(env, {0, 0}), nums(env, {9, 0}));
  EXPECT_NEAR(4.4, solve(), 1e-6);  // x = 4 (x = 3 would be 3.3)
  long cols = vorax.getImpl()->getVoraxNcols();
  x.end();  // its column goes
  EXPECT_EQ(cols - 1, vorax.getImpl()->getVoraxNcols());
  EXPECT_NEAR(6, solve(), 1e-6);  // y = 3
}

TEST_F(SpecialChanges, IndicatorVariableTakesItsConstraintsTruthColumn) {
  // max 10 b - x, b the truth of x >= 5, x integer in [0, 10]
  QorModel m(env);
  QorNumVar x = ivar(env, 0, 10, "x");
  QorNumVar b = QorMakeConstraintIndVar(ex(x) >= 5.0);
  m.add(QorObjective(env, 10.0 * ex(b) - ex(x), QorObjective::Maximize));
  vorax.extract(m);
  EXPECT_NEAR(5, solve(), 1e-6);
  EXPECT_NEAR(5, vorax.getValue(x), 1e-6);
}

}  // namespace
