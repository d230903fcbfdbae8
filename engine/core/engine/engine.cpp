#include "engine/core/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <new>

#include "engine/core/base/exception.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/params/catalog.h"
#include "engine/core/engine/allocators.h"
#include "engine/core/engine/error_reporter.h"
#include "engine/core/engine/int_objective.h"
#include "engine/core/objective/float_objective.h"
#include "engine/core/objective/lex_objective.h"
#include "engine/core/manager/objective_filter.h"
#include "engine/core/manager/search.h"
#include "engine/core/util/random.h"
#include "engine/core/util/usage_error.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/engine_state.h"
#include "engine/search/strategy_manager.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/objective.h"
#include "engine/model/traversal.h"
#include "engine/model/node.h"

namespace {
constexpr long UnknownCount = (long{1} << 53) - 1;
constexpr double Log2E = 1.4426950408889634;
}  // namespace

// ---------------------------------------------------------------------------
// Creation and destruction

const QacCatalog* QacCPEngineI::GetDefaultCatalog() {
  static QacFastAllocator allocator(nullptr, "QacCPEngine.defaultCatalog");
  static QacCatalog catalog(&allocator);
  return &catalog;
}

const QacParameterCatalog* QacCPEngineI::getParameterCatalog() const {
  return GetDefaultCatalog()->getParameterCatalog();
}

QacCPEngineI* QacCPEngineI::Create(QacCPI* cpi, QacAllocator* allocator, long workerId, QacZTRManagerI* manager) {
  QacCPEngineI* engine = QacNewIn<QacCPEngineI>(allocator, cpi, allocator, workerId, manager);
  try {
    engine->interpretParameters();
  } catch (...) {
    engine->destroy(allocator);
    throw;
  }
  return engine;
}

QacCPEngineI::QacCPEngineI(QacCPI* cpi, QacAllocator* allocator, long workerId, QacZTRManagerI* manager)
    : QacInterpretedParameterSet<QacEngineParameterSet>(GetDefaultCatalog()->getParameterCatalog()),
      _cpi(cpi), _parentAllocator(allocator), _workerId(workerId), _manager(manager), _ownsManager(manager == nullptr) {
  if (cpi) {
    _timeInSolver.initMode(cpi);
    _solveTimer.initMode(cpi);
    _synchronizationTimer.initMode(cpi);
  }
  try {
    _persistentAllocator = new QacCPSolveAllocator(this, "QacCPEngine.persistentAllocator");
    _bitsStoreAllocator = QacNewIn<QacCPSolveAllocator>(_persistentAllocator, this, "QacCPEngine.bitsStoreAllocator");
    _solveAllocator = QacNewIn<QacCPSolveAllocator>(_persistentAllocator, this, "QacCPEngine.solveAllocator");
    _memoryMeter = QacNewIn<QacMemoryMeter>(_persistentAllocator);
    // The meter exists only now: the three allocators join it.
    for (QacMeteredAllocator* a : {static_cast<QacMeteredAllocator*>(_persistentAllocator),
                                   static_cast<QacMeteredAllocator*>(_bitsStoreAllocator),
                                   static_cast<QacMeteredAllocator*>(_solveAllocator)})
      _memoryMeter->registerAllocator(a);
    _errorReporter = QacNewIn<QacEngineErrorReporter>(_persistentAllocator, this);
    if (_ownsManager) _manager = QacNewIn<QacZTRManagerI>(_persistentAllocator, 0, this);
    _searchLimit = QacNewIn<QacCPEngineSearchLimitI>(_persistentAllocator, _manager, this);
    _managerAllocator = _manager->getReversibleAllocator();
    _intVarSlots = QacNewIn<QacZTRExtArray<long>>(_persistentAllocator, _persistentAllocator);
    _intVarLayerIds = QacNewIn<QacZTRExtArray<long>>(_persistentAllocator, _persistentAllocator);
    _intVars = QacNewIn<QacZTRExtArray<QacZTRIntVarI*>>(_persistentAllocator, _persistentAllocator);
    _intVarModelData = QacNewIn<QacZTRExtArray<void*>>(_persistentAllocator, _persistentAllocator);
    _converter = QacNewIn<QacLaCPConverter>(_persistentAllocator, this, "Regular_CP_Converter");
    // Outside the manager's heap: a reset of the manager keeps it.
    _invokeSearchGoal = QacNewIn<QacInvokeSearchGoalI>(_persistentAllocator, _manager, this);
    _log2Table = static_cast<double*>(_persistentAllocator->allocBlock(513 * sizeof(double)));
    _log2Table[0] = -std::numeric_limits<double>::infinity();
    for (long i = 1; i <= 512; ++i) _log2Table[i] = std::log(double(i)) * Log2E;
    _defaultFilterLevel = QacNewIn<QacZTRDefaultFilterLevelI>(_persistentAllocator, _manager);
  } catch (...) {
    this->~QacCPEngineI();
    throw;
  }
}

