// The library's own branch and bound, run when control callbacks are set.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "vrx_test_util.h"

namespace {

struct Mip {
  std::string name;
  int sense;  // VRX_MIN or VRX_MAX
  std::vector<double> obj, lb, ub;
  std::string types;
  std::vector<std::vector<double>> rows;
  std::string senses;
  std::vector<double> rhs;
};

std::vector<Mip> mips() {
  return {
      {"knapsack", VRX_MAX, {10, 13, 7, 8, 9, 4}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, "BBBBBB",
       {{5, 7, 4, 5, 6, 3}}, "L", {15}},
      {"assignment", VRX_MIN, {4, 2, 8, 4, 3, 7, 3, 1, 6}, std::vector<double>(9, 0), std::vector<double>(9, 1),
       "BBBBBBBBB",
       {{1, 1, 1, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 1, 1, 1, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 1, 1, 1},
        {1, 0, 0, 1, 0, 0, 1, 0, 0},
        {0, 1, 0, 0, 1, 0, 0, 1, 0},
        {0, 0, 1, 0, 0, 1, 0, 0, 1}},
       "EEEEEE", {1, 1, 1, 1, 1, 1}},
      {"general integers", VRX_MAX, {5, 4, 3}, {0, 0, 0}, {10, 10, 10}, "IIC",
       {{2, 3, 1}, {4, 1, 2}, {3, 4, 2}}, "LLL", {5.5, 11.3, 8.7}},
      {"negative bounds", VRX_MIN, {1, -2, 1}, {-3, -3, -3}, {3, 3, 3}, "III", {{2, 2, 1}, {1, -1, 3}}, "GL",
       {1.5, 2.5}},
      {"infeasible", VRX_MIN, {1, 1}, {0, 0}, {5, 5}, "II", {{2, 2}, {2, 2}}, "GL", {3, 3.5}},
  };
}

struct Bnb : VrxFixture {
  void load(const Mip& m) {
    cols(m.obj, m.lb, m.ub, m.types);
    for (std::size_t i = 0; i < m.rows.size(); ++i) row(m.rows[i], m.senses[i], m.rhs[i]);
    ASSERT_EQ(VRXLchgobjsen(env, lp, m.sense), 0);
  }
  // status and objective of a run
  std::pair<int, double> run() {
    EXPECT_EQ(VRXLmipopt(env, lp), 0);
    int st = VRXLgetstat(env, lp);
    double v = 0;
    if (st == VRXMIP_OPTIMAL || st == VRXMIP_OPTIMAL_TOL) v = objval();
    return {st, v};
  }
  void clearCallbacks() {
    VRXLsetbranchcallbackfunc(env, nullptr, nullptr);
    VRXLsetnodecallbackfunc_(nullptr);
    VRXLsetusercutcallbackfunc(env, nullptr, nullptr);
    VRXLsetlazyconstraintcallbackfunc(env, nullptr, nullptr);
    VRXLsetincumbentcallbackfunc(env, nullptr, nullptr);
  }
  void VRXLsetnodecallbackfunc_(vrxnodecallbackfn fn, void* h = nullptr) { VRXSsetnodecallbackfunc(env, fn, h); }
};

// What the callbacks of a test record and decide.
struct Probe {
  int calls = 0;
  int nodeCalls = 0;
  int deleted = 0;
  int made = 0;
  std::function<int(vrxenv*, void*, int, int, int, const int*, const int*, const char*, const double*, int*)> branch;
};

int noOpBranch(vrxenv*, void*, int, void* h, int, int, int, int, const int*, const int*, const char*, const double*,
               const double*, int*) {
  ++static_cast<Probe*>(h)->calls;
  return 0;
}

// Branches on the first fractional integer column by itself, up branch first, as two bound branches.
int ownBranch(vrxenv* env, void* cbdata, int where, void* h, int, int, int nodecnt, int, const int*, const int*,
              const char*, const double*, const double*, int* action) {
  Probe* pr = static_cast<Probe*>(h);
  ++pr->calls;
  if (nodecnt == 0) return 0;
  int n = 0;
  vrxlp* nodelp = nullptr;
  if (VRXLgetcallbacknodelp(env, cbdata, where, &nodelp) || !nodelp) return 1;
  n = VRXLgetnumcols(env, nodelp);
  std::vector<double> x(n), lbv(n), ubv(n);
  std::vector<int> feas(n);
  if (VRXLgetcallbacknodex(env, cbdata, where, x.data(), 0, n - 1)) return 1;
  if (VRXLgetcallbacknodeintfeas(env, cbdata, where, feas.data(), 0, n - 1)) return 1;
  for (int j = 0; j < n; ++j) {
    if (!feas[j]) continue;
    vrxlong seq = -1;
    char up = 'L', down = 'U';
    double ub = std::floor(x[j]), lb = std::ceil(x[j]);
    if (VRXSbranchcallbackbranchbds(env, cbdata, where, 1, &j, &up, &lb, 0, nullptr, &seq)) return 1;
    if (VRXSbranchcallbackbranchbds(env, cbdata, where, 1, &j, &down, &ub, 0, nullptr, &seq)) return 1;
    pr->made += 2;
    *action = 2;
    return 0;
  }
  return 0;
}

// Branches with rows: x_j <= floor in one child, -x_j <= -ceil in the other.
int rowBranch(vrxenv* env, void* cbdata, int where, void* h, int, int, int nodecnt, int, const int*,
              const int* indices, const char*, const double* bd, const double*, int* action) {
  Probe* pr = static_cast<Probe*>(h);
  ++pr->calls;
  if (nodecnt < 2) return 0;
  int j = indices[0];
  double down = std::floor(bd[0] < bd[1] ? bd[0] : bd[1]);
  double one = 1, minusOne = -1, rhs1 = down, rhs2 = -(down + 1);
  char l = 'L';
  int beg = 0;
  vrxlong seq;
  if (VRXLbranchcallbackbranchconstraints(env, cbdata, where, 1, 1, &rhs1, &l, &beg, &j, &one, 0, nullptr, &seq))
    return 1;
  if (VRXLbranchcallbackbranchconstraints(env, cbdata, where, 1, 1, &rhs2, &l, &beg, &j, &minusOne, 0, nullptr, &seq))
    return 1;
  pr->made += 2;
  *action = 2;
  return 0;
}

TEST_F(Bnb, ControlCallbacksGiveCbcOptimum) {
  using BranchFn = vrxbranchcallbackfn;
  struct Way {
    const char* name;
    BranchFn fn;
  };
  for (const Way& way : {Way{"library branches", noOpBranch}, Way{"own bound branches", ownBranch},
                         Way{"row branches", rowBranch}}) {
    for (const Mip& m : mips()) {
      SCOPED_TRACE(std::string(way.name) + ": " + m.name);
      VRXLfreeprob(env, &lp);
      int st = 0;
      lp = VRXLcreateprob(env, &st, "t");
      load(m);
      clearCallbacks();
      auto plain = run();
      Probe pr;
      ASSERT_EQ(VRXLsetbranchcallbackfunc(env, way.fn, &pr), 0);
      auto own = run();
      EXPECT_EQ(own.first, plain.first);
      EXPECT_NEAR(own.second, plain.second, 1e-6);
      if (plain.first == VRXMIP_OPTIMAL) {
        std::vector<double> xs = x();
        for (int j = 0; j < (int)xs.size(); ++j)
          if (m.types[j] != 'C') {
            EXPECT_EQ(xs[j], std::round(xs[j]));
          }
        double best = 0;
        EXPECT_EQ(VRXLgetbestobjval(env, lp, &best), 0);
        EXPECT_NEAR(best, own.second, 1e-6);
      }
      if (way.fn != noOpBranch && m.name == "general integers") {
        EXPECT_GT(pr.made, 0);
      }
      clearCallbacks();
    }
  }
}

TEST_F(Bnb, RandomMipsAgreeWithCbc) {
  unsigned seed = 12345;
  auto next = [&](int mod) {
    seed = seed * 1103515245u + 12345u;
    return (int)((seed >> 8) % (unsigned)mod);
  };
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    VRXLfreeprob(env, &lp);
    int st = 0;
    lp = VRXLcreateprob(env, &st, "r");
    int n = 6 + next(7), m = 3 + next(4);
    std::vector<double> obj(n), lb(n, 0), ub(n);
    std::string types;
    for (int j = 0; j < n; ++j) {
      obj[j] = 1 + next(20);
      ub[j] = 1 + next(3);
      types += next(4) == 0 ? 'C' : 'I';
    }
    cols(obj, lb, ub, types);
    for (int i = 0; i < m; ++i) {
      std::vector<double> a(n);
      double sum = 0;
      for (int j = 0; j < n; ++j) {
        a[j] = next(3) == 0 ? 0 : 1 + next(9);
        sum += a[j] * ub[j];
      }
      row(a, 'L', 0.37 * sum + 0.5);
    }
    ASSERT_EQ(VRXLchgobjsen(env, lp, k % 3 == 0 ? VRX_MIN : VRX_MAX), 0);
    if (k % 3 == 0) {  // a covering row keeps the minimum away from zero
      row(std::vector<double>(n, 1.0), 'G', 2.5);
    }
    clearCallbacks();
    auto plain = run();
    Probe pr;
    ASSERT_EQ(VRXLsetbranchcallbackfunc(env, noOpBranch, &pr), 0);
    ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_MIP_Strategy_NodeSelect, k % 2), 0);
    auto own = run();
    // both optimal, within the gap tolerance or exactly
    auto optimal = [](int s) { return s == VRXMIP_OPTIMAL || s == VRXMIP_OPTIMAL_TOL ? VRXMIP_OPTIMAL : s; };
    EXPECT_EQ(optimal(own.first), optimal(plain.first));
    EXPECT_NEAR(own.second, plain.second, 1e-4 * (1 + std::fabs(plain.second)));
  }
}

