// Starting points and saved solutions of the CP solver: the solution
// operations it registers for numeric variables and objectives, storing the
// engine's solution into a saved one, and the starting point handed to the
// engine's search.
#include <algorithm>

#include "engine/api/qorsolver.h"
#include "engine/api/qorsolver_internal.h"
#include "engine/core/base/exception.h"
#include "engine/core/engine/engine.h"
#include "engine/core/engine/engine_state.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/model/errors/reporter.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/model.h"
#include "engine/model/node.h"
#include "modelling/env/env.h"
#include "modelling/env/plugin.h"
#include "modelling/env/solution.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/solution.h"

using qorsolver::translated;

namespace {

constexpr const char* kManagerName = "CPSolutionManager";
// Widest range whose holes are read value by value.
constexpr long kMaxWalkedWidth = 1L << 20;

constexpr double kIntLimit = 9007199254740991.0;

// The engine a restore writes into: the one the restoring goal runs in.
thread_local QacCPEngineI* restoringEngineSlot = nullptr;

// Outside the goal (or after a failure jumped out of it) the slot is not
// the solver's engine of the moment and nothing is written.
QacCPEngineI* restoringEngine(QorCPI* cp) {
  QacCPI* instance = cp->getEngineInstance();
  if (!restoringEngineSlot || !instance || instance->getCurrentEngine() != restoringEngineSlot)
    throw QacException(1113, "Wrong context: QacCPEngine::restore(const QorSolution) must be called after search started.");
  return restoringEngineSlot;
}

// Only CP solvers' managers hold these operations; the check keeps a
// manager copied elsewhere from misreading its algorithm.
QorCPI* solverOf(QorAlgorithmI* a) { return dynamic_cast<QorCPI*>(a); }

// Stores an integer variable of the engine model into a saved variable.
void storeIntVar(const QacEngineState* state, const QacLaObject* node, QorSavedNumVarI* e) {
  if (state->isFixed(node)) {
    e->setValue(state->getValue(node));
    return;
  }
  const long min = state->getMin(node), max = state->getMax(node);
  e->forceDomain(static_cast<double>(min), static_cast<double>(max));
  const long size = state->getDomainSize(node);
  const long width = max - min + 1;
  if (size == width || width > kMaxWalkedWidth) return;
  QorHashSavedIntDomainI* d = e->getIntDomain();
  for (long v = min; v <= max; ++v)
    if (state->isInDomain(node, v)) d->add(v);
}

// The state a store reads: the engine's current solution, or the one kept
// after the search ended.
const QacEngineState* storeState(QorCPI* cp) {
  const QorAlgorithm::Status status = cp->getStatus();
  const QacEngineState* state = cp->getSolutionState();
  if (!state || (status != QorAlgorithm::Feasible && status != QorAlgorithm::Optimal))
    throw QacException(1108, "No solution available.");
  return state;
}

class QorZTRSolverSolutionOpsNumVarAux {
 public:
  static void store(QorCPI* cp, QorSolutionElementI* element) {
    auto* e = static_cast<QorSavedNumVarI*>(element);
    const QacLaObject* node = cp->getLayerData(e->getExtractable());
    if (!node) return;
    const QacEngineState* state = storeState(cp);
    if (node->getType() == QacLaType::IntVar) {
      storeIntVar(state, node, e);
    } else {
      const double x = cp->getValue(static_cast<const QorNumVarI*>(e->getExtractable()));
      e->setDomain(x, x);
    }
  }
  // Imposes the saved value, range or domain on the engine's variable.
  static void restore(QorCPI* cp, const QorSolutionElementI* element) {
    const auto* e = static_cast<const QorSavedNumVarI*>(element);
    const QorExtractableI* object = e->getExtractable();
    const QacLaObject* node = cp->getLayerData(object);
    if (!node) throw QorCP::ObjectNotExtracted(cp, object, nullptr);
    QacCPEngineI* engine = restoringEngine(cp);
    // Float variables keep their own domains in the engine model.
    if (node->getType() != QacLaType::IntVar) return;
    QacZTRIntVarI* var = engine->getIntVar(node);
    if (e->isIntBound()) {
      var->setValue(e->getIntValue());
      return;
    }
    var->setRange(static_cast<long>(e->getMin()), static_cast<long>(e->getMax()));
    const double width = e->getMax() - e->getMin() >= kIntLimit ? kIntLimit : e->getMax() - e->getMin() + 1;
    if (double(std::min(e->getNumberOfDomainElements(), long(kIntLimit))) == width) return;
    for (long v = var->getMin();;) {
      if (!e->isInDomain(v)) var->removeValue(v);
      const long next = var->getNextHigher(v);
      if (next == v) break;
      v = next;
    }
  }
  static bool isFeasible(QorCPI*, const QorSolutionElementI*) {
    throw QorWrongUsage("feasibility of a saved variable is not answered by the CP solver", 0);
  }
};

class QorZTRSolverSolutionOpsObjectiveAux {
 public:
  static void store(QorCPI* cp, QorSolutionElementI* element) {
    auto* e = static_cast<QorSavedObjectiveI*>(element);
    storeState(cp);
    const long n = std::min(e->getCount(), cp->getNumberOfCriteria());
    for (long i = 0; i < n; ++i) e->setValue(i, cp->getObjValue(i));
  }
  static void restore(QorCPI*, const QorSolutionElementI*) {}
  static bool isFeasible(QorCPI*, const QorSolutionElementI*) { return true; }
};

// The operations of one modelling class: they act on objects this solver
// has extracted, or on any object when the force flag of the step is set.
template <class Aux>
class QorCPSolutionOperations : public QorSolutionOperationsI {
 public:
  QorCPSolutionOperations(QorGenAlloc* alloc, long typeIndex) : QorSolutionOperationsI(alloc, typeIndex) {}
  QorSolutionOperationsI* makeClone(QorGenAlloc* alloc) const override {
    auto* c = new (alloc) QorCPSolutionOperations<Aux>(alloc, _typeIndex);
    c->_flags = _flags;
    return c;
  }
  void store(QorAlgorithmI* a, QorSolutionElementI* e) const override {
    if (QorCPI* cp = solverOf(a); cp && (extracted(cp, e) || (_flags & ForceStore))) Aux::store(cp, e);
  }
  void restore(QorAlgorithmI* a, const QorSolutionElementI* e) const override {
    if (QorCPI* cp = solverOf(a); cp && (extracted(cp, e) || (_flags & ForceRestore))) Aux::restore(cp, e);
  }
  bool isFeasible(QorAlgorithmI* a, const QorSolutionElementI* e) const override {
    QorCPI* cp = solverOf(a);
    if (cp && (extracted(cp, e) || (_flags & ForceIsFeasible))) return Aux::isFeasible(cp, e);
    return true;
  }