QacCPEngineI::~QacCPEngineI() {
  destroyReceivedInfos();
  if (_manager && _persistentAllocator) {
    unwindSearchState();
    destroySolveObjects();
    QacDestroyIn(_persistentAllocator, _goalState);
    _goalState = nullptr;
    // The converter's records live on the manager: it goes first.
    QacDestroyIn(_persistentAllocator, _converter);
    _converter = nullptr;
    if (_ownsManager) {
      QacDestroyIn(_persistentAllocator, _manager);
      _manager = nullptr;
    }
  }
  if (!_persistentAllocator) return;
  destroySolveObjects();
  QacDestroyIn(_persistentAllocator, _lowerBound);
  _lowerBound = nullptr;
  QacDestroyIn(_persistentAllocator, _layerLowerBound);
  _layerLowerBound = nullptr;
  if (_log2Table) _persistentAllocator->freeBlock(_log2Table, 513 * sizeof(double));
  QacDestroyIn(_persistentAllocator, _defaultFilterLevel);
  QacDestroyIn(_persistentAllocator, static_cast<QacEngineErrorReporter*>(_errorReporter));
  QacDestroyIn(_persistentAllocator, _converter);
  QacDestroyIn(_persistentAllocator, _intVarModelData);
  QacDestroyIn(_persistentAllocator, _intVars);
  QacDestroyIn(_persistentAllocator, _intVarLayerIds);
  QacDestroyIn(_persistentAllocator, _intVarSlots);
  QacDestroyIn(_persistentAllocator, _searchLimit);
  QacDestroyIn(_persistentAllocator, _invokeSearchGoal);
  QacDestroyIn(_persistentAllocator, _solveAllocator);
  QacDestroyIn(_persistentAllocator, _bitsStoreAllocator);
  if (_memoryMeter) _memoryMeter->unregisterAllocator(_persistentAllocator);
  QacDestroyIn(_persistentAllocator, _memoryMeter);
  delete _persistentAllocator;
  _persistentAllocator = nullptr;
}

void QacCPEngineI::destroy(QacAllocator* allocator) {
  this->~QacCPEngineI();
  allocator->freeBlock(this, sizeof(QacCPEngineI));
}

QacAllocator* QacCPEngineI::createReversibleAllocator(QacZTRManagerI* manager) {
  QacCPReversibleAllocator* a =
      QacNewIn<QacCPReversibleAllocator>(_persistentAllocator, this, manager, "QacCPEngine.reversibleAllocator");
  return a;
}

void QacCPEngineI::destroyReversibleAllocator(QacAllocator* allocator) {
  if (!allocator) return;
  // Only allocators made by createReversibleAllocator come back here.
  if (!allocator->isType(QacCPReversibleAllocator::GetTypeInfo())) return;
  QacDestroyIn(_persistentAllocator, static_cast<QacCPReversibleAllocator*>(allocator));
}

std::ostream& QacCPEngineI::out() { return _out ? *_out : std::cout; }