TEST_F(Bnb, DepthFirstAndNodeCallbackChoicesKeepTheOptimum) {
  const Mip m = mips()[0];
  load(m);
  auto plain = run();
  auto nodeCb = [](vrxenv* env, void* cbdata, int where, void* h, int* index, int* action) {
    Probe* pr = static_cast<Probe*>(h);
    ++pr->nodeCalls;
    vrxlong left = 0;
    if (VRXLgetcallbackinfo(env, cbdata, where, 141, &left)) return 1;
    // the node with the largest sequence number: the newest one
    vrxlong best = -1;
    for (vrxlong i = 0; i < left; ++i) {
      vrxlong seq = 0;
      if (VRXSgetcallbacknodeinfo(env, cbdata, where, i, 220, &seq)) return 1;
      if (seq > best) {
        best = seq;
        *index = (int)i;
      }
    }
    *action = 2;
    return 0;
  };
  Probe pr;
  ASSERT_EQ(VRXSsetnodecallbackfunc(env, nodeCb, &pr), 0);
  auto own = run();
  EXPECT_EQ(own.first, VRXMIP_OPTIMAL);
  EXPECT_NEAR(own.second, plain.second, 1e-9);
  EXPECT_GT(pr.nodeCalls, 0);
  ASSERT_EQ(VRXSsetnodecallbackfunc(env, nullptr, nullptr), 0);
  ASSERT_EQ(VRXLsetbranchcallbackfunc(env, noOpBranch, &pr), 0);
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_MIP_Strategy_NodeSelect, 0), 0);
  auto dfs = run();
  EXPECT_NEAR(dfs.second, plain.second, 1e-9);
  vrxlong nodes = VRXLgetnodecnt(env, lp);
  EXPECT_GT(nodes, 0);
}