 private:
  static bool extracted(QorCPI* cp, const QorSolutionElementI* e) {
    return cp->getLayerData(e->getExtractable()) != nullptr;
  }
};

// Hands a clone of its operations to each "CPSolutionManager" of an
// algorithm as it is made.
template <class Aux, class Handled>
class QorSolutionOperationsAddon : public QorPlugInAddon {
  QOR_RTTI_DECL(QorSolutionOperationsAddon, QorPlugInAddon)
 public:
  QorSolutionOperationsAddon(QorEnvI* env, int flags) : QorPlugInAddon(env) {
    QorGenAlloc* alloc = env->getGeneralAllocator();
    _prototype = new (alloc) QorCPSolutionOperations<Aux>(alloc, Handled::GetTypeIndex());
    _prototype->setFlags(flags);
  }
  ~QorSolutionOperationsAddon() override { delete _prototype; }
  void init(QorPlugIn* p) override {
    if (!p->isType(QorSolutionManagerI::GetTypeInfo())) return;
    auto* manager = static_cast<QorSolutionManagerI*>(p);
    QorAlgorithmI* a = manager->getAlgorithm();
    QorGenAlloc* alloc = (a ? a->getEnv() : manager->getEnv())->getGeneralAllocator();
    manager->setSolutionOps(_prototype->makeClone(alloc));
  }
  void end(QorPlugIn*) override {}

 private:
  QorSolutionOperationsI* _prototype;
};

template <class Aux, class Handled>
void addOperations(QorEnvI* env, int flags) {
  using Addon = QorSolutionOperationsAddon<Aux, Handled>;
  QorPlugInManager* plugIns = env->getPlugInManager();
  if (plugIns->isCreated(Addon::GetTypeInfo(), kManagerName)) return;
  plugIns->add(new (env) Addon(env, flags), kManagerName);
}

}  // namespace

void QorCPI::AddSolutionOperations(QorEnvI* env) {
  addOperations<QorZTRSolverSolutionOpsNumVarAux, QorNumVarI>(env, 0);
  // Objectives store their values even without an engine-model node.
  addOperations<QorZTRSolverSolutionOpsObjectiveAux, QorObjectiveI>(env, QorSolutionOperationsI::ForceStore);
}

// ---- starting point ----

void QorCPI::setStartingPoint(const QorSolutionI* solution) {
  clearStartingPoint();
  if (!solution) return;
  QorGenAlloc* alloc = getEnv()->getGeneralAllocator();
  auto* copy = new (alloc) QorSolutionI(alloc, nullptr);
  try {
    copy->copy(solution);
  } catch (...) {
    delete copy;
    throw;
  }
  _startingPoint = copy;
  // A model already extracted takes in the variables it lacks now.
  if (_userModel && _layerModel && _layerModel->getNextId() > 0) {
    try {
      extractStartingPointVariables(copy);
    } catch (...) {
      clearStartingPoint();
      throw;
    }
  }
}

