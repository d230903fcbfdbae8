// Our own branch and bound over CLP, run when control callbacks (branch, node,
// user cut, lazy constraint) are set: CBC cannot hand its nodes to them.
#include "vrx_internal.h"

#include <ClpSimplex.hpp>
#include <CoinMessageHandler.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

namespace vrx {

namespace {

double toCoin(double v) {
  if (v >= kInf) return COIN_DBL_MAX;
  if (v <= -kInf) return -COIN_DBL_MAX;
  return v;
}

void rowLimits(char sense, double rhs, double rng, double& lo, double& hi) {
  switch (sense) {
    case 'L': lo = -COIN_DBL_MAX; hi = toCoin(rhs); break;
    case 'G': lo = toCoin(rhs); hi = COIN_DBL_MAX; break;
    case 'R':
      lo = toCoin(rng >= 0 ? rhs : rhs + rng);
      hi = toCoin(rng >= 0 ? rhs + rng : rhs);
      break;
    default: lo = hi = toCoin(rhs); break;
  }
}

// A row the callbacks hand in, kept as it came.
CutRow makeRow(int nz, const int* ind, const double* val, double rhs, char sense) {
  CutRow r;
  r.idx.assign(ind, ind + nz);
  r.val.assign(val, val + nz);
  r.rhs = rhs;
  r.sense = sense;
  return r;
}

// How far x is outside a row; 0 when it holds.
double violation(const CutRow& r, const double* x) {
  double ax = 0;
  for (std::size_t k = 0; k < r.idx.size(); ++k) ax += r.val[k] * x[r.idx[k]];
  switch (r.sense) {
    case 'L': return std::max(0.0, ax - r.rhs);
    case 'G': return std::max(0.0, r.rhs - ax);
    default: return std::fabs(ax - r.rhs);
  }
}

}  // namespace

struct BnbNode {
  int64_t seq = 0;
  int depth = 0;
  double bound = -COIN_DBL_MAX;  // objective of the parent, minimising
  double estimate = 0;
  std::vector<double> lb, ub;
  std::vector<CutRow> local;  // rows that hold in this subtree only
  void* handle = nullptr;
  int branchVar = -1;
  double infeasSum = 0;
  int ninfeas = 0;
};

// The state that the callbacks of one run read and change; its first word tells it
// from the LP and CBC contexts.
struct BnbCtx {
  int kind = 3;
  Env* env = nullptr;
  Problem* p = nullptr;
  ClpSimplex* lpm = nullptr;
  double sgn = 1;  // -1 when maximising: the search minimises sgn * objective
  BnbNode* cur = nullptr;
  std::vector<double> x;
  double obj = 0;  // node objective in the problem's own sense
  bool haveX = false;
  // the branches the library proposes at the current node
  int brType = '0';
  std::vector<int> brBeg, brInd;
  std::vector<char> brLu;
  std::vector<double> brBd, brEst;
  bool branching = false;       // a branch callback runs
  std::vector<BnbNode*> made;   // children the callback made
  std::vector<BnbNode*> open;
  bool inNodeCallback = false;
  // incumbent
  bool haveInc = false;
  std::vector<double> incX;
  double incZ = COIN_DBL_MAX;
  // cuts handed in by the callbacks, not yet in the LP
  std::vector<CutRow> newGlobal, newLocal;
  // scratch reused from node to node: rows to drop, a point handed to a callback
  std::vector<int> dropRows;
  std::vector<double> scratchX;
  int64_t nodeCount = 0, iterCount = 0, nextSeq = 1;
  std::unique_ptr<Problem> nodeLp;
  BnbNode* nodeLpOf = nullptr;
  double intTol = 1e-5;
  // the generic callback: the context of the running call and what it asked for
  vrxlong genContext = 0;
  bool genPrune = false, genAbort = false, genExitCutLoop = false, genReject = false;
  double gapBound = COIN_DBL_MAX;  // the best bound of nodes pruned only by the gap tolerance
  void prunedAt(double bound) {
    if (bound < incZ) gapBound = std::min(gapBound, bound);
  }
  std::chrono::steady_clock::time_point started;

