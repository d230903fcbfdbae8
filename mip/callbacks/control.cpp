// What the MIP and control callbacks read about the search and the node, and
// the branches, cuts and decisions they hand back to the library.
#include <cmath>

#include "mip/callbacks/callback_manager.h"
#include "mip/callbacks/callbacks.h"
#include "mip/solver/evaluator.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

constexpr double kInf = 1e20;

const QorExtractableI* asObject(const QorNumVar& v) { return static_cast<const QorExtractableI*>(v.getImpl()); }

template <class M>
M* managerOf(const QorVorax::CallbackI* cb) {
  QorCallbackManager* m = cb->getManager();
  if (!m) throw QorVorax::Exception("The callback is not in use", 1006);
  return static_cast<M*>(m);
}

void vcheck(const QorCallbackManager* m, int status) {
  if (status) m->solver->vrxthrow(status);
}

// The rows of one constraint: its columns and coefficients and its sense and right-hand side, once or twice.
struct Rows {
  QorCarray<double> rhs;
  QorCarray<char> sense;
  QorCarray<int> beg;
  QorCarray<int> ind;
  QorCarray<double> val;
};

template <class M>
void addRows(Rows& r, const QorConstraintI* c, const M* m) {
  if (!c) return;
  QorCarray<int> idx;
  QorCarray<double> vals;
  double lb, ub;
  QorOptimizationCallbackManager::getConstraint(c, idx, vals, lb, ub, m);
  auto row = [&](char s, double b) {
    r.rhs.add(b);
    r.sense.add(s);
    r.beg.add(static_cast<int>(r.ind.num));
    for (long k = 0; k < idx.num; ++k) {
      r.ind.add(idx[k]);
      r.val.add(vals[k]);
    }
  };
  if (lb == ub) {
    row('E', lb);
    return;
  }
  if (ub < kInf) row('L', ub);
  if (lb > -kInf) row('G', lb);
}


}  // namespace

// ---- Informational queries ----

#define QOR_INFO(Type, name, code)                                  \
  Type QorVorax::MIPInfoCallbackI::name() const {                   \
    Type v{};                                                       \
    managerOf<QorCallbackManager>(this)->getInfo(code, &v);         \
    return v;                                                       \
  }
QOR_INFO(long long, getNnodes64, 140)
QOR_INFO(long long, getNremainingNodes64, 141)
QOR_INFO(long long, getNiterations64, 142)
QOR_INFO(double, getIncumbentObjValue, 101)
QOR_INFO(double, getBestObjValue, 102)
QOR_INFO(double, getCutoff, 106)
QOR_INFO(double, getMIPRelativeGap, 125)
QOR_INFO(int, getMyThreadNum, 123)
#undef QOR_INFO

bool QorVorax::MIPInfoCallbackI::hasIncumbent() const {
  int v = 0;
  managerOf<QorCallbackManager>(this)->getInfo(109, &v);
  return v != 0;
}

int QorVorax::MIPInfoCallbackI::getUserThreads() const {
  int n = VRXEgetmaxthreads(managerOf<QorCallbackManager>(this)->solver->getVoraxEnv());
  return n < 1 ? 1 : n;
}

double QorVorax::MIPInfoCallbackI::getIncumbentValue(const QorNumVar& v) const {
  QorCallbackManager* m = managerOf<QorCallbackManager>(this);
  int col = *m->solver->getVarIndexOrException(asObject(v));
  double x = 0;
  vcheck(m, VRXLgetcallbackincumbent(m->env, m->cbdata, m->site, &x, col, col));
  return x;
}

double QorVorax::MIPInfoCallbackI::getObjCoef(const QorNumVar& v) const {
  QorVoraxI* s = managerOf<QorCallbackManager>(this)->solver;
  int col = *s->getVarIndexOrException(asObject(v));
  double c = 0;
  if (col >= 0) vcheck(managerOf<QorCallbackManager>(this), VRXLgetobj(s->getVoraxEnv(), s->getVoraxLP(), &c, col, col));
  return c;
}

void QorVorax::MIPInfoCallbackI::getObjCoefs(QorNumArray& out, const QorNumVarArray& vars) const {
  out.clear();
  QorVoraxI* s = managerOf<QorCallbackManager>(this)->solver;
  int n = s->getVoraxNcols();
  if (vars.getSize() == 0) return;
  QorCarray<double> all;
  if (n > 0) {
    all.setMinSize(n);
    vcheck(managerOf<QorCallbackManager>(this), VRXLgetobj(s->getVoraxEnv(), s->getVoraxLP(), all.data, 0, n - 1));
  }
  for (long i = 0; i < vars.getSize(); ++i) {
    int col = *s->getVarIndexOrException(vars[i]);
    out.add(col >= 0 && col < n ? all[col] : 0.0);
  }
}

long QorVorax::MIPInfoCallbackI::getNcols() const { return managerOf<QorCallbackManager>(this)->solver->getVoraxNcols(); }
long QorVorax::MIPInfoCallbackI::getNrows() const { return managerOf<QorCallbackManager>(this)->solver->getVoraxNrows(); }

// ---- Control callbacks ----

