#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "mip/callbacks/callback_manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

constexpr double INF = 1e20;

// Records its calls in a shared log; may abort or throw on its n-th call.
template <class Kind>
class Probe : public Kind {
 public:
  Probe(QorEnvI* env, std::vector<std::string>* log, std::string tag) : Kind(env), log(log), tag(std::move(tag)) {}
  void main() override {
    log->push_back(tag);
    if (abortNow) this->abort();
    if (throwModel) throw QorException("probe failed", 0);
    if (throwOther) throw 42;
  }
  QorVorax::CallbackI* duplicateCallback() const override {
    auto* c = new (this->env) Probe(this->env, log, tag + "'");
    return c;
  }
  std::vector<std::string>* log;
  std::string tag;
  bool abortNow = false;
  bool throwModel = false;
  bool throwOther = false;
};
using SimplexProbe = Probe<QorVorax::SimplexCallbackI>;
using ContinuousProbe = Probe<QorVorax::ContinuousCallbackI>;

class Callbacks : public ::testing::Test {
 protected:
  void SetUp() override { s()->setOut(out); }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  QorVoraxI* s() const { return vorax.getImpl(); }
  QorVoraxCallbackManager* m() const { return s()->getCallbackManager(); }
  // max x + y, x + 2y <= 4, 3x + y <= 6: a few simplex iterations.
  void buildLP() {
    x = QorNumVar(env, 0, INF, QORFLOAT, "x");
    y = QorNumVar(env, 0, INF, QORFLOAT, "y");
    QorModel mod(env);
    mod.add(x + 2.0 * y <= 4.0);
    mod.add(3.0 * x + y <= 6.0);
    mod.add(QorObjective(env, x + y, QorObjective::Maximize));
    vorax.extract(mod);
  }
  std::vector<std::string> order(QorVorax::Callback::Type type) {
    std::vector<std::string> tags;
    for (QorVorax::CallbackI* c = m()->slot(type, 0).head; c; c = c->next)
      tags.push_back(static_cast<SimplexProbe*>(c)->tag);
    return tags;
  }

  QorEnv env;
  std::ostringstream out;
  QorVorax vorax{env};
  QorNumVar x, y;
  std::vector<std::string> log;
};

