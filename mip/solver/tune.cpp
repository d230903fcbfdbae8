// Parameter tuning through the library.
#include <vector>

#include "mip/callbacks/callbacks.h"
#include "mip/solver/solver.h"

namespace {

struct TuneReport {
  double* progress;
  QorVorax::TuningCallbackI* callback;
};

int reportProgress(void* handle, double percent) {
  auto* report = static_cast<TuneReport*>(handle);
  *report->progress = percent;
  report->callback->main();
  return 0;
}

template <class T>
void collect(std::vector<int>& ids, const QorCarray<T>& from) {
  for (long k = 0; k < from.num; ++k) ids.push_back(static_cast<int>(from[k]));
}

}  // namespace

int QorVoraxI::tuneParam(QorVorax::ParameterSetI* fixed, QorVorax::TuningCallbackI* callback) {
  flush(1);
  fixProbType();
  std::vector<int> held;
  if (fixed) {
    applyParameterSet(fixed);
    collect(held, fixed->intIds);
    collect(held, fixed->boolIds);
    collect(held, fixed->numIds);
    collect(held, fixed->strIds);
    collect(held, fixed->longIds);
  }
  // A time limit among the fixed parameters bounds the whole search.
  double limit = 1e75;
  if (int st = VRXLgetdblparam(env, VRXPARAM_TimeLimit, &limit)) vrxthrow(st);
  tuneProgress = 0;
  TuneReport report{&tuneProgress, callback};
  int status = 0;
  invalidate();
  if (int st = VRXEtuneparam(env, lp, static_cast<int>(held.size()), held.empty() ? nullptr : held.data(), limit,
                             callback ? &reportProgress : nullptr, &report, &status))
    vrxthrow(st);
  invalidate();
  return status;
}
