// Expressions, constraints, objectives and models written back in the
// language: operators, precedence, sums, function calls and bounds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/printer/printer.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/diff.h"
#include "modelling/constraints/logical.h"
#include "modelling/env/env.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

class ExprForms : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }

  std::string printed(const QorExtractable& x) {
    QorKalPrinterI printer(env.getImpl());
    printer.setPrintConstraintLabels(false);
    std::ostringstream os;
    printer.print(os, x.getImpl());
    return os.str();
  }

  QorEnv env;
  QorNumVar x{env, 0, 10, QORFLOAT, "x"};
  QorNumVar y{env, 0, 10, QORFLOAT, "y"};
  QorNumVar z{env, 0, 10, QORFLOAT, "z"};
  QorNumVar fixed{env, 3, 3, QORFLOAT, "fixed"};
  QorNumVar n{env, 0, 9, QORINT, "n"};
  QorNumVar slot{env, 0, 9, QORFLOAT, "w(2)(\"a\")"};
};

TEST_F(ExprForms, ExpressionsFollowTheOperatorTable) {
  struct Case {
    QorExtractable expression;
    const char* text;
  };
  const std::vector<Case> cases = {
      {x, "x"},
      {fixed, "3"},
      {slot, "w[2][\"a\"]"},
      {2 * x + y - 5, "2*x+y+(-5)"},
      {x - y, "x+(-1)*y"},
      // Products of variables are quadratic cells, the larger identifier first.
      {x * y, "1*y*x"},
      {(x + y) * QorAbs(z), "(x+y)*abs(z)"},
      {QorAbs(z) * (x + y) + 1, "abs(z)*(x+y)+1"},
      {x / y, "x / y"},
      {x / 4, "0.25*x"},
      {QorIntExprArg(n.getImpl()) % 3L, "n%3"},
      {QorAbs(x - 2 * y), "abs(x+(-2)*y)"},
      {QorFloor(x) + QorCeil(y), "floor(x)+ceil(y)"},
      {QorPower(x, 0.5), "sqrt(x)"},
      {QorPower(x, 3.0), "x^3"},
      {QorPower(2.0, x), "2^x"},
      {QorExponent(x) * QorLog(y), "exp(x)*ln(y)"},
  };
  for (const Case& c : cases) EXPECT_EQ(printed(c.expression), c.text) << c.text;
}

TEST_F(ExprForms, ConstraintsWriteTheirBoundsAndConnectives) {
  QorRange low = x + y >= 3;
  QorRange high = x <= 5;
  QorRange both = (2 <= x + y) <= 8;
  QorRange equal = x - y == 4;
  struct Case {
    QorExtractable constraint;
    const char* text;
  };
  const std::vector<Case> cases = {
      {low, "3 <= x+y"},
      {high, "x <= 5"},
      {both, "2 <= x+y <= 8"},
      {equal, "x+(-1)*y == 4"},
      {x != y, "x != y"},
      {x != 2, "x != 2"},
      {low && high, "3 <= x+y && x <= 5"},
      {(low || high) && equal, "(3 <= x+y || x <= 5) && x+(-1)*y == 4"},
      {(low && high) || equal, "3 <= x+y && x <= 5 || x+(-1)*y == 4"},
      {QorIfThen(env, low, high), "3 <= x+y => x <= 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(printed(c.constraint), c.text) << c.text;
}

TEST_F(ExprForms, ObjectivesAndModels) {
  QorModel model(env);
  model.add(QorObjective(env, x + 2 * y, QorObjective::Minimize));
  model.add(x + y >= 1);
  model.add(QorObjective(env, QorAbs(x), QorObjective::Maximize));
  EXPECT_EQ(printed(model), "minimize x+2*y;\n1 <= x+y;\nmaximize abs(x);\n");
}

}  // namespace