  bool isInt(int j) const {
    char t = p->ctype[j];
    return t == 'I' || t == 'B';
  }
  double bestBound() const {
    double b = incZ;
    for (const BnbNode* n : open) b = std::min(b, n->bound);
    return b;
  }
  BnbNode* child(double estimate) {
    auto* c = new BnbNode;
    c->seq = nextSeq++;
    c->depth = cur->depth + 1;
    c->lb = cur->lb;
    c->ub = cur->ub;
    c->local = cur->local;
    c->estimate = estimate;
    return c;
  }
};

namespace {

void dropNode(BnbCtx& c, BnbNode* n, int site) {
  if (n->handle) {
    const CallbackSlot& s = c.env->callbacks[CB_DELETENODE];
    if (s.fn)
      reinterpret_cast<vrxdeletenodecallbackfn>(s.fn)(reinterpret_cast<vrxenv*>(c.env), site, s.handle, n->seq,
                                                      n->handle);
    n->handle = nullptr;
  }
  if (c.nodeLpOf == n) c.nodeLpOf = nullptr;
  delete n;
}

class Quiet : public CoinMessageHandler {
 public:
  int print() override { return 0; }
};

// Solves the node's LP: the base rows, the global cuts so far and the node's own rows.
int solveNode(BnbCtx& c, BnbNode* n) {
  ClpSimplex& s = *c.lpm;
  int ncols = c.p->ncols();
  for (const CutRow& r : c.newGlobal) {
    double lo, hi;
    rowLimits(r.sense, r.rhs, 0, lo, hi);
    s.addRow((int)r.idx.size(), r.idx.data(), r.val.data(), lo, hi);
  }
  c.newGlobal.clear();
  for (int j = 0; j < ncols; ++j) {
    s.setColumnLower(j, toCoin(n->lb[j]));
    s.setColumnUpper(j, toCoin(n->ub[j]));
  }
  int base = s.numberRows();
  for (const CutRow& r : n->local) {
    double lo, hi;
    rowLimits(r.sense, r.rhs, 0, lo, hi);
    s.addRow((int)r.idx.size(), r.idx.data(), r.val.data(), lo, hi);
  }
  s.dual();
  int st = s.status();
  if (st != 0 && st != 1 && st != 2) {  // numerical trouble: start afresh
    s.allSlackBasis(true);
    s.primal();
    st = s.status();
  }
  c.iterCount += s.numberIterations();
  if (st == 0) {
    const double* xs = s.primalColumnSolution();
    c.x.assign(xs, xs + ncols);
    double o = c.p->objOffset;
    for (int j = 0; j < ncols; ++j) o += c.p->obj[j] * c.x[j];
    c.obj = o;
    c.haveX = true;
  } else {
    c.haveX = false;
  }
  int extra = s.numberRows() - base;
  if (extra > 0) {
    c.dropRows.resize(extra);
    for (int k = 0; k < extra; ++k) c.dropRows[k] = base + k;
    s.deleteRows(extra, c.dropRows.data());
  }
  return st;
}

int callCut(BnbCtx& c, int kind, int site, int* action) {
  const CallbackSlot& s = c.env->callbacks[kind];
  *action = 0;
  c.branching = false;
  return reinterpret_cast<vrxcutcallbackfn>(s.fn)(reinterpret_cast<vrxenv*>(c.env), &c, site, s.handle, action);
}

// Runs the branch callback; answers its status and fills made with its children.
int callBranch(BnbCtx& c, int kind, int site, int* action) {
  const CallbackSlot& s = c.env->callbacks[kind];
  *action = 0;
  c.branching = true;
  int nb = (int)c.brBeg.size();
  int r = reinterpret_cast<vrxbranchcallbackfn>(s.fn)(
      reinterpret_cast<vrxenv*>(c.env), &c, site, s.handle, c.brType, -1, nb, (int)c.brInd.size(),
      c.brBeg.data(), c.brInd.data(), c.brLu.data(), c.brBd.data(), c.brEst.data(), action);
  c.branching = false;
  return r;
}

void applyBounds(BnbNode* n, int cnt, const int* ind, const char* lu, const double* bd) {
  for (int k = 0; k < cnt; ++k) {
    int j = ind[k];
    if (lu[k] == 'L' || lu[k] == 'B') n->lb[j] = bd[k];
    if (lu[k] == 'U' || lu[k] == 'B') n->ub[j] = bd[k];
  }
}

template <class B>
void applyRows(BnbNode* n, int rcnt, int64_t nz, const double* rhs, const char* sense, const B* beg, const int* ind,
               const double* val) {
  for (int r = 0; r < rcnt; ++r) {
    int64_t b = (int64_t)beg[r], e = r + 1 < rcnt ? (int64_t)beg[r + 1] : nz;
    n->local.push_back(makeRow((int)(e - b), ind + b, val + b, rhs[r], sense[r]));
  }
}

// Runs the generic callback in a context; answers its status.
int callGeneric(BnbCtx& c, vrxlong context) {
  c.genContext = context;
  c.genPrune = c.genAbort = c.genExitCutLoop = c.genReject = false;
  c.branching = context == VRX_CALLBACKCONTEXT_BRANCHING;
  int r = c.p->genFn(reinterpret_cast<vrxcallbackcontext*>(&c), context, c.p->genHandle);
  c.branching = false;
  c.genContext = 0;
  return r;
}

bool wantsContext(const Problem* p, vrxlong context) { return p->genFn && (p->genMask & context); }

// A full point that keeps every row, bound and integrality becomes the incumbent when it is better.
bool tryPoint(BnbCtx& c, const std::vector<double>& x) {
  const Problem* p = c.p;
  const double tol = 1e-6;
  for (int j = 0; j < p->ncols(); ++j) {
    if (x[j] < p->lb[j] - tol || x[j] > p->ub[j] + tol) return false;
    if (c.isInt(j) && std::fabs(x[j] - std::round(x[j])) > c.intTol) return false;
  }
  for (int i = 0; i < p->nrows(); ++i) {
    double ax = 0;
    for (std::size_t k = 0; k < p->rows[i].idx.size(); ++k) ax += p->rows[i].val[k] * x[p->rows[i].idx[k]];
    double lo, hi;
    rowLimits(p->sense[i], p->rhs[i], p->rng[i], lo, hi);
    if (ax < lo - tol * (1 + std::fabs(lo)) || ax > hi + tol * (1 + std::fabs(hi))) return false;
  }
  for (const CutRow& r : p->lazyCons)
    if (violation(r, x.data()) > tol) return false;
  double o = p->objOffset;
  for (int j = 0; j < p->ncols(); ++j) o += p->obj[j] * x[j];
  double z = c.sgn * o;
  if (c.haveInc && z >= c.incZ) return false;
  c.haveInc = true;
  c.incZ = z;
  c.incX = x;
  for (int j = 0; j < p->ncols(); ++j)
    if (c.isInt(j)) c.incX[j] = std::round(c.incX[j]);
  return true;
}

// The result of the node problem that a solve callback solved: 0 with its solution, 1 without one.
int takeNodeLp(BnbCtx& c) {
  const Solution& s = c.nodeLp->sol;
  if (!s.have) return -1;  // nothing usable: the library solves the node itself
  if (s.stat == VRX_STAT_INFEASIBLE) return 1;
  if (s.stat != VRX_STAT_OPTIMAL || (int)s.x.size() != c.p->ncols()) return -1;
  c.x = s.x;
  double o = c.p->objOffset;
  for (int j = 0; j < c.p->ncols(); ++j) o += c.p->obj[j] * c.x[j];
  c.obj = o;
  c.haveX = true;
  return 0;
}

}  // namespace

int bnbSolve(Problem* p) {
  Env* e = p->env;
  if (p->hasQuad())
    return fail(e, VRXERR_NOT_SUPPORTED, "Branch and bound with control callbacks needs a linear objective.");
  for (char t : p->ctype)
    if (t == 'S' || t == 'N')
      return fail(e, VRXERR_NOT_AVAILABLE,
                  "Branch and bound with control callbacks does not handle semi-continuous columns.");
  if (!p->sos.empty() || !p->inds.empty() || !p->gcs.empty())
    return fail(e, VRXERR_NOT_AVAILABLE,
                "Branch and bound with control callbacks does not handle special ordered sets, indicator or "
                "general constraints.");
  auto started = std::chrono::steady_clock::now();
  int n = p->ncols();
  BnbCtx c;
  c.started = started;
  c.env = e;
  c.p = p;
  c.sgn = p->objSense == VRX_MAX ? -1.0 : 1.0;
  c.intTol = std::max(1e-9, e->dblParam(VRXPARAM_MIP_Tolerances_Integrality));

  // the base LP: rows and lazy constraints
  ClpSimplex lpm;
  Quiet quiet;
  lpm.passInMessageHandler(&quiet);
  lpm.setLogLevel(0);
  {
    std::vector<double> clb(n), cub(n), zero;
    for (int j = 0; j < n; ++j) {
      clb[j] = toCoin(p->lb[j]);
      cub[j] = toCoin(p->ub[j]);
    }
    lpm.resize(0, n);
    for (int j = 0; j < n; ++j) {
      lpm.setColumnBounds(j, clb[j], cub[j]);
      lpm.setObjectiveCoefficient(j, p->obj[j]);
    }
    for (int i = 0; i < p->nrows(); ++i) {
      double lo, hi;
      rowLimits(p->sense[i], p->rhs[i], p->rng[i], lo, hi);
      lpm.addRow((int)p->rows[i].idx.size(), p->rows[i].idx.data(), p->rows[i].val.data(), lo, hi);
    }
    for (const CutRow& r : p->lazyCons) {
      double lo, hi;
      rowLimits(r.sense, r.rhs, 0, lo, hi);
      lpm.addRow((int)r.idx.size(), r.idx.data(), r.val.data(), lo, hi);
    }
  }
  lpm.setOptimizationDirection(c.sgn);
  lpm.setPrimalTolerance(e->dblParam(VRXPARAM_EpRHS));
  lpm.setDualTolerance(e->dblParam(1014));
  c.lpm = &lpm;

  auto* root = new BnbNode;
  root->seq = 0;
  root->lb = p->lb;
  root->ub = p->ub;
  for (int j = 0; j < n; ++j)
    if (p->ctype[j] == 'B') {
      root->lb[j] = std::max(root->lb[j], 0.0);
      root->ub[j] = std::min(root->ub[j], 1.0);
    }

  const double absGap = e->dblParam(VRXPARAM_MIP_Tolerances_AbsMIPGap);
  const double relGap = e->dblParam(VRXPARAM_MIP_Tolerances_MIPGap);
  const double timeLimit = e->dblParam(VRXPARAM_TimeLimit);
  const int64_t nodeLimit = e->intParam(VRXPARAM_MIP_Limits_Nodes);
  const int64_t solLimit = e->intParam(VRXPARAM_MIP_Limits_Solutions);
  const int64_t nodeSelect = e->intParam(VRXPARAM_MIP_Strategy_NodeSelect);
  // best bound first (deeper on ties) from a heap, or the newest node first from a stack
  const bool bestFirst = nodeSelect != 0;
  auto worse = [](const BnbNode* a, const BnbNode* b) {
    return a->bound > b->bound || (a->bound == b->bound && a->depth < b->depth);
  };
  auto push = [&](BnbNode* n) {
    c.open.push_back(n);
    if (bestFirst) std::push_heap(c.open.begin(), c.open.end(), worse);
  };
  push(root);
  double prunedFor = COIN_DBL_MAX;  // the incumbent the open nodes were last checked against
  auto cutoff = [&]() { return c.incZ - std::max(absGap, relGap * std::fabs(c.incZ)); };

  enum Stop { None, Abort, Failed, NodeLim, TimeLim, SolLim } stop = None;
  bool unbounded = false;
  int64_t nsols = 0;
  const CallbackSlot& cbBranch = e->callbacks[CB_BRANCH];
  const CallbackSlot& cbNoSoln = e->callbacks[CB_BRANCHNOSOLN];
  const CallbackSlot& cbNode = e->callbacks[CB_NODE];
  const CallbackSlot& cbCut = e->callbacks[CB_USERCUT];
  const CallbackSlot& cbLazy = e->callbacks[CB_LAZY];
  const CallbackSlot& cbInc = e->callbacks[CB_INCUMBENT];
  const CallbackSlot& cbInfo = e->callbacks[CB_INFO];
  const CallbackSlot& cbHeur = e->callbacks[CB_HEURISTIC];
  const CallbackSlot& cbSolve = e->callbacks[CB_SOLVE];

  // Children the callback made, or none: pushes them under the current node.
  auto adopt = [&](double z) {
    for (BnbNode* ch : c.made) {
      ch->bound = std::max(ch->bound, z);
      push(ch);
    }
    c.made.clear();
  };
  auto dropMade = [&]() {
    for (BnbNode* ch : c.made) dropNode(c, ch, 0);
    c.made.clear();
  };

  while (!c.open.empty() && stop == None) {
    if (e->terminate && *e->terminate) {
      stop = Abort;
      break;
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (timeLimit < 1e74 && elapsed > timeLimit) {
      stop = TimeLim;
      break;
    }
    if (c.nodeCount >= nodeLimit) {
      stop = NodeLim;
      break;
    }
    // drop what a new incumbent has made useless; later nodes are checked when they are taken
    if (c.haveInc && c.incZ != prunedFor) {
      prunedFor = c.incZ;
      double co = cutoff();
      std::size_t w = 0;
      for (std::size_t k = 0; k < c.open.size(); ++k) {
        if (c.open[k]->bound >= co && c.open[k]->bound > -COIN_DBL_MAX) {
          c.prunedAt(c.open[k]->bound);
          dropNode(c, c.open[k], 0);
        } else {
          c.open[w++] = c.open[k];
        }
      }
      c.open.resize(w);
      if (bestFirst) std::make_heap(c.open.begin(), c.open.end(), worse);
      if (c.open.empty()) break;
    }
    // choose: the deepest last node, or the best bound (deeper on ties)
    std::size_t pick = bestFirst ? 0 : c.open.size() - 1;
    if (cbNode.fn && c.nodeCount > 0) {
      int idx = (int)pick, action = 0;
      c.cur = nullptr;
      c.inNodeCallback = true;
      int r = reinterpret_cast<vrxnodecallbackfn>(cbNode.fn)(reinterpret_cast<vrxenv*>(e), &c, 106, cbNode.handle,
                                                             &idx, &action);
      c.inNodeCallback = false;
      if (r) {
        stop = Failed;
        break;
      }
      if (action == 1) {
        stop = Abort;
        break;
      }
      if (action == 2 && idx >= 0 && idx < (int)c.open.size()) pick = (std::size_t)idx;
    }
    BnbNode* node = c.open[pick];
    if (bestFirst && pick == 0) {
      std::pop_heap(c.open.begin(), c.open.end(), worse);
      c.open.pop_back();
    } else {
      c.open.erase(c.open.begin() + (long)pick);
      if (bestFirst) std::make_heap(c.open.begin(), c.open.end(), worse);
    }
    if (c.haveInc && node->bound >= cutoff() && node->bound > -COIN_DBL_MAX) {
      c.prunedAt(node->bound);
      dropNode(c, node, 0);
      continue;
    }
    c.cur = node;
    ++c.nodeCount;

    bool done = false;
    int cutRounds = 0;
    int lazyRounds = 0;  // rows that keep failing to cut a point off end the node instead of looping
    while (!done && stop == None) {
      int st = -1;
      if (cbSolve.fn) {
        // the solve callback may solve the node problem itself and hand the result over
        int action = 0;
        c.haveX = false;
        c.branching = false;
        int r = reinterpret_cast<vrxsolvecallbackfn>(cbSolve.fn)(reinterpret_cast<vrxenv*>(e), &c, 120, cbSolve.handle,
                                                                 &action);
        if (r) {
          stop = Failed;
          break;
        }
        if (action == 1) {
          stop = Abort;
          break;
        }
        if (action == 2 && c.nodeLp && c.nodeLpOf == node) st = takeNodeLp(c);
      }
      if (st < 0) st = solveNode(c, node);
      if (cbInfo.fn && reinterpret_cast<vrxcallbackfn>(cbInfo.fn)(reinterpret_cast<vrxenv*>(e), &c, 101, cbInfo.handle)) {
        stop = Failed;
        break;
      }
      if (st != 0) {
        if (st == 2 && node->seq == 0) unbounded = true;
        // a node without a solution: only the no-solution branch callback may still split it
        if (cbNoSoln.fn) {
          c.brBeg.clear(), c.brInd.clear(), c.brLu.clear(), c.brBd.clear(), c.brEst.clear();
          int action = 0;
          int r = callBranch(c, CB_BRANCHNOSOLN, 113, &action);
          if (r) stop = Failed;
          else if (action == 1) stop = Abort;
          if (stop == None) adopt(node->bound);
          else dropMade();
        }
        done = true;
        break;
      }
      double z = c.sgn * c.obj;
      if (c.haveInc && z >= cutoff()) {
        c.prunedAt(z);
        done = true;
        break;
      }
      if (cbHeur.fn) {
        // the heuristic callback may hand a solution over; it becomes the incumbent only if it holds
        std::vector<double>& hx = c.scratchX;
        hx.assign(c.x.begin(), c.x.end());
        double hobj = c.obj;
        int check = 0, action = 0;
        int r = reinterpret_cast<vrxheuristiccallbackfn>(cbHeur.fn)(reinterpret_cast<vrxenv*>(e), &c, 121,
                                                                    cbHeur.handle, &hobj, hx.data(), &check, &action);
        if (r) {
          stop = Failed;
          break;
        }
        if (action == 1) {
          stop = Abort;
          break;
        }
        if (action == 2 && tryPoint(c, hx) && ++nsols >= solLimit) {
          stop = SolLim;
          break;
        }
        if (c.haveInc && z >= cutoff()) {
          c.prunedAt(z);
          done = true;
          break;
        }
      }
      // fractional integer columns
      int bestJ = -1;
      double bestScore = -1;
      int bestPrio = -1;
      node->infeasSum = 0;
      node->ninfeas = 0;
      for (int j = 0; j < n; ++j) {
        if (!c.isInt(j)) continue;
        double f = c.x[j] - std::floor(c.x[j]);
        double d = std::min(f, 1 - f);
        if (d <= c.intTol) continue;
        node->infeasSum += d;
        ++node->ninfeas;
        int prio = p->priority.empty() ? 0 : p->priority[j];
        if (prio > bestPrio || (prio == bestPrio && d > bestScore)) {
          bestPrio = prio;
          bestScore = d;
          bestJ = j;
        }
      }
      if (wantsContext(p, VRX_CALLBACKCONTEXT_RELAXATION) && cutRounds < 50) {
        std::size_t before = c.newGlobal.size() + node->local.size();
        c.newLocal.clear();
        if (callGeneric(c, VRX_CALLBACKCONTEXT_RELAXATION)) {
          stop = Failed;
          break;
        }
        for (CutRow& row : c.newLocal) node->local.push_back(std::move(row));
        c.newLocal.clear();
        if (c.genAbort) {
          stop = Abort;
          break;
        }
        if (c.genPrune) {
          done = true;
          break;
        }
        if (c.haveInc && z >= cutoff()) {  // a posted solution can end the node
          done = true;
          break;
        }
        if (c.newGlobal.size() + node->local.size() > before && !c.genExitCutLoop) {
          ++cutRounds;
          continue;
        }
      }
      if (bestJ >= 0 && cbCut.fn && cutRounds < 50) {
        int action = 0;
        std::size_t before = c.newGlobal.size() + node->local.size();
        c.newLocal.clear();
        int r = callCut(c, CB_USERCUT, 115, &action);
        if (r) {
          stop = Failed;
          break;
        }
        if (action == 1) {
          stop = Abort;
          break;
        }
        for (CutRow& row : c.newLocal) node->local.push_back(std::move(row));
        c.newLocal.clear();
        if (c.newGlobal.size() + node->local.size() > before && action != 3) {
          ++cutRounds;
          continue;  // solve again with the cuts
        }
      }
      if (bestJ < 0) {
        // an integer point: the generic callback, the lazy constraints and the incumbent callback judge it
        if (wantsContext(p, VRX_CALLBACKCONTEXT_CANDIDATE)) {
          std::size_t g0 = c.newGlobal.size();
          c.newLocal.clear();
          if (callGeneric(c, VRX_CALLBACKCONTEXT_CANDIDATE)) {
            stop = Failed;
            break;
          }
          bool cut = false;
          for (std::size_t k = g0; k < c.newGlobal.size(); ++k) cut = cut || violation(c.newGlobal[k], c.x.data()) > 1e-6;
          for (CutRow& row : c.newLocal) {
            cut = cut || violation(row, c.x.data()) > 1e-6;
            node->local.push_back(std::move(row));
          }
          c.newLocal.clear();
          if (c.genAbort) {
            stop = Abort;
            break;
          }
          if (c.genReject) {
            if (cut && ++lazyRounds < 200) continue;  // solve again under the rows that cut the point off
            done = true;  // rejected without a row (or rows that keep failing): nothing here is taken
            break;
          }
        }
        if (cbLazy.fn) {
          int action = 0;
          c.newLocal.clear();
          std::size_t g0 = c.newGlobal.size();
          int r = callCut(c, CB_LAZY, 119, &action);
          if (r) {
            stop = Failed;
            break;
          }
          if (action == 1) {
            stop = Abort;
            break;
          }
          bool cut = false;
          for (std::size_t k = g0; k < c.newGlobal.size(); ++k) cut = cut || violation(c.newGlobal[k], c.x.data()) > 1e-6;
          for (CutRow& row : c.newLocal) {
            cut = cut || violation(row, c.x.data()) > 1e-6;
            node->local.push_back(std::move(row));
          }
          c.newLocal.clear();
          if (cut && ++lazyRounds < 200) continue;
          if (cut) {
            done = true;  // the point keeps breaking the rows: it is not taken
            break;
          }
        }
        int isfeas = 1, action = 0;
        if (cbInc.fn) {
          std::vector<double>& xs = c.scratchX;
          xs.assign(c.x.begin(), c.x.end());
          c.branching = false;
          int r = reinterpret_cast<vrxincumbentcallbackfn>(cbInc.fn)(reinterpret_cast<vrxenv*>(e), &c, 111,
                                                                     cbInc.handle, c.obj, xs.data(), &isfeas, &action);
          if (r) {
            stop = Failed;
            break;
          }
          if (action == 1) stop = Abort;
        }
        if (isfeas) {
          if (!c.haveInc || z < c.incZ) {
            c.haveInc = true;
            c.incZ = z;
            c.incX = c.x;
            for (int j = 0; j < n; ++j)
              if (c.isInt(j)) c.incX[j] = std::round(c.incX[j]);
            if (++nsols >= solLimit) stop = SolLim;
          }
          done = true;
          break;
        }
        if (stop != None) break;
        // rejected: a branch callback may still split the node
        c.brBeg.clear(), c.brInd.clear(), c.brLu.clear(), c.brBd.clear(), c.brEst.clear();
        if (cbBranch.fn) {
          int baction = 0;
          int r = callBranch(c, CB_BRANCH, 105, &baction);
          if (r) stop = Failed;
          else if (baction == 1) stop = Abort;
          if (stop == None) adopt(z);
          else dropMade();
        }
        done = true;
        break;
      }
      // the library's own branches: down, then up (up first when the column's direction asks it)
      double v = c.x[bestJ];
      bool upFirst = !p->direction.empty() && p->direction[bestJ] > 0;
      c.brType = '0';
      c.brBeg = {0, 1};
      c.brInd = {bestJ, bestJ};
      if (upFirst) {
        c.brLu = {'L', 'U'};
        c.brBd = {std::ceil(v), std::floor(v)};
      } else {
        c.brLu = {'U', 'L'};
        c.brBd = {std::floor(v), std::ceil(v)};
      }
      c.brEst = {c.obj, c.obj};
      node->branchVar = bestJ;
      bool own = true;
      if (wantsContext(p, VRX_CALLBACKCONTEXT_BRANCHING)) {
        if (callGeneric(c, VRX_CALLBACKCONTEXT_BRANCHING)) stop = Failed;
        else if (c.genAbort) stop = Abort;
        if (stop != None) {
          dropMade();
          break;
        }
        if (c.genPrune) {
          dropMade();
          done = true;
          break;
        }
        if (!c.made.empty()) {
          adopt(z);
          done = true;
          break;
        }
      }
      if (cbBranch.fn) {
        int action = 0;
        int r = callBranch(c, CB_BRANCH, 105, &action);
        if (r) stop = Failed;
        else if (action == 1) stop = Abort;
        if (stop != None) {
          dropMade();
          break;
        }
        if (action == 2 || !c.made.empty()) own = false;  // its children, or a prune
        adopt(z);
      }
      if (own) {
        for (int b = 0; b < 2; ++b) {
          BnbNode* ch = c.child(c.obj);
          applyBounds(ch, 1, &c.brInd[b], &c.brLu[b], &c.brBd[b]);
          ch->bound = z;
          push(ch);
        }
      }
      done = true;
    }
    c.cur = nullptr;
    dropNode(c, node, 0);
  }

  Solution sol;
  sol.have = true;
  sol.isMip = true;
  sol.method = VRX_ALG_MIP;
  sol.nodecnt = c.nodeCount;
  sol.nodeleft = (int64_t)c.open.size();
  sol.mipitcnt = sol.itcnt = c.iterCount;
  double bound = c.bestBound();
  for (BnbNode* nd : c.open) dropNode(c, nd, 0);
  c.open.clear();
  bool have = c.haveInc;
  switch (stop) {
    case Abort:
    case Failed: sol.stat = have ? VRXMIP_ABORT_FEAS : VRXMIP_ABORT_INFEAS; break;
    case NodeLim: sol.stat = have ? VRXMIP_NODE_LIM_FEAS : VRXMIP_NODE_LIM_INFEAS; break;
    case TimeLim: sol.stat = have ? VRXMIP_TIME_LIM_FEAS : VRXMIP_TIME_LIM_INFEAS; break;
    case SolLim: sol.stat = VRXMIP_SOL_LIM; break;
    default:
      if (have) {
        double gb = std::min(c.gapBound, c.incZ);
        bool exact = c.incZ - gb <= 1e-9 * std::max(1.0, std::fabs(c.incZ));
        sol.stat = exact ? VRXMIP_OPTIMAL : VRXMIP_OPTIMAL_TOL;
        bound = exact ? c.incZ : gb;
      } else {
        sol.stat = unbounded ? VRXMIP_INForUNBD : VRXMIP_INFEASIBLE;
      }
  }
  if (have) {
    sol.x = c.incX;
    sol.ax.assign(p->nrows(), 0.0);
    for (int i = 0; i < p->nrows(); ++i) {
      double a = 0;
      for (std::size_t k = 0; k < p->rows[i].idx.size(); ++k) a += p->rows[i].val[k] * sol.x[p->rows[i].idx[k]];
      sol.ax[i] = a;
    }
    double o = p->objOffset;
    for (int j = 0; j < n; ++j) o += p->obj[j] * sol.x[j];
    sol.obj = o;
    sol.pfeas = 1;
    sol.solnType = VRX_PRIMAL_SOLN;
    sol.nodeint = 1;
  }
  sol.bestBound = std::fabs(bound) < 1e50 ? c.sgn * bound : (c.sgn > 0 ? -kInf : kInf);
  if (have && sol.stat == VRXMIP_OPTIMAL) sol.bestBound = sol.obj;
  p->sol = sol;
  p->pool.clear();
  if (have) p->pool.push_back(PoolSolution{sol.x, sol.obj});
  if (stop == Failed) return fail(e, VRXERR_CALLBACK, "A callback failed; the optimisation stopped.");
  return 0;
}

bool bnbWanted(const Problem* p) {
  if (p->nodeCopy) return false;
  for (int k : {CB_BRANCH, CB_BRANCHNOSOLN, CB_NODE, CB_USERCUT, CB_LAZY, CB_HEURISTIC, CB_SOLVE})
    if (p->env->callbacks[k].fn) return true;
  return wantsContext(p, VRX_CALLBACKCONTEXT_CANDIDATE | VRX_CALLBACKCONTEXT_RELAXATION |
                             VRX_CALLBACKCONTEXT_BRANCHING);
}

bool isBnbCtx(const void* cbdata) { return cbdata && *static_cast<const int*>(cbdata) == 3; }

int bnbInfo(void* cbdata, int which, void* result) {
  BnbCtx& c = *static_cast<BnbCtx*>(cbdata);
  double off = 0;
  switch (which) {
    case 101: *static_cast<double*>(result) = c.haveInc ? c.sgn * c.incZ : c.sgn * kInf; return 0;
    case 102: {
      double b = c.bestBound();
      if (c.cur) b = std::min(b, c.cur->bound);
      *static_cast<double*>(result) = std::fabs(b) < 1e50 ? c.sgn * b : -c.sgn * kInf;
      return 0;
    }
    case 106: *static_cast<double*>(result) = c.haveInc ? c.sgn * c.incZ + off : c.sgn * kInf; return 0;
    case 109: *static_cast<int*>(result) = c.haveInc ? 1 : 0; return 0;
    case 123: *static_cast<int*>(result) = 0; return 0;
    case 125: {
      double b = c.bestBound();
      *static_cast<double*>(result) =
          c.haveInc ? std::fabs(c.incZ - b) / (1e-10 + std::fabs(c.incZ)) : kInf;
      return 0;
    }
    case 140: *static_cast<vrxlong*>(result) = c.nodeCount; return 0;
    case 141: *static_cast<vrxlong*>(result) = (vrxlong)c.open.size(); return 0;
    case 142: *static_cast<vrxlong*>(result) = c.iterCount; return 0;
    default:
      return fail(c.env, VRXERR_NOT_AVAILABLE, "Callback information %d is not available in this version of the library.",
                  which);
  }
}

int bnbIncumbent(void* cbdata, double* x, int begin, int end) {
  BnbCtx& c = *static_cast<BnbCtx*>(cbdata);
  int n = c.p->ncols();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(c.env, VRXERR_COL_INDEX_RANGE, "Column range %d..%d outside 0..%d.", begin, end, n - 1);
  if (!c.haveInc) return fail(c.env, VRXERR_NO_SOLN, "No incumbent exists.");
  std::copy(c.incX.begin() + begin, c.incX.begin() + end + 1, x);
  return 0;
}

}  // namespace vrx

using namespace vrx;

namespace {

Env* envOf(vrxenv* env) { return env && E(env)->head.magic == VRX_ENV_MAGIC ? E(env) : nullptr; }

// The run context of a callback of our branch and bound, or a status.
int ctxOf(vrxenv* env, void* cbdata, BnbCtx*& c, const char* what) {
  Env* e = envOf(env);
  if (!e) return VRXERR_NO_ENVIRONMENT;
  if (!cbdata) return VRXERR_NULL_POINTER;
  if (!isBnbCtx(cbdata)) return notAvailable(e, what);
  c = static_cast<BnbCtx*>(cbdata);
  return 0;
}

int nodeRange(BnbCtx* c, int begin, int end) {
  int n = c->p->ncols();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(c->env, VRXERR_COL_INDEX_RANGE, "Column range %d..%d outside 0..%d.", begin, end, n - 1);
  return 0;
}

int needNode(BnbCtx* c) {
  if (!c->cur) return fail(c->env, VRXERR_BAD_ARGUMENT, "No node is being processed.");
  return 0;
}

int needSolution(BnbCtx* c) {
  if (int s = needNode(c)) return s;
  if (!c->haveX) return fail(c->env, VRXERR_NO_SOLN, "The node has no solution.");
  return 0;
}

int needBranching(BnbCtx* c) {
  if (!c->branching || !c->cur) return fail(c->env, VRXERR_BAD_ARGUMENT, "Branches are made in a branch callback only.");
  return 0;
}

// The open node at an index in a node callback, the current node elsewhere.
BnbNode* nodeAt(BnbCtx* c, vrxlong index) {
  if (c->inNodeCallback) return index >= 0 && index < (vrxlong)c->open.size() ? c->open[(std::size_t)index] : nullptr;
  return index == 0 ? c->cur : nullptr;
}

int nodeItem(BnbCtx* c, BnbNode* nd, int which, void* result) {
  if (!nd) return fail(c->env, VRXERR_BAD_ARGUMENT, "No such node.");
  switch (which) {
    case 201: *static_cast<double*>(result) = nd->infeasSum; return 0;
    case 202: *static_cast<int*>(result) = nd->ninfeas; return 0;
    case 203: *static_cast<double*>(result) = nd->estimate; return 0;
    case 204: *static_cast<int*>(result) = nd->depth; return 0;
    case 205: {
      double b = nd == c->cur && c->haveX ? c->obj : c->sgn * nd->bound;
      *static_cast<double*>(result) = std::fabs(b) < 1e50 ? b : -c->sgn * kInf;
      return 0;
    }
    case 207: *static_cast<int*>(result) = nd->branchVar; return 0;
    case 210: *static_cast<void**>(result) = nd->handle; return 0;
    case 220: *static_cast<vrxlong*>(result) = nd->seq; return 0;
    case 221: {
      vrxlong at = -1;
      for (std::size_t k = 0; k < c->open.size(); ++k)
        if (c->open[k] == nd) at = (vrxlong)k;
      *static_cast<vrxlong*>(result) = at;
      return 0;
    }
    case 222: *static_cast<vrxlong*>(result) = nd->depth; return 0;
    case 143: *static_cast<int*>(result) = 117; return 0;
    default:
      return fail(c->env, VRXERR_NOT_AVAILABLE, "Node information %d is not available in this version of the library.",
                  which);
  }
}

int finishBranch(BnbCtx* c, BnbNode* ch, void* handle, vrxlong* seqnum) {
  ch->handle = handle;
  ch->bound = c->haveX ? c->sgn * c->obj : c->cur->bound;
  c->made.push_back(ch);
  if (seqnum) *seqnum = ch->seq;
  return 0;
}

int checkBounds(BnbCtx* c, int cnt, const int* ind, const char* lu, const double* bd) {
  if (cnt < 0 || (cnt > 0 && (!ind || !lu || !bd))) return VRXERR_NULL_POINTER;
  for (int k = 0; k < cnt; ++k) {
    if (ind[k] < 0 || ind[k] >= c->p->ncols())
      return fail(c->env, VRXERR_COL_INDEX_RANGE, "Column %d of a branch is out of range.", ind[k]);
    if (lu[k] != 'L' && lu[k] != 'U' && lu[k] != 'B')
      return fail(c->env, VRXERR_BAD_ARGUMENT, "Bad bound kind '%c' of a branch.", lu[k]);
  }
  return 0;
}

template <class B>
int checkRows(BnbCtx* c, int rcnt, int64_t nz, const double* rhs, const char* sense, const B* beg,
                     const int* ind, const double* val) {
  if (rcnt < 0 || nz < 0) return VRXERR_BAD_ARGUMENT;
  if (rcnt == 0) return 0;
  if (!rhs || !sense || !beg || (nz > 0 && (!ind || !val))) return VRXERR_NULL_POINTER;
  if (int s = checkStarts(c->env, beg, rcnt, nz, "branch rows")) return s;
  for (int r = 0; r < rcnt; ++r)
    if (sense[r] != 'L' && sense[r] != 'G' && sense[r] != 'E')
      return fail(c->env, VRXERR_BAD_ARGUMENT, "Bad sense '%c' of a branch row.", sense[r]);
  for (int64_t k = 0; k < nz; ++k)
    if (ind[k] < 0 || ind[k] >= c->p->ncols())
      return fail(c->env, VRXERR_COL_INDEX_RANGE, "Column %d of a branch row is out of range.", ind[k]);
  return 0;
}

}  // namespace

extern "C" {

int VRXLgetcallbacknodelp(vrxenv* env, void* cbdata, int wherefrom, vrxlp** nodelp) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLgetcallbacknodelp")) return s;
  if (!nodelp) return VRXERR_NULL_POINTER;
  *nodelp = nullptr;
  if (!c->cur) return 0;
  // a copy of the problem with the node's bounds: changing it leaves the search alone; the copy is
  // made once a run and only its bounds follow the nodes, unless a callback reshaped it
  Problem* q = c->nodeLp.get();
  if (!q || q->ncols() != c->p->ncols() || q->nrows() != c->p->nrows()) {
    c->nodeLp = std::make_unique<Problem>(*c->p);
    c->nodeLp->nodeCopy = true;
    c->nodeLp->probType = VRXPROB_LP;  // the relaxation of the node
    c->nodeLp->genFn = nullptr;
    c->nodeLp->genMask = 0;
    c->nodeLpOf = nullptr;
  }
  if (c->nodeLpOf != c->cur) {
    c->nodeLp->lb = c->cur->lb;
    c->nodeLp->ub = c->cur->ub;
    c->nodeLp->sol = Solution();
    c->nodeLp->changed();
    c->nodeLpOf = c->cur;
  }
  *nodelp = reinterpret_cast<vrxlp*>(c->nodeLp.get());
  return 0;
}

int VRXLgetcallbacknodex(vrxenv* env, void* cbdata, int wherefrom, double* x, int begin, int end) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLgetcallbacknodex")) return s;
  if (int s = needSolution(c)) return s;
  if (int s = nodeRange(c, begin, end)) return s;
  if (!x && end >= begin) return VRXERR_NULL_POINTER;
  std::copy(c->x.begin() + begin, c->x.begin() + end + 1, x);
  return 0;
}