long long QorControlCallbackManager::getNodeSeq() const {
  long long id = 0;
  vcheck(this, VRXSgetcallbacknodeinfo(env, cbdata, site, 0, 220, &id));
  return id;
}

void* QorControlCallbackManager::getNodeHandle() const {
  void* h = nullptr;
  vcheck(this, VRXSgetcallbacknodeinfo(env, cbdata, site, 0, 210, &h));
  return h;
}

void* QorControlCallbackManager::setNodeHandle(void* data) {
  void* old = nullptr;
  vcheck(this, VRXLcallbacksetuserhandle(env, cbdata, site, data, &old));
  return old;
}

void QorControlCallbackManager::readNode(int which, double* out, int first, int last) const {
  int s = 0;
  switch (which) {
    case 0: s = VRXLgetcallbacknodex(env, cbdata, site, out, first, last); break;
    case 1: s = VRXLgetcallbacknodelb(env, cbdata, site, out, first, last); break;
    default: s = VRXLgetcallbacknodeub(env, cbdata, site, out, first, last); break;
  }
  vcheck(this, s);
}

double QorControlCallbackManager::getObjValue() const {
  double v = 0;
  vcheck(this, VRXLgetcallbacknodeobjval(env, cbdata, site, &v));
  return v;
}

double QorControlCallbackManager::getNodeValue(const QorNumExprI* e) const {
  if (!e) return 0.0;
  int n = solver->getVoraxNcols();
  QorCarray<double> x;
  x.setMinSize(n);
  if (n > 0) readNode(0, x.data, 0, n - 1);
  return VrxEvaluatorI::Eval(solver, e, x.data, n);
}

QorVorax::MIPCallbackI::NodeId QorVorax::ControlCallbackI::getNodeId() const {
  NodeId id;
  id._id = managerOf<QorControlCallbackManager>(this)->getNodeSeq();
  return id;
}

QorVorax::MIPCallbackI::NodeData* QorVorax::ControlCallbackI::getNodeData() const {
  return static_cast<NodeData*>(managerOf<QorControlCallbackManager>(this)->getNodeHandle());
}

QorVorax::MIPCallbackI::NodeData* QorVorax::ControlCallbackI::setNodeData(NodeData* data) {
  return static_cast<NodeData*>(managerOf<QorControlCallbackManager>(this)->setNodeHandle(data));
}

double QorVorax::ControlCallbackI::getObjValue() const {
  return managerOf<QorControlCallbackManager>(this)->getObjValue();
}

namespace {
double nodeColumn(const QorVorax::CallbackI* cb, int which, const QorNumVar& v) {
  auto* m = managerOf<QorControlCallbackManager>(cb);
  int col = *m->solver->getVarIndexOrException(asObject(v));
  double x = 0;
  m->readNode(which, &x, col, col);
  return x;
}

void nodeColumns(const QorVorax::CallbackI* cb, int which, QorNumArray& out, const QorNumVarArray& vars) {
  auto* m = managerOf<QorControlCallbackManager>(cb);
  out.clear();
  if (vars.getSize() == 0) return;
  int n = m->solver->getVoraxNcols();
  QorCarray<double> x;
  x.setMinSize(n);
  if (n > 0) m->readNode(which, x.data, 0, n - 1);
  for (long i = 0; i < vars.getSize(); ++i) {
    int col = *m->solver->getVarIndexOrException(vars[i]);
    out.add(col < 0 || col >= n ? 0.0 : x[col]);
  }
}
}  // namespace

double QorVorax::ControlCallbackI::getLB(const QorNumVar& v) const { return nodeColumn(this, 1, v); }
double QorVorax::ControlCallbackI::getUB(const QorNumVar& v) const { return nodeColumn(this, 2, v); }
double QorVorax::ControlCallbackI::getValue(const QorNumVar& v) const { return nodeColumn(this, 0, v); }
double QorVorax::ControlCallbackI::getValue(const QorNumExprArg& e) const {
  return managerOf<QorControlCallbackManager>(this)->getNodeValue(e.getImpl());
}
void QorVorax::ControlCallbackI::getValues(QorNumArray& values, const QorNumVarArray& vars) const {
  nodeColumns(this, 0, values, vars);
}
void QorVorax::ControlCallbackI::getLBs(QorNumArray& values, const QorNumVarArray& vars) const {
  nodeColumns(this, 1, values, vars);
}
void QorVorax::ControlCallbackI::getUBs(QorNumArray& values, const QorNumVarArray& vars) const {
  nodeColumns(this, 2, values, vars);
}

QorVorax::ControlCallbackI::IntegerFeasibility QorVorax::ControlCallbackI::getFeasibility(const QorNumVar& v) const {
  auto* m = managerOf<QorControlCallbackManager>(this);
  int col = *m->solver->getVarIndexOrException(asObject(v));
  int f = 0;
  vcheck(m, VRXLgetcallbacknodeintfeas(m->env, m->cbdata, m->site, &f, col, col));
  return f >= 0 && f <= 2 ? static_cast<IntegerFeasibility>(f) : ImpliedInfeasible;
}

