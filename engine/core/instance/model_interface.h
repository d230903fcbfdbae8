// What the engine instance asks of the solver that created it.
#pragma once

#include <iosfwd>

#include "engine/core/instance/callbacks.h"

class QacAllocator;
class QacCPEngineI;
class QacEngineState;
class QacLaModel;
class QacLaObject;
class QacSearchModelInterfaceI;
class QacZTRConstraintI;

class QacModelInterface {
 public:
  virtual ~QacModelInterface() = default;
  virtual const void* getModelSearchGoal() const { return nullptr; }
  virtual QacLaModel* getLayerModel() const { return nullptr; }
  virtual const void* getUserModel() const { return nullptr; }
  // Extracts the user model into the layer model, for a model handed over
  // without being extracted; false when there is no user model.
  virtual bool extractUserModel() { return false; }
  // Search phases the user set for the next searches, and the engine-model
  // node of phase i, extracted on request.
  virtual long getNumberOfSearchPhases() const { return 0; }
  virtual QacLaObject* extractUserSearchPhase(long) { return nullptr; }
  // The starting point the user gave: each integer variable node it fixes,
  // with its value, handed to visit(context, node, value); false when there
  // is none.
  typedef void (*StartingValueVisitor)(void* context, const QacLaObject* var, long value);
  virtual bool visitStartingPoint(StartingValueVisitor, void*) const { return false; }
  // How the search of the engine whose state is given reaches the user's
  // evaluators and choosers; null when the model has none.
  virtual QacSearchModelInterfaceI* getSearchModelInterface(const QacEngineState*) { return nullptr; }
  virtual void verifyZTRFileExtension(const char*) const {}
  // User propagators of the model: run one for an engine (it asks the
  // engine for buffered changes), clone one for a worker engine, destroy a
  // clone. No propagators by default.
  virtual void callPropagator(QacCPEngineI*, void*) {}
  // Imposes a saved solution of the caller's model on the engine's current
  // domains, from inside one of its goals; the engine fails when a value
  // cannot be set.
  virtual void restoreUserSolution(QacCPEngineI*, const void*) {}
  virtual void* clonePropagator(QacAllocator*, void* propagator) { return propagator; }
  virtual void destroyPropagator(QacAllocator*, void*) {}
  // Which engine a propagator works for, and its posting: the solver
  // attaches the engine constraint to the propagator's variables.
  virtual void setPropagatorEngine(QacCPEngineI*, void*) {}
  virtual void postPropagator(QacCPEngineI*, void*, QacZTRConstraintI*) {}
  virtual std::ostream& out() = 0;
  virtual std::ostream& error() = 0;
  virtual std::ostream& warning() = 0;
  virtual void triggerPeriodicCallback() {}
  virtual void triggerSolutionCallback() {}
  virtual void triggerDoneCallback() {}
  virtual void invokeUserCallback(void*, QacUserCallbackConstants::Type) {}
  virtual bool hasCallbacks() const { return false; }
  // Bytes held by the modelling layer.
  virtual long getModelMemoryUsage() const { return 0; }
};

// Timed profiling sections opened and closed by the engine instance.
class QacProfilerInterface {
 public:
  virtual void resetProfiling() {}
  virtual void profileBeginExtraction() {}
  virtual void profileEndExtraction() {}
  virtual void profileBeginInitialPropagation() {}
  virtual void profileEndInitialPropagation() {}
  virtual void profileBeginSearchForSolution() {}
  virtual void profileEndSearchForSolution() {}
  virtual void profileBeginImproveSolution() {}
  virtual void profileEndImproveSolution() {}
  virtual void profileBeginPresentSolution() {}
  virtual void profileEndPresentSolution() {}
  virtual void profileEndCurrentSection() {}
  virtual ~QacProfilerInterface() = default;
};