int VRXLgetcallbacknodelb(vrxenv* env, void* cbdata, int wherefrom, double* lb, int begin, int end) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLgetcallbacknodelb")) return s;
  if (int s = needNode(c)) return s;
  if (int s = nodeRange(c, begin, end)) return s;
  if (!lb && end >= begin) return VRXERR_NULL_POINTER;
  std::copy(c->cur->lb.begin() + begin, c->cur->lb.begin() + end + 1, lb);
  return 0;
}

int VRXLgetcallbacknodeub(vrxenv* env, void* cbdata, int wherefrom, double* ub, int begin, int end) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLgetcallbacknodeub")) return s;
  if (int s = needNode(c)) return s;
  if (int s = nodeRange(c, begin, end)) return s;
  if (!ub && end >= begin) return VRXERR_NULL_POINTER;
  std::copy(c->cur->ub.begin() + begin, c->cur->ub.begin() + end + 1, ub);
  return 0;
}

int VRXLgetcallbacknodeobjval(vrxenv* env, void* cbdata, int wherefrom, double* objval) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLgetcallbacknodeobjval")) return s;
  if (int s = needSolution(c)) return s;
  if (!objval) return VRXERR_NULL_POINTER;
  *objval = c->obj;
  return 0;
}

int VRXLgetcallbacknodeintfeas(vrxenv* env, void* cbdata, int wherefrom, int* feas, int begin, int end) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLgetcallbacknodeintfeas")) return s;
  if (int s = needSolution(c)) return s;
  if (int s = nodeRange(c, begin, end)) return s;
  if (!feas && end >= begin) return VRXERR_NULL_POINTER;
  for (int j = begin; j <= end; ++j) {
    double f = c->x[j] - std::floor(c->x[j]);
    feas[j - begin] = c->isInt(j) && std::min(f, 1 - f) > c->intTol ? 1 : 0;
  }
  return 0;
}