double QorVorax::ControlCallbackI::getDownPseudoCost(const QorNumVar& v) const {
  auto* m = managerOf<QorControlCallbackManager>(this);
  int col = *m->solver->getVarIndexOrException(asObject(v));
  double pc = 0;
  vcheck(m, VRXLgetcallbackpseudocosts(m->env, m->cbdata, m->site, nullptr, &pc, col, col));
  return pc;
}

double QorVorax::ControlCallbackI::getUpPseudoCost(const QorNumVar& v) const {
  auto* m = managerOf<QorControlCallbackManager>(this);
  int col = *m->solver->getVarIndexOrException(asObject(v));
  double pc = 0;
  vcheck(m, VRXLgetcallbackpseudocosts(m->env, m->cbdata, m->site, &pc, nullptr, col, col));
  return pc;
}

// ---- Node callbacks ----

namespace {
template <class T>
T nodeInfo(const QorVorax::CallbackI* cb, long long node, int which) {
  auto* m = managerOf<QorCallbackManager>(cb);
  T v{};
  vcheck(m, VRXSgetcallbacknodeinfo(m->env, m->cbdata, m->site, node, which, &v));
  return v;
}
}  // namespace

QorVorax::MIPCallbackI::NodeId QorVorax::NodeCallbackI::getNodeId(long long node) const {
  NodeId id;
  id._id = nodeInfo<long long>(this, node, 220);
  return id;
}
double QorVorax::NodeCallbackI::getObjValue(long long node) const { return nodeInfo<double>(this, node, 205); }
double QorVorax::NodeCallbackI::getEstimatedObjValue(long long node) const { return nodeInfo<double>(this, node, 203); }
int QorVorax::NodeCallbackI::getDepth(long long node) const { return nodeInfo<int>(this, node, 204); }
double QorVorax::NodeCallbackI::getInfeasibilitySum(long long node) const { return nodeInfo<double>(this, node, 201); }
int QorVorax::NodeCallbackI::getNinfeasibilities(long long node) const { return nodeInfo<int>(this, node, 202); }
QorVorax::MIPCallbackI::NodeData* QorVorax::NodeCallbackI::getNodeData(long long node) const {
  return static_cast<NodeData*>(nodeInfo<void*>(this, node, 210));
}

QorVorax::MIPCallbackI::NodeData* QorVorax::NodeCallbackI::setNodeData(long long node, NodeData* data) {
  auto* m = managerOf<QorCallbackManager>(this);
  void* old = nullptr;
  vcheck(m, VRXLcallbacksetnodeuserhandle(m->env, m->cbdata, m->site, static_cast<int>(node), data, &old));
  return static_cast<NodeData*>(old);
}

QorNumVar QorVorax::NodeCallbackI::getBranchVar(long long node) const {
  int col = nodeInfo<int>(this, node, 207);
  QorVoraxI* s = managerOf<QorCallbackManager>(this)->solver;
  QorVoraxIndexManager* im = s->colIndexManager;
  if (col < 0 || col >= s->getVoraxNcols() || !im || col >= im->getSize()) return QorNumVar();
  return QorNumVar(static_cast<QorNumVarI*>(im->getObject(col)));
}

long long QorVorax::NodeCallbackI::getNodeNumber64(NodeId id) const {
  auto* m = managerOf<QorCallbackManager>(this);
  long long v = -1;
  vcheck(m, VRXSgetcallbackseqinfo(m->env, m->cbdata, m->site, id._id, 221, &v));
  return v;
}

void QorVorax::NodeCallbackI::selectNode(long long node) {
  auto* m = managerOf<QorCallbackManager>(this);
  if (int* cell = static_cast<int*>(m->data[0].ptr)) *cell = static_cast<int>(node);
  if (m->userAction) *m->userAction = 2;
  m->status = 0;
  m->stopRequested = 1;
}

// ---- Incumbent callbacks ----

double QorVorax::IncumbentCallbackI::getObjValue() const {
  auto* m = managerOf<QorCallbackManager>(this);
  const double* cell = static_cast<const double*>(m->data[0].ptr);
  return cell ? *cell : 0.0;
}

double QorVorax::IncumbentCallbackI::getValue(const QorNumVar& v) const {
  auto* m = managerOf<QorCallbackManager>(this);
  const int* cell = m->solver->getVarIndexOrException(asObject(v));
  if (*cell < 0 || *cell >= m->solver->getVoraxNcols()) m->solver->throwNotExtracted(asObject(v));
  return static_cast<const double*>(m->data[1].ptr)[*cell];
}

double QorVorax::IncumbentCallbackI::getValue(const QorNumExprArg& e) const {
  if (!e.getImpl()) return 0.0;
  auto* m = managerOf<QorCallbackManager>(this);
  return VrxEvaluatorI::Eval(m->solver, e.getImpl(), static_cast<const double*>(m->data[1].ptr),
                             m->solver->getVoraxNcols());
}

void QorVorax::IncumbentCallbackI::getValues(QorNumArray& values, const QorNumVarArray& vars) const {
  values.clear();
  for (long i = 0; i < vars.getSize(); ++i) values.add(getValue(vars(i)));
}

QorVorax::MIPCallbackI::NodeId QorVorax::IncumbentCallbackI::getNodeId() const {
  NodeId id;
  id._id = nodeInfo<long long>(this, 0, 220);
  return id;
}

