// Element expressions: the item of an array at the position an index
// expression gives, evaluated, displayed, cloned and kept through removals.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "modelling/env/env.h"
#include "modelling/expr/element.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/operators.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

std::string shown(const QorExtractableI* x) {
  std::ostringstream os;
  x->display(os);
  return os.str();
}

class Elements : public ::testing::Test {
 protected:
  void SetUp() override {
    e = env.getImpl();
    alg = new (e) RecordingAlgorithmI(e);
    i = QorIntVar(env, -100, 100, "i");
  }
  void TearDown() override {
    delete alg;
    env.end();
  }
  double at(const QorNumExprArg& node, double index) {
    alg->values[i.getImpl()] = index;
    return node->eval(QorAlgorithm(alg));
  }
  QorEnv env;
  QorEnvI* e = nullptr;
  RecordingAlgorithmI* alg = nullptr;
  QorIntVar i;
};

TEST_F(Elements, ValuesOfConstantArraysAtTruncatedPositions) {
  QorNumExprArg nums = QorElement(QorNumArray(env, 3, 1.5, 2.5, 4.0), QorIntExprArg(i));
  QorIntExprArg ints = QorElement(QorIntArray(env, 2, 7L, -3L), QorIntExprArg(i));
  struct Case {
    double index, nums;
  } cases[] = {{2, 4.0}, {1.9, 2.5}, {-0.7, 1.5}, {0, 1.5}};
  for (const Case& c : cases) EXPECT_EQ(at(nums, c.index), c.nums) << c.index;
  EXPECT_EQ(at(ints, 1), -3.0);
  EXPECT_EQ(at(ints, 0), 7.0);
  // A position outside the array is refused rather than read.
  for (double outside : {3.0, -1.0, 100.0}) EXPECT_THROW(at(nums, outside), QorWrongUsage) << outside;
  EXPECT_THROW(at(ints, 2), QorWrongUsage);
}

TEST_F(Elements, TheNodeOwnsACopyOfTheArray) {
  QorNumArray values(env, 2, 1.0, 2.0);
  QorNumExprArg node = QorElement(values, QorIntExprArg(i));
  values[1] = 99;
  EXPECT_EQ(at(node, 1), 2.0);
  values.end();
  EXPECT_EQ(at(node, 1), 2.0);
}

TEST_F(Elements, OnlyTheChosenExpressionIsEvaluated) {
  QorNumVar a(env, 0, 10, QORFLOAT, "a"), b(env, 0, 10, QORFLOAT, "b"), c(env, 0, 10, QORFLOAT, "c");
  QorNumExprArray array(env, 0);
  for (QorNumVar v : {a, b, c}) array.add(v);
  QorNumExprArg node = QorElement(array, QorIntExprArg(i));
  alg->values[a.getImpl()] = 5;
  // b and c have no value: reading them would raise.
  EXPECT_EQ(at(node, 0), 5.0);
  alg->values[c.getImpl()] = 8;
  EXPECT_EQ(at(node, 2.3), 8.0);
}

TEST_F(Elements, IntegralityDisplayAndUses) {
  struct Case {
    QorNumArray values;
    bool integer;
  } cases[] = {{QorNumArray(env, 2, 1.0, 2.5), false}, {QorNumArray(env, 2, 1.0, 2.0), true}, {QorNumArray(env, 0), true}};
  for (Case& c : cases) {
    EXPECT_EQ(QorElement(c.values, QorIntExprArg(i))->isInteger(), c.integer);
    c.values.end();
  }
  QorIntVar p(env, 0, 3, "p"), q(env, 0, 3, "q");
  QorNumVar f(env, 0, 3, QORFLOAT, "f");
  QorIntExprArray ints(env, 0);
  ints.add(p);
  ints.add(q);
  QorNumExprArray mixed(env, 0);
  mixed.add(p);
  mixed.add(f);
  EXPECT_TRUE(QorElement(ints, QorIntExprArg(i))->isInteger());
  EXPECT_FALSE(QorElement(mixed, QorIntExprArg(i))->isInteger());

  EXPECT_EQ(shown(QorElement(QorIntArray(env, 1, 4L), QorIntExprArg(i)).getImpl()), "ints[" + shown(i.getImpl()) + "]");
  EXPECT_EQ(shown(QorElement(QorNumArray(env, 1, 4.0), QorIntExprArg(i)).getImpl()), "nums[" + shown(i.getImpl()) + "]");
  EXPECT_EQ(shown(QorElement(ints, QorIntExprArg(i)).getImpl()), "int-exprs[" + shown(i.getImpl()) + "]");
  EXPECT_EQ(shown(QorElement(mixed, QorIntExprArg(i)).getImpl()), "num-exprs[" + shown(i.getImpl()) + "]");

  // The node holds one use of its index and of every element; ending it gives
  // them back (variables keep no count: sums are used here).
  QorIntExpr index(QorIntExprArg(i) + 1), first(QorIntExprArg(p) + 1);
  QorIntExprArray sums(env, 0);
  sums.add(first);
  long indexUses = index.getImpl()->getExprUsed(), firstUses = first.getImpl()->getExprUsed();
  QorIntExprI* node = QorElement(sums, index).getImpl();
  EXPECT_EQ(index.getImpl()->getExprUsed(), indexUses + 1);
  EXPECT_EQ(first.getImpl()->getExprUsed(), firstUses + 1);
  node->end();
  EXPECT_EQ(index.getImpl()->getExprUsed(), indexUses);
  EXPECT_EQ(first.getImpl()->getExprUsed(), firstUses);
  index.end();
  first.end();
}