int VRXLgetcallbackpseudocosts(vrxenv* env, void* cbdata, int wherefrom, double* uppc, double* downpc, int begin,
                               int end) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLgetcallbackpseudocosts")) return s;
  if (int s = nodeRange(c, begin, end)) return s;
  // this search keeps no pseudo costs: every column costs nothing either way
  for (int j = begin; j <= end; ++j) {
    if (uppc) uppc[j - begin] = 0;
    if (downpc) downpc[j - begin] = 0;
  }
  return 0;
}

int VRXLgetcallbackbranchconstraints(vrxenv* env, void* cbdata, int wherefrom, int which, int* rcnt, vrxlong* nzcnt,
                                     double* rhs, char* sense, vrxlong* rmatbeg, int* rmatind, double* rmatval,
                                     vrxlong room, vrxlong* surplus) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLgetcallbackbranchconstraints")) return s;
  if (which < 0 || which >= (int)c->brBeg.size())
    return fail(c->env, VRXERR_BAD_ARGUMENT, "Branch %d does not exist.", which);
  // the library's own branches change bounds only
  if (rcnt) *rcnt = 0;
  if (nzcnt) *nzcnt = 0;
  if (surplus) *surplus = 0;
  return 0;
}

int VRXSgetcallbacknodeinfo(vrxenv* env, void* cbdata, int wherefrom, vrxlong nodeindex, int which, void* result) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXSgetcallbacknodeinfo")) return s;
  if (!result) return VRXERR_NULL_POINTER;
  return nodeItem(c, nodeAt(c, nodeindex), which, result);
}

