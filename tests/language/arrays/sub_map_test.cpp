// Chains of partially indexed array expressions over numeric arrays.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/arrays/sub_map.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/env/env.h"
#include "modelling/env/hash.h"
#include "modelling/expr/num_var.h"

namespace {

template <class F>
std::string messageOf(F f) {
  try {
    f();
  } catch (QorException& ex) {
    return ex.getMessage() ? ex.getMessage() : "";
  }
  return "<no exception>";
}

std::string shown(const QorExtractableI* x) {
  std::ostringstream os;
  x->display(os);
  return os.str();
}

class SubMapTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorMapExtractIndexI* at(long v) { return QorMapExtractIndexI::make(e(), QorKalObject(v)); }
  QorEnv env;
  QorAlgorithm none;
};

TEST_F(SubMapTest, OneDimensionalRoot) {
  QorIntRange r(e(), 1, 3);
  QorIntMap a(env, r);
  a.at(1) = 10;
  a.at(2) = 20;
  a.at(3) = (1L << 53) + 1;
  QorIntSubMapExprI* root = a.make(at(2)).getImpl();
  EXPECT_EQ(root->getLevel(), 1);
  EXPECT_EQ(root->getMap(), a.getImpl());
  EXPECT_EQ(root->eval(none), 20.0);
  EXPECT_EQ(a.make(at(3)).getImpl()->eval(none), (double)((1L << 53) + 1));
  EXPECT_EQ(messageOf([&] { root->evalMap(none); }), "Wrong dimension");
  EXPECT_EQ(root->getIndexer(), r.getImpl());
  EXPECT_THROW(a.make(at(9)).getImpl()->eval(none), QorMapOutOfBoundException);
  EXPECT_EQ(shown(root), "ints[int(2) ]");
  EXPECT_FALSE(root->isDecisionExpr());
  delete a.getImpl();
}

TEST_F(SubMapTest, ChainsOverThreeDimensions) {
  QorIntRange r(e(), 1, 2);
  QorDiscreteDataCollectionArray dims(env, 0);
  dims.add(r);
  dims.add(QorIntRange(e(), 5, 6));
  dims.add(QorIntRange(e(), 1, 3));
  QorNumMap a(env, dims);
  a.getAtAbsoluteIndex(1).getAtAbsoluteIndex(0).eltAtAbsoluteIndex(2) = 7.5;
  QorNumSubMapExprI* root = a.make(at(2)).getImpl();
  root->incrExprUsed();
  QorNumSubMapSubI* second = root->makeSubMap(at(5));
  EXPECT_EQ(root->getExprUsed(), 2);
  EXPECT_EQ(second->getLevel(), 2);
  EXPECT_EQ(second->getMap(), a.getImpl());
  EXPECT_EQ(messageOf([&] { second->eval(none); }), "Cannot evaluate a submap to an QorNum");
  QorMapI* sub = second->evalMap(none);
  EXPECT_EQ(sub, a.getImpl()->getSubMap(1)->getSubMap(0));
  EXPECT_EQ(second->getIndexer(), a.getImpl()->getIndexer(1));
  QorNumSubMapExpr third = QorNumSubMapExpr(second).subscriptOp(QorIntExprArg(QorIntIndex(env, "k").getImpl()));
  EXPECT_EQ(third.getImpl()->getLevel(), 3);
  QorNumSubMapSubI* fixed = second->makeSubMap(at(3));
  EXPECT_EQ(fixed->eval(none), 7.5);
  EXPECT_EQ(shown(fixed), "nums[int(2) ][int(5) ][int(3) ]");
  EXPECT_THROW(root->makeSubMap(at(7))->evalMap(none), QorMapOutOfBoundException);

  QorNumSubMapSubI* extra = root->makeSubMap(at(6));
  long before = root->getExprUsed();
  extra->end();
  EXPECT_EQ(root->getExprUsed(), before - 1);
  delete a.getImpl();
}

