// Decision expressions: named stand-ins for an expression, scalar or items of
// an indexed declaration.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "modelling/env/env.h"
#include "modelling/expr/dexpr.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/operators.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

std::string shown(const QorExtractableI* x) {
  std::ostringstream os;
  x->display(os);
  return os.str();
}

class DExprs : public ::testing::Test {
 protected:
  void SetUp() override {
    e = env.getImpl();
    x = QorNumVar(env, 0, 10, QORFLOAT, "x");
    k = QorIntVar(env, 0, 10, "k");
  }
  void TearDown() override { env.end(); }
  QorEnv env;
  QorEnvI* e = nullptr;
  QorNumVar x;
  QorIntVar k;
};

TEST_F(DExprs, DisplayByNameOrClassWithOneGroupPerIndex) {
  QorNumExprI* body = (2 * x + 0.5).getImpl();
  std::string bodyText = shown(body);
  auto* unnamed = new (e) QorNumDExprI(e, body, nullptr);
  EXPECT_EQ(shown(unnamed), "QorNumDExprI = " + bodyText);
  auto* intUnnamed = new (e) QorIntDExprI(e, k.getImpl(), nullptr);
  EXPECT_EQ(shown(intUnnamed), "QorIntDExprI = " + shown(k.getImpl()));
  QorObjectBase indexes[3] = {QorObjectBase(1L), QorObjectBase(2.5), QorObjectBase(3L)};
  auto* item = new (e) QorNumDExprI(e, body, indexes, 3, "d");
  const std::string group = "[display of map item is not available]";
  EXPECT_EQ(shown(item), "d" + group + group + group + " = " + bodyText);
  EXPECT_TRUE(item->isDExpr());
  EXPECT_EQ(item->getIndexValues().getSize(), 3);
  EXPECT_EQ(item->getIndexValues()[1].getNum(), 2.5);
  EXPECT_EQ(QorDExprBody(item), body);
  EXPECT_EQ(QorDExprBody(intUnnamed), k.getImpl());
  EXPECT_EQ(QorDExprBody(body), nullptr);
}

TEST_F(DExprs, EvalIsTheDefinitionsValue) {
  RecordingAlgorithmI* alg = new (e) RecordingAlgorithmI(e);
  alg->values[x.getImpl()] = 3;
  auto* d = new (e) QorNumDExprI(e, (2 * x + 1).getImpl(), "d");
  EXPECT_EQ(d->eval(QorAlgorithm(alg)), 7.0);
  delete alg;
}

TEST_F(DExprs, UsesOfTheDefinitionAndOfObjectIndexes) {
  QorNumExprI* body = (x + 1).getImpl();
  QorNumExpr holder(QorNumExprArg{body});
  QorIntExpr index(QorIntExprArg(k) + 1);
  long kUses = index.getImpl()->getExprUsed();
  QorObjectBase indexes[2] = {QorObjectBase(QorObjectBase::Type(QorObjectBase::Object | QorObjectBase::Int), index.getImpl()),
                              QorObjectBase(4L)};
  auto* d = new (e) QorNumDExprI(e, body, indexes, 2, "d");
  EXPECT_EQ(body->getExprUsed(), 2);
  EXPECT_EQ(index.getImpl()->getExprUsed(), kUses + 1);
  d->end();
  EXPECT_EQ(body->getExprUsed(), 1);
  EXPECT_EQ(index.getImpl()->getExprUsed(), kUses);
  holder.end();
  index.end();
}

TEST_F(DExprs, ClonesOfItemsAndOfNestedScalars) {
  QorEnv target;
  QorObjectBase indexes[1] = {QorObjectBase(2L)};
  auto* item = new (e) QorNumDExprI(e, (x + 1).getImpl(), indexes, 1, "d");
  item->setOwnerArray(item);
  auto* clone = static_cast<QorNumDExprI*>(target.getImpl()->getClone(item));
  ASSERT_TRUE(clone->isType(QorNumDExprI::GetTypeInfo()));
  EXPECT_STREQ(clone->getName(), "d");
  EXPECT_EQ(clone->getIndexValues().getSize(), 1);
  EXPECT_EQ(clone->getIndexValues()[0].getInt(), 2);
  EXPECT_EQ(clone->getOwnerArray(), nullptr);

  // A scalar over a decision expression of its class collapses one level.
  auto* inner = new (e) QorIntDExprI(e, k.getImpl(), "inner");
  auto* outer = new (e) QorIntDExprI(e, inner, "outer");
  QorExtractableI* flat = target.getImpl()->getClone(outer);
  EXPECT_FALSE(flat->isType(QorIntDExprI::GetTypeInfo()));
  EXPECT_STREQ(flat->getName(), "outer");
  target.end();
}

}  // namespace
