// Accesses into arrays of sets with expression indexes: levels, the
// sub-arrays they select, displays by family, clones and the numeric
// evaluation refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/arrays/set_sub_map.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_expr_args.h"
#include "modelling/collections/range.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"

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

class SetSubMapTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorMapExtractIndexI* at(long v) { return QorMapExtractIndexI::make(e(), QorKalObject(v)); }
  QorDiscreteDataCollectionArray dims(long n) {
    QorDiscreteDataCollectionArray d(env, 0);
    d.add(QorIntRange(e(), 1, 2));
    if (n > 1) d.add(QorIntRange(e(), 1, 3));
    if (n > 2) d.add(QorIntRange(e(), 1, 4));
    return d;
  }
  QorEnv env;
  QorAlgorithm none;
};

TEST_F(SetSubMapTest, LevelsSelectSubArraysUpToTheSets) {
  QorIntCollectionMap m(env, dims(3));
  QorIntCollectionSubMapExpr root = QorMakeSetSubMap(m, at(2));
  QorIntCollectionSubMapExpr second = root.subscriptOp(QorIntExprArg(QorIntIndex(env, "j")));
  QorIntCollectionSubMapSubI* sub = static_cast<QorIntCollectionSubMapSubI*>(second.getImpl());
  EXPECT_EQ(1, root.getImpl()->getLevel());
  EXPECT_EQ(2, sub->getLevel());
  EXPECT_EQ(m.getImpl(), sub->getMap());  // every level refers to the whole array
  EXPECT_EQ(m.getImpl()->getIndexer(0), root.getImpl()->getIndexer());
  EXPECT_EQ(m.getImpl()->getIndexer(1), sub->getIndexer());
  EXPECT_EQ(m.getImpl()->getSubMap(1), root.getImpl()->evalMap(none));
  EXPECT_EQ(1, root.getImpl()->getExprUsed());  // held by the sub
  EXPECT_THROW(sub->eval(none), QorNotImplemented);
}

TEST_F(SetSubMapTest, OneDimensionalRootHasNoSubArray) {
  QorIntCollectionMap m(env, dims(1));
  QorIntCollectionSubMapExprI* root = QorMakeSetSubMap(m, at(1)).getImpl();
  EXPECT_EQ(m.getImpl(), root->getEvaluatedMap(none));
  EXPECT_EQ("Wrong dimension", messageOf([&] { root->evalMap(none); }));
  QorIntCollectionSubMapExprI* outside = QorMakeSetSubMap(QorIntCollectionMap(env, dims(2)), at(7)).getImpl();
  EXPECT_THROW(outside->evalMap(none), QorMapOutOfBoundException);
}

TEST_F(SetSubMapTest, FamiliesDisplayTheirWord) {
  QorIntIndex i(env, "i"), j(env, "j");
  auto chain = [&](auto root) {
    return root.subscriptOp(QorIntExprArg(j)).getImpl();
  };
  std::string ii = shown(QorMapExtractIndexI::make(QorIntExprArg(i)));
  std::string jj = shown(QorMapExtractIndexI::make(QorIntExprArg(j)));
  struct Case {
    QorExtractableI* x;
    std::string word;
  } cases[] = {
      {chain(QorMakeSetSubMap(QorIntCollectionMap(env, dims(2)), QorMapExtractIndexI::make(QorIntExprArg(i)))),
       "IntCollections["},
      {chain(QorMakeSetSubMap(QorNumCollectionMap(env, dims(2)), QorMapExtractIndexI::make(QorIntExprArg(i)))),
       "NumCollections["},
      {chain(QorMakeSetSubMap(QorSymbolSetMap(env, dims(2)), QorMapExtractIndexI::make(QorIntExprArg(i)))),
       "AnyCollections["},
  };
  for (const Case& c : cases) EXPECT_EQ(c.word + ii + "][" + jj + "]", shown(c.x));
  // Without a schema there is no array of tuple sets to index.
  EXPECT_THROW(QorMakeTupleSetSubMap(nullptr, at(1)), QorWrongUsage);
}

TEST_F(SetSubMapTest, CloningTheLastLevelClonesTheChainOverTheSameArray) {
  QorNumCollectionMap m(env, dims(2));
  QorIntIndex i(env, "i"), j(env, "j");
  QorNumCollectionSubMapExpr last =
      QorMakeSetSubMap(m, QorMapExtractIndexI::make(QorIntExprArg(i))).subscriptOp(QorIntExprArg(j));
  QorEnv other;
  auto* clone = static_cast<QorNumCollectionSubMapSubI*>(other.getImpl()->getClone(last.getImpl()));
  EXPECT_NE(last.getImpl(), clone);
  EXPECT_EQ(m.getImpl(), clone->getMap());
  EXPECT_EQ(m.getImpl(), clone->getParent()->getMap());
  EXPECT_EQ(shown(last.getImpl()), shown(clone));
  other.end();
  // As a set argument the access stands as it is.
  QorNumCollectionExprArg arg(last);
  EXPECT_EQ(last.getImpl(), arg.getImpl());
}

}  // namespace