TEST_F(Bnb, LazyConstraintsAndUserCutsBindTheResult) {
  // max x0 + x1 + x2 with x0 + x1 + x2 <= 2.5, integers in [0, 2]; lazily x0 + x1 <= 1 and x2 <= 0.
  cols({1, 1, 1}, {0, 0, 0}, {2, 2, 2}, "III");
  row({1, 1, 1}, 'L', 2.5);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  struct Seen {
    int lazy = 0, cut = 0;
  } seen;
  auto lazy = [](vrxenv* env, void* cbdata, int where, void* h, int* action) {
    auto* s = static_cast<Seen*>(h);
    ++s->lazy;
    double x[3];
    if (VRXLgetcallbacknodex(env, cbdata, where, x, 0, 2)) return 1;
    int ind[2] = {0, 1};
    double val[2] = {1, 1};
    if (x[0] + x[1] > 1 + 1e-6 && VRXLcutcallbackadd(env, cbdata, where, 2, 1.0, 'L', ind, val, 0)) return 1;
    int two = 2;
    double one = 1;
    if (x[2] > 1e-6 && VRXLcutcallbackadd(env, cbdata, where, 1, 0.0, 'L', &two, &one, 0)) return 1;
    return 0;
  };
  ASSERT_EQ(VRXLsetlazyconstraintcallbackfunc(env, lazy, &seen), 0);
  auto r = run();
  EXPECT_EQ(r.first, VRXMIP_OPTIMAL);
  EXPECT_NEAR(r.second, 1.0, 1e-9);
  EXPECT_GT(seen.lazy, 0);
  std::vector<double> xs = x();
  EXPECT_LE(xs[0] + xs[1], 1 + 1e-9);
  // a valid cut, x0 + x1 + x2 <= 2, ends the fractional root
  auto cut = [](vrxenv* env, void* cbdata, int where, void* h, int*) {
    ++static_cast<Seen*>(h)->cut;
    int ind[3] = {0, 1, 2};
    double val[3] = {1, 1, 1};
    return VRXLcutcallbackadd(env, cbdata, where, 3, 2.0, 'L', ind, val, 0);
  };
  ASSERT_EQ(VRXLsetlazyconstraintcallbackfunc(env, nullptr, nullptr), 0);
  ASSERT_EQ(VRXLsetusercutcallbackfunc(env, cut, &seen), 0);
  r = run();
  EXPECT_EQ(r.first, VRXMIP_OPTIMAL);
  EXPECT_NEAR(r.second, 2.0, 1e-9);
  EXPECT_GT(seen.cut, 0);
}