int VRXSgetcallbackseqinfo(vrxenv* env, void* cbdata, int wherefrom, vrxlong seqid, int which, void* result) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXSgetcallbackseqinfo")) return s;
  if (!result) return VRXERR_NULL_POINTER;
  BnbNode* nd = c->cur && c->cur->seq == seqid ? c->cur : nullptr;
  for (BnbNode* o : c->open)
    if (o->seq == seqid) nd = o;
  return nodeItem(c, nd, which, result);
}

int VRXLcutcallbackadd(vrxenv* env, void* cbdata, int wherefrom, int nzcnt, double rhs, int sense, const int* cutind,
                       const double* cutval, int purgeable) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLcutcallbackadd")) return s;
  if (nzcnt < 0 || (nzcnt > 0 && (!cutind || !cutval))) return VRXERR_NULL_POINTER;
  if (sense != 'L' && sense != 'G' && sense != 'E') return fail(c->env, VRXERR_BAD_ARGUMENT, "Bad sense of a cut.");
  for (int k = 0; k < nzcnt; ++k)
    if (cutind[k] < 0 || cutind[k] >= c->p->ncols())
      return fail(c->env, VRXERR_COL_INDEX_RANGE, "Column %d of a cut is out of range.", cutind[k]);
  c->newGlobal.push_back(makeRow(nzcnt, cutind, cutval, rhs, (char)sense));
  return 0;
}

