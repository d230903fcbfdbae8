// Operations of the generic callback context and the library's entry point.
#include "mip/callbacks/generic_context.h"

#include "mip/callbacks/callback_manager.h"
#include "mip/callbacks/callback_utils.h"
#include "mip/solver/evaluator.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"

namespace {

constexpr double kMaxFinite = 1.7976931348623157e308;

void raise(const QorVoraxI* s, int status) {
  if (status) s->vrxthrow(status);
}

int columnOf(const QorVoraxI* s, const QorNumVar& v) {
  return *s->getVarIndexOrException(static_cast<const QorExtractableI*>(v.getImpl()));
}

typedef QorCallbackUtils::Getter Getter;

double pointAt(const QorVorax::Callback::Context* c, Getter g, const QorNumVar& v) {
  int j = columnOf(c->solver, v);
  double x = 0;
  raise(c->solver, g(c->context, &x, j, j, nullptr));
  return x;
}

double objectiveOf(const QorVorax::Callback::Context* c, Getter g) {
  double obj = 0;
  raise(c->solver, g(c->context, nullptr, 0, -1, &obj));
  return obj;
}

double valueAt(const QorVorax::Callback::Context* c, Getter g, const QorNumExprArg& e) {
  if (!e.getImpl()) return 0.0;
  int n = c->solver->getVoraxNcols();
  QorCarray<double> x;
  if (n > 0) x.setMinSize(n);
  raise(c->solver, g(c->context, x.data, 0, n - 1, nullptr));
  return VrxEvaluatorI::Eval(c->solver, e.getImpl(), x.data, n);
}

// The rows of one range, as the library takes them: "E", or "L" then "G" for its finite sides.
template <class Send>
void eachRow(const QorVorax::Callback::Context* c, const QorConstraintI* range, Send send) {
  QorCarray<int> idx;
  QorCarray<double> val;
  double lb = -1e20, ub = 1e20;
  QorOptimizationCallbackManager::getConstraint(range, idx, val, lb, ub, c->solver);
  int nz = static_cast<int>(idx.num);
  if (lb == ub) {
    send(lb, 'E', nz, idx.data, val.data);
    return;
  }
  if (ub < 1e20 && ub <= kMaxFinite) send(ub, 'L', nz, idx.data, val.data);
  if (lb > -1e20 && lb >= -kMaxFinite) send(lb, 'G', nz, idx.data, val.data);
}

template <class Reject>
void rejectWith(const QorVorax::Callback::Context* c, const QorConstraintI* range, Reject r) {
  if (!range) {
    raise(c->solver, r(c->context, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
    return;
  }
  eachRow(c, range, [&](double rhs, char sense, int nz, const int* ind, const double* val) {
    vrxlong beg = 0;
    raise(c->solver, r(c->context, 1, nz, &rhs, &sense, &beg, ind, val));
  });
}

}  // namespace

int QorVorax::Callback::Context::getIntInfo(Info::Infos what) const {
  int v = 0;
  raise(solver, VRXLcallbackgetinfoint(context, what, &v));
  return v;
}
long long QorVorax::Callback::Context::getLongInfo(Info::Infos what) const {
  vrxlong v = 0;
  raise(solver, VRXLcallbackgetinfolong(context, what, &v));
  return v;
}
double QorVorax::Callback::Context::getDoubleInfo(Info::Infos what) const {
  double v = 0;
  raise(solver, VRXLcallbackgetinfodbl(context, what, &v));
  return v;
}
bool QorVorax::Callback::Context::isCandidatePoint() const {
  int f = 0;
  raise(solver, VRXLcallbackcandidateispoint(context, &f));
  return f != 0;
}
bool QorVorax::Callback::Context::isCandidateRay() const {
  int f = 0;
  raise(solver, VRXLcallbackcandidateisray(context, &f));
  return f != 0;
}

double QorVorax::Callback::Context::getCandidatePoint(const QorNumVar& v) const {
  return pointAt(this, VRXXcallbackgetcandidatepoint, v);
}
double QorVorax::Callback::Context::getRelaxationPoint(const QorNumVar& v) const {
  return pointAt(this, VRXXcallbackgetrelaxationpoint, v);
}
double QorVorax::Callback::Context::getIncumbent(const QorNumVar& v) const {
  return pointAt(this, VRXXcallbackgetincumbent, v);
}
double QorVorax::Callback::Context::getLocalLB(const QorNumVar& v) const {
  return pointAt(this, QorCallbackUtils::wrapGetLocalLB, v);
}
double QorVorax::Callback::Context::getLocalUB(const QorNumVar& v) const {
  return pointAt(this, QorCallbackUtils::wrapGetLocalUB, v);
}
double QorVorax::Callback::Context::getGlobalLB(const QorNumVar& v) const {
  return pointAt(this, QorCallbackUtils::wrapGetGlobalLB, v);
}
double QorVorax::Callback::Context::getGlobalUB(const QorNumVar& v) const {
  return pointAt(this, QorCallbackUtils::wrapGetGlobalUB, v);
}

#define QOR_CONTEXT_VECTOR(name, getter)                                                         \
  void QorVorax::Callback::Context::name(const QorNumVarArray& vars, QorNumArray& out) const {   \
    QorCallbackUtils::getVector(vars, out, solver, context, getter, nullptr);                    \
  }
QOR_CONTEXT_VECTOR(getCandidatePoint, VRXXcallbackgetcandidatepoint)
QOR_CONTEXT_VECTOR(getRelaxationPoint, VRXXcallbackgetrelaxationpoint)
QOR_CONTEXT_VECTOR(getIncumbent, VRXXcallbackgetincumbent)
QOR_CONTEXT_VECTOR(getLocalLB, QorCallbackUtils::wrapGetLocalLB)
QOR_CONTEXT_VECTOR(getLocalUB, QorCallbackUtils::wrapGetLocalUB)
QOR_CONTEXT_VECTOR(getGlobalLB, QorCallbackUtils::wrapGetGlobalLB)
QOR_CONTEXT_VECTOR(getGlobalUB, QorCallbackUtils::wrapGetGlobalUB)
#undef QOR_CONTEXT_VECTOR

double QorVorax::Callback::Context::getCandidateObjective() const {
  return objectiveOf(this, VRXXcallbackgetcandidatepoint);
}
double QorVorax::Callback::Context::getRelaxationObjective() const {
  return objectiveOf(this, VRXXcallbackgetrelaxationpoint);
}
double QorVorax::Callback::Context::getIncumbentObjective() const { return objectiveOf(this, VRXXcallbackgetincumbent); }
double QorVorax::Callback::Context::getCandidateValue(const QorNumExprArg& e) const {
  return valueAt(this, VRXXcallbackgetcandidatepoint, e);
}
double QorVorax::Callback::Context::getRelaxationValue(const QorNumExprArg& e) const {
  return valueAt(this, VRXXcallbackgetrelaxationpoint, e);
}
double QorVorax::Callback::Context::getIncumbentValue(const QorNumExprArg& e) const {
  return valueAt(this, VRXXcallbackgetincumbent, e);
}

int QorVorax::Callback::Context::getRelaxationStatusInt(long long flags) const {
  int st = 0;
  raise(solver, VRXLcallbackgetrelaxationstatus(context, &st, flags));
  return st;
}
QorVorax::VoraxStatus QorVorax::Callback::Context::getRelaxationStatus(long long flags) const {
  return static_cast<QorVorax::VoraxStatus>(QorVoraxI::handleSolveStatus(getRelaxationStatusInt(flags)));
}

void QorVorax::Callback::Context::pruneCurrentNode() const { raise(solver, VRXLcallbackprunenode(context)); }
void QorVorax::Callback::Context::exitCutLoop() const { raise(solver, VRXLcallbackexitcutloop(context)); }
void QorVorax::Callback::Context::abort() const { VRXLcallbackabort(context); }

QorRange QorVorax::Callback::Context::rejectCandidate(QorRange range) const {
  rejectWith(this, range.getImpl(), VRXLcallbackrejectcandidate);
  return range;
}
QorRange QorVorax::Callback::Context::rejectCandidateLocal(QorRange range) const {
  rejectWith(this, range.getImpl(), VRXLcallbackrejectcandidatelocal);
  return range;
}
void QorVorax::Callback::Context::rejectCandidate(const QorConstraintArray& ranges) const {
  if (!ranges.getImpl()) return rejectWith(this, nullptr, VRXLcallbackrejectcandidate);
  for (long i = 0; i < ranges.getSize(); ++i) rejectWith(this, ranges.get(i), VRXLcallbackrejectcandidate);
}
void QorVorax::Callback::Context::rejectCandidateLocal(const QorConstraintArray& ranges) const {
  if (!ranges.getImpl()) return rejectWith(this, nullptr, VRXLcallbackrejectcandidatelocal);
  for (long i = 0; i < ranges.getSize(); ++i) rejectWith(this, ranges.get(i), VRXLcallbackrejectcandidatelocal);
}

QorRange QorVorax::Callback::Context::addUserCut(QorRange cut, int management, long local) const {
  if (!cut.getImpl()) return cut;
  int isLocal = local ? 1 : 0;
  eachRow(this, cut.getImpl(), [&](double rhs, char sense, int nz, const int* ind, const double* val) {
    vrxlong beg = 0;
    raise(solver, VRXLcallbackaddusercuts(context, 1, nz, &rhs, &sense, &beg, ind, val, &management, &isLocal));
  });
  return cut;
}

long long QorVorax::Callback::Context::makeBranch(const QorNumVar& v, double bound, BranchDirection dir,
                                                 double estimate) const {
  int j = columnOf(solver, v);
  char letter = dir == BranchUp ? 'L' : 'U';
  vrxlong seq = -1;
  raise(solver, VRXLcallbackmakebranch(context, 1, &j, &letter, &bound, 0, 0, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, estimate, &seq));
  return seq;
}

long long QorVorax::Callback::Context::makeBranch(const QorNumVarArray& vars, const QorNumArray& bounds,
                                                 const QorIntArray& dirs, double estimate) const {
  return QorCallbackUtils::makeBranch(&vars, &bounds, &dirs, nullptr, estimate, context, solver);
}

long long QorVorax::Callback::Context::makeBranch(const QorNumVarArray& vars, const QorNumArray& bounds,
                                                 const QorIntArray& dirs, const QorConstraintArray& ranges,
                                                 double estimate) const {
  return QorCallbackUtils::makeBranch(&vars, &bounds, &dirs, &ranges, estimate, context, solver);
}

long long QorVorax::Callback::Context::makeBranch(const QorConstraintArray& ranges, double estimate) const {
  return QorCallbackUtils::makeBranch(static_cast<const QorNumVarArray*>(nullptr), nullptr, nullptr, &ranges, estimate,
                                      context, solver);
}

void QorVorax::Callback::Context::postHeuristicSolution(const QorNumVarArray& vars, const QorNumArray& values,
                                                        double objective, SolutionStrategy::Types strategy) const {
  QorCarray<int> cols;
  QorCarray<double> vals;
  long k = vars.getSize();
  cols.reserve(k);
  vals.reserve(k);
  for (long i = 0; i < k; ++i) {
    cols.add(*solver->getVarIndexOrException(vars[i]));
    vals.add(values[i]);
  }
  int count = k > 2147483647L ? 2147483647 : static_cast<int>(k);
  raise(solver, VRXLcallbackpostheursoln(context, count, cols.data, vals.data, objective, strategy));
}

void QorVorax::Callback::Context::getIndices(const QorNumVarArray& vars, QorIntArray& out) const {
  out.clear();
  for (long i = 0; i < vars.getSize(); ++i) {
    int col = *solver->getVarIndexOrException(vars[i]);
    out.add(col < 0 ? -1 : col);
  }
}

// ---- Entry point ----

extern "C" int QorGenericCallback(vrxcallbackcontext* context, vrxlong contextId, void* handle) {
  auto* h = static_cast<QorVoraxCallbackManager::Handle*>(handle);
  QorVorax::Callback::Context c(context, contextId, h->env, h->solver);
  try {
    static_cast<QorVorax::Callback::Function*>(h->object)->invoke(c);
  } catch (const QorVorax::Exception& e) {
    h->manager->storeException(e);
    return 1006;
  } catch (const QorException& e) {
    h->manager->storeException(e);
    return 1006;
  } catch (...) {
    h->manager->storeUnknownException();
    return 1006;
  }
  return 0;
}