TEST_F(Bnb, NodeDataReachesTheChildAndIsDeletedWithIt) {
  load(mips()[0]);
  struct Seen {
    int made = 0, found = 0, deleted = 0;
    std::vector<int> handles;
  } seen;
  seen.handles.resize(1000);
  auto branch = [](vrxenv* env, void* cbdata, int where, void* h, int, int, int nodecnt, int, const int*,
                   const int*, const char*, const double*, const double*, int* action) {
    auto* s = static_cast<Seen*>(h);
    void* mine = nullptr;
    if (VRXSgetcallbacknodeinfo(env, cbdata, where, 0, 210, &mine)) return 1;
    if (mine) ++s->found;
    for (int b = 0; b < nodecnt && s->made < 1000; ++b) {
      vrxlong seq = -1;
      if (VRXSbranchcallbackbranchasVORAX(env, cbdata, where, b, &s->handles[s->made++], &seq)) return 1;
      if (seq <= 0) return 1;
    }
    *action = 2;
    return 0;
  };
  auto del = [](vrxenv*, int, void* h, vrxlong, void* data) {
    auto* s = static_cast<Seen*>(h);
    if (data) ++s->deleted;
  };
  ASSERT_EQ(VRXLsetbranchcallbackfunc(env, branch, &seen), 0);
  ASSERT_EQ(VRXSsetdeletenodecallbackfunc(env, del, &seen), 0);
  auto r = run();
  EXPECT_EQ(r.first, VRXMIP_OPTIMAL);
  EXPECT_GT(seen.made, 0);
  EXPECT_GT(seen.found, 0);
  EXPECT_EQ(seen.deleted, seen.made);  // processed, pruned or left open: every handle comes back once
}

TEST_F(Bnb, PruneAbortRejectAndFailure) {
  load(mips()[0]);
  auto prune = [](vrxenv*, void*, int, void*, int, int, int, int, const int*, const int*, const char*,
                  const double*, const double*, int* action) {
    *action = 2;
    return 0;
  };
  ASSERT_EQ(VRXLsetbranchcallbackfunc(env, prune, nullptr), 0);
  EXPECT_EQ(run().first, VRXMIP_INFEASIBLE);  // the fractional root has no child

  auto abortNow = [](vrxenv*, void*, int, void*, int, int, int, int, const int*, const int*, const char*,
                     const double*, const double*, int* action) {
    *action = 1;
    return 0;
  };
  ASSERT_EQ(VRXLsetbranchcallbackfunc(env, abortNow, nullptr), 0);
  EXPECT_EQ(run().first, VRXMIP_ABORT_INFEAS);

  auto reject = [](vrxenv*, void*, int, void*, double, double*, int* isfeas, int*) {
    *isfeas = 0;
    return 0;
  };
  Probe pr;
  ASSERT_EQ(VRXLsetbranchcallbackfunc(env, noOpBranch, &pr), 0);
  ASSERT_EQ(VRXLsetincumbentcallbackfunc(env, reject, nullptr), 0);
  EXPECT_EQ(run().first, VRXMIP_INFEASIBLE);
  ASSERT_EQ(VRXLsetincumbentcallbackfunc(env, nullptr, nullptr), 0);

  auto failing = [](vrxenv*, void*, int, void*, int, int, int, int, const int*, const int*, const char*,
                    const double*, const double*, int*) { return 1; };
  ASSERT_EQ(VRXLsetbranchcallbackfunc(env, failing, nullptr), 0);
  EXPECT_EQ(VRXLmipopt(env, lp), VRXERR_CALLBACK);
}

