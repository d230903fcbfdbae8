#include "language/instance/model_listeners.h"

#include <algorithm>
#include <iostream>

#include "language/instance/model.h"
#include "language/printer/progress_listener.h"
#include "language/run/settings.h"
#include "mip/solver/solver.h"
#include "modelling/env/exceptions.h"
#include "vorax/include/vorax.h"

void QorKalDisposeListener::dispose(QorKalModel model) const { _impl->dispose(model); }

namespace {
// Seeded MIP runs reported to listeners, across the process.
int RunCounter = 0;
}  // namespace

int QorKalRunseedFunction(const vrxenv* env, int section, void* handle) {
  if (!handle || section != 0 || (!env && section == -1)) return 0;
  ++RunCounter;
  static_cast<QorKalRunseedProgressI*>(handle)->run(RunCounter);
  return 0;
}

void QorKalModelI::registerDisposeListener(QorKalDisposeListenerI* listener) {
  if (!_disposeListeners) _disposeListeners = new std::vector<QorKalDisposeListenerI*>;
  _disposeListeners->push_back(listener);
}

void QorKalModelI::unregisterDisposeListener(QorKalDisposeListenerI* listener) {
  if (!_disposeListeners) return;
  auto& list = *_disposeListeners;
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void QorKalModelI::registerPostProcessListener(QorKalPostProcessListenerI* listener) {
  if (_postProcessListener) throw QorWrongUsage("already have a callback");
  _postProcessListener = listener;
}

void QorKalModelI::unregisterPostProcessListener(QorKalPostProcessListenerI* listener) {
  if (listener != _postProcessListener) throw QorWrongUsage("unregister with bad callback");
  _postProcessListener = nullptr;
}

void QorKalModelI::registerRunseedProgressListener(QorKalRunseedProgressI* listener) {
  if (_runseedListener) throw QorWrongUsage("already have a callback");
  _runseedListener = listener;
}

void QorKalModelI::unregisterRunseedProgressListener(QorKalRunseedProgressI* listener) {
  if (listener == _runseedListener) _runseedListener = nullptr;
}

void QorKalModelI::setProgressListener(QorKalProgressListenerI* listener) {
  getSettings()->setProgressListener(listener, 0);
}

void QorKalModelI::removeProgressListener(QorKalProgressListenerI* listener) {
  getSettings()->removeProgressListener(listener);
}

QorKalProgressListenerI* QorKalModelI::getProgressListener() const { return getSettings()->getProgressListener(); }

void QorKalModelI::notifyDisposeListeners() {
  if (!_disposeListeners) return;
  for (QorKalDisposeListenerI* listener : *_disposeListeners) listener->dispose(QorKalModel(this));
}

void QorKalModelI::endListeners() {
  delete _disposeListeners;
  _disposeListeners = nullptr;
  delete _postProcessListener;
  _postProcessListener = nullptr;
  delete _runseedListener;
  _runseedListener = nullptr;
}

void QorKalModelI::runSeed(long count) {
  if (hasVorax()) {
    QorVoraxI* solver = getVorax();
    if (!solver->isMIP()) {
      std::cout << "Running with various Seeds works only with MIP problems with VORAX" << std::endl;
      return;
    }
    solver->flush(1);
    vrxenv* library = solver->getVoraxEnv();
    if (_runseedListener) VRXsetprofcallbackfunc(
          library, [](vrxenv* e, int section, void* handle) { QorKalRunseedFunction(e, section, handle); },
          _runseedListener);
    VRXErunseeds(library, solver->getVoraxLP(), static_cast<int>(count));
    if (_runseedListener) VRXsetprofcallbackfunc(library, nullptr, nullptr);
    return;
  }
  getCP();  // neither engine: the algorithm mismatch
  throw QorWrongUsage("Running with various seeds is not available for the constraint engine in this build.");
}
