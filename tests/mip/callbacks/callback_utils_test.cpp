// The vector getter and the branch builder used inside the generic callback context.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "mip/callbacks/callback_utils.h"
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

struct State {
  QorVoraxI* solver;
  QorNumVarArray vars;
  QorEnv env;
  int way = 0;  // 0 bound branches, 1 range branches
  int branches = 0;
  int lengthErrors = 0;
  int emptyCalls = 0;
  bool boundsOk = true;
};

int branching(vrxcallbackcontext* ctx, vrxlong id, void* h) {
  auto* st = static_cast<State*>(h);
  if (id != VRX_CALLBACKCONTEXT_BRANCHING) return 0;
  try {
    QorNumArray x(st->env, 0), ub(st->env, 0), empty(st->env, 0);
    QorCallbackUtils::getVector(st->vars, x, st->solver, ctx, VRXXcallbackgetrelaxationpoint, nullptr);
    QorCallbackUtils::getVector(st->vars, ub, st->solver, ctx, QorCallbackUtils::wrapGetLocalUB, nullptr);
    QorCallbackUtils::getVector(QorNumVarArray(st->env), empty, st->solver, ctx, nullptr, nullptr);
    if (empty.getSize() == 0) ++st->emptyCalls;
    for (long i = 0; i < x.getSize(); ++i)
      if (x[i] > ub[i] + 1e-9) st->boundsOk = false;
    for (long i = 0; i < st->vars.getSize(); ++i) {
      double v = x[i];
      if (std::fabs(v - std::round(v)) < 1e-6) continue;
      QorNumVarArray one(st->env);
      one.add(st->vars(i));
      QorNumArray b(st->env, 0), two(st->env, 0);
      QorIntArray d(st->env, 0);
      b.add(std::ceil(v));
      d.add(QorVorax::BranchUp);
      two.add(1);
      two.add(2);
      try {
        QorCallbackUtils::makeBranch(&one, &two, &d, nullptr, 0, ctx, st->solver);
      } catch (const QorVorax::Exception& e) {
        if (e.getStatus() == 1003) ++st->lengthErrors;
      }
      if (st->way == 0) {
        QorCallbackUtils::makeBranch(&one, &b, &d, nullptr, 0, ctx, st->solver);
        b[0] = std::floor(v);
        d[0] = QorVorax::BranchDown;
        QorCallbackUtils::makeBranch(&one, &b, &d, nullptr, 0, ctx, st->solver);
      } else {
        // x >= ceil as one "G" row; floor - 5 <= x <= floor as an "L" and a "G" row
        QorConstraintArray up(st->env), down(st->env);
        up.add(st->vars(i) >= std::ceil(v));
        down.add(QorRange(st->env, std::floor(v) - 5, st->vars(i), std::floor(v)));
        QorCallbackUtils::makeBranch(static_cast<QorIntVarArray*>(nullptr), nullptr, nullptr, &up, 0, ctx,
                                     st->solver);
        QorCallbackUtils::makeBranch(static_cast<QorNumVarArray*>(nullptr), nullptr, nullptr, &down, 0, ctx,
                                     st->solver);
        up.endElements();
        down.endElements();
        up.end();
        down.end();
      }
      st->branches += 2;
      one.end();
      b.end();
      d.end();
      two.end();
      break;
    }
    x.end();
    ub.end();
    empty.end();
  } catch (...) {
    return 1;
  }
  return 0;
}

TEST(CallbackUtils, VectorsAndBranchesInTheBranchingContext) {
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
  ASSERT_TRUE(vorax.getImpl()->solve());
  double best = vorax.getImpl()->getObjValue();
  for (int way : {0, 1}) {
    SCOPED_TRACE(way);
    State st{vorax.getImpl(), vars, env, way};
    ASSERT_EQ(VRXLcallbacksetfunc(vorax.getImpl()->getVoraxEnv(), vorax.getImpl()->getVoraxLP(),
                                  VRX_CALLBACKCONTEXT_BRANCHING, branching, &st),
              0);
    ASSERT_TRUE(vorax.getImpl()->solve());
    EXPECT_NEAR(vorax.getImpl()->getObjValue(), best, 1e-6);
    EXPECT_GT(st.branches, 0);
    EXPECT_GT(st.lengthErrors, 0);
    EXPECT_GT(st.emptyCalls, 0);
    EXPECT_TRUE(st.boundsOk);
  }
  VRXLcallbacksetfunc(vorax.getImpl()->getVoraxEnv(), vorax.getImpl()->getVoraxLP(), 0, nullptr, nullptr);
  vorax.end();
  env.end();
}

}  // namespace