TEST_F(Elements, RemovedElementsLeaveTheArrayAndTheRestMovesUp) {
  QorNumVar a(env, 0, 10, QORFLOAT, "a"), b(env, 0, 10, QORFLOAT, "b"), c(env, 0, 10, QORFLOAT, "c");
  QorNumExprArray array(env, 0);
  for (QorNumVar v : {a, b, c}) array.add(v);
  auto* node = static_cast<QorNumExprArrayElementI*>(QorElement(array, QorIntExprArg(i)).getImpl());
  node->incrExprUsed();
  e->removeFromAllAndDestroy(b.getImpl(), 0);
  ASSERT_EQ(node->getArray().getSize(), 2);
  EXPECT_EQ(node->getArray().get(1), c.getImpl());
  alg->values[c.getImpl()] = 6;
  EXPECT_EQ(at(QorNumExprArg(node), 1), 6.0);
}

TEST_F(Elements, ClonesHaveTheirOwnArrayAndNoName) {
  QorIntExprI* node = QorElement(QorIntArray(env, 3, 4L, 5L, 6L), QorIntExprArg(i)).getImpl();
  node->setName("pick");
  QorEnv target;
  auto* clone = static_cast<QorIntArrayElementI*>(target.getImpl()->getClone(node));
  ASSERT_TRUE(clone->isType(QorIntArrayElementI::GetTypeInfo()));
  EXPECT_EQ(clone->getEnv(), target.getImpl());
  EXPECT_EQ(clone->getName(), nullptr);
  EXPECT_NE(clone->getIndex(), i.getImpl());
  ASSERT_EQ(clone->getArray().getSize(), 3);
  EXPECT_EQ(clone->getArray()[2], 6);
  EXPECT_NE(clone->getArray().getImpl(), static_cast<QorIntArrayElementI*>(node)->getArray().getImpl());
  target.end();
}

TEST_F(Elements, AnEmptyIndexHandleIsRefused) {
  EXPECT_THROW(QorElement(QorIntArray(env, 1, 1L), QorIntExprArg()), QorEmptyHandleException);
}

TEST_F(Elements, SubscriptsOfTheArrayHandlesByAnExpression) {
  QorNumArray nums(env, 3, 1.5, 2.5, 4.0);
  QorIntArray ints(env, 2, 7L, -3L);
  QorNumVar a(env, 0, 10, QORFLOAT, "a"), b(env, 0, 10, QORFLOAT, "b");
  QorIntVar p(env, 0, 3, "p"), q(env, 0, 3, "q");
  QorNumVarArray floats(env, 0);
  floats.add(a);
  floats.add(b);
  QorIntVarArray whole(env, 0);
  whole.add(p);
  whole.add(q);
  QorIntExprArg index(i);
  EXPECT_TRUE(nums[index]->isType(QorNumArrayElementI::GetTypeInfo()));
  EXPECT_TRUE(ints[index]->isType(QorIntArrayElementI::GetTypeInfo()));
  EXPECT_TRUE(floats[index]->isType(QorNumExprArrayElementI::GetTypeInfo()));
  EXPECT_TRUE(whole[index]->isType(QorIntExprArrayElementI::GetTypeInfo()));
  EXPECT_TRUE(whole.toIntExprArray()[index]->isType(QorIntExprArrayElementI::GetTypeInfo()));
  // Subscripts by a number keep their meaning.
  EXPECT_EQ(nums[1], 2.5);
  EXPECT_EQ(ints[0], 7);
  EXPECT_EQ(floats[1], b.getImpl());
  EXPECT_EQ(at(ints[index], 1), -3.0);
}

}  // namespace