TEST_F(Callbacks, AddAppendsUseReplacesRemoveUnlinks) {
  auto* a = new (env.getImpl()) SimplexProbe(env.getImpl(), &log, "a");
  auto* b = new (env.getImpl()) SimplexProbe(env.getImpl(), &log, "b");
  auto* c = new (env.getImpl()) SimplexProbe(env.getImpl(), &log, "c");
  EXPECT_EQ(s()->add(a), a);
  EXPECT_EQ(s()->add(b), b);
  EXPECT_EQ(order(QorVorax::Callback::Simplex), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(s()->inUse(a));

  // A callback already in use is registered as a copy; the original stays put.
  QorVorax::CallbackI* copy = s()->add(a);
  EXPECT_NE(copy, a);
  EXPECT_EQ(order(QorVorax::Callback::Simplex), (std::vector<std::string>{"a", "b", "a'"}));

  s()->use(c);
  EXPECT_EQ(order(QorVorax::Callback::Simplex), (std::vector<std::string>{"c"}));
  EXPECT_FALSE(s()->inUse(a));
  EXPECT_EQ(a->getManager(), nullptr);

  s()->remove(c);
  EXPECT_TRUE(order(QorVorax::Callback::Simplex).empty());
  EXPECT_FALSE(s()->inUse(c));
  for (QorVorax::CallbackI* cb : {static_cast<QorVorax::CallbackI*>(a), static_cast<QorVorax::CallbackI*>(b),
                                  static_cast<QorVorax::CallbackI*>(c), copy})
    QorVorax::Callback(cb).end();
}

TEST_F(Callbacks, DeletingAnInUseCallbackUnregistersIt) {
  auto* a = new (env.getImpl()) SimplexProbe(env.getImpl(), &log, "a");
  s()->add(a);
  QorVorax::Callback(a).end();
  EXPECT_EQ(m()->slot(QorVorax::Callback::Simplex, 0).head, nullptr);
}

TEST_F(Callbacks, LpKindsShareOneManagerPerThread) {
  auto* a = new (env.getImpl()) SimplexProbe(env.getImpl(), &log, "a");
  auto* b = new (env.getImpl()) ContinuousProbe(env.getImpl(), &log, "b");
  s()->add(a);
  s()->add(b);
  EXPECT_EQ(a->getManager(), b->getManager());
  EXPECT_EQ(m()->slot(QorVorax::Callback::Barrier, 0).manager, a->getManager());
  EXPECT_NE(dynamic_cast<QorLPCallbackManager*>(a->getManager()), nullptr);
  QorVorax::Callback(a).end();
  QorVorax::Callback(b).end();
}

TEST_F(Callbacks, SolveRunsTheSimplexChainInOrderThenTheContinuousOne) {
  buildLP();
  auto* a = new (env.getImpl()) SimplexProbe(env.getImpl(), &log, "a");
  auto* b = new (env.getImpl()) SimplexProbe(env.getImpl(), &log, "b");
  auto* c = new (env.getImpl()) ContinuousProbe(env.getImpl(), &log, "c");
  s()->add(a);
  s()->add(b);
  s()->add(c);
  s()->setParam(QorVorax::RootAlg, 1);  // primal simplex
  ASSERT_TRUE(s()->solve(nullptr, 0, false));
  ASSERT_GE(log.size(), 3u);
  for (size_t i = 0; i + 2 < log.size(); i += 3) {
    EXPECT_EQ(log[i], "a");
    EXPECT_EQ(log[i + 1], "b");
    EXPECT_EQ(log[i + 2], "c");
  }
  EXPECT_NEAR(vorax.getObjValue(), 2.8, 1e-6);
  // After the run the user's callbacks are still registered on thread 0 only.
  EXPECT_EQ(m()->getNthreads(), 1);
  EXPECT_TRUE(s()->inUse(a));
  QorVorax::Callback(a).end();
  QorVorax::Callback(b).end();
  QorVorax::Callback(c).end();
}

TEST_F(Callbacks, AbortStopsTheChainAndTheRun) {
  buildLP();
  auto* a = new (env.getImpl()) SimplexProbe(env.getImpl(), &log, "a");
  auto* b = new (env.getImpl()) SimplexProbe(env.getImpl(), &log, "b");
  a->abortNow = true;
  s()->add(a);
  s()->add(b);
  s()->setParam(QorVorax::RootAlg, 1);
  s()->solve(nullptr, 0, false);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  QorVorax::Callback(a).end();
  QorVorax::Callback(b).end();
}

TEST_F(Callbacks, ExceptionsFromCallbacksReachTheCaller) {
  buildLP();
  auto* a = new (env.getImpl()) SimplexProbe(env.getImpl(), &log, "a");
  s()->add(a);
  s()->setParam(QorVorax::RootAlg, 1);
  a->throwModel = true;
  try {
    s()->solve(nullptr, 0, false);
    FAIL() << "expected the callback's exception";
  } catch (const QorVorax::Exception&) {
    FAIL() << "a modelling-layer exception must come back as itself";
  } catch (const QorException& e) {
    EXPECT_STREQ(e.getMessage(), "probe failed");
  }
  a->throwModel = false;
  a->throwOther = true;
  log.clear();
  try {
    s()->solve(nullptr, 0, false);
    FAIL() << "expected a library exception";
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), 1006);
  }
  // The stored failure is raised once: the next clean run succeeds.
  a->throwOther = false;
  EXPECT_TRUE(s()->solve(nullptr, 0, false));
  QorVorax::Callback(a).end();
}