TEST_F(Bnb, LimitsAndTerminationEndTheSearch) {
  load(mips()[2]);
  Probe pr;
  ASSERT_EQ(VRXLsetbranchcallbackfunc(env, noOpBranch, &pr), 0);
  ASSERT_EQ(VRXLsetlongparam(env, VRXPARAM_MIP_Limits_Nodes, 1), 0);
  int st = run().first;
  EXPECT_TRUE(st == VRXMIP_NODE_LIM_FEAS || st == VRXMIP_NODE_LIM_INFEAS) << st;
  EXPECT_EQ(VRXLgetnodecnt(env, lp), 1);
  ASSERT_EQ(VRXLsetlongparam(env, VRXPARAM_MIP_Limits_Nodes, 2100000000), 0);
  volatile int stopNow = 1;
  ASSERT_EQ(VRXLsetterminate(env, &stopNow), 0);
  EXPECT_EQ(run().first, VRXMIP_ABORT_INFEAS);
  ASSERT_EQ(VRXLsetterminate(env, nullptr), 0);
  EXPECT_EQ(run().first, VRXMIP_OPTIMAL);
}

TEST_F(Bnb, QueriesOutsideTheirCallbackAreRefused) {
  load(mips()[0]);
  struct Seen {
    int refused = 0, seq0 = -1, depth = -1;
    double lb = -1, ub = -1, obj = 0;
  } seen;
  auto cut = [](vrxenv* env, void* cbdata, int where, void* h, int*) {
    auto* s = static_cast<Seen*>(h);
    int j = 0;
    char l = 'L';
    double b = 1;
    vrxlong seq;
    if (VRXSbranchcallbackbranchbds(env, cbdata, where, 1, &j, &l, &b, 0, nullptr, &seq) != 0) ++s->refused;
    int bad = 99;
    double one = 1;
    if (VRXLcutcallbackadd(env, cbdata, where, 1, 1.0, 'L', &bad, &one, 0) == VRXERR_COL_INDEX_RANGE) ++s->refused;
    vrxlong seqno = -1;
    if (VRXSgetcallbacknodeinfo(env, cbdata, where, 0, 220, &seqno) == 0 && seqno == 0) s->seq0 = 0;
    int depth = -1;
    VRXSgetcallbacknodeinfo(env, cbdata, where, 0, 204, &depth);
    if (seqno == 0) s->depth = depth;
    VRXLgetcallbacknodelb(env, cbdata, where, &s->lb, 0, 0);
    VRXLgetcallbacknodeub(env, cbdata, where, &s->ub, 0, 0);
    VRXLgetcallbacknodeobjval(env, cbdata, where, &s->obj);
    return 0;
  };
  ASSERT_EQ(VRXLsetusercutcallbackfunc(env, cut, &seen), 0);
  auto r = run();
  EXPECT_EQ(r.first, VRXMIP_OPTIMAL);
  EXPECT_GE(seen.refused, 2);
  EXPECT_EQ(seen.seq0, 0);
  EXPECT_EQ(seen.depth, 0);
  EXPECT_EQ(seen.lb, 0);
  EXPECT_EQ(seen.ub, 1);
  EXPECT_GE(seen.obj, r.second - 1e-9);  // the relaxation bounds the maximum
  // outside any run the node queries have no context
  double xv;
  int d = 0;
  EXPECT_NE(VRXLgetcallbacknodex(env, &d, 0, &xv, 0, 0), 0);
}

