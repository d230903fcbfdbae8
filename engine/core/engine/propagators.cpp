// User propagators: the user's code runs through the model interface and
// asks for domain changes, which are kept in a buffer and applied once it
// has returned. Custom inferencers and the engine's reversible switches.
#include <cstring>
#include <limits>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/core/engine/allocators.h"
#include "engine/core/engine/engine.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/model_interface.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/int_exp.h"
#include "engine/model/node.h"
#include "engine/search/inference/strong_inference.h"

namespace {
constexpr long InitialActionCapacity = 256;
}  // namespace

// Destroys a propagator cloned for this engine when the search backtracks
// over the point where it was cloned.
class QacDeletePropagatorI : public QacZTRGoalI {
 public:
  QacDeletePropagatorI(QacZTRManagerI* m, QacCPEngineI* engine, void* propagator)
      : QacZTRGoalI(m), _engine(engine), _propagator(propagator) {}
  QacZTRGoalI* execute() override {
    if (QacModelInterface* mi = _engine->getQacCPI() ? _engine->getQacCPI()->getModelInterface() : nullptr)
      mi->destroyPropagator(_engine->getPersistentAllocator(), _propagator);
    return nullptr;
  }
  void display(std::ostream& out) const override { out << (getName() ? getName() : "QacDeletePropagator"); }

 private:
  QacCPEngineI* _engine;
  void* _propagator;
};

void QacCPEngineI::createPropagatorActions() {
  _propagatorCapacity = InitialActionCapacity;
  _propagatorCount = 0;
  _propagatorActions = static_cast<PropagatorAction*>(
      _solveAllocator->allocBlock(sizeof(PropagatorAction) * static_cast<unsigned long>(_propagatorCapacity)));
}

void QacCPEngineI::destroyPropagatorActions() {
  if (_propagatorActions)
    _solveAllocator->freeBlock(_propagatorActions,
                               sizeof(PropagatorAction) * static_cast<unsigned long>(_propagatorCapacity));
  _propagatorActions = nullptr;
  _propagatorCapacity = _propagatorCount = 0;
}

void QacCPEngineI::growPropagatorActions() {
  if (_propagatorCapacity == 0) {
    createPropagatorActions();
    return;
  }
  const long capacity = _propagatorCapacity * 2;
  auto* actions = static_cast<PropagatorAction*>(
      _solveAllocator->allocBlock(sizeof(PropagatorAction) * static_cast<unsigned long>(capacity)));
  std::memcpy(actions, _propagatorActions, sizeof(PropagatorAction) * static_cast<unsigned long>(_propagatorCount));
  _solveAllocator->freeBlock(_propagatorActions,
                             sizeof(PropagatorAction) * static_cast<unsigned long>(_propagatorCapacity));
  _propagatorActions = actions;
  _propagatorCapacity = capacity;
}

void QacCPEngineI::bufferAction(int32_t kind, const QacLaObject* node, double value) {
  if (_propagatorCount == _propagatorCapacity) growPropagatorActions();
  _propagatorActions[_propagatorCount++] = PropagatorAction{kind, node, value};
}

void QacCPEngineI::setMinBuffered(const QacLaObject* node, double value) { bufferAction(SetMinAction, node, value); }
void QacCPEngineI::setMaxBuffered(const QacLaObject* node, double value) { bufferAction(SetMaxAction, node, value); }
void QacCPEngineI::removeValueBuffered(const QacLaObject* node, long value) {
  bufferAction(RemoveValueAction, node, double(value));
}
void QacCPEngineI::failBuffered() { bufferAction(FailAction, nullptr, 0); }

void QacCPEngineI::callPropagator(void* propagator) {
  QacModelInterface* mi = _cpi ? _cpi->getModelInterface() : nullptr;
  _currentPropagator = propagator;
  try {
    if (mi) mi->callPropagator(this, propagator);
  } catch (...) {
    _currentPropagator = nullptr;
    _propagatorCount = 0;
    throw;
  }
  _currentPropagator = nullptr;
  const long n = _propagatorCount;
  _propagatorCount = 0;
  for (long i = 0; i < n; ++i) {
    const PropagatorAction& a = _propagatorActions[i];
    if (a._kind == FailAction) _manager->fail(nullptr);
    const bool integer = a._node->isType(QacLaType::IntVar);
    if (!integer && a._kind == RemoveValueAction) continue;
    // The engine makes no float expressions: only integer variables change.
    if (!integer) throw QacException(-1, "Engine object was not created.");
    QacZTRIntVarI* var = getIntVar(a._node);
    const long value = static_cast<long>(a._value);
    switch (a._kind) {
      case SetMinAction: var->setMin(value); break;
      case SetMaxAction: var->setMax(value); break;
      default: var->removeValue(value); break;
    }
  }
}

void* QacCPEngineI::clonePropagator(void* propagator, long& isNew) {
  QacModelInterface* mi = _cpi ? _cpi->getModelInterface() : nullptr;
  void* clone = mi ? mi->clonePropagator(_persistentAllocator, propagator) : propagator;
  isNew = clone && clone != propagator ? 1 : 0;
  return clone;
}

void QacCPEngineI::addClonedPropagator(void* propagator) {
  _manager->addReversibleAction(new (_manager) QacDeletePropagatorI(_manager, this, propagator));
}

QorInferencer* QacCPEngineI::addCustomInferencer(QacCustomInferencerI* inferencer) {
  if (!_customInferencers) _customInferencers = QacNewIn<QacCustomInferencerList>(_persistentAllocator, _manager);
  return _customInferencers->add(inferencer);
}

void QacCPEngineI::setNeedFinalCustomInferencers(long flag) {
  _manager->saveValue(&_needFinalCustomInferencers);
  _needFinalCustomInferencers = flag;
}

void QacCPEngineI::setLinearize(long flag) {
  if (flag == _linearize) return;
  _manager->saveValue(&_linearize);
  _linearize = flag;
}

void QacCPEngineI::setEASolver(void* solver) {
  _manager->saveValue(&_eaSolver);
  _eaSolver = solver;
}

void QacCPEngineI::setFreezableOptim(double value) {
  _freezableOptim = value;
  _manager->_postFreezable = 1;
}

void QacCPEngineI::freeze() { _manager->getQueue()->freeze(); }
void QacCPEngineI::unfreeze() { _manager->getQueue()->unfreeze(); }
void QacCPEngineI::addReversibleAction(QacZTRGoalI* goal) { _manager->addReversibleAction(goal); }
void QacCPEngineI::fail(const void* label) { _manager->fail(label); }
