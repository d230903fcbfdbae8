// Branch, node, incumbent, user cut and lazy constraint callbacks of the solver object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "mip/callbacks/callback_manager.h"
#include "mip/solver/solver.h"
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

struct Seen {
  int calls = 0;
  int branches = 0;
  int proposed = 0;
  int dataFound = 0;
  int rejected = 0;
  int added = 0;
};

struct Tag : QorVorax::MIPCallbackI::NodeData {
  explicit Tag(int* alive) : alive(alive) { ++*alive; }
  ~Tag() override { --*alive; }
  int* alive;
};

// Branches on the first fractional variable by itself, with one kind of branch or another.
class MyBranch : public QorVorax::BranchCallbackI {
 public:
  MyBranch(QorEnvI* env, QorNumVarArray v, Seen* s, int way, int* alive)
      : BranchCallbackI(env), vars(v), seen(s), way(way), alive(alive) {}
  void main() override {
    ++seen->calls;
    if (getNodeData()) ++seen->dataFound;
    if (isIntegerFeasible()) return;
    QorEnv e(getEnv());
    QorNumVarArray bv(e);
    QorNumArray bb(e, 0);
    QorIntArray bd(e, 0);
    getBranch(bv, bb, bd, 0);
    if (bv.getSize() == 1) ++seen->proposed;
    bv.end();
    bb.end();
    bd.end();
    for (long i = 0; i < vars.getSize(); ++i) {
      double v = getValue(vars(i));
      if (std::fabs(v - std::round(v)) < 1e-6) continue;
      EXPECT_LE(getLB(vars(i)), v);
      EXPECT_GE(getUB(vars(i)), v);
      EXPECT_EQ(getFeasibility(vars(i)), QorVorax::ControlCallbackI::Infeasible);
      switch (way) {
        case 0:
          makeBranch(vars(i), std::ceil(v), QorVorax::BranchUp, getObjValue(), new Tag(alive));
          makeBranch(vars(i), std::floor(v), QorVorax::BranchDown, getObjValue(), new Tag(alive));
          break;
        case 1:
          makeBranch(QorConstraint(vars(i) >= std::ceil(v)), getObjValue());
          makeBranch(QorConstraint(vars(i) <= std::floor(v)), getObjValue());
          break;
        default:
          makeBranch(0L);
          makeBranch(1L);
          break;
      }
      seen->branches += 2;
      return;
    }
  }
  QorVorax::CallbackI* duplicateCallback() const override {
    return new (env) MyBranch(env, vars, seen, way, alive);
  }
  QorNumVarArray vars;
  Seen* seen;
  int way;
  int* alive;
};

class PruneAll : public QorVorax::BranchCallbackI {
 public:
  using BranchCallbackI::BranchCallbackI;
  void main() override { prune(); }
  QorVorax::CallbackI* duplicateCallback() const override { return new (env) PruneAll(env); }
};

// Holds x0 + x1 <= 1 back until a candidate breaks it.
class Lazy : public QorVorax::LazyConstraintCallbackI {
 public:
  Lazy(QorEnvI* env, QorNumVar a, QorNumVar b, Seen* s) : LazyConstraintCallbackI(env), a(a), b(b), seen(s) {}
  void main() override {
    ++seen->calls;
    if (getValue(a) + getValue(b) > 1 + 1e-6) {
      QorRange cut = a + b <= 1.0;
      add(cut);
      cut.end();
      ++seen->added;
    }
  }
  QorVorax::CallbackI* duplicateCallback() const override { return new (env) Lazy(env, a, b, seen); }
  QorNumVar a, b;
  Seen* seen;
};

// Rejects candidates whose objective is above a value.
class Reject : public QorVorax::IncumbentCallbackI {
 public:
  Reject(QorEnvI* env, double above, Seen* s) : IncumbentCallbackI(env), above(above), seen(s) {}
  void main() override {
    ++seen->calls;
    if (getObjValue() > above + 1e-9) {
      reject();
      ++seen->rejected;
    }
  }
  QorVorax::CallbackI* duplicateCallback() const override { return new (env) Reject(env, above, seen); }
  double above;
  Seen* seen;
};

// Picks the open node with the largest depth.
class Dive : public QorVorax::NodeCallbackI {
 public:
  Dive(QorEnvI* env, Seen* s) : NodeCallbackI(env), seen(s) {}
  void main() override {
    ++seen->calls;
    long long n = getNremainingNodes64(), best = 0;
    for (long long i = 0; i < n; ++i)
      if (getDepth(i) > getDepth(best)) best = i;
    selectNode(getNodeId(best));
  }
  QorVorax::CallbackI* duplicateCallback() const override { return new (env) Dive(env, seen); }
  Seen* seen;
};