TEST_F(Bnb, SpecialStructuresAreRefusedWithControlCallbacks) {
  cols({1, 1}, {0, 0}, {1, 5}, "BS");
  row({1, 1}, 'G', 1);
  ASSERT_EQ(VRXLsetbranchcallbackfunc(env, noOpBranch, nullptr), 0);
  EXPECT_EQ(VRXLmipopt(env, lp), VRXERR_NOT_AVAILABLE);
}

TEST_F(Bnb, HeuristicAndSolveCallbacks) {
  load(mips()[0]);
  auto plain = run();
  struct Seen {
    int heur = 0, solve = 0;
    bool good = true;
  } seen;
  // hands over all zeros (feasible, objective 0) and then a point breaking the row; only the first may count
  auto heur = [](vrxenv*, void*, int, void* h, double* obj, double* x, int* check, int* action) {
    auto* s = static_cast<Seen*>(h);
    ++s->heur;
    for (int j = 0; j < 6; ++j) x[j] = s->good ? 0 : 1;
    *obj = 0;
    *check = 1;
    *action = 2;
    s->good = !s->good;
    return 0;
  };
  // solves the node problem itself and hands its result over
  auto solve = [](vrxenv* env, void* cbdata, int where, void* h, int* action) {
    ++static_cast<Seen*>(h)->solve;
    vrxlp* nodelp = nullptr;
    if (VRXLgetcallbacknodelp(env, cbdata, where, &nodelp) || !nodelp) return 1;
    if (VRXLdualopt(env, nodelp)) return 1;
    *action = 2;
    return 0;
  };
  ASSERT_EQ(VRXLsetheuristiccallbackfunc(env, heur, &seen), 0);
  ASSERT_EQ(VRXLsetsolvecallbackfunc(env, solve, &seen), 0);
  auto r = run();
  EXPECT_EQ(r.first, plain.first);
  EXPECT_NEAR(r.second, plain.second, 1e-9);
  EXPECT_GT(seen.heur, 1);
  EXPECT_GT(seen.solve, 0);
  ASSERT_EQ(VRXLsetheuristiccallbackfunc(env, nullptr, nullptr), 0);
  ASSERT_EQ(VRXLsetsolvecallbackfunc(env, nullptr, nullptr), 0);
}

// ---- the generic callback ----

struct Generic {
  int n = 0;
  int relax = 0, cand = 0, branch = 0, refused = 0, posted = 0;
  int mode = 0;  // what the callback does, per test
  std::vector<double> lastIncumbent;
};

int genericCb(vrxcallbackcontext* ctx, vrxlong id, void* h) {
  auto* g = static_cast<Generic*>(h);
  std::vector<double> x(g->n);
  double obj = 0;
  if (id == VRX_CALLBACKCONTEXT_RELAXATION) {
    ++g->relax;
    if (VRXLcallbackgetrelaxationpoint(ctx, x.data(), 0, g->n - 1, &obj)) return 1;
    if (VRXLcallbackgetcandidatepoint(ctx, x.data(), 0, g->n - 1, &obj) != 0) ++g->refused;
    if (g->mode == 1) {
      // x0 + x1 + x2 <= 2: valid for the integer points, cuts the fractional root
      double rhs = 2;
      char sense = 'L';
      vrxlong beg = 0;
      int ind[3] = {0, 1, 2};
      double val[3] = {1, 1, 1};
      int local = 0;
      if (x[0] + x[1] + x[2] > 2 + 1e-6 &&
          VRXLcallbackaddusercuts(ctx, 1, 3, &rhs, &sense, &beg, ind, val, nullptr, &local))
        return 1;
    }
    if (g->mode == 4 && g->posted == 0) {
      int ind[3] = {0, 1, 2};
      double val[3] = {1, 1, 0};
      if (VRXLcallbackpostheursoln(ctx, 3, ind, val, 2, 0)) return 1;
      ++g->posted;
      vrxlong uid = -1;
      if (VRXLcallbackgetinfolong(ctx, VRX_CALLBACKINFO_NODEUID, &uid) || uid != 0) return 1;
      int feasible = 0;
      if (VRXLcallbackgetinfoint(ctx, VRX_CALLBACKINFO_FEASIBLE, &feasible) || !feasible) return 1;
      g->lastIncumbent.assign(3, -1);
      if (VRXLcallbackgetincumbent(ctx, g->lastIncumbent.data(), 0, 2, &obj)) return 1;
    }
  } else if (id == VRX_CALLBACKCONTEXT_CANDIDATE) {
    ++g->cand;
    int isPoint = 0;
    if (VRXLcallbackcandidateispoint(ctx, &isPoint) || !isPoint) return 1;
    if (VRXLcallbackgetcandidatepoint(ctx, x.data(), 0, g->n - 1, &obj)) return 1;
    if (g->mode == 2 && x[0] + x[1] > 1 + 1e-6) {
      double rhs = 1;
      char sense = 'L';
      vrxlong beg = 0;
      int ind[2] = {0, 1};
      double val[2] = {1, 1};
      if (VRXLcallbackrejectcandidate(ctx, 1, 2, &rhs, &sense, &beg, ind, val)) return 1;
    }
    if (g->mode == 3 && VRXLcallbackrejectcandidate(ctx, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr)) return 1;
  } else if (id == VRX_CALLBACKCONTEXT_BRANCHING) {
    ++g->branch;
    if (VRXLcallbackgetrelaxationpoint(ctx, x.data(), 0, g->n - 1, &obj)) return 1;
    if (g->mode == 5) return VRXLcallbackprunenode(ctx);
    for (int j = 0; j < g->n; ++j) {
      double f = x[j] - std::floor(x[j]);
      if (f < 1e-6 || f > 1 - 1e-6) continue;
      char up = 'L', down = 'U';
      double lo = std::ceil(x[j]), hi = std::floor(x[j]);
      vrxlong seq = -1;
      if (VRXLcallbackmakebranch(ctx, 1, &j, &up, &lo, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, obj, &seq))
        return 1;
      if (VRXLcallbackmakebranch(ctx, 1, &j, &down, &hi, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, obj, &seq))
        return 1;
      return 0;
    }
  }
  return 0;
}

