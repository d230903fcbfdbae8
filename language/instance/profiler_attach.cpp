#include "language/instance/profiler_attach.h"

#include "engine/api/qorsolver.h"
#include "language/builder/factory.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "mip/solver/solver.h"
#include "modelling/env/algorithm.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/objective.h"
#include "vorax/include/vorax.h"

namespace {

// Pauses the profiler's providers around its own bookkeeping.
class Paused {
 public:
  explicit Paused(const QorKalProfilerI& profiler) : _profiler(profiler) { _profiler.pauseProvider(); }
  ~Paused() { _profiler.resumeProvider(); }

 private:
  const QorKalProfilerI& _profiler;
};

const char* LabelOf(const QorExtractableI* object) {
  if (!object || !object->hasProperty(QorKalKorvelFactory::PROPERTY_LABEL)) return nullptr;
  return object->getStringProperty(QorKalKorvelFactory::PROPERTY_LABEL);
}

bool IsObjective(const QorExtractableI* object) { return object && object->isType(QorObjectiveI::GetTypeInfo()); }

}  // namespace

void QorKalAlgorithmProfilerCallbackI::enterExtraction(const QorExtractableI* object) {
  if (const char* label = LabelOf(object))
    _profiler->reenterSection(QorKalProfilerI::EXTRACT, label);
  else if (IsObjective(object))
    _profiler->enterSection(QorKalProfilerI::OBJECTIVE, nullptr);
}

void QorKalAlgorithmProfilerCallbackI::exitExtraction(const QorExtractableI* object) {
  QorKalProfilerI::Section section;
  if (LabelOf(object))
    section = QorKalProfilerI::EXTRACT;
  else if (IsObjective(object))
    section = QorKalProfilerI::OBJECTIVE;
  else
    return;
  if (object->hasProperty(QorKalKorvelFactory::PROPERTY_LOCATION))
    _profiler->setLocation(QorKalKorvelFactory::GetLocation(object));
  _profiler->exitSection(section);
}

void QorKalProfilerI::attachToAlgorithm(QorAlgorithmI& algorithm) {
  if (algorithm.hasProperty(QorAlgorithmProfilerCallbackI::PROPERTY_NAME)) return;
  auto* model = algorithm.hasProperty(QorKalKorvelFactory::PROPERTY_ATTACHED_KAL)
                    ? static_cast<QorKalModelI*>(algorithm.getAnyProperty(QorKalKorvelFactory::PROPERTY_ATTACHED_KAL))
                    : nullptr;
  if (!model) throw QorKalAssertFailed(__FILE__, __LINE__);
  Paused paused(*this);
  auto* callback = new (algorithm.getEnv()) QorKalAlgorithmProfilerCallbackI(algorithm.getEnv(), model, this);
  algorithm.setAnyProperty(QorAlgorithmProfilerCallbackI::PROPERTY_NAME, callback);
}

void QorKalProfilerI::detachFromAlgorithm(QorAlgorithmI& algorithm) {
  if (!algorithm.hasProperty(QorAlgorithmProfilerCallbackI::PROPERTY_NAME)) return;
  auto* callback =
      static_cast<QorAlgorithmProfilerCallbackI*>(algorithm.getAnyProperty(QorAlgorithmProfilerCallbackI::PROPERTY_NAME));
  algorithm.removeProperty(QorAlgorithmProfilerCallbackI::PROPERTY_NAME);
  Paused paused(*this);
  delete callback;
}

void QorKalProfilerI::attachTo(QorVoraxI& solver) {
  _voraxEnv = solver.getVoraxEnv();
  QorKalProfilerCallbackFunction(nullptr, -1, nullptr);
  VRXsetprofcallbackfunc(
      _voraxEnv, [](vrxenv* e, int id, void* handle) { QorKalProfilerCallbackFunction(e, id, handle); }, this);
  attachToAlgorithm(solver);
}

void QorKalProfilerI::detachFrom(QorVoraxI& solver) {
  if (!_voraxEnv || _voraxEnv != solver.getVoraxEnv()) return;
  _voraxEnv = nullptr;
  VRXsetprofcallbackfunc(solver.getVoraxEnv(), nullptr, nullptr);
  detachFromAlgorithm(solver);
}