// Rounds the node solution down: always feasible for a knapsack.
class RoundDown : public QorVorax::HeuristicCallbackI {
 public:
  RoundDown(QorEnvI* env, QorNumVarArray v, Seen* s) : HeuristicCallbackI(env), vars(v), seen(s) {}
  void main() override {
    ++seen->calls;
    QorEnv e(getEnv());
    QorNumArray x(e, 0);
    getValues(x, vars);
    for (long i = 0; i < x.getSize(); ++i) x[i] = std::floor(x[i] + 1e-9);
    setSolution(vars, x);
    ++seen->added;
    x.end();
  }
  QorVorax::CallbackI* duplicateCallback() const override { return new (env) RoundDown(env, vars, seen); }
  QorNumVarArray vars;
  Seen* seen;
};

// Solves the node LP itself, after a bound change that leaves it as it is.
class OwnSolve : public QorVorax::SolveCallbackI {
 public:
  OwnSolve(QorEnvI* env, Seen* s) : SolveCallbackI(env), seen(s) {}
  void main() override {
    ++seen->calls;
    QorEnv e(getEnv());
    QorNumArray none(e, 0);
    setStart(none, QorNumVarArray(e), none, QorConstraintArray(e));  // no values: the start stays as it is
    none.end();
    if (solve(2)) {
      EXPECT_TRUE(isPrimalFeasible());
      EXPECT_EQ(getStatus(), QorAlgorithm::Optimal);
      useSolution();
    }
  }
  QorVorax::CallbackI* duplicateCallback() const override { return new (env) OwnSolve(env, seen); }
  Seen* seen;
};

class Control : public ::testing::Test {
 protected:
  void SetUp() override { vorax.getImpl()->setOut(out); }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  // max 10a + 13b + 7c + 8d + 9e, 5a + 7b + 4c + 5d + 6e <= 15.5, integers in [0, 2]
  void build() {
    const double w[5] = {5, 7, 4, 5, 6}, p[5] = {10, 13, 7, 8, 9};
    vars = QorNumVarArray(env);
    QorExpr weight(env), profit(env);
    for (int j = 0; j < 5; ++j) {
      QorNumVar v(env, 0, 2, QORINT);
      vars.add(v);
      weight += w[j] * v;
      profit += p[j] * v;
    }
    QorModel m(env);
    cap = weight <= 15.5;
    m.add(cap);
    m.add(QorObjective(env, profit, QorObjective::Maximize));
    vorax.extract(m);
    EXPECT_TRUE(vorax.getImpl()->solve());
    best = vorax.getImpl()->getObjValue();
  }
  double solve() {
    EXPECT_TRUE(vorax.getImpl()->solve());
    return vorax.getImpl()->getObjValue();
  }

  QorEnv env;
  std::ostringstream out;
  QorVorax vorax{env};
  QorNumVarArray vars;
  QorRange cap;
  double best = 0;
};

TEST_F(Control, OwnBranchesReachTheOptimum) {
  build();
  for (int way : {0, 1, 2}) {
    SCOPED_TRACE(way);
    Seen seen;
    int alive = 0;
    auto* cb = vorax.getImpl()->use(new (env.getImpl()) MyBranch(env.getImpl(), vars, &seen, way, &alive));
    EXPECT_NEAR(solve(), best, 1e-6);
    EXPECT_GT(seen.branches, 0);
    EXPECT_GT(seen.proposed, 0);  // the library's proposal reads as one bound change
    if (way == 0) {
      EXPECT_GT(seen.dataFound, 0);
    }
    EXPECT_EQ(alive, 0);  // every node's data is deleted with its node
    vorax.getImpl()->remove(cb);
    delete cb;
  }
}

TEST_F(Control, PruningEverythingLeavesNoSolution) {
  build();
  auto* cb = vorax.getImpl()->use(new (env.getImpl()) PruneAll(env.getImpl()));
  EXPECT_FALSE(vorax.getImpl()->solve());
  vorax.getImpl()->remove(cb);
  delete cb;
  EXPECT_NEAR(solve(), best, 1e-6);
}