void QorCPI::extractStartingPointVariables(const QorSolutionI* solution) {
  bool added = false;
  for (QorSolutionElementListI* n = solution->getFirst(); n; n = n->getNext()) {
    const QorSolutionElementI* e = n->getElement();
    const QorExtractableI* object = e->getExtractable();
    if (!e->isRestorable() || !object || uses(object->getId())) continue;
    if (isModelFromFile()) {
      // A model read from text cannot grow.
      if (object->isType(QorObjectiveI::GetTypeInfo())) throw QacLaErrorReporter::exceptionSolutionObjectiveNotInModel();
      if (object->isType(QorNumVarI::GetTypeInfo())) {
        if (object->getName()) throw QacLaErrorReporter::exceptionSolutionVariableNotInModel(object->getName());
        throw QacLaErrorReporter::exceptionSolutionUnnamedVariableNotInModel(object->getRttiTypeName());
      }
    }
    QorAlgorithmI::extract(object);
    added = true;
  }
  if (added && _serviceEngine) _serviceEngine->setModified(QacCPServiceEngineI::Reload);
}

void QorCPI::clearStartingPoint() {
  const QorSolutionI* old = _startingPoint;
  _startingPoint = nullptr;
  // The environment's memory goes in one piece when it ends.
  if (old && !getEnv()->isEnding()) delete const_cast<QorSolutionI*>(old);
}

bool QorCPI::visitStartingPoint(StartingValueVisitor visit, void* context) const {
  if (!_startingPoint) return false;
  for (QorSolutionElementListI* n = _startingPoint->getFirst(); n; n = n->getNext()) {
    const QorSolutionElementI* e = n->getElement();
    if (!e->isRestorable() || !e->getExtractable()->isType(QorNumVarI::GetTypeInfo())) continue;
    const auto* saved = static_cast<const QorSavedNumVarI*>(e);
    const QacLaObject* node = getLayerData(e->getExtractable());
    // Variables outside the model cannot steer its search.
    if (!node || node->getType() != QacLaType::IntVar || !saved->isIntBound()) continue;
    visit(context, node, saved->getIntValue());
  }
  return true;
}

void QorCP::_setStartingPoint(const QorSolution& solution) const {
  QorCPI* cp = checkImpl();
  if (!solution.getImpl()) throw QorCP::EmptyHandle("QorSolution is an empty handle");
  translated([&] { cp->setStartingPoint(solution.getImpl()); });
}

void QorCP::_storeInternal(QorSolutionI* solution) const {
  QorCPI* cp = checkImpl();
  storeState(cp);
  solution->store(cp);
}

void QorCP::_store(const QorSolution& solution) const {
  if (!solution.getImpl()) throw QorCP::EmptyHandle("QorSolution is an empty handle");
  translated([&] { _storeInternal(solution.getImpl()); });
}

// ---- restoring a saved solution ----

namespace {

// Imposes every restorable element of a solution at once: propagation waits
// until all of them are in.
class QorZTRRestoreSolutionGoalI : public QacZTRGoalI {
 public:
  QorZTRRestoreSolutionGoalI(QacCPEngineI* engine, QorCPI* cp, const QorSolutionI* solution)
      : QacZTRGoalI(engine->getManager()), _engine(engine), _cp(cp), _solution(solution) {}
  QacZTRGoalI* execute() override {
    _cp->restoreUserSolution(_engine, _solution);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QorZTRRestoreSolution"); }

 private:
  QacCPEngineI* _engine;
  QorCPI* _cp;
  const QorSolutionI* _solution;
};

}  // namespace

QacZTRGoalI* QorZTRRestoreSolution(QacCPEngineI* engine, QorCPI* cp, const QorSolutionI* solution) {
  return new (engine->getManager()) QorZTRRestoreSolutionGoalI(engine, cp, solution);
}

void QorCPI::restoreUserSolution(QacCPEngineI* engine, const void* solution) {
  QacZTRQueue* queue = engine->getManager()->getQueue();
  QacCPEngineI* saved = restoringEngineSlot;
  restoringEngineSlot = engine;
  queue->freeze();
  try {
    static_cast<const QorSolutionI*>(solution)->restore(this, nullptr);
  } catch (...) {
    restoringEngineSlot = saved;
    queue->unfreeze();
    throw;
  }
  restoringEngineSlot = saved;
  queue->unfreeze();
}

bool QorCP::_restoreInternal(const QorSolutionI* solution) const {
  // The engine instance ends any search and restores in a search of its
  // own; the solution it reaches becomes the solver's.
  QorCPI* cp = checkImpl();
  QacCPI* instance = cp->getEngineInstance();
  if (!instance) throw QacLaErrorReporter::exceptionNoSolveEngine();
  return instance->restore(solution) != 0;
}

bool QorCP::_restore(const QorSolution& solution) const {
  if (!solution.getImpl()) throw QorCP::EmptyHandle("QorSolution is an empty handle");
  bool restored = false;
  translated([&] { restored = _restoreInternal(solution.getImpl()); });
  return restored;
}