// ---------------------------------------------------------------------------
// Parameters

long QacCPEngineI::getIntParameter(long id) const { return hasParameter(id) ? getFastIntParameter(id) : 0; }

double QacCPEngineI::getParameterValue(long id) const {
  if (hasParameter(id)) {
    const QacParameterCatalog::Descriptor* d = getParameterCatalog()->getDescriptorById(id);
    return d && d->type == QacCommon::Num ? getFastNumParameter(id) : double(getFastIntParameter(id));
  }
  if (_cpi) {
    // The instance raises 1075 for a parameter it does not hold.
    try {
      return _cpi->getNumParameter(id);
    } catch (const QacException&) {
    }
  }
  const QacParameterCatalog::Descriptor* d = getParameterCatalog()->getDescriptorById(id);
  return d ? d->defaultValue : 0.0;
}

void QacCPEngineI::interpretIntParameter(long id, long value) {
  namespace P = QacCPEngineParam;
  switch (id) {
    case P::LogVerbosity: {
      const long magnitude = _logPeriod < 0 ? -_logPeriod : _logPeriod;
      _logPeriod = value == P::Quiet ? -magnitude : magnitude;
      _nextLogBranch = _logPeriod;
      break;
    }
    case P::LogPeriod:
      _logPeriod = _logPeriod < 0 ? -value : value;
      _nextLogBranch = _logPeriod;
      break;
    case P::RandomSeed:
      if (SeedRandomOnSolve == 1) _manager->getRandom()->reSeed(value);
      break;
    case P::PackApproximationSize:
      _manager->setPackApproximationSize(value);
      break;
    case P::FloatDisplay:
      _manager->setFloatDisplay(value >= 7 && value <= 11 ? value - 7 : 1);
      break;
    default:
      break;
  }
}

void QacCPEngineI::interpretNumParameter(long id, double value) {
  if (id == QacCPEngineParam::DefaultPrecision) _manager->setDefaultPrecision(value);
}

// ---------------------------------------------------------------------------
// Lifecycle of a solve

void QacCPEngineI::initialize() {
  _solutionCount = 0;
  _stateMode = 0;
  _nextLogBranch = _logPeriod;
}

void QacCPEngineI::destroySolveObjects() {
  if (_strategyManager) {
    if (_goalState) _goalState->setStrategyManager(nullptr);
    _strategyManager->~QacStrategyManagerI();
    _strategyManager = nullptr;
  }
  _upperBound = nullptr;
  // The solve allocator's reset takes the action buffer back.
  _propagatorActions = nullptr;
  _propagatorCapacity = _propagatorCount = 0;
  QacDestroyIn(_solveAllocator, _layerUpperBound);
  _layerUpperBound = nullptr;
  _solutionValues = nullptr;
}

void QacCPEngineI::resetSolveCallback() {
  destroySolveObjects();
  _solveAllocator->reset();
  _unboundInLogPeriod = UnknownCount;
  _failDepthSum = 0;
  _failDepthCount = 0;
}

void QacCPEngineI::forceClear() {
  // The inferencer list's cells lived in the manager's memory.
  _customInferencers = nullptr;
  _needFinalCustomInferencers = _linearize = 0;
  _eaSolver = nullptr;
  _manager->reset();
  resetObjective();
  _defaultFilterLevel->reset();
  clearLinks();
  _logSearchSpace = 0;
  _unboundIntVars = UnknownCount;
}

// ---------------------------------------------------------------------------
// Links between layer nodes and engine objects

QacLaCPConversion* QacCPEngineI::findConversion(const QacLaObject* node) const {
  return _converter->getConversion(node);
}

void QacCPEngineI::registerModelVar(const QacLaObject* node, void* modelData) {
  QacZTRIntVarI* var = _converter->getConvertedIntVar(node);
  if (!var) return;
  const long id = node->getId();
  for (long i = 0, n = _intVarLayerIds->getSize(); i < n; ++i)
    if ((*_intVarLayerIds)[i] == id) return;
  _intVarLayerIds->add(id);
  _intVarSlots->add(0);
  _intVarModelData->add(modelData);
  _intVars->add(var);
}