int VRXLcutcallbackaddlocal(vrxenv* env, void* cbdata, int wherefrom, int nzcnt, double rhs, int sense,
                            const int* cutind, const double* cutval) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLcutcallbackaddlocal")) return s;
  if (nzcnt < 0 || (nzcnt > 0 && (!cutind || !cutval))) return VRXERR_NULL_POINTER;
  if (sense != 'L' && sense != 'G' && sense != 'E') return fail(c->env, VRXERR_BAD_ARGUMENT, "Bad sense of a cut.");
  for (int k = 0; k < nzcnt; ++k)
    if (cutind[k] < 0 || cutind[k] >= c->p->ncols())
      return fail(c->env, VRXERR_COL_INDEX_RANGE, "Column %d of a cut is out of range.", cutind[k]);
  c->newLocal.push_back(makeRow(nzcnt, cutind, cutval, rhs, (char)sense));
  return 0;
}

int VRXSbranchcallbackbranchbds(vrxenv* env, void* cbdata, int wherefrom, int cnt, const int* indices, const char* lu,
                                const double* bd, double nodeest, void* userhandle, vrxlong* seqnum) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXSbranchcallbackbranchbds")) return s;
  if (int s = needBranching(c)) return s;
  if (int s = checkBounds(c, cnt, indices, lu, bd)) return s;
  BnbNode* ch = c->child(nodeest);
  applyBounds(ch, cnt, indices, lu, bd);
  return finishBranch(c, ch, userhandle, seqnum);
}

int VRXLbranchcallbackbranchconstraints(vrxenv* env, void* cbdata, int wherefrom, int rcnt, int nzcnt,
                                        const double* rhs, const char* sense, const int* rmatbeg, const int* rmatind,
                                        const double* rmatval, double nodeest, void* userhandle, vrxlong* seqnum) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLbranchcallbackbranchconstraints")) return s;
  if (int s = needBranching(c)) return s;
  if (int s = checkRows(c, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval)) return s;
  BnbNode* ch = c->child(nodeest);
  applyRows(ch, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval);
  return finishBranch(c, ch, userhandle, seqnum);
}

