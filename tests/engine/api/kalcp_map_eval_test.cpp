// Collected maps inside the model evaluator: each map class gets its node,
// the node tells decisions from data and checks the map's size.
#include <gtest/gtest.h>

#include "engine/api/kalcp_map_eval.h"
#include "engine/api/kalcp_globals.h"
#include "language/arrays/map_handles.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

class CollectedMapNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    ev = new (e()) QorAdvModelEvaluatorI(e());
    QorModelEvaluatorCPExtractor::RegisterOn(ev);
  }
  void TearDown() override {
    delete ev;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  QorComprehensionI* over(QorIntIndexI* i, long lo, long hi) {
    QorGeneratorI* g = i->within(new (e()) QorIntRangeI(e(), lo, hi));
    return QorComprehensionI::Make(e(), 1, &g);
  }
  QorIntRangeExprI* rangeExpr(long lo, long hi) {
    return new (e()) QorIntRangeExprI(e(), QorIntExpr(env, lo).getImpl(), QorIntExpr(env, hi).getImpl());
  }
  QorEvalExprI* node(QorExtractableI* x) {
    ev->extract(x);
    return ev->getExpr(x);
  }

  QorEnv env;
  QorAdvModelEvaluatorI* ev = nullptr;
};

TEST_F(CollectedMapNodes, EachMapClassHasItsNode) {
  QorIntIndexI* i = new (e()) QorIntIndexI(e(), "i");
  QorIntVar v(env, 0, 4, "v");
  QorIntMap data(env, QorIntRange(e(), 1, 2));
  auto* constants = new (e()) QorRealNumCollectedMapI(e(), over(i, 1, 3), nullptr, (QorIntExprArg(i) * 2).getImpl(),
                                                      QorNumCollectedMap::Int);
  auto* decisions = new (e()) QorRealNumCollectedMapI(e(), over(i, 1, 3), nullptr, (QorIntExprArg(v) + 1).getImpl(),
                                                      QorNumCollectedMap::IntVar);
  auto* array = new (e()) QorMapAsNumCollectedMapI(e(), data.getImpl(), QorNumCollectedMap::Int);
  auto* joined = new (e()) QorAppendedNumCollectedMapI(e(), constants, array);

  QorEvalExprI* n = node(constants);
  ASSERT_TRUE(n && n->getTypeInfo() == QorEvalRealNumCollectedMapI::GetTypeInfo());
  EXPECT_FALSE(n->isDecision());
  EXPECT_EQ(3, static_cast<QorEvalRealNumCollectedMapI*>(n)->checkSize());
  n = node(decisions);
  ASSERT_TRUE(n && n->getTypeInfo() == QorEvalRealNumCollectedMapI::GetTypeInfo());
  EXPECT_TRUE(n->isDecision());
  for (QorExtractableI* x : {static_cast<QorExtractableI*>(array), static_cast<QorExtractableI*>(joined)}) {
    n = node(x);
    ASSERT_TRUE(n && n->getTypeInfo() == QorEvalNumCollectedMapI::GetTypeInfo()) << x->getRttiTypeName();
    EXPECT_FALSE(n->isDecision());
  }
  EXPECT_EQ(5, static_cast<QorEvalNumCollectedMapI*>(node(joined))->checkSize());
}

TEST_F(CollectedMapNodes, SizeCheckRaisesTheRangeError) {
  QorIntIndexI* i = new (e()) QorIntIndexI(e(), "i");
  auto* fits = new (e()) QorRealNumCollectedMapI(e(), over(i, 1, 3), rangeExpr(4, 6), QorIntExprArg(i).getImpl(),
                                                 QorNumCollectedMap::Int);
  auto* tooLong = new (e()) QorRealNumCollectedMapI(e(), over(i, 1, 4), rangeExpr(4, 6), QorIntExprArg(i).getImpl(),
                                                    QorNumCollectedMap::Int);
  EXPECT_EQ(3, static_cast<QorEvalNumCollectedMapI*>(node(fits))->checkSize());
  EXPECT_THROW(static_cast<QorEvalNumCollectedMapI*>(node(tooLong))->checkSize(), QorNumCollectedMapRangeException);
}