void QacCPEngineI::createLink(const QacLaObject* node) {
  if (!node || !findConversion(node)) return;
  // Internal integer variables (subtype 1) are not the model's.
  if (node->getType() == QacLaType::IntVar && !node->hasFlag(0x100)) registerModelVar(node, nullptr);
}

void QacCPEngineI::createLinks(const QacLaModel* model) {
  clearLinks();
  for (QacLaObject* node : model->getNodeTable()) createLink(node);
}

void QacCPEngineI::clearLinks() {
  _intVarSlots->reset();
  _intVarLayerIds->reset();
  _intVarModelData->reset();
  _intVars->reset();
}

void QacCPEngineI::initializeVarCounters() {
  _unboundIntVars = calcUnfixedModelIntVars();
  _logSearchSpace = calcLogIntVarSS();
}

// ---------------------------------------------------------------------------
// Objective and solutions

QacObjective* QacCPEngineI::createObjective(QacZTRManagerI* manager, long type, long direction, long count,
                                            QacZTRIntExpI** ints, QacZTRFloatExpI** floats) {
  const auto dir = direction == QacObjective::Maximize ? QacObjective::Maximize : QacObjective::Minimize;
  bool integers = ints && count >= 1 && count <= QacObjectiveValue::MaxCriteria;
  for (long i = 0; integers && i < count; ++i) integers = ints[i] && !(floats && floats[i]);
  // Float criteria: one, or mixed with integer ones in lexicographic order.
  if (!integers && floats && count >= 1 && count <= QacObjectiveValue::MaxCriteria &&
      (type != QacObjective::DynamicLex || count == 1)) {
    bool complete = true;
    for (long i = 0; complete && i < count; ++i) complete = (ints && ints[i]) || floats[i];
    if (complete) {
      return new (manager) QacCPFloatObjectiveI(manager, dir, count, ints, floats, getParameterValue(1002),
                                                getParameterValue(1001));
    }
  }
  // Integer criteria, one or in lexicographic order.
  if (integers && type == QacObjective::StaticLex && count > 1)
    return new (manager) QacCPLexIntObjectiveI(manager, dir, count, ints);
  if (!integers || count != 1 || type == QacObjective::DynamicLex)
    throw QacException(-1, "Only integer criteria, one or in lexicographic order, are supported.");
  return new (manager) QacCPIntObjectiveI(manager, dir, ints[0]);
}

void QacCPEngineI::setObjective(QacObjective* objective) {
  if (_objective) throw QacException(-1, "QorCP can not handle more than one objective object");
  QacDestroyIn(_persistentAllocator, _lowerBound);
  _lowerBound = nullptr;
  _objective = objective;
  _lowerBound = QacNewIn<QacObjectiveValue>(_persistentAllocator, objective->getBottom());
  QacDestroyIn(_persistentAllocator, _layerLowerBound);
  _layerLowerBound = nullptr;
  toLayer(*_lowerBound, _layerLowerBound, _persistentAllocator);
  if (_layerLowerBound) _layerLowerBound->setBottom();
}

void QacCPEngineI::resetObjective() {
  _objective = nullptr;
  QacDestroyIn(_persistentAllocator, _lowerBound);
  _lowerBound = nullptr;
  QacDestroyIn(_persistentAllocator, _layerLowerBound);
  _layerLowerBound = nullptr;
  QacDestroyIn(_solveAllocator, _layerUpperBound);
  _layerUpperBound = nullptr;
  _upperBound = nullptr;
}

const QacLaObjective* QacCPEngineI::getLayerObjective() const {
  const QacLaModel* models[] = {_cpi ? _cpi->getLayerModel() : nullptr, _convertedModel};
  for (const QacLaModel* model : models) {
    if (!model) continue;
    QacLaModel::AddedObjectIterator it(model, QacLaType::Objective);
    if (it.ok()) return static_cast<const QacLaObjective*>(*it);
  }
  return nullptr;
}

