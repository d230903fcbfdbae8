// The generic callback: a function object called with a context in the search's contexts.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "mip/callbacks/generic_context.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

using Context = QorVorax::Callback::Context;

// Holds x0 + x1 <= 1 back as a lazy row and branches by itself, up first.
class Steer : public QorVorax::Callback::Function {
 public:
  Steer(QorEnv e, QorNumVarArray v, QorNumExprArg profit) : env(e), vars(v), profit(profit) {}
  void invoke(const Context& c) override {
    if (fail) throw QorException("steering failed", 0);
    if (c.inRelaxation()) {
      ++relaxations;
      EXPECT_NEAR(c.getRelaxationValue(profit), c.getRelaxationObjective(), 1e-6);
      EXPECT_EQ(c.getRelaxationStatus(0), QorVorax::Optimal);
      QorNumArray lbs(env, 0);
      c.getLocalLB(vars, lbs);
      EXPECT_EQ(lbs.getSize(), vars.getSize());
      lbs.end();
    } else if (c.inCandidate()) {
      ++candidates;
      EXPECT_TRUE(c.isCandidatePoint());
      if (c.getCandidatePoint(vars(0)) + c.getCandidatePoint(vars(1)) > 1 + 1e-6) {
        QorRange row = vars(0) + vars(1) <= 1.0;
        c.rejectCandidate(row);
        row.end();
        ++rejected;
      }
    } else if (c.inBranching()) {
      for (long i = 0; i < vars.getSize(); ++i) {
        double v = c.getRelaxationPoint(vars(i));
        if (std::fabs(v - std::round(v)) < 1e-6) continue;
        c.makeBranch(vars(i), std::ceil(v), QorVorax::BranchUp, c.getRelaxationObjective());
        c.makeBranch(vars(i), std::floor(v), QorVorax::BranchDown, c.getRelaxationObjective());
        ++branched;
        break;
      }
    }
  }
  QorEnv env;
  QorNumVarArray vars;
  QorNumExprArg profit;
  int relaxations = 0, candidates = 0, rejected = 0, branched = 0;
  bool fail = false;
};

TEST(Generic, TheFunctionSteersTheSearchInItsContexts) {
  QorEnv env;
  QorVorax vorax(env);
  std::ostringstream out;
  vorax.getImpl()->setOut(out);
  const double w[5] = {5, 7, 4, 5, 6}, p[5] = {10, 13, 7, 8, 9};
  QorNumVarArray vars(env);
  QorExpr weight(env), profit(env);
  for (int j = 0; j < 5; ++j) {
    QorNumVar v(env, 0, 2, QORINT);
    vars.add(v);
    weight += w[j] * v;
    profit += p[j] * v;
  }
  QorModel m(env);
  m.add(weight <= 15.5);
  m.add(QorObjective(env, profit, QorObjective::Maximize));
  vorax.extract(m);
  QorRange row = vars(0) + vars(1) <= 1.0;
  m.add(row);
  ASSERT_TRUE(vorax.getImpl()->solve());
  double expected = vorax.getImpl()->getObjValue();
  m.remove(row);

  Steer steer(env, vars, profit);
  QorVoraxUseGeneric(vorax.getImpl(), &steer, Context::Id::Candidate | Context::Id::Relaxation | Context::Id::Branching);
  ASSERT_TRUE(vorax.getImpl()->solve());
  EXPECT_NEAR(vorax.getImpl()->getObjValue(), expected, 1e-6);
  EXPECT_GT(steer.relaxations, 0);
  EXPECT_GT(steer.candidates, 0);
  EXPECT_GT(steer.rejected, 0);
  EXPECT_GT(steer.branched, 0);
  // a function that raises ends the solve with its exception; the solver object stays usable
  steer.fail = true;
  EXPECT_THROW(vorax.getImpl()->solve(), QorException);
  QorVoraxUseGeneric(vorax.getImpl(), nullptr, 0);
  ASSERT_TRUE(vorax.getImpl()->solve());
  EXPECT_GT(vorax.getImpl()->getObjValue(), expected - 1e-6);
  vorax.end();
  env.end();
}

}  // namespace