QorVorax::MIPCallbackI::NodeData* QorVorax::IncumbentCallbackI::getNodeData() const {
  return static_cast<NodeData*>(nodeInfo<void*>(this, 0, 210));
}

QorVorax::MIPCallbackI::NodeData* QorVorax::IncumbentCallbackI::setNodeData(NodeData* data) {
  auto* m = managerOf<QorCallbackManager>(this);
  void* old = nullptr;
  vcheck(m, VRXLcallbacksetuserhandle(m->env, m->cbdata, m->site, data, &old));
  return static_cast<NodeData*>(old);
}

void QorVorax::IncumbentCallbackI::reject() {
  auto* m = managerOf<QorCallbackManager>(this);
  if (m->userAction) *m->userAction = 2;
  if (int* feas = static_cast<int*>(m->data[2].ptr)) *feas = 0;
}

int QorVorax::IncumbentCallbackI::getSolutionSource() const {
  int site = managerOf<QorCallbackManager>(this)->site;
  return site == 111 || site == 118 || site == 119 ? site : 117;
}

// ---- Cuts and lazy constraints ----

void QorCutCallbackManager::addCut(const QorConstraintI* c, int management, bool local) {
  Rows r;
  addRows(r, c, this);
  for (long k = 0; k < r.rhs.num; ++k) {
    int b = r.beg[k], e = k + 1 < r.rhs.num ? r.beg[k + 1] : static_cast<int>(r.ind.num);
    int s = local ? VRXLcutcallbackaddlocal(env, cbdata, site, e - b, r.rhs[k], r.sense[k], r.ind.data + b,
                                            r.val.data + b)
                  : VRXLcutcallbackadd(env, cbdata, site, e - b, r.rhs[k], r.sense[k], r.ind.data + b,
                                       r.val.data + b, management);
    vcheck(this, s);
  }
}

QorConstraint QorVorax::UserCutCallbackI::add(QorConstraint cut, int management) {
  managerOf<QorCutCallbackManager>(this)->addCut(cut.getImpl(), management, false);
  return cut;
}
QorConstraint QorVorax::UserCutCallbackI::addLocal(QorConstraint cut) {
  managerOf<QorCutCallbackManager>(this)->addCut(cut.getImpl(), 0, true);
  return cut;
}
bool QorVorax::UserCutCallbackI::isAfterCutLoop() const { return managerOf<QorCallbackManager>(this)->site == 114; }
void QorVorax::UserCutCallbackI::abortCutLoop() {
  auto* m = managerOf<QorCallbackManager>(this);
  if (m->userAction) *m->userAction = 3;
}
QorConstraint QorVorax::LazyConstraintCallbackI::add(QorConstraint cut, int management) {
  managerOf<QorCutCallbackManager>(this)->addCut(cut.getImpl(), management, false);
  return cut;
}
QorConstraint QorVorax::LazyConstraintCallbackI::addLocal(QorConstraint cut) {
  managerOf<QorCutCallbackManager>(this)->addCut(cut.getImpl(), 0, true);
  return cut;
}
bool QorVorax::LazyConstraintCallbackI::isUnboundedNode() const {
  return managerOf<QorCallbackManager>(this)->site == 116;
}

// ---- Branch callbacks ----

int QorBranchCallbackManager::getBranchType() const {
  int t = static_cast<int>(data[0].value);
  return t == '0' || t == '1' || t == '2' || t == 'A' ? t : 'X';
}

double QorBranchCallbackManager::getBranch(QorNumVarArray vars, QorNumArray bounds, QorIntArray dirs, long i) const {
  vars.clear();
  bounds.clear();
  dirs.clear();
  int nb = getNbranches();
  if (i < 0 || i >= nb) return 0.0;
  const int* beg = static_cast<const int*>(data[4].ptr);
  const int* ind = static_cast<const int*>(data[5].ptr);
  const char* lu = static_cast<const char*>(data[6].ptr);
  const double* bd = static_cast<const double*>(data[7].ptr);
  const double* est = static_cast<const double*>(data[8].ptr);
  long first = beg[i], last = i + 1 < nb ? beg[i + 1] : static_cast<long>(data[3].value);
  QorVoraxIndexManager* im = solver->colIndexManager;
  for (long k = first; k < last; ++k) {
    int col = ind[k];
    QorExtractableI* v = im && col >= 0 && col < im->getSize() ? im->getObject(col) : nullptr;
    vars.add(QorNumVar(static_cast<QorNumVarI*>(v)));
    bounds.add(bd[k]);
    dirs.add(lu[k] == 'U' ? -1 : 1);
    if (lu[k] != 'L' && lu[k] != 'U') {
      vars.add(QorNumVar(static_cast<QorNumVarI*>(v)));
      bounds.add(bd[k]);
      dirs.add(-1);
    }
  }
  return est ? est[i] : 0.0;
}

