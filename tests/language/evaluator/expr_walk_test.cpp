// The walk of float expressions as weighted terms, with sums expanded.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/expr_walk.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

QorAlgorithmI* languageEvaluator(QorEnvI* env) { return new (env) QorAdvModelEvaluatorI(env); }

// Writes every event as a short text; startExpr answers false for `skip`.
class Recorder : public QorNumExprEvalCallbackI {
 public:
  using QorNumExprEvalCallbackI::QorNumExprEvalCallbackI;
  bool startExpr(double w, QorNumExprI* e) override {
    log("expr", w, e);
    return e != skip;
  }
  bool startSum(double w, QorNumExprI* a) override {
    log("sum", w, a);
    return true;
  }
  void addTerm(double w, QorNumExprI* t) override {
    log("term", w, t);
    indexCounts.push_back(currentIndexArray().getSize());
  }
  void endSum(QorNumExprI*) override { events.push_back("/sum"); }
  void endExpr(QorNumExprI*) override { events.push_back("/expr"); }
  void log(const char* what, double w, QorNumExprI* e) {
    std::ostringstream out;
    out << what << " " << w << " " << (e == x ? "x" : e == y ? "y" : e ? "e" : "-");
    events.push_back(out.str());
  }
  std::vector<std::string> events;
  std::vector<long> indexCounts;
  QorNumExprI* x = nullptr;
  QorNumExprI* y = nullptr;
  QorNumExprI* skip = nullptr;
};

class ExprWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    env.getImpl()->setModelEvaluatorFactory(languageEvaluator);
    rec = new (e()) Recorder(e());
    x = QorNumVar(env, 0, 10, QORFLOAT, "x");
    y = QorNumVar(env, 0, 10, QORFLOAT, "y");
    rec->x = QorNumExprArg(x).getImpl();
    rec->y = QorNumExprArg(y).getImpl();
  }
  void TearDown() override {
    delete rec;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  QorNumExprI* sumOver(long lo, long hi, QorAggregateOperator op, const QorNumExprArg& body, QorIntIndex i) {
    QorGeneratorI* g = i.getImpl()->within(QorIntRange(e(), lo, hi).getImpl());
    return new (e()) QorNumAggregateExprI(e(), QorComprehensionI::Make(e(), 1, &g), op, body.getImpl());
  }
  QorEnv env;
  Recorder* rec = nullptr;
  QorNumVar x, y;
};

TEST_F(ExprWalk, LinearTermsWithTheirConstant) {
  QorNumExprArg e3 = 3 * QorNumExprArg(x) + 2;
  rec->process(e3.getImpl());
  EXPECT_EQ(rec->events, (std::vector<std::string>{"expr 1 e", "term 3 x", "term 2 -", "/expr"}));
  rec->events.clear();
  QorNumExprArg noConstant = 3 * QorNumExprArg(x) + 0;
  rec->process(noConstant.getImpl());
  EXPECT_EQ(rec->events, (std::vector<std::string>{"expr 1 e", "term 3 x", "/expr"}));
}

TEST_F(ExprWalk, SumsExpandPerInstanceAndOtherAggregatesAreTerms) {
  QorIntIndex i(env, "i");
  QorNumExprI* sum = sumOver(1, 3, QorAggregateSum, 2 * QorNumExprArg(x), i);
  QorIntIndex j(env, "j");
  QorNumExprI* max = sumOver(1, 2, QorAggregateMax, QorNumExprArg(y), j);
  QorNumExprArg total = 4 * (QorNumExprArg(sum) + QorNumExprArg(max));
  rec->process(total.getImpl());
  // The product by 4 folds into the weights of what it holds; the sum gives
  // one term per instance, the max one term.
  const std::vector<std::string> expected = {
      "expr 1 e", "expr 1 e", "expr 4 e", "sum 4 e", "expr 4 e", "term 8 x", "/expr",    "expr 4 e",
      "term 8 x", "/expr",    "expr 4 e", "term 8 x", "/expr",   "/sum",     "/expr",    "/expr",
      "expr 1 e", "expr 4 e", "term 4 e", "/expr",    "/expr",   "/expr"};
  EXPECT_EQ(rec->events, expected);
  // Inside the sum the index array holds the one generator; outside, none.
  ASSERT_EQ(rec->indexCounts.size(), 4u);
  EXPECT_EQ(rec->indexCounts[0], 1);
  EXPECT_EQ(rec->indexCounts[3], 0);
}

TEST_F(ExprWalk, EmptySumsSkippedExpressionsAndAborts) {
  QorIntIndex i(env, "i");
  QorNumExprI* empty = sumOver(1, 0, QorAggregateSum, QorNumExprArg(x), i);
  rec->process(empty);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"expr 1 e", "sum 1 e", "/sum", "/expr"}));

  rec->events.clear();
  QorNumExprArg inner = 5 * QorNumExprArg(y) + 1;
  QorNumExprArg outer = QorNumExprArg(x) * QorNumExprArg(x) + inner;
  rec->skip = inner.getImpl();
  rec->process(inner.getImpl());
  EXPECT_EQ(rec->events, (std::vector<std::string>{"expr 1 e", "/expr"}));

  rec->events.clear();
  e()->setAbort(1);
  EXPECT_THROW(rec->process(outer.getImpl()), QorEnv::AbortException);
  EXPECT_TRUE(rec->events.empty());
  e()->setAbort(0);

  QorIntIndex k(env, "k");
  QorNumExprI* min = sumOver(1, 2, QorAggregateMin, QorNumExprArg(x), k);
  try {
    rec->processNumAggregate(1.0, static_cast<QorNumAggregateExprI*>(min));
    FAIL() << "only sums expand";
  } catch (const QorWrongUsage& x) {
    EXPECT_STREQ(x.getMessage(), "Only expansion of sum is allowed");
  }
}

}  // namespace