TEST_F(Callbacks, AbortWritesTheUserActionCellWhenTheKindHasOne) {
  QorCutCallbackManager cut(s());
  int action = 0;
  cut.userAction = &action;
  cut.abort();
  EXPECT_EQ(action, 1);
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.stopRequested, 1);
  QorLPCallbackManager lp(s());
  lp.abort();
  EXPECT_EQ(lp.status, 1);
}

TEST_F(Callbacks, NodeCallbacksHaveNoCurrentNodeDepth) {
  QorNodeCallbackManager node(s());
  try {
    node.getCurrentNodeDepth();
    FAIL();
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), 1811);
    EXPECT_STREQ(e.getMessage(), "Not in a node context");
  }
}

TEST_F(Callbacks, DestroyingTheSolverLeavesCallbacksAliveAndUnused) {
  auto* a = new (env.getImpl()) SimplexProbe(env.getImpl(), &log, "a");
  s()->add(a);
  vorax.end();
  EXPECT_EQ(a->getManager(), nullptr);
  QorVorax::Callback(a).end();
}

// ---- Constraints into rows ----

class Rows : public Callbacks {
 protected:
  void SetUp() override {
    Callbacks::SetUp();
    x = QorNumVar(env, 0, 10, QORFLOAT, "x");
    y = QorNumVar(env, 0, 10, QORFLOAT, "y");
    QorModel mod(env);
    mod.add(x + y <= 100.0);
    vorax.extract(mod);
  }
  int col(const QorNumVar& v) { return *s()->getVarIndexOrException(v.getImpl()); }
  QorCarray<int> idx;
  QorCarray<double> val;
  double lb = 0, ub = 0;
};

TEST_F(Rows, RangeGivesItsTermsAndShiftedBounds) {
  QorRange r = (x + 2.0 * y + 3.0 <= 10.0);
  QorOptimizationCallbackManager::getConstraint(r.getImpl(), idx, val, lb, ub, s());
  ASSERT_EQ(idx.getSize(), 2);
  EXPECT_EQ(idx[0], col(x));
  EXPECT_EQ(idx[1], col(y));
  EXPECT_DOUBLE_EQ(val[0], 1);
  EXPECT_DOUBLE_EQ(val[1], 2);
  EXPECT_LE(lb, -INF);
  EXPECT_DOUBLE_EQ(ub, 7);
}

TEST_F(Rows, ComparisonMergesRepeatedColumns) {
  QorNumExprArg left = x + y;
  QorNumExprArg right = x - 2.0;
  QorEnvI* e = env.getImpl();
  auto* ge = new (e) QorNumGeI(e, left.getImpl(), right.getImpl());
  QorOptimizationCallbackManager::getConstraint(ge, idx, val, lb, ub, s());
  ASSERT_EQ(idx.getSize(), 2);
  EXPECT_EQ(idx[0], col(x));
  EXPECT_DOUBLE_EQ(val[0], 0);
  EXPECT_EQ(idx[1], col(y));
  EXPECT_DOUBLE_EQ(val[1], 1);
  EXPECT_DOUBLE_EQ(lb, -2);
  EXPECT_GE(ub, INF);
}

TEST_F(Rows, NonLinearAndNullConstraints) {
  QorOptimizationCallbackManager::getConstraint(nullptr, idx, val, lb, ub, s());
  EXPECT_EQ(idx.getSize(), 0);
  EXPECT_LE(lb, -INF);
  EXPECT_GE(ub, INF);
  QorRange r = (x * y <= 4.0);
  EXPECT_THROW(QorOptimizationCallbackManager::getConstraint(r.getImpl(), idx, val, lb, ub, s()),
               QorVorax::InvalidCutException);
}

TEST(CarrayGrowth, DoublesOrTakesTheNeededCount) {
  QorCarray<int> a(4);
  for (int i = 0; i < 4; ++i) a.add(i);
  a.add(4);
  EXPECT_EQ(a.max, 8);
  QorCarray<double> d(4);
  d.setMinSize(4);
  d.setMinSize(13);
  EXPECT_EQ(d.max, 13);
}

}  // namespace
