// Decision-expression callbacks over a solved model: the walk of a named
// expression, the index context of its sum, and the values of its parts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "instance_fixture.h"
#include "language/elements/element_view.h"
#include "language/instance/dexpr_callback.h"
#include "language/messages/exceptions.h"

namespace {

using instancetest::Instance;

const char* const costModel =
    "range R = 1..3;\n"
    "float c[R] = [2, 3, 5];\n"
    "dvar float+ x[R] in 0..10;\n"
    "dexpr float total = sum(i in R) c[i] * x[i];\n"
    "dexpr float shifted = 2 * (x[1] + 5);\n"
    "maximize total;\n"
    "subject to { forall(i in R) x[i] <= i; }\n";

class Walk : public QorKalDecisionExprCallbackI {
 public:
  explicit Walk(QorEnvI* env) : QorKalDecisionExprCallbackI(env, 1) {}
  bool startDecisionExpr(const char* name, double coef, QorNumExprArg) override {
    add("start " + std::string(name), coef);
    return true;
  }
  bool startSum(double coef, QorNumExprArg) override {
    add("sum", coef);
    return true;
  }
  void addTerm(double coef, QorNumExprArg term) override {
    add(term.getImpl() ? "term" : "constant", coef);
    if (term.getImpl() && currentIndexNameArray().size() == 1) {
      names.push_back(currentIndexNameArray()[0]);
      values.push_back(currentIndexValueArray()[0].getInt());
    }
  }
  void endSum(QorNumExprArg) override { events.push_back("/sum"); }
  void endDecisionExpr(const char* name) override { events.push_back("/" + std::string(name)); }
  void add(const std::string& what, double coef) {
    std::ostringstream out;
    out << what << " " << coef;
    events.push_back(out.str());
  }
  std::vector<std::string> events, names;
  std::vector<long> values;
};

class Values : public QorKalDecisionExprSolutionCallbackI {
 public:
  explicit Values(QorEnvI* env) : QorKalDecisionExprSolutionCallbackI(env, 0) {}
  bool startDecisionExprValue(const char*, double v) override {
    seen.push_back(v);
    return true;
  }
  bool startSumValue(double v) override {
    seen.push_back(v);
    return true;
  }
  void addTermValue(double v) override { seen.push_back(v); }
  void endSum(QorNumExprArg) override {}
  void endDecisionExpr(const char*) override {}
  std::vector<double> seen;
};

TEST(DecisionExprCallbacks, TheWalkReportsNamedExpressionsSumsAndTerms) {
  Instance t(costModel);
  t.instance->generate();
  QorNumExprI* total = t.instance->getElement("total")->asNumExpr();
  auto* walk = new (&t.env) Walk(&t.env);
  t.instance->processDecisionExpr(total, *walk);
  EXPECT_EQ(walk->events, (std::vector<std::string>{"start total 1", "sum 1", "term 2", "term 3", "term 5", "/sum",
                                                    "/total"}));
  EXPECT_EQ(walk->names, (std::vector<std::string>{"i", "i", "i"}));
  EXPECT_EQ(walk->values, (std::vector<long>{1, 2, 3}));

  walk->events.clear();
  t.instance->processDecisionExpr(t.instance->getElement("shifted")->asNumExpr(), *walk);
  EXPECT_EQ(walk->events, (std::vector<std::string>{"start shifted 1", "term 2", "constant 10", "/shifted"}));
  delete walk;
}

TEST(DecisionExprCallbacks, TheSolutionWalkGivesTheValueOfEachPart) {
  Instance t(costModel);
  t.instance->generate();
  ASSERT_TRUE(t.instance->solveAlgorithm()) << t.handler->all();
  auto* values = new (&t.env) Values(&t.env);
  t.instance->processDecisionExprSolution("total", *values);
  // x = 1, 2, 3: 2 + 6 + 15.
  EXPECT_EQ(values->seen, (std::vector<double>{23, 23, 2, 6, 15}));
  values->seen.clear();
  t.instance->processDecisionExprSolution("shifted", *values);
  EXPECT_EQ(values->seen, (std::vector<double>{12, 2, 10}));
  EXPECT_THROW(t.instance->processDecisionExprSolution("c", *values), QorKalExceptionImpl);
  delete values;
}

}  // namespace