TEST_F(Control, LazyConstraintsIncumbentChecksAndNodeChoice) {
  build();
  Seen lazy, reject, dive;
  auto* a = vorax.getImpl()->use(new (env.getImpl()) Lazy(env.getImpl(), vars(0), vars(1), &lazy));
  double v = solve();
  double x0 = vorax.getImpl()->getValue(vars(0).getImpl()), x1 = vorax.getImpl()->getValue(vars(1).getImpl());
  EXPECT_LE(x0 + x1, 1 + 1e-9);
  EXPECT_LE(v, best + 1e-9);
  EXPECT_GT(lazy.calls, 0);
  vorax.getImpl()->remove(a);
  delete a;

  auto* b = vorax.getImpl()->use(new (env.getImpl()) Reject(env.getImpl(), best - 1, &reject));
  auto* c = vorax.getImpl()->use(new (env.getImpl()) Dive(env.getImpl(), &dive));
  double w = solve();
  EXPECT_LE(w, best - 1 + 1e-9);
  EXPECT_GT(reject.rejected, 0);
  EXPECT_GT(dive.calls, 0);
  vorax.getImpl()->remove(b);
  vorax.getImpl()->remove(c);
  delete b;
  delete c;
}

}  // namespace

namespace {

TEST_F(Control, HeuristicAndSolveCallbacksWorkOnTheNodeLp) {
  build();
  Seen heur, own;
  auto* a = vorax.getImpl()->use(new (env.getImpl()) RoundDown(env.getImpl(), vars, &heur));
  auto* b = vorax.getImpl()->use(new (env.getImpl()) OwnSolve(env.getImpl(), &own));
  EXPECT_NEAR(solve(), best, 1e-6);
  EXPECT_GT(heur.added, 0);
  EXPECT_GT(own.calls, 0);
  vorax.getImpl()->remove(a);
  vorax.getImpl()->remove(b);
  delete a;
  delete b;
}

}  // namespace

namespace {

// Reads slacks and feasibilities where the search stands.
class Reader : public QorVorax::BranchCallbackI {
 public:
  Reader(QorEnvI* env, QorNumVarArray v, QorRange r, std::vector<double>* out) : BranchCallbackI(env), vars(v), row(r), out(out) {}
  void main() override {
    QorEnv e(getEnv());
    QorNumArray x(e, 0);
    QorIntArray f(e, 0);
    getValues(x, vars);
    getFeasibilities(f, vars);
    double ax = 0;
    const double w[5] = {5, 7, 4, 5, 6};
    int frac = 0;
    for (long i = 0; i < x.getSize(); ++i) {
      ax += w[i] * x[i];
      bool isFrac = std::fabs(x[i] - std::round(x[i])) > 1e-6;
      if (isFrac) ++frac;
      if (f[i] != (isFrac ? 1 : 0)) out->push_back(-1000);  // a wrong code shows up as an impossible slack
    }
    out->push_back(getSlack(row) - (15.5 - ax));
    if (frac == 0 && getNbranches() != 0) out->push_back(-2000);
    x.end();
    f.end();
  }
  QorVorax::CallbackI* duplicateCallback() const override { return new (env) Reader(env, vars, row, out); }
  QorNumVarArray vars;
  QorRange row;
  std::vector<double>* out;
};

class CandidateSlack : public QorVorax::IncumbentCallbackI {
 public:
  CandidateSlack(QorEnvI* env, QorRange r, std::vector<double>* out) : IncumbentCallbackI(env), row(r), out(out) {}
  void main() override { out->push_back(getSlack(row)); }
  QorVorax::CallbackI* duplicateCallback() const override { return new (env) CandidateSlack(env, row, out); }
  QorRange row;
  std::vector<double>* out;
};

TEST_F(Control, SlacksAndFeasibilitiesAtNodesAndCandidates) {
  build();
  std::vector<double> atNodes, atCandidates;
  auto* a = vorax.getImpl()->use(new (env.getImpl()) Reader(env.getImpl(), vars, cap, &atNodes));
  auto* b = vorax.getImpl()->use(new (env.getImpl()) CandidateSlack(env.getImpl(), cap, &atCandidates));
  EXPECT_NEAR(solve(), best, 1e-6);
  ASSERT_FALSE(atNodes.empty());
  for (double d : atNodes) EXPECT_NEAR(d, 0.0, 1e-6);
  ASSERT_FALSE(atCandidates.empty());
  for (double sl : atCandidates) EXPECT_GE(sl, -1e-6);  // candidates keep the row
  vorax.getImpl()->remove(a);
  vorax.getImpl()->remove(b);
  delete a;
  delete b;
}

}  // namespace

