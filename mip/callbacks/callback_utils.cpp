// Getter adapters, the vector getter and the branch builder of the generic callback context.
#include "mip/callbacks/callback_utils.h"

#include "mip/callbacks/callbacks.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/arrays.h"
#include "modelling/expr/expr_arrays.h"

namespace {
constexpr double kMaxFinite = 1.7976931348623157e308;
}

int VRXXcallbackgetcandidatepoint(vrxcallbackcontext* context, double* x, int first, int last, double* obj) {
  return VRXLcallbackgetcandidatepoint(context, x, first, last, obj);
}
int VRXXcallbackgetrelaxationpoint(vrxcallbackcontext* context, double* x, int first, int last, double* obj) {
  return VRXLcallbackgetrelaxationpoint(context, x, first, last, obj);
}
int VRXXcallbackgetincumbent(vrxcallbackcontext* context, double* x, int first, int last, double* obj) {
  return VRXLcallbackgetincumbent(context, x, first, last, obj);
}

int QorCallbackUtils::wrapGetLocalLB(vrxcallbackcontext* context, double* x, int first, int last, double*) {
  return VRXLcallbackgetlocallb(context, x, first, last);
}
int QorCallbackUtils::wrapGetLocalUB(vrxcallbackcontext* context, double* x, int first, int last, double*) {
  return VRXLcallbackgetlocalub(context, x, first, last);
}
int QorCallbackUtils::wrapGetGlobalLB(vrxcallbackcontext* context, double* x, int first, int last, double*) {
  return VRXLcallbackgetgloballb(context, x, first, last);
}
int QorCallbackUtils::wrapGetGlobalUB(vrxcallbackcontext* context, double* x, int first, int last, double*) {
  return VRXLcallbackgetglobalub(context, x, first, last);
}

void QorCallbackUtils::getVector(QorNumVarArray vars, QorNumArray& out, QorVoraxI* solver,
                                 vrxcallbackcontext* context, Getter getter, QorVorax::VoraxStatus*) {
  out.clear();
  if (vars.getSize() == 0) return;
  int n = solver->getVoraxNcols();
  QorCarray<double> scratch;
  if (n > 0) scratch.setMinSize(n);
  if (int s = getter(context, scratch.data, 0, n - 1, nullptr)) solver->vrxthrow(s);
  for (long i = 0; i < vars.getSize(); ++i) {
    int col = *solver->getVarIndexOrException(vars[i]);
    out.add(col < 0 ? 0.0 : scratch[col]);
  }
}

void QorCallbackUtils::getVector(QorIntVarArray vars, QorNumArray& out, QorVoraxI* solver,
                                 vrxcallbackcontext* context, Getter getter, QorVorax::VoraxStatus* status) {
  getVector(static_cast<QorNumVarArray>(vars), out, solver, context, getter, status);
}

long long QorCallbackUtils::makeBranch(const QorNumVarArray* vars, const QorNumArray* bounds, const QorIntArray* dirs,
                                       const QorConstraintArray* ranges, double estimate,
                                       vrxcallbackcontext* context, QorVoraxI* solver) {
  QorCarray<int> bind;
  QorCarray<char> blu;
  QorCarray<double> bbd;
  if (vars && vars->getImpl()) {
    long k = vars->getSize();
    if (!bounds || !dirs || bounds->getSize() != k || dirs->getSize() != k)
      throw QorVorax::Exception("arrays have different lengths", 1003);
    bind.remax(k);
    blu.remax(k);
    bbd.remax(k);
    for (long i = 0; i < k; ++i) {
      bind.add(*solver->getVarIndexOrException((*vars)[i]));
      blu.add((*dirs)[i] == QorVorax::BranchUp ? 'L' : 'U');
      bbd.add((*bounds)[i]);
    }
  }
  QorCarray<double> rhs, vals;
  QorCarray<char> sense;
  QorCarray<vrxlong> beg;
  QorCarray<int> ind;
  if (ranges && ranges->getImpl() && ranges->getSize() > 0) {
    int n = solver->getVoraxNcols();
    QorCarray<int> idx(n > 0 ? n : 0);
    QorCarray<double> coef(n > 0 ? n : 0);
    // each range is read once; its one or two rows go at the end of the arrays
    for (long r = 0; r < ranges->getSize(); ++r) {
      idx.num = 0;
      coef.num = 0;
      double lb = -kMaxFinite * 2, ub = kMaxFinite * 2;
      QorOptimizationCallbackManager::getConstraint(ranges->get(r), idx, coef, lb, ub, solver);
      auto row = [&](char s, double b) {
        rhs.add(b);
        sense.add(s);
        beg.add(ind.num);
        ind.reserve(ind.num + idx.num);
        vals.reserve(vals.num + idx.num);
        for (long k = 0; k < idx.num; ++k) {
          ind.data[ind.num++] = idx[k];
          vals.data[vals.num++] = coef[k];
        }
      };
      if (lb == ub) {
        row('E', lb);
        continue;
      }
      if (ub < 1e20 && ub <= kMaxFinite) row('L', ub);
      if (lb > -1e20 && lb >= -kMaxFinite) row('G', lb);
    }
  }
  vrxlong seq = -1;
  int s = VRXLcallbackmakebranch(context, static_cast<int>(bind.num), bind.num ? bind.data : nullptr,
                                 bind.num ? blu.data : nullptr, bind.num ? bbd.data : nullptr,
                                 static_cast<int>(rhs.num), ind.num, rhs.num ? rhs.data : nullptr,
                                 rhs.num ? sense.data : nullptr, rhs.num ? beg.data : nullptr,
                                 ind.num ? ind.data : nullptr, ind.num ? vals.data : nullptr, estimate, &seq);
  if (s) solver->vrxthrow(s);
  return seq;
}

long long QorCallbackUtils::makeBranch(const QorIntVarArray* vars, const QorNumArray* bounds, const QorIntArray* dirs,
                                       const QorConstraintArray* ranges, double estimate,
                                       vrxcallbackcontext* context, QorVoraxI* solver) {
  return makeBranch(static_cast<const QorNumVarArray*>(vars), bounds, dirs, ranges, estimate, context, solver);
}
