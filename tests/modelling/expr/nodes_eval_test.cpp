#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "modelling/env/env.h"
#include "modelling/expr/operators.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

TEST(NodeEval, ProductsAndQuotients) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  auto* alg = new (e) RecordingAlgorithmI(e);
  QorNumVar p(env, -100, 100, QORFLOAT, "p"), q(env, -100, 100, QORFLOAT, "q");
  QorNumVarI* pv = p.getImpl();
  QorNumVarI* qv = q.getImpl();
  struct Case {
    const char* title;
    QorNumExprI* node;
    double pValue, qValue, expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"int div 7/2", new (e) QorIntDivI(e, pv, qv), 7, 2, 3},
      {"int div -7/2", new (e) QorIntDivI(e, pv, qv), -7, 2, -3},
      {"int div 7/-2", new (e) QorIntDivI(e, pv, qv), 7, -2, -3},
      {"int div 7.9/2.5", new (e) QorIntDivI(e, pv, qv), 7.9, 2.5, 3},
      {"int div by zero", new (e) QorIntDivI(e, pv, qv), 7, 0.5, 0},
      {"int div most negative by -1", new (e) QorIntDivI(e, pv, qv), -9.3e18, -1, 9.2233720368547758e18},
      {"int div cst -7.5/2", new (e) QorIntDivCstI(e, pv, 2), -7.5, 0, -3},
      {"int rec div 7/2.9", new (e) QorIntRecDivCstI(e, pv, 7), 2.9, 0, 3},
      {"int times cst 3*2.5", new (e) QorIntTimesCstI(e, pv, 3), 2.5, 0, 7.5},
      {"int times 1.5*2", new (e) QorIntTimesI(e, pv, qv), 1.5, 2, 3},
      {"num rec div 1/4", new (e) QorNumRecDivCstI(e, pv, 1), 4, 0, 0.25},
      {"num div 1/0", new (e) QorNumDivI(e, pv, qv), 1, 0, inf},
      {"modulo -7 % 3", new (e) QorIntModuloI(e, pv, qv), -7, 3, -1},
      {"modulo by zero", new (e) QorIntModuloCstI(e, pv, 0), 5, 0, 0},
      {"min with cst", new (e) QorNumMinCstI(e, pv, 2), 5, 0, 2},
      {"max of two", new (e) QorNumMaxI(e, pv, qv), 5, 6, 6},
      {"power", new (e) QorNumPowerCstI(e, pv, 2), 3, 0, 9},
  };
  for (const Case& c : cases) {
    alg->values[pv] = c.pValue;
    alg->values[qv] = c.qValue;
    EXPECT_EQ(c.expected, c.node->eval(QorAlgorithm(alg))) << c.title;
  }
  // Products of an integer operand by a constant are integer only for whole constants.
  QorIntVar i(env, 0, 5, "i");
  EXPECT_TRUE((new (e) QorNumTimesCstI(e, i.getImpl(), 2))->isInteger());
  EXPECT_FALSE((new (e) QorNumTimesCstI(e, i.getImpl(), 0.5))->isInteger());
  EXPECT_FALSE((new (e) QorNumTimesCstI(e, i.getImpl(), std::ldexp(1.0, 60)))->isInteger());
  delete alg;
  env.end();
}

TEST(NodeEval, TwoUsesOfOneOperandAreBothGivenBack) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  QorNumVar x(env, 0, 1);
  QorNumExprI* m = (QorMin(x, 1.0)).getImpl();
  QorNumExpr holder(QorNumExprArg{m});
  QorNumTimesI* sq = new (e) QorNumTimesI(e, m, m);
  EXPECT_EQ(3, m->getExprUsed());
  sq->end();
  EXPECT_EQ(1, m->getExprUsed());
  holder.end();
  env.end();
}

}  // namespace