int QorKalProfilerCallbackFunction(const vrxenv* env, int id, void* handle) {
  static SystemProfilerInfoProvider Provider;
  static int Level = 0;
  if (!env && id == -1) {
    if (!handle) Level = 0;
    return 0;
  }
  auto* profiler = static_cast<QorKalProfilerI*>(handle);
  if (!profiler || !profiler->getVoraxEnv() || env != profiler->getVoraxEnv()) return 0;
  static const char* const kPhases[] = {"MIP Optimization",
                                        "Solve LP Relaxation",
                                        "Pre Solve",
                                        "Heuristics",
                                        "Probing",
                                        "Node Pre Solve",
                                        "Branch and Bound",
                                        "Generating Cuts for Root Node",
                                        "Generating Cuts for other Nodes",
                                        "Variable Selection",
                                        "RunSeed",
                                        "Global multi-objective Optimization",
                                        "Sub-objective Optimization"};
  // Checked before anything changes, so that an unknown section leaves the
  // provider stack as it was.
  if ((unsigned)id > 25u) throw QorKalInternal("unknown VORAX profiling section");
  if (Level == 0) {
    profiler->exitSectionIfNeeded(QorKalProfilerI::USER);
    profiler->pushProvider(Provider);
  }
  if (id % 2 == 0) {
    if (id == 12) {
      if (Level < 2) profiler->enterSection(QorKalProfilerI::VORAX, kPhases[6]);
    } else if (id == 24) {
      if (Level < 2)
        profiler->enterSection(QorKalProfilerI::VORAX, kPhases[12]);
      else
        profiler->reenterSection(QorKalProfilerI::VORAX, "Sub-objective-objective Optimization");
    } else if (Level < 2) {
      profiler->enterSection(QorKalProfilerI::VORAX, kPhases[id / 2]);
    } else {
      profiler->reenterSection(QorKalProfilerI::VORAX, kPhases[id / 2]);
    }
    ++Level;
  } else {
    --Level;
    if (id != 13 || Level <= 1) profiler->exitSection(QorKalProfilerI::VORAX);
  }
  if (Level == 0) {
    profiler->popProvider(Provider);
    profiler->enterSectionIfNeeded(QorKalProfilerI::USER, nullptr);
  }
  return 0;
}

// ---------------------------------------------------------------- constraint engine

void CPProfilerInfoProvider::doGetCurrentMemory(long& peak, long& current) {
  GetSystemProcessMemory(&peak);
  current = _cp ? _cp->getMemoryUsage() : 0;
  if (current > peak) peak = current;
}

const char* QorKalCPProfilerI::SectionName(Section section) {
  switch (section) {
    case Extraction: return "Extraction";
    case InitialPropagation: return "Initial Propagation";
    case Search: return "Search";
    case ImproveSolution: return "Improve Solution";
    case PresentSolution: return "Present Solution";
  }
  return "?";
}

void QorKalCPProfilerI::enterSection(Section section, const char*) {
  ++_count;
  if (_depth == 0) _profiler->pushProvider(_provider);
  ++_depth;
  _profiler->enterSection(QorKalProfilerI::CP, SectionName(section));
}

void QorKalCPProfilerI::exitSection(Section, const char*) {
  _profiler->exitSection(QorKalProfilerI::CP);
  if (--_depth == 0) _profiler->popProvider(_provider);
}

void QorKalProfilerI::attachTo(QorCPI& cp) {
  if (_cpProfiler) {
    QorKalCPProfilerI* old = _cpProfiler;
    _cpProfiler = nullptr;
    Paused paused(*this);
    delete old;
  }
  {
    Paused paused(*this);
    _cpProfiler = new QorKalCPProfilerI(this, &cp);
  }
  cp.setProfiler(_cpProfiler);
  attachToAlgorithm(cp);
}

void QorKalProfilerI::detachFrom(QorCPI& cp) {
  detachFromAlgorithm(cp);
  cp.setProfiler(nullptr);
  // The engine no longer reports to the adapter; no section of it is open.
  if (_cpProfiler && _cpProfiler->getDepth() == 0) {
    Paused paused(*this);
    delete _cpProfiler;
  }
  _cpProfiler = nullptr;
}
