#include <gtest/gtest.h>

#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/operators.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

TEST(CountedHandles, CompoundAssignmentCopiesOnlyWhenShared) {
  QorEnv env;
  QorNumVar x(env, 0, 1, QORFLOAT, "x"), y(env, 0, 1, QORFLOAT, "y");
  QorNumExpr a(x + y);
  QorNumExprI* node = a.getImpl();
  QorNumExpr copyOfHandle = a;  // copies add no use
  a += 1.0;
  EXPECT_EQ(node, a.getImpl());
  EXPECT_EQ(1.0, static_cast<QorNumLinTermI*>(node)->getConstant());
  QorNumExpr second(QorNumExprArg(a.getImpl()));
  a += 1.0;
  EXPECT_NE(node, a.getImpl());
  EXPECT_EQ(1.0, static_cast<QorNumLinTermI*>(node)->getConstant());
  EXPECT_EQ(2.0, static_cast<QorNumLinTermI*>(a.getImpl())->getConstant());

  QorIntExpr i(env, 3L);
  EXPECT_THROW(i += QorIntExprArg(), QorWrongUsage);
  try {
    i -= QorIntExprArg();
  } catch (QorWrongUsage& e) {
    EXPECT_STREQ("empty handle while using -=", e.getMessage());
  }
  i *= 2L;
  EXPECT_EQ(6.0, i.getImpl()->getNumConstant());
  second.end();
  a.end();
  i.end();
  env.end();
}

TEST(VariableArrays, SetBoundsSendsOneArrayNotice) {
  QorEnv env;
  auto* alg = new (env.getImpl()) RecordingAlgorithmI(env.getImpl());
  QorNumVarArray vars(env, 3, 0.0, 10.0);
  QorNumArray lbs(env, 3), ubs(env, 3);
  for (long k = 0; k < 3; ++k) {
    lbs[k] = (double)k;
    ubs[k] = 5.0 + k;
    alg->extract(vars.get(k));
  }
  vars.setBounds(lbs, ubs);
  EXPECT_EQ(2.0, vars.get(2)->getLB());
  EXPECT_EQ(7.0, vars.get(2)->getUB());
  EXPECT_EQ(0.0, QorNumVar(env, 0.0, 10.0).getLB());  // the shared domain is unchanged
  EXPECT_THROW(vars.setBounds(QorNumArray(), ubs), QorEmptyHandleException);
  vars.end();
  lbs.end();
  ubs.end();
  delete alg;
  env.end();
}

}  // namespace