namespace {

// Follows the search from the informational callback.
class Progress : public QorVorax::MIPInfoCallbackI {
 public:
  Progress(QorEnvI* env, QorNumVar v, double* bestSeen, double* boundSeen, double* valueSeen, long long* nodes)
      : MIPInfoCallbackI(env), v(v), bestSeen(bestSeen), boundSeen(boundSeen), valueSeen(valueSeen), nodes(nodes) {}
  void main() override {
    *nodes = std::max(*nodes, getNnodes64());
    EXPECT_GE(getNremainingNodes64(), 0);
    EXPECT_EQ(getMyThreadNum(), 0);
    if (hasIncumbent()) {
      *bestSeen = getIncumbentObjValue();
      *boundSeen = getBestObjValue();
      *valueSeen = getIncumbentValue(v);
    }
  }
  QorVorax::CallbackI* duplicateCallback() const override {
    return new (env) Progress(env, v, bestSeen, boundSeen, valueSeen, nodes);
  }
  QorNumVar v;
  double *bestSeen, *boundSeen, *valueSeen;
  long long* nodes;
};

TEST_F(Control, InformationFollowsBothSearches) {
  build();
  // CBC alone, then our own search (a branch callback is set)
  for (bool own : {false, true}) {
    SCOPED_TRACE(own);
    double bestSeen = -1, boundSeen = -1, valueSeen = -1;
    long long nodes = -1;
    auto* p = vorax.getImpl()->use(
        new (env.getImpl()) Progress(env.getImpl(), vars(0), &bestSeen, &boundSeen, &valueSeen, &nodes));
    Seen seen;
    int alive = 0;
    QorVorax::CallbackI* b = nullptr;
    if (own) b = vorax.getImpl()->use(new (env.getImpl()) MyBranch(env.getImpl(), vars, &seen, 2, &alive));
    EXPECT_NEAR(solve(), best, 1e-6);
    EXPECT_GE(nodes, 0);
    EXPECT_LE(bestSeen, best + 1e-6);
    EXPECT_GE(boundSeen, bestSeen - 1e-6);  // maximising: the bound is above every incumbent
    EXPECT_GE(valueSeen, 0);
    vorax.getImpl()->remove(p);
    delete p;
    if (b) {
      vorax.getImpl()->remove(b);
      delete b;
    }
  }
}

}  // namespace

namespace {

// A branch callback read straight from call data that a test writes.
class Bare : public QorVorax::BranchCallbackI {
 public:
  using BranchCallbackI::BranchCallbackI;
  void main() override {}
  QorVorax::CallbackI* duplicateCallback() const override { return new (env) Bare(env); }
};

TEST_F(Control, ProposedBranchesReadFromTheCallData) {
  build();
  QorBranchCallbackManager m(vorax.getImpl());
  Bare cb(env.getImpl());
  cb.manager = &m;
  // two proposed branches: x1 <= 0 and x3 in both directions at 4 ('B')
  int beg[2] = {0, 1};
  int ind[2] = {1, 3};
  char lu[2] = {'U', 'B'};
  double bd[2] = {0, 4};
  double est[2] = {7, 8};
  m.data[2].value = 2;
  m.data[3].value = 2;
  m.data[4].ptr = beg;
  m.data[5].ptr = ind;
  m.data[6].ptr = lu;
  m.data[7].ptr = bd;
  m.data[8].ptr = est;
  struct Case {
    int code, expected;
  };
  for (Case c : {Case{'0', '0'}, Case{'1', '1'}, Case{'2', '2'}, Case{'A', 'A'}, Case{'S', 'X'}}) {
    m.data[0].value = c.code;
    EXPECT_EQ(cb.getBranchType(), c.expected);
  }
  EXPECT_EQ(cb.getNbranches(), 2);
  EXPECT_FALSE(cb.isIntegerFeasible());
  QorNumVarArray v(env);
  QorNumArray b(env, 0);
  QorIntArray d(env, 0);
  EXPECT_EQ(cb.getBranch(v, b, d, 0), 7);
  ASSERT_EQ(v.getSize(), 1);
  EXPECT_EQ(v.get(0), vars.get(1));
  EXPECT_EQ(d[0], -1);
  EXPECT_EQ(cb.getBranch(v, b, d, 1), 8);
  ASSERT_EQ(v.getSize(), 2);  // 'B' reads as up, then down, at the same value
  EXPECT_EQ(v.get(0), vars.get(3));
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(b[1], 4);
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[1], -1);
  EXPECT_EQ(cb.getBranch(v, b, d, 5), 0);  // no such branch: empty arrays
  EXPECT_EQ(v.getSize(), 0);
  // arrays of different lengths are refused before the library is asked
  QorNumVarArray two(env);
  two.add(vars(0));
  two.add(vars(1));
  QorNumArray one(env, 0);
  one.add(1);
  QorIntArray dirs(env, 0);
  dirs.add(1);
  try {
    cb.makeBranch(two, one, dirs, 0);
    ADD_FAILURE() << "no error";
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), 1003);
    EXPECT_STREQ(e.getMessage(), "arrays have different lengths");
  }
  cb.manager = nullptr;
}

}  // namespace