int VRXLbranchcallbackbranchgeneral(vrxenv* env, void* cbdata, int wherefrom, int varcnt, const int* varind,
                                    const char* varlu, const double* varbd, int rcnt, int nzcnt, const double* rhs,
                                    const char* sense, const int* rmatbeg, const int* rmatind, const double* rmatval,
                                    double nodeest, void* userhandle, vrxlong* seqnum) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLbranchcallbackbranchgeneral")) return s;
  if (int s = needBranching(c)) return s;
  if (int s = checkBounds(c, varcnt, varind, varlu, varbd)) return s;
  if (int s = checkRows(c, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval)) return s;
  BnbNode* ch = c->child(nodeest);
  applyBounds(ch, varcnt, varind, varlu, varbd);
  applyRows(ch, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval);
  return finishBranch(c, ch, userhandle, seqnum);
}

int VRXSbranchcallbackbranchasVORAX(vrxenv* env, void* cbdata, int wherefrom, int num, void* userhandle,
                                    vrxlong* seqnum) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXSbranchcallbackbranchasVORAX")) return s;
  if (int s = needBranching(c)) return s;
  int nb = (int)c->brBeg.size();
  if (num < 0 || num >= nb) return fail(c->env, VRXERR_BAD_ARGUMENT, "Branch %d does not exist.", num);
  int b = c->brBeg[num], e = num + 1 < nb ? c->brBeg[num + 1] : (int)c->brInd.size();
  BnbNode* ch = c->child(c->brEst[num]);
  applyBounds(ch, e - b, c->brInd.data() + b, c->brLu.data() + b, c->brBd.data() + b);
  return finishBranch(c, ch, userhandle, seqnum);
}

int VRXLcallbacksetuserhandle(vrxenv* env, void* cbdata, int wherefrom, void* userhandle, void** oldhandle) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLcallbacksetuserhandle")) return s;
  if (int s = needNode(c)) return s;
  if (oldhandle) *oldhandle = c->cur->handle;
  c->cur->handle = userhandle;
  return 0;
}

int VRXLcallbacksetnodeuserhandle(vrxenv* env, void* cbdata, int wherefrom, int nodeindex, void* userhandle,
                                  void** olduserhandle) {
  BnbCtx* c = nullptr;
  if (int s = ctxOf(env, cbdata, c, "VRXLcallbacksetnodeuserhandle")) return s;
  BnbNode* nd = nodeAt(c, nodeindex);
  if (!nd) return fail(c->env, VRXERR_BAD_ARGUMENT, "Node %d does not exist.", nodeindex);
  if (olduserhandle) *olduserhandle = nd->handle;
  nd->handle = userhandle;
  return 0;
}

}  // extern "C"

// ---- The generic callback context ----

namespace {

int genOf(vrxcallbackcontext* context, BnbCtx*& c) {
  if (!context) return VRXERR_NULL_POINTER;
  if (!isBnbCtx(context)) return VRXERR_BAD_ARGUMENT;
  c = reinterpret_cast<BnbCtx*>(context);
  if (!c->genContext) return fail(c->env, VRXERR_BAD_ARGUMENT, "No generic callback is running.");
  return 0;
}

int genIn(BnbCtx* c, vrxlong contexts, const char* what) {
  if (c->genContext & contexts) return 0;
  return fail(c->env, VRXERR_BAD_ARGUMENT, "%s is not available in context %lld.", what, (long long)c->genContext);
}

int genColumns(BnbCtx* c, const double* x, double* out, int begin, int end) {
  int n = c->p->ncols();
  if (begin < 0 || end >= n || begin > end + 1)
    return fail(c->env, VRXERR_COL_INDEX_RANGE, "Column range %d..%d outside 0..%d.", begin, end, n - 1);
  if (!out && end >= begin) return VRXERR_NULL_POINTER;
  for (int j = begin; j <= end; ++j) out[j - begin] = x[j];
  return 0;
}

template <class T>
int genInfo(BnbCtx* c, int what, T* data) {
  if (!data) return VRXERR_NULL_POINTER;
  switch (what) {
    case VRX_CALLBACKINFO_THREADID: *data = 0; return 0;
    case VRX_CALLBACKINFO_NODECOUNT: *data = (T)c->nodeCount; return 0;
    case VRX_CALLBACKINFO_ITCOUNT: *data = (T)c->iterCount; return 0;
    case VRX_CALLBACKINFO_BEST_SOL: *data = (T)(c->haveInc ? c->sgn * c->incZ : c->sgn * kInf); return 0;
    case VRX_CALLBACKINFO_BEST_BND: {
      double b = c->bestBound();
      if (c->cur) b = std::min(b, c->cur->bound);
      *data = (T)(std::fabs(b) < 1e50 ? c->sgn * b : -c->sgn * kInf);
      return 0;
    }
    case VRX_CALLBACKINFO_THREADS: *data = 1; return 0;
    case VRX_CALLBACKINFO_FEASIBLE: *data = c->haveInc ? 1 : 0; return 0;
    case VRX_CALLBACKINFO_TIME:
      *data = (T)std::chrono::duration<double>(std::chrono::steady_clock::now() - c->started).count();
      return 0;
    case VRX_CALLBACKINFO_DETTIME: *data = (T)(c->env->detTicks + (double)c->iterCount); return 0;
    case VRX_CALLBACKINFO_NODEUID: *data = (T)(c->cur ? c->cur->seq : 0); return 0;
    case VRX_CALLBACKINFO_NODEDEPTH: *data = (T)(c->cur ? c->cur->depth : 0); return 0;
    case VRX_CALLBACKINFO_CANDIDATE_SOURCE: *data = 0; return 0;
    case VRX_CALLBACKINFO_AFTERCUTLOOP: *data = 0; return 0;
    case VRX_CALLBACKINFO_NODESLEFT: *data = (T)c->open.size(); return 0;
    default:
      return fail(c->env, VRXERR_NOT_AVAILABLE, "Callback information %d is not available in this version of the library.",
                  what);
  }
}

int genRows(BnbCtx* c, int rcnt, vrxlong nz, const double* rhs, const char* sense, const vrxlong* beg, const int* ind,
            const double* val, const int* local, bool allLocal) {
  if (int s = checkRows(c, rcnt, nz, rhs, sense, beg, ind, val)) return s;
  for (int r = 0; r < rcnt; ++r) {
    int64_t b = beg[r], e = r + 1 < rcnt ? beg[r + 1] : nz;
    CutRow row = makeRow((int)(e - b), ind + b, val + b, rhs[r], sense[r]);
    if (allLocal || (local && local[r])) c->newLocal.push_back(std::move(row));
    else c->newGlobal.push_back(std::move(row));
  }
  return 0;
}

// The integer kinds of information: the others are doubles.
template <class T>
int genIntInfo(vrxcallbackcontext* context, int what, T* data) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (what == VRX_CALLBACKINFO_BEST_SOL || what == VRX_CALLBACKINFO_BEST_BND || what == VRX_CALLBACKINFO_TIME ||
      what == VRX_CALLBACKINFO_DETTIME)
    return fail(c->env, VRXERR_BAD_ARGUMENT, "Callback information %d is not an integer.", what);
  return genInfo(c, what, data);
}

constexpr vrxlong kNodeContexts = VRX_CALLBACKCONTEXT_CANDIDATE | VRX_CALLBACKCONTEXT_RELAXATION |
                                  VRX_CALLBACKCONTEXT_BRANCHING;
constexpr vrxlong kRelaxContexts = VRX_CALLBACKCONTEXT_RELAXATION | VRX_CALLBACKCONTEXT_BRANCHING;

}  // namespace

extern "C" {

int VRXLcallbacksetfunc(vrxenv* env, vrxlp* lp, vrxlong contextmask, vrxgenericcallbackfn fn, void* handle) {
  Env* e = envOf(env);
  if (!e) return VRXERR_NO_ENVIRONMENT;
  if (!lp) return VRXERR_NO_PROBLEM;
  Problem* p = P(lp);
  if (!fn || contextmask == 0) {
    p->genFn = nullptr;
    p->genMask = 0;
    p->genHandle = nullptr;
    return 0;
  }
  p->genFn = fn;
  p->genMask = contextmask;
  p->genHandle = handle;
  return 0;
}

int VRXLcallbackabort(vrxcallbackcontext* context) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  c->genAbort = true;
  return 0;
}