double QorBranchCallbackManager::getBranch(QorConstraintArray ranges, long i) const {
  ranges.clear();
  int nb = getNbranches();
  if (i < 0 || i >= nb) return 0.0;
  const double* est = static_cast<const double*>(data[8].ptr);
  int rcnt = 0;
  vrxlong nz = 0, surplus = 0;
  int s = VRXLgetcallbackbranchconstraints(env, cbdata, site, static_cast<int>(i), &rcnt, &nz, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, 0, &surplus);
  if (s && s != 1207) vcheck(this, s);
  if (rcnt > 0) {
    QorCarray<double> rhs(rcnt), val(-surplus > 0 ? -surplus : 1);
    QorCarray<char> sense(rcnt);
    QorCarray<vrxlong> beg(rcnt);
    QorCarray<int> ind(-surplus > 0 ? -surplus : 1);
    vcheck(this, VRXLgetcallbackbranchconstraints(env, cbdata, site, static_cast<int>(i), &rcnt, &nz, rhs.data,
                                                 sense.data, beg.data, ind.data, val.data, -surplus, &surplus));
    QorVoraxIndexManager* im = solver->colIndexManager;
    for (int r = 0; r < rcnt; ++r) {
      QorExpr e(QorEnv(solver->getEnv()));
      vrxlong end = r + 1 < rcnt ? beg[r + 1] : nz;
      for (vrxlong k = beg[r]; k < end; ++k) {
        int col = ind[k];
        if (!im || col < 0 || col >= im->getSize() || !im->getObject(col)) continue;
        e += val[k] * QorNumVar(static_cast<QorNumVarI*>(im->getObject(col)));
      }
      if (sense[r] == 'E') ranges.add(e == rhs[r]);
      else if (sense[r] == 'L') ranges.add(e <= rhs[r]);
      else ranges.add(e >= rhs[r]);
    }
  }
  return est ? est[i] : 0.0;
}

void QorBranchCallbackManager::accepted() {
  if (userAction) *userAction = 2;
  status = 0;
  stopRequested = 1;
}

void QorBranchCallbackManager::prune() { accepted(); }

long long QorBranchCallbackManager::makeBranch(long i, void* d) {
  vrxlong seq = -1;
  vcheck(this, VRXSbranchcallbackbranchasVORAX(env, cbdata, site, static_cast<int>(i), d, &seq));
  accepted();
  return seq;
}

long long QorBranchCallbackManager::makeBranch(const QorConstraintArray* cons, const QorNumVarArray* vars,
                                               const QorNumArray* bounds, const QorIntArray* dirs, double estimate,
                                               void* d) {
  QorCarray<int> bind;
  QorCarray<char> blu;
  QorCarray<double> bbd;
  if (vars && vars->getSize() > 0) {
    long k = vars->getSize();
    if (!bounds || !dirs || bounds->getSize() != k || dirs->getSize() != k)
      throw QorVorax::Exception("arrays have different lengths", 1003);
    bind.reserve(k);
    blu.reserve(k);
    bbd.reserve(k);
    for (long j = 0; j < k; ++j) {
      bind.add(*solver->getVarIndexOrException((*vars)[j]));
      blu.add((*dirs)[j] == 1 ? 'L' : 'U');
      bbd.add((*bounds)[j]);
    }
  }
  Rows r;
  if (cons)
    for (long j = 0; j < cons->getSize(); ++j) addRows(r, cons->get(j), this);
  vrxlong seq = -1;
  int nb = static_cast<int>(bind.num), nr = static_cast<int>(r.rhs.num), nz = static_cast<int>(r.ind.num);
  int s;
  if (nr == 0)
    s = VRXSbranchcallbackbranchbds(env, cbdata, site, nb, bind.data, blu.data, bbd.data, estimate, d, &seq);
  else if (nb == 0)
    s = VRXLbranchcallbackbranchconstraints(env, cbdata, site, nr, nz, r.rhs.data, r.sense.data, r.beg.data,
                                            r.ind.data, r.val.data, estimate, d, &seq);
  else
    s = VRXLbranchcallbackbranchgeneral(env, cbdata, site, nb, bind.data, blu.data, bbd.data, nr, nz, r.rhs.data,
                                        r.sense.data, r.beg.data, r.ind.data, r.val.data, estimate, d, &seq);
  vcheck(this, s);
  accepted();
  return seq;
}

int QorVorax::BranchCallbackI::getNbranches() const { return managerOf<QorBranchCallbackManager>(this)->getNbranches(); }
int QorVorax::BranchCallbackI::getBranchType() const {
  return managerOf<QorBranchCallbackManager>(this)->getBranchType();
}
double QorVorax::BranchCallbackI::getBranch(QorConstraintArray ranges, long i) const {
  return managerOf<QorBranchCallbackManager>(this)->getBranch(ranges, i);
}
double QorVorax::BranchCallbackI::getBranch(QorNumVarArray vars, QorNumArray bounds, QorIntArray dirs, long i) const {
  return managerOf<QorBranchCallbackManager>(this)->getBranch(vars, bounds, dirs, i);
}
void QorVorax::BranchCallbackI::prune() { managerOf<QorBranchCallbackManager>(this)->prune(); }

namespace {
QorVorax::MIPCallbackI::NodeId idOf(long long seq) {
  QorVorax::MIPCallbackI::NodeId id;
  id._id = seq;
  return id;
}
}  // namespace