TEST_F(CollectedMapNodes, EvaluatorsOfTheEnvironmentLearnTheNodes) {
  QorModelEvaluatorCPExtractor::RegisterOn(e());
  auto* fresh = new (e()) QorAdvModelEvaluatorI(e());
  QorIntMap data(env, QorIntRange(e(), 1, 2));
  auto* array = new (e()) QorMapAsNumCollectedMapI(e(), data.getImpl(), QorNumCollectedMap::Int);
  fresh->extract(array);
  QorEvalExprI* n = fresh->getExpr(array);
  EXPECT_TRUE(n && n->isType(QorEvalNumCollectedMapI::GetTypeInfo()));
  delete fresh;
}

// Global expressions and constraints over data have their value in the
// evaluator; over decisions they are decisions for the engine to extract.
TEST_F(CollectedMapNodes, GlobalsOverDataHaveTheirValue) {
  QorIntIndexI* i = new (e()) QorIntIndexI(e(), "i");
  QorIntVar v(env, 0, 4, "v");
  // i * 2 over 1..3: 2 4 6, without a range indexed from 0
  auto data = [&] {
    return new (e()) QorRealNumCollectedMapI(e(), over(i, 1, 3), nullptr, (QorIntExprArg(i) * 2).getImpl(),
                                             QorNumCollectedMap::Int);
  };
  auto value = [&](QorExtractableI* x) {
    auto* n = static_cast<QorEvalIntExprI*>(node(x));
    EXPECT_FALSE(n->isDecision());
    return n->isBound() ? n->getMin() : -1;
  };
  EXPECT_EQ(4, value(new (e()) QorElementCollectedMapIntExprI(e(), data(), QorIntExprArg(QorIntExpr(env, 1)), 0)));
  EXPECT_EQ(1, value(new (e()) QorCountCollectedMapI(e(), data(), QorIntExprArg(QorIntExpr(env, 6)))));
  EXPECT_EQ(1, value(new (e()) QorAllDiffCollectedMapI(e(), data())));
  auto* twice = new (e()) QorAppendedNumCollectedMapI(e(), data(), data());
  EXPECT_EQ(0, value(new (e()) QorAllDiffCollectedMapI(e(), twice)));
  EXPECT_EQ(1, value(new (e()) QorLexCollectedMapI(e(), data(), data(), 0)));
  EXPECT_EQ(0, value(new (e()) QorLexCollectedMapI(e(), data(), data(), 1)));

  auto* outside = new (e()) QorElementCollectedMapIntExprI(e(), data(), QorIntExprArg(QorIntExpr(env, 3)), 0);
  EXPECT_THROW(value(outside), QorNumCollectedMapOutOfBoundException);
  auto* shorter = new (e()) QorRealNumCollectedMapI(e(), over(i, 1, 2), nullptr, QorIntExprArg(i).getImpl(),
                                                    QorNumCollectedMap::Int);
  EXPECT_THROW(value(new (e()) QorLexCollectedMapI(e(), data(), shorter, 0)), QorNumCollectedMapMismatchSizeException);

  auto* decisions = new (e()) QorRealNumCollectedMapI(e(), over(i, 1, 3), nullptr, (QorIntExprArg(v) + 1).getImpl(),
                                                      QorNumCollectedMap::IntVar);
  auto* element = new (e()) QorElementCollectedMapIntExprI(e(), decisions, QorIntExprArg(QorIntExpr(env, 1)), 0);
  QorEvalExprI* n = node(element);
  EXPECT_TRUE(n->isDecision());
  EXPECT_FALSE(static_cast<QorEvalIntExprI*>(n)->isBound());
  EXPECT_EQ(element, static_cast<QorEvalIntExprI*>(n)->getSubstitutionAsIntExpr());
}

}  // namespace