TEST_F(Bnb, GenericContextsSteerTheSearch) {
  // max x0 + x1 + x2, x0 + x1 + x2 <= 2.5, integers in [0, 2]
  cols({1, 1, 1}, {0, 0, 0}, {2, 2, 2}, "III");
  row({1, 1, 1}, 'L', 2.5);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  const vrxlong all = VRX_CALLBACKCONTEXT_CANDIDATE | VRX_CALLBACKCONTEXT_RELAXATION | VRX_CALLBACKCONTEXT_BRANCHING;
  struct Case {
    const char* name;
    int mode;
    int status;
    double obj;
  };
  for (const Case& c : {Case{"watching", 0, VRXMIP_OPTIMAL, 2}, Case{"user cut", 1, VRXMIP_OPTIMAL, 2},
                        Case{"candidate cut off", 2, VRXMIP_OPTIMAL, 2}, Case{"every candidate rejected", 3,
                                                                            VRXMIP_INFEASIBLE, 0},
                        Case{"posted solution", 4, VRXMIP_OPTIMAL, 2}, Case{"root pruned", 5, VRXMIP_INFEASIBLE, 0}}) {
    SCOPED_TRACE(c.name);
    Generic g;
    g.n = 3;
    g.mode = c.mode;
    ASSERT_EQ(VRXLcallbacksetfunc(env, lp, all, genericCb, &g), 0);
    auto r = run();
    EXPECT_EQ(r.first, c.status);
    EXPECT_NEAR(r.second, c.obj, 1e-9);
    EXPECT_GT(g.relax, 0);
    EXPECT_GT(g.refused, 0);  // the candidate point is not there in a relaxation
    if (c.mode == 2) {
      std::vector<double> xs = x();
      EXPECT_LE(xs[0] + xs[1], 1 + 1e-9);
    }
    if (c.mode == 4) {
      EXPECT_EQ(g.lastIncumbent, (std::vector<double>{1, 1, 0}));
    }
    if (c.mode == 0) {
      EXPECT_GT(g.branch, 0);
      EXPECT_GT(g.cand, 0);
    }
  }
  ASSERT_EQ(VRXLcallbacksetfunc(env, lp, 0, nullptr, nullptr), 0);
  EXPECT_NEAR(run().second, 2, 1e-9);
  // a context that is not one of a run is refused
  int d = 0;
  double v;
  EXPECT_NE(VRXLcallbackgetinfodbl(reinterpret_cast<vrxcallbackcontext*>(&d), VRX_CALLBACKINFO_BEST_SOL, &v), 0);
}

}  // namespace