void QacCPEngineI::toLayer(const QacObjectiveValue& value, QacLaObjectiveValue*& target,
                           QacAllocator* allocator) const {
  if (!target) {
    const QacLaObjective* objective = getLayerObjective();
    if (!objective || objective->getNbCriteria() != value.getCount()) return;
    target = QacNewIn<QacLaObjectiveValue>(allocator, objective, allocator);
  }
  // Both forms keep the minimising sign.
  for (long i = 0, n = std::min(value.getCount(), target->getCount()); i < n; ++i) target->setValue(i, value[i]);
}

bool QacCPEngineI::hasObjective() const { return _objective != nullptr; }

long QacCPEngineI::newQacLowerBound(const QacObjectiveValue& value) {
  if (!_objective || !_lowerBound) return 0;
  // Only a strictly tighter bound is taken.
  if (!(_objective->weaklyDominates(*_lowerBound, value) && !_objective->weaklyDominates(value, *_lowerBound)))
    return 0;
  *_lowerBound = value;
  toLayer(value, _layerLowerBound, _persistentAllocator);
  if (!_synchronizationDepth) invokeOutputCallbackIfNeeded(QacSearchInfoType::LOWERBOUND);
  return 1;
}

void QacCPEngineI::memorizeDomains() {
  const long n = _intVars->getSize();
  if (!_solutionValues && n)
    _solutionValues = static_cast<long*>(_solveAllocator->allocBlock(static_cast<unsigned long>(n) * sizeof(long)));
  for (long i = 0; i < n; ++i) _solutionValues[i] = (*_intVars)[i]->getMin();
  if (_objective) {
    if (!_upperBound) _upperBound = QacNewIn<QacObjectiveValue>(_solveAllocator);
    *_upperBound = _objective->getMax(_solveAllocator);
    toLayer(*_upperBound, _layerUpperBound, _solveAllocator);
  }
}

void QacCPEngineI::updateSolutionState() {
  memorizeDomains();
  ++_solutionCount;
}

// ---------------------------------------------------------------------------
// Callbacks of the manager

void QacCPEngineI::invokeOutputCallbackIfNeeded(long type) {
  QacEngineCallbackI* handler = OutputCallbackMap ? OutputCallbackMap->get(type) : nullptr;
  if (type == QacSearchInfoType::SOLUTION) updateSolutionState();
  if (!handler) return;
  _searchInfoType = type;
  const bool keepMode =
      type == QacSearchInfoType::INITIAL_PROPAGATION_STARTS || type == QacSearchInfoType::INITIAL_PROPAGATION_ENDS;
  const unsigned saved = _stateMode;
  if (!keepMode) _stateMode = 1;
  try {
    handler->invoke(type, nullptr);
  } catch (...) {
    _stateMode = saved;
    throw;
  }
  _stateMode = saved;
  if (type == QacSearchInfoType::LOG) _unboundInLogPeriod = UnknownCount;
}

void QacCPEngineI::invokeSolutionCallbackIfNotDuplicate() {
  invokeOutputCallbackIfNeeded(QacSearchInfoType::SOLUTION);
}

void QacCPEngineI::beforePostCallback() {
  if (_abortCaught || _synchronizationDepth) return;
  invokeOutputCallbackIfNeeded(QacSearchInfoType::INITIAL_PROPAGATION_STARTS);
}

void QacCPEngineI::afterPostCallback() {
  if (_abortCaught || _synchronizationDepth) return;
  _stateMode = 0;
  invokeOutputCallbackIfNeeded(QacSearchInfoType::INITIAL_PROPAGATION_ENDS);
}

