// Index positions of array accesses, indexes, and the variable finder.
#include "extract_fixture.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/extract_varfinder.h"
#include "language/evaluator/leaf_nodes.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/expr/operators.h"

namespace {

class ExtractLeafTest : public ExtractTest {};

TEST_F(ExtractLeafTest, ConstantPositionsShareOneConstantPerValue) {
  QorMapExtractIndexI* first = QorMapExtractIndexI::make(e(), QorKalObject(2L));
  QorMapExtractIndexI* second = QorMapExtractIndexI::make(e(), QorKalObject(2L));
  QorMapExtractIndexI* other = QorMapExtractIndexI::make(e(), QorKalObject(3L));
  QorEvalExprI* a = node(first);
  EXPECT_TRUE(is<QorEvalIntConstI>(a));
  EXPECT_EQ(node(second), a);
  EXPECT_NE(node(other), a);
  // The owner recorded is the position extracted first.
  EXPECT_EQ(a->getExtractable(), first);
  QorEvalExprI* f = node(QorMapExtractIndexI::make(e(), QorKalObject(2.5)));
  EXPECT_TRUE(is<QorEvalFloatConstI>(f));
  EXPECT_EQ(static_cast<QorEvalNumExprI*>(f)->getLB(), 2.5);
}

TEST_F(ExtractLeafTest, ExpressionPositionsAreTheNodeOfTheirExpression) {
  QorIntIndex i(env, "i");
  QorEvalExprI* in = node(i);
  EXPECT_TRUE(is<QorEvalIntIndexI>(in));
  EXPECT_EQ(node(QorMapExtractIndexI::make(QorIntExprArg(i))), in);
  // i + 1 is a sum of its own.
  QorIntExprArg next = QorIntExprArg(i) + 1;
  QorEvalExprI* sum = node(QorMapExtractIndexI::make(next));
  EXPECT_NE(sum, in);
  EXPECT_EQ(sum, ev->getExpr(next.getImpl()));
}

TEST_F(ExtractLeafTest, VariableFinderStopsAtVariablesAndExpressionArrays) {
  QorIntVar x(env, 0, 5, "x");
  QorIntIndex n(env, "n");
  QorIntRange r(e(), 1, 3);
  QorIntVarMap vars(env, r);
  vars.at(1) = x;
  struct Case {
    const char* text;
    const QorExtractableI* expr;
    bool found;
  };
  const Case cases[] = {
      {"x + 1", (x + 1).getImpl(), true},
      {"x", x.getImpl(), true},
      {"2 * n + 1", (2 * QorIntExprArg(n) + 1).getImpl(), false},
      {"vars[n]", vars.make(QorMapExtractIndexI::make(QorIntExprArg(n))).getImpl(), true},
      {"none", nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(QorEvalHasVariable(c.expr), c.found) << c.text;
}

}  // namespace