TEST_F(SubMapTest, ArrayAccessWithOpenSubscript) {
  QorIntRange r(e(), 1, 2), c(e(), 1, 3);
  QorDiscreteDataCollectionArray dims(env, 0);
  dims.add(r);
  dims.add(c);
  QorIntMap a(env, dims);
  QorIntIndex j(env, "j");
  QorMapIndexArray index(e(), 0);
  index.add(QorKalObject(2L));
  index.add(QorKalObject(j));
  QorKalObject v = a.getImpl()->getAt(index);
  EXPECT_EQ(v.getType(), 5u);
  auto* root = static_cast<QorIntSubMapExprI*>(v.getPointer());
  EXPECT_EQ(root->getTypeInfo(), QorIntSubMapRootI::GetTypeInfo());
  EXPECT_EQ(root->getMap(), a.getImpl()->getSubMap(1));
  EXPECT_EQ(root->getIndex()->getExtractableIndex(), j.getImpl());

  QorNumMap nums(env, r);
  QorMapIndexArray open(e(), 0);
  open.add(QorKalObject(j));
  QorKalObject w = nums.getImpl()->getAt(open);
  EXPECT_EQ(w.getType(), 9u);
  EXPECT_EQ(static_cast<QorExtractableI*>(w.getPointer())->getTypeInfo(), QorNumSubMapRootI::GetTypeInfo());
  delete a.getImpl();
  delete nums.getImpl();
}

TEST_F(SubMapTest, DecisionExpressionChains) {
  QorIntRange r(e(), 1, 2);
  QorIntVarMap vars(env, r);
  QorNumVarMap nums(env, r);
  QorIntExprSubMapExprI* a = vars.make(at(1)).getImpl();
  QorIntExprSubMapExprI* b = vars.make(at(1)).getImpl();
  EXPECT_TRUE(a->isDecisionExpr());
  long found = 0;
  EXPECT_EQ(e()->getDecisionExprMap()->find(a, found), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(e()->getDecisionExprMap()->find(b, found), 0);
  EXPECT_EQ(messageOf([&] { a->eval(none); }), "eval: using an empty handle");
  EXPECT_EQ(shown(nums.make(at(2)).getImpl()), "num-exprs[int(2) ]");
  EXPECT_EQ(shown(a), "int-exprs[int(1) ]");
  delete vars.getImpl();
  delete nums.getImpl();
}

}  // namespace

namespace {

TEST_F(SubMapTest, ClonesKeepLevelAndArray) {
  QorIntRange r(e(), 1, 2);
  QorDiscreteDataCollectionArray dims(env, 0);
  dims.add(r);
  dims.add(r);
  QorIntMap a(env, dims);
  QorIntSubMapSubI* second = a.make(at(1)).getImpl()->makeSubMap(at(2));
  QorEnv other;
  auto* clone = static_cast<QorIntSubMapSubI*>(second->makeClone(other.getImpl()));
  EXPECT_EQ(clone->getTypeInfo(), QorIntSubMapSubI::GetTypeInfo());
  EXPECT_EQ(clone->getLevel(), 2);
  EXPECT_EQ(clone->getMap(), a.getImpl());
  EXPECT_EQ(clone->getEnv(), other.getImpl());
  EXPECT_EQ(shown(clone), shown(second));
  other.end();
  delete a.getImpl();
}

TEST_F(SubMapTest, ObjectArrayClones) {
  QorIntRange r(e(), 1, 2);
  QorIntVarMap vars(env, r);
  vars.eltAtAbsoluteIndex(0) = QorExtractable(QorIntVar(env, 0, 4, "x").getImpl());
  vars.setName("x");
  QorEnv other;
  QorExtractableMap copy = vars.getClone(other.getImpl());
  EXPECT_NE(copy.getImpl(), vars.getImpl());
  EXPECT_EQ(copy.getImpl()->getItemType(), 5u);
  EXPECT_STREQ(copy.getName(), "x");
  ASSERT_NE(copy.eltAtAbsoluteIndex(0).getImpl(), nullptr);
  EXPECT_EQ(copy.eltAtAbsoluteIndex(0).getImpl()->getEnv(), other.getImpl());
  EXPECT_EQ(copy.eltAtAbsoluteIndex(1).getImpl(), nullptr);
  delete copy.getImpl();
  other.end();
  delete vars.getImpl();
}

}  // namespace