int VRXLcallbackexitcutloop(vrxcallbackcontext* context) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (int s = genIn(c, VRX_CALLBACKCONTEXT_RELAXATION, "VRXLcallbackexitcutloop")) return s;
  c->genExitCutLoop = true;
  return 0;
}

int VRXLcallbackprunenode(vrxcallbackcontext* context) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (int s = genIn(c, kRelaxContexts, "VRXLcallbackprunenode")) return s;
  c->genPrune = true;
  return 0;
}

int VRXLcallbackgetinfoint(vrxcallbackcontext* context, int what, int* data) {
  return genIntInfo(context, what, data);
}

int VRXLcallbackgetinfolong(vrxcallbackcontext* context, int what, vrxlong* data) {
  return genIntInfo(context, what, data);
}

int VRXLcallbackgetinfodbl(vrxcallbackcontext* context, int what, double* data) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  return genInfo(c, what, data);
}

int VRXLcallbackgetrelaxationpoint(vrxcallbackcontext* context, double* x, int begin, int end, double* obj) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (int s = genIn(c, kRelaxContexts, "VRXLcallbackgetrelaxationpoint")) return s;
  if (int s = genColumns(c, c->x.data(), x, begin, end)) return s;
  if (obj) *obj = c->obj;
  return 0;
}

int VRXLcallbackgetrelaxationstatus(vrxcallbackcontext* context, int* status, vrxlong flags) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (int s = genIn(c, kRelaxContexts, "VRXLcallbackgetrelaxationstatus")) return s;
  if (!status) return VRXERR_NULL_POINTER;
  *status = VRX_STAT_OPTIMAL;  // the contexts run on solved node LPs only
  return 0;
}

int VRXLcallbackgetcandidatepoint(vrxcallbackcontext* context, double* x, int begin, int end, double* obj) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (int s = genIn(c, VRX_CALLBACKCONTEXT_CANDIDATE, "VRXLcallbackgetcandidatepoint")) return s;
  if (int s = genColumns(c, c->x.data(), x, begin, end)) return s;
  if (obj) *obj = c->obj;
  return 0;
}

int VRXLcallbackgetcandidateray(vrxcallbackcontext* context, double* x, int begin, int end) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  return fail(c->env, VRXERR_BAD_ARGUMENT, "The candidate is a point, not a ray.");
}

int VRXLcallbackcandidateispoint(vrxcallbackcontext* context, int* ispoint) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (int s = genIn(c, VRX_CALLBACKCONTEXT_CANDIDATE, "VRXLcallbackcandidateispoint")) return s;
  if (!ispoint) return VRXERR_NULL_POINTER;
  *ispoint = 1;
  return 0;
}

int VRXLcallbackcandidateisray(vrxcallbackcontext* context, int* isray) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (int s = genIn(c, VRX_CALLBACKCONTEXT_CANDIDATE, "VRXLcallbackcandidateisray")) return s;
  if (!isray) return VRXERR_NULL_POINTER;
  *isray = 0;
  return 0;
}

int VRXLcallbackgetincumbent(vrxcallbackcontext* context, double* x, int begin, int end, double* obj) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (!c->haveInc) return fail(c->env, VRXERR_NO_SOLN, "No incumbent exists.");
  if (int s = genColumns(c, c->incX.data(), x, begin, end)) return s;
  if (obj) *obj = c->sgn * c->incZ;
  return 0;
}

int VRXLcallbackgetlocallb(vrxcallbackcontext* context, double* lb, int begin, int end) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (!c->cur) return fail(c->env, VRXERR_BAD_ARGUMENT, "No node is being processed.");
  return genColumns(c, c->cur->lb.data(), lb, begin, end);
}

int VRXLcallbackgetlocalub(vrxcallbackcontext* context, double* ub, int begin, int end) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (!c->cur) return fail(c->env, VRXERR_BAD_ARGUMENT, "No node is being processed.");
  return genColumns(c, c->cur->ub.data(), ub, begin, end);
}

int VRXLcallbackgetgloballb(vrxcallbackcontext* context, double* lb, int begin, int end) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  return genColumns(c, c->p->lb.data(), lb, begin, end);
}

int VRXLcallbackgetglobalub(vrxcallbackcontext* context, double* ub, int begin, int end) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  return genColumns(c, c->p->ub.data(), ub, begin, end);
}

int VRXLcallbackaddusercuts(vrxcallbackcontext* context, int rcnt, vrxlong nzcnt, const double* rhs, const char* sense,
                            const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, const int* purgeable,
                            const int* local) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (int s = genIn(c, VRX_CALLBACKCONTEXT_RELAXATION, "VRXLcallbackaddusercuts")) return s;
  return genRows(c, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval, local, false);
}

int VRXLcallbackrejectcandidate(vrxcallbackcontext* context, int rcnt, vrxlong nzcnt, const double* rhs,
                                const char* sense, const vrxlong* rmatbeg, const int* rmatind, const double* rmatval) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (int s = genIn(c, VRX_CALLBACKCONTEXT_CANDIDATE, "VRXLcallbackrejectcandidate")) return s;
  if (int s = genRows(c, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval, nullptr, false)) return s;
  c->genReject = true;
  return 0;
}

int VRXLcallbackrejectcandidatelocal(vrxcallbackcontext* context, int rcnt, vrxlong nzcnt, const double* rhs,
                                     const char* sense, const vrxlong* rmatbeg, const int* rmatind,
                                     const double* rmatval) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (int s = genIn(c, VRX_CALLBACKCONTEXT_CANDIDATE, "VRXLcallbackrejectcandidatelocal")) return s;
  if (int s = genRows(c, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval, nullptr, true)) return s;
  c->genReject = true;
  return 0;
}

int VRXLcallbackpostheursoln(vrxcallbackcontext* context, int cnt, const int* ind, const double* val, double obj,
                             int strategy) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  int n = c->p->ncols();
  if (cnt < 0 || (cnt > 0 && (!ind || !val))) return VRXERR_NULL_POINTER;
  // a partial point is completed from the node's bounds: the lower bound, or 0 inside the bounds
  std::vector<double> x(n);
  for (int j = 0; j < n; ++j) {
    double lo = c->cur ? c->cur->lb[j] : c->p->lb[j], hi = c->cur ? c->cur->ub[j] : c->p->ub[j];
    x[j] = lo > -kInf ? lo : (hi < kInf ? std::min(0.0, hi) : 0.0);
  }
  for (int k = 0; k < cnt; ++k) {
    if (ind[k] < 0 || ind[k] >= n)
      return fail(c->env, VRXERR_COL_INDEX_RANGE, "Column %d of a posted solution is out of range.", ind[k]);
    x[ind[k]] = val[k];
  }
  tryPoint(*c, x);  // an infeasible or worse point is dropped quietly, as the library does with heuristics
  return 0;
}

int VRXLcallbackmakebranch(vrxcallbackcontext* context, int varcnt, const int* varind, const char* varlu,
                           const double* varbd, int rcnt, vrxlong nzcnt, const double* rhs, const char* sense,
                           const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, double nodeest,
                           vrxlong* seqnum) {
  BnbCtx* c = nullptr;
  if (int s = genOf(context, c)) return s;
  if (int s = genIn(c, VRX_CALLBACKCONTEXT_BRANCHING, "VRXLcallbackmakebranch")) return s;
  if (!c->cur) return fail(c->env, VRXERR_BAD_ARGUMENT, "No node is being processed.");
  if (int s = checkBounds(c, varcnt, varind, varlu, varbd)) return s;
  if (int s = checkRows(c, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval)) return s;
  BnbNode* ch = c->child(nodeest);
  applyBounds(ch, varcnt, varind, varlu, varbd);
  applyRows(ch, rcnt, nzcnt, rhs, sense, rmatbeg, rmatind, rmatval);
  return finishBranch(c, ch, nullptr, seqnum);
}

}  // extern "C"