QorVorax::MIPCallbackI::NodeId QorVorax::BranchCallbackI::makeBranch(long i, NodeData* data) {
  return idOf(managerOf<QorBranchCallbackManager>(this)->makeBranch(i, data));
}

QorVorax::MIPCallbackI::NodeId QorVorax::BranchCallbackI::makeBranch(const QorNumVar& v, double bound,
                                                                     BranchDirection dir, double estimate,
                                                                     NodeData* data) {
  QorEnv e(getEnv());
  QorNumVarArray vars(e);
  QorNumArray bounds(e, 0);
  QorIntArray dirs(e, 0);
  vars.add(v);
  bounds.add(bound);
  dirs.add(dir);
  long long seq = 0;
  try {
    seq = managerOf<QorBranchCallbackManager>(this)->makeBranch(nullptr, &vars, &bounds, &dirs, estimate, data);
  } catch (...) {
    vars.end();
    bounds.end();
    dirs.end();
    throw;
  }
  vars.end();
  bounds.end();
  dirs.end();
  return idOf(seq);
}

QorVorax::MIPCallbackI::NodeId QorVorax::BranchCallbackI::makeBranch(QorNumVarArray vars, QorNumArray bounds,
                                                                     QorIntArray dirs, double estimate,
                                                                     NodeData* data) {
  return idOf(managerOf<QorBranchCallbackManager>(this)->makeBranch(nullptr, &vars, &bounds, &dirs, estimate, data));
}

QorVorax::MIPCallbackI::NodeId QorVorax::BranchCallbackI::makeBranch(const QorConstraint& c, double estimate,
                                                                     NodeData* data) {
  QorConstraintArray cons{QorEnv(getEnv())};
  cons.add(c);
  long long seq = 0;
  try {
    seq = managerOf<QorBranchCallbackManager>(this)->makeBranch(&cons, nullptr, nullptr, nullptr, estimate, data);
  } catch (...) {
    cons.end();
    throw;
  }
  cons.end();
  return idOf(seq);
}

QorVorax::MIPCallbackI::NodeId QorVorax::BranchCallbackI::makeBranch(QorConstraintArray cons, double estimate,
                                                                     NodeData* data) {
  return idOf(managerOf<QorBranchCallbackManager>(this)->makeBranch(&cons, nullptr, nullptr, nullptr, estimate, data));
}

QorVorax::MIPCallbackI::NodeId QorVorax::BranchCallbackI::makeBranch(QorConstraintArray cons, QorNumVarArray vars,
                                                                     QorNumArray bounds, QorIntArray dirs,
                                                                     double estimate, NodeData* data) {
  return idOf(managerOf<QorBranchCallbackManager>(this)->makeBranch(&cons, &vars, &bounds, &dirs, estimate, data));
}

// ---- Heuristic and solve callbacks ----

void QorControlCallbackManager::optimizeNodeLP(int alg, bool raise) {
  int s = 0;
  switch (alg) {
    case 0:
    case 2: s = VRXLdualopt(env, nodeLP); break;
    case 1: s = VRXLprimopt(env, nodeLP); break;
    case 3: s = VRXLhybnetopt(env, nodeLP, 100); break;
    case 4: s = VRXLhybbaropt(env, nodeLP, 0); break;
    default: return;
  }
  if (raise) vcheck(this, s);
}

int QorControlCallbackManager::nodeLPStatus() const {
  return QorVoraxI::handleSolveStatus(VRXLgetstat(env, nodeLP));
}

int QorControlCallbackManager::nodeLPFlag(bool primal) const {
  int flag = 0;
  if (primal) VRXLsolninfo(env, nodeLP, nullptr, nullptr, &flag, nullptr);
  else VRXLsolninfo(env, nodeLP, nullptr, nullptr, nullptr, &flag);
  return flag;
}

QorAlgorithm::Status QorControlCallbackManager::nodeLPAlgorithmStatus() const {
  int primal = 0, dual = 0;
  VRXLsolninfo(env, nodeLP, nullptr, nullptr, &primal, &dual);
  return QorVoraxI::VoraxToAlgorithmStatus(nodeLPStatus(), primal, dual);
}

void QorControlCallbackManager::setNodeLPBounds(const QorNumVarArray& vars, const QorNumArray& lbs,
                                                const QorNumArray& ubs) {
  long k = vars.getSize();
  if (lbs.getSize() < k || ubs.getSize() < k) throw QorVorax::Exception("arrays have different lengths", 1003);
  QorCarray<int> cols(k);
  QorCarray<char> kinds(k);
  QorCarray<double> vals(k);
  for (long i = 0; i < k; ++i) cols.add(*solver->getVarIndexOrException(vars[i]));
  for (long i = 0; i < k; ++i) {
    kinds.add('L');
    vals.add(lbs[i]);
  }
  vcheck(this, VRXLchgbds(env, nodeLP, static_cast<int>(k), cols.data, kinds.data, vals.data));
  for (long i = 0; i < k; ++i) {
    kinds[i] = 'U';
    vals[i] = ubs[i];
  }
  vcheck(this, VRXLchgbds(env, nodeLP, static_cast<int>(k), cols.data, kinds.data, vals.data));
}