void QacCPEngineI::beforeSearchCallback() {
  if (_abortCaught || _synchronizationDepth) return;
  if (_objective && _lowerBound) *_lowerBound = _objective->getBottom();
  if (_layerLowerBound) _layerLowerBound->setBottom();
  invokeOutputCallbackIfNeeded(QacSearchInfoType::SEARCH_STARTS);
}

void QacCPEngineI::afterSearchCallback() {
  if (_synchronizationDepth) return;
  invokeOutputCallbackIfNeeded(QacSearchInfoType::SEARCH_ENDS);
}

void QacCPEngineI::proofCallback() {
  if (_synchronizationDepth) return;
  invokeOutputCallbackIfNeeded(QacSearchInfoType::PROOF);
}

void QacCPEngineI::periodicCallback() {
  if (_abortCaught && !_manager->isStopped()) _manager->setStoppedByAbort();
  if (_manager->isStopped() || _synchronizationDepth) return;
  invokeOutputCallbackIfNeeded(QacSearchInfoType::PERIODIC);
}

void QacCPEngineI::choicePointCallback() {
  if (_synchronizationDepth) return;
  const long unbound = _unboundIntVars;
  if (unbound > 0 && unbound < _unboundInLogPeriod) _unboundInLogPeriod = unbound;
  const long branches = _manager->getNumberOfBranches();
  if (hasHandler(QacSearchInfoType::LOG) && _logPeriod > 0 && branches >= _nextLogBranch) {
    _nextLogBranch = _logPeriod * (branches / _logPeriod + 1);
    invokeOutputCallbackIfNeeded(QacSearchInfoType::LOG);
  }
}

void QacCPEngineI::beforeFailCallback() {
  if (_synchronizationDepth) return;
  // The proof itself comes through proofCallback when the search is exhausted.
  _failDepthSum += _manager->getSearchLeftDepth();
  ++_failDepthCount;
}

void QacCPEngineI::resetLastBranchCallback() {
  if (_abortCaught || _synchronizationDepth || !_strategyManager) return;
  *_strategyManager->getBranchInfo() = QacBranchInfo();
}

void QacCPEngineI::saveNodeValuesCallback() {
  QacZTRManagerI* m = _manager;
  m->saveValue(&_unboundIntVars);
  m->saveValue(&_logSearchSpace);
}

bool QacCPEngineI::isAllFixed() const {
  for (long i = 0, n = _intVars->getSize(); i < n; ++i)
    if (!(*_intVars)[i]->isBound()) return false;
  return true;
}

void QacCPEngineI::successCallback() {
  if (_synchronizationDepth) return;
  long unbound = 0;
  for (long i = 0, n = _intVars->getSize(); i < n; ++i)
    if (!(*_intVars)[i]->isBound()) ++unbound;
  _unboundIntVars = unbound;
  if (unbound <= 0) {
    invokeSolutionCallbackIfNotDuplicate();
  } else if (_requireFixedSolutions) {
    if (!_modelGoalRuns) throw QacLaErrorReporter::exceptionSolutionWithUnfixedVariables(unbound);
    invokeSolutionCallbackIfNotDuplicate();
  } else if (_modelGoalRuns) {
    invokeSolutionCallbackIfNotDuplicate();
  }
}

// ---------------------------------------------------------------------------
// The goal that reports the bound the propagation proved

namespace {
class QacSendLowerBoundI : public QacZTRGoalI {
 public:
  QacSendLowerBoundI(QacZTRManagerI* m, QacCPEngineI* engine) : QacZTRGoalI(m), _engine(engine) {}
  QacZTRGoalI* execute() override {
    if (const QacObjective* objective = _engine->getObjective()) _engine->newQacLowerBound(objective->getMin(nullptr));
    return nullptr;
  }
  void display(std::ostream& out) const override { out << (getName() ? getName() : "QacSendLowerBound"); }

 private:
  QacCPEngineI* _engine;
};
}  // namespace

QacZTRGoalI* QacCPEngineI::makeSendLowerBound() { return new (_manager) QacSendLowerBoundI(_manager, this); }