void QorVorax::HeuristicCallbackI::setBounds(const QorNumVar& v, double lb, double ub) {
  QorEnv e(getEnv());
  QorNumVarArray vars(e);
  QorNumArray lbs(e, 0), ubs(e, 0);
  vars.add(v);
  lbs.add(lb);
  ubs.add(ub);
  try {
    managerOf<QorControlCallbackManager>(this)->setNodeLPBounds(vars, lbs, ubs);
  } catch (...) {
    vars.end();
    lbs.end();
    ubs.end();
    throw;
  }
  vars.end();
  lbs.end();
  ubs.end();
}

void QorVorax::HeuristicCallbackI::setBounds(const QorNumVarArray& vars, const QorNumArray& lbs,
                                             const QorNumArray& ubs) {
  managerOf<QorControlCallbackManager>(this)->setNodeLPBounds(vars, lbs, ubs);
}

bool QorVorax::HeuristicCallbackI::solve(int alg) {
  auto* m = managerOf<QorControlCallbackManager>(this);
  m->optimizeNodeLP(alg, false);
  QorAlgorithm::Status s = m->nodeLPAlgorithmStatus();
  return s == QorAlgorithm::Feasible || s == QorAlgorithm::Optimal;
}

QorAlgorithm::Status QorVorax::HeuristicCallbackI::getStatus() const {
  return managerOf<QorControlCallbackManager>(this)->nodeLPAlgorithmStatus();
}
QorVorax::VoraxStatus QorVorax::HeuristicCallbackI::getVoraxStatus() const {
  return static_cast<QorVorax::VoraxStatus>(managerOf<QorControlCallbackManager>(this)->nodeLPStatus());
}
bool QorVorax::HeuristicCallbackI::isPrimalFeasible() const {
  return managerOf<QorControlCallbackManager>(this)->nodeLPFlag(true) != 0;
}
bool QorVorax::HeuristicCallbackI::isDualFeasible() const {
  return managerOf<QorControlCallbackManager>(this)->nodeLPFlag(false) != 0;
}

void QorVorax::HeuristicCallbackI::setSolution(const QorNumVarArray& vars, const QorNumArray& values,
                                               double objective, bool objectiveGiven) {
  auto* m = managerOf<QorControlCallbackManager>(this);
  double* x = static_cast<double*>(m->data[1].ptr);
  int n = m->solver->getVoraxNcols();
  if (!x) return;
  if (n > 0) m->readNode(0, x, 0, n - 1);
  for (long i = 0; i < vars.getSize() && i < values.getSize(); ++i) {
    int col = *m->solver->getVarIndexOrException(vars[i]);
    if (col >= 0 && col < n) x[col] = values[i];
  }
  double obj = objectiveGiven ? objective : VRXEobjfromx(m->solver->getVoraxLP(), x);
  if (double* cell = static_cast<double*>(m->data[0].ptr)) *cell = obj;
  if (int* check = static_cast<int*>(m->data[2].ptr)) *check = 1;
  if (m->userAction) *m->userAction = 2;
  m->status = 0;
  m->stopRequested = 1;
}

bool QorVorax::SolveCallbackI::solve(int alg) {
  auto* m = managerOf<QorControlCallbackManager>(this);
  if (alg >= 0 && alg <= 4) m->optimizeNodeLP(alg, true);
  int s = m->nodeLPStatus();
  return s == 1 || s == 2;
}

QorAlgorithm::Status QorVorax::SolveCallbackI::getStatus() const {
  return managerOf<QorControlCallbackManager>(this)->nodeLPAlgorithmStatus();
}
QorVorax::VoraxStatus QorVorax::SolveCallbackI::getVoraxStatus() const {
  return static_cast<QorVorax::VoraxStatus>(managerOf<QorControlCallbackManager>(this)->nodeLPStatus());
}
bool QorVorax::SolveCallbackI::isPrimalFeasible() const {
  return managerOf<QorControlCallbackManager>(this)->nodeLPFlag(true) != 0;
}
bool QorVorax::SolveCallbackI::isDualFeasible() const {
  return managerOf<QorControlCallbackManager>(this)->nodeLPFlag(false) != 0;
}

void QorVorax::SolveCallbackI::useSolution() {
  auto* m = managerOf<QorCallbackManager>(this);
  if (m->userAction) *m->userAction = 2;
  m->status = 0;
  m->stopRequested = 1;
}

// ---- Feasibilities and slacks ----

void QorVorax::ControlCallbackI::getFeasibilities(QorIntArray& out, const QorNumVarArray& vars) const {
  auto* m = managerOf<QorControlCallbackManager>(this);
  out.clear();
  if (vars.getSize() == 0) return;
  // one request over the columns from the smallest to the largest one named
  long first = -1, last = -1;
  for (long i = 0; i < vars.getSize(); ++i) {
    int col = *m->solver->getVarIndexOrException(vars[i]);
    if (col < 0) continue;
    if (first < 0 || col < first) first = col;
    if (col > last) last = col;
  }
  QorCarray<int> codes;
  if (first >= 0) {
    codes.setMinSize(last - first + 1);
    vcheck(m, VRXLgetcallbacknodeintfeas(m->env, m->cbdata, m->site, codes.data, static_cast<int>(first),
                                         static_cast<int>(last)));
  }
  for (long i = 0; i < vars.getSize(); ++i) {
    int col = *m->solver->getVarIndexOrException(vars[i]);
    int f = col < 0 ? -1 : codes[col - first];
    out.add(f >= 0 && f <= 2 ? f : -1);
  }
}

namespace {
// Slacks of ranges at a point: linear rows from the problem, quadratic constraints from their own slacks.
void slacksAt(QorCallbackManager* m, const double* x, QorNumArray& out, const QorConstraintArray& ranges) {
  out.clear();
  if (ranges.getSize() == 0) return;
  QorVoraxI* s = m->solver;
  QorCarray<double> rows, qcs;
  rows.setMinSize(s->getVoraxNrows() > 0 ? s->getVoraxNrows() : 0);
  if (s->getVoraxNrows() > 0) vcheck(m, VRXLslackfromx(s->getVoraxEnv(), s->getVoraxLP(), x, rows.data));
  if (s->getVoraxNQCs() > 0) {
    qcs.setMinSize(s->getVoraxNQCs());
    vcheck(m, VRXLqconstrslackfromx(s->getVoraxEnv(), s->getVoraxLP(), x, qcs.data));
  }
  for (long i = 0; i < ranges.getSize(); ++i) {
    int row = *s->getConIndexOrException(ranges[i]);
    if (row < 0) {
      out.add(0.0);
      continue;
    }
    QorVoraxIndexManager* qm = s->qcIndexManager;
    bool quad = row < s->getVoraxNQCs() && qm && row < qm->getSize() && qm->getObject(row) == ranges[i];
    out.add(quad ? qcs[row] : row < s->getVoraxNrows() ? rows[row] : 0.0);
  }
}

double oneSlack(const QorVorax::CallbackI* cb, const QorConstraint& range,
                void (*many)(const QorVorax::CallbackI*, QorNumArray&, const QorConstraintArray&)) {
  QorEnv e(cb->getEnv());
  QorConstraintArray one(e);
  QorNumArray out(e, 0);
  one.add(range);
  double v = 0;
  try {
    many(cb, out, one);
    v = out.getSize() > 0 ? out[0] : 0.0;
  } catch (...) {
    one.end();
    out.end();
    throw;
  }
  one.end();
  out.end();
  return v;
}
}  // namespace

void QorVorax::ControlCallbackI::getSlacks(QorNumArray& out, const QorConstraintArray& ranges) const {
  auto* m = managerOf<QorControlCallbackManager>(this);
  out.clear();
  if (ranges.getSize() == 0) return;
  int n = m->solver->getVoraxNcols();
  QorCarray<double> x;
  x.setMinSize(n > 0 ? n : 0);
  if (n > 0) m->readNode(0, x.data, 0, n - 1);
  slacksAt(m, x.data, out, ranges);
}

double QorVorax::ControlCallbackI::getSlack(const QorConstraint& range) const {
  return oneSlack(this, range, [](const QorVorax::CallbackI* cb, QorNumArray& out, const QorConstraintArray& r) {
    static_cast<const ControlCallbackI*>(cb)->getSlacks(out, r);
  });
}

void QorVorax::IncumbentCallbackI::getSlacks(QorNumArray& out, const QorConstraintArray& ranges) const {
  auto* m = managerOf<QorCallbackManager>(this);
  slacksAt(m, static_cast<const double*>(m->data[1].ptr), out, ranges);
}

double QorVorax::IncumbentCallbackI::getSlack(const QorConstraint& range) const {
  return oneSlack(this, range, [](const QorVorax::CallbackI* cb, QorNumArray& out, const QorConstraintArray& r) {
    static_cast<const IncumbentCallbackI*>(cb)->getSlacks(out, r);
  });
}

void QorVorax::SolveCallbackI::setStart(const QorNumArray& x, const QorNumVarArray& vars, const QorNumArray& pi,
                                        const QorConstraintArray& ranges) {
  auto* m = managerOf<QorControlCallbackManager>(this);
  QorVoraxI* s = m->solver;
  int n = s->getVoraxNcols(), rows = s->getVoraxNrows();
  QorCarray<double> primal, dual;
  primal.setMinSize(n > 0 ? n : 0);
  dual.setMinSize(rows > 0 ? rows : 0);
  for (long j = 0; j < primal.num; ++j) primal[j] = 0;
  for (long i = 0; i < dual.num; ++i) dual[i] = 0;
  for (long k = 0; k < vars.getSize() && k < x.getSize(); ++k) {
    int col = *s->getVarIndexOrException(vars[k]);
    if (col >= 0 && col < n) primal[col] = x[k];
  }
  for (long k = 0; k < ranges.getSize() && k < pi.getSize(); ++k) {
    int row = *s->getConIndexOrException(ranges[k]);
    if (row >= 0 && row < rows) dual[row] = pi[k];
  }
  vcheck(m, VRXLcopystart(m->env, m->nodeLP, nullptr, nullptr, vars.getSize() > 0 ? primal.data : nullptr, nullptr,
                          nullptr, ranges.getSize() > 0 ? dual.data : nullptr));
}
