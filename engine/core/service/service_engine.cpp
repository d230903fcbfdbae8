#include "engine/core/service/service_engine.h"

#include <istream>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/engine/allocators.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/model_interface.h"
#include "engine/core/manager/search.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/text/reader.h"
#include "engine/presolve/presolver.h"

namespace {
constexpr double NoCount = 9007199254740991.0;

// Catalogue ids of the parameters read here.
namespace Id {
enum : long {
  FailLimit = 9,
  ChoicePointLimit = 10,
  BranchLimit = 28,
  SolutionLimit = 35,
  AllDiffInferenceLevel = 2,
  CountInferenceLevel = 4,
  SequenceInferenceLevel = 5,
  AllMinDistanceInferenceLevel = 6,
  ElementInferenceLevel = 7,
  PrecedenceInferenceLevel = 38,
  IntervalSequenceInferenceLevel = 39,
  NoOverlapInferenceLevel = 40,
  CumulFunctionInferenceLevel = 41,
  StateFunctionInferenceLevel = 42,
  CountDifferentInferenceLevel = 104,
  FastRestart = 1043,
  TimeNetDelayInferenceLevel = 1226,
};
}  // namespace Id

// The presolver's parameters by catalogue name, in the order of its ids.
const char* const presolveParameterNames[QacLaPresolveParameter::Count] = {
    "Presolve",           "PresolveLevel",         "PresolveIterations",        "PresolveVerbosity",
    "PresolveTransformers", "PresolveTransformers2", "PresolveFastChildThreshold", "LinearizerAfterPresolve",
    "LinearExprFactorise", "IntegerObjectiveInductions", "UseBoundClauseSpecializer", "UseLinear01Specializer",
    "WarningLevel",        "IntVarAnalysis",        "IntVarAnalysisDetectRole",  "IntVarAnalysisLookAtObjective",
    "IntVarAnalysisSymbolicSizePoint"};

// What the presolver asks of the engine, with its own parameter ids.
class PresolveHost final : public QacLaPresolveHost {
 public:
  PresolveHost(QacCPServiceEngineI* engine, QacLaPresolveFruit* fruit, QacLaPresolveStat* stat)
      : _engine(engine), _fruit(fruit), _stat(stat) {}
  long getIntParameter(long id) const override { return long(getNumParameter(id)); }
  double getNumParameter(long id) const override {
    if (id < 0 || id >= QacLaPresolveParameter::Count) return 0;
    const QacParameterCatalog::Descriptor* d =
        _engine->getParameterCatalog()->getDescriptorByName(presolveParameterNames[id]);
    return d ? _engine->getParameterValue(long(d->id)) : 0;
  }
  bool isTimeLimitReached() const override { return _engine->isLimitReached(); }
  QacZTRRandomI* getRandom() const override { return _engine->getRandom(); }
  QacLaPresolveFruit* getPresolveFruit() override { return _fruit; }
  QacLaPresolveStat* getPresolveStat() override { return _stat; }
  std::ostream& out() const override { return _engine->out(); }

 private:
  QacCPServiceEngineI* _engine;
  QacLaPresolveFruit* _fruit;
  QacLaPresolveStat* _stat;
};

bool hasErrors(const QacLaModel* model) {
  const QacLaErrorReporter* reporter = model->getErrorReporter();
  return reporter && reporter->_errors && reporter->_errors->getNbMessages() > 0;
}
}  // namespace

// ---------------------------------------------------------------------------
// Limits

QacCPServiceSearchLimitI::QacCPServiceSearchLimitI(QacZTRManagerI* manager, QacCPServiceEngineI* engine)
    : QacCPEngineSearchLimitI(manager, engine), _service(engine) {}

long QacCPServiceSearchLimitI::check() const { return _service->isLimitReached() ? 1 : 0; }

long QacCPServiceSearchLimitI::checkTimeLimit() const { return _service->isTimeLimitReached() ? 1 : 0; }

bool QacCPServiceEngineI::isLimitReached() const {
  if (isTimeLimitReached()) return true;
  const QacZTRManagerI* m = _manager;
  const struct {
    long id;
    long count;
  } counts[] = {{Id::FailLimit, m->getNumberOfFails()},
                {Id::BranchLimit, m->getNumberOfBranches()},
                {Id::ChoicePointLimit, m->getNumberOfChoicePoints()},
                {Id::SolutionLimit, _solutionCount}};
  for (const auto& c : counts) {
    const double limit = getParameterValue(c.id);
    if (limit < NoCount && double(c.count) >= limit) return true;
  }
  return false;
}

QacCPEngineSearchLimitI* QacCPServiceEngineI::searchLimit() const { return _serviceSearchLimit; }

// ---------------------------------------------------------------------------
// Creation

QacCPServiceEngineI* QacCPServiceEngineI::Create(QacCPI* cpi, QacAllocator* allocator) {
  QacCPServiceEngineI* engine = QacNewIn<QacCPServiceEngineI>(allocator, cpi, allocator);
  try {
    engine->interpretParameters();
  } catch (...) {
    engine->destroy(allocator);
    throw;
  }
  return engine;
}

QacCPServiceEngineI::QacCPServiceEngineI(QacCPI* cpi, QacAllocator* allocator)
    : QacCPEngineI(cpi, allocator, -1, nullptr) {
  if (cpi) _presolveTimer.initMode(cpi);
  try {
    _presolveAllocator = QacNewIn<QacFastAllocator>(_persistentAllocator, _memoryMeter, "presolve");
    _serviceSearchLimit = QacNewIn<QacCPServiceSearchLimitI>(_persistentAllocator, _manager, this);
    _presolveStat = QacNewIn<QacLaPresolveStat>(_persistentAllocator);
    _presolveFruit = QacNewIn<QacLaPresolveFruit>(_persistentAllocator);
  } catch (...) {
    this->~QacCPServiceEngineI();
    throw;
  }
  // A kept solution answers queries after the search.
  MemorizeSolution = 1;
}

QacCPServiceEngineI::~QacCPServiceEngineI() {
  unwindSearchState();
  releasePresolvedModel();
  QacDestroyIn(_persistentAllocator, _presolveFruit);
  QacDestroyIn(_persistentAllocator, _presolveStat);
  QacDestroyIn(_persistentAllocator, _serviceSearchLimit);
  QacDestroyIn(_persistentAllocator, _presolveAllocator);
}

void QacCPServiceEngineI::destroy(QacAllocator* allocator) {
  this->~QacCPServiceEngineI();
  allocator->freeBlock(this, sizeof(QacCPServiceEngineI));
}

// ---------------------------------------------------------------------------
// Change tracking

void QacCPServiceEngineI::setModified(long mode) {
  switch (mode) {
    case Reload:
      if (_syncState != NoModel) _syncState = ToReload;
      break;
    case ReturnAfterExtractionSecond:
      if (_syncState >= InStep && _syncState <= ToReturnSecond) _syncState = ToReturnSecond;
      break;
    case ReturnAfterExtraction:
      if (_syncState >= InStep && _syncState <= ToReturn) _syncState = ToReturn;
      break;
    default:
      break;
  }
}

void QacCPServiceEngineI::setModified() {
  if (_syncState != NoModel) _syncState = ToReload;
}

void QacCPServiceEngineI::interpretIntParameter(long id, long value) {
  switch (id) {
    case QacCPEngineParam::DefaultInferenceLevel:
    case Id::AllDiffInferenceLevel:
    case Id::CountInferenceLevel:
    case Id::SequenceInferenceLevel:
    case Id::AllMinDistanceInferenceLevel:
    case Id::ElementInferenceLevel:
    case QacCPEngineParam::PackApproximationSize:
    case Id::PrecedenceInferenceLevel:
    case Id::IntervalSequenceInferenceLevel:
    case Id::NoOverlapInferenceLevel:
    case Id::CumulFunctionInferenceLevel:
    case Id::StateFunctionInferenceLevel:
    case Id::CountDifferentInferenceLevel:
    case Id::FastRestart:
    case Id::TimeNetDelayInferenceLevel:
      setModified();
      break;
    default:
      break;
  }
  QacCPEngineI::interpretIntParameter(id, value);
}

void QacCPServiceEngineI::interpretNumParameter(long id, double value) {
  if (id == QacCPEngineParam::DefaultPrecision) setModified();
  QacCPEngineI::interpretNumParameter(id, value);
}

// ---------------------------------------------------------------------------
// Synchronisation

void QacCPServiceEngineI::checkModelPresent() const {
  if (_modelFromFile || _syncState == LayerOnly) return;
  throw QacLaErrorReporter::exceptionNoModelPresent();
}

void QacCPServiceEngineI::synchronizeModel() {
  _lastSyncAborted = false;
  basicSynchronize();
  if (isAbortCaught()) _lastSyncAborted = true;
}

void QacCPServiceEngineI::basicSynchronize() {
  ModelSynchronizationGuard guard(this);
  if (_searchInProgress) throw QacLaErrorReporter::exceptionMultipleSearch();
  // A user model is one the modelling layer handed over; a model read from
  // text has none and cannot be extracted again.
  QacModelInterface* mi = _cpi ? _cpi->getModelInterface() : nullptr;
  const bool userModel = mi && mi->getUserModel();
  switch (_syncState) {
    case NoModel:
      // handed over but not extracted yet: extract it, then convert
      if (userModel && mi->extractUserModel()) {
        // the log's header counts the constraints the user gave, before presolve adds its own
        if (QacLaModel* model = layerModel()) _loadedConstraintCount = model->getNbAddedConstraints();
        reload(0);
      }
      break;
    case LayerOnly:
      reload(0);
      break;
    case Searched:
    case ToReturn:
    case ToReturnSecond:
      goToAfterExtraction();
      _loadingModel = false;
      _syncState = InStep;
      break;
    case ToReload:
      // the layer model is still there: convert it again
      if (!_modelFromFile && !userModel) throw QacLaErrorReporter::exceptionModelNotExtracted();
      reload(0);
      break;
    default:
      break;
  }
  if (isTimeLimitReached() || _presolveFoundInfeasible) _manager->setStoppedByLimit();
  if (_syncState == InStep) markAfterExtraction();
}

void QacCPServiceEngineI::reload(long layerOnly) {
  QacLaModel* model = _cpi ? _cpi->getLayerModel() : nullptr;
  if (!model) throw QacLaErrorReporter::exceptionModelNotExtracted();
  if (layerOnly) {
    _syncState = LayerOnly;
    return;
  }
  // Back to the empty engine before converting again.
  goToAfterExtraction();
  forceClear();
  _convertedModel = nullptr;
  try {
    presolveAndConvert(model);
  } catch (...) {
    _syncState = ToReload;
    _manager->setStoppedByException();
    throw;
  }
  _syncState = checkIfStopped() ? ToReload : InStep;
}

void QacCPServiceEngineI::clear() {
  _modelFromFile = false;
  doClear();
}

void QacCPServiceEngineI::doClear() {
  const bool layerUsed = _cpi && _cpi->getLayerModel() && _cpi->getLayerModel()->getNextId() > 0;
  if (_syncState == NoModel && !layerUsed) return;
  goToAfterExtraction();
  _loadedConstraintCount = 0;
  _syncState = NoModel;
  _loadingModel = false;
  releasePresolvedModel();
  forceClear();
  _convertedModel = nullptr;
}

// ---------------------------------------------------------------------------
// Reading

bool QacCPServiceEngineI::readModel(std::istream& stream, const char* name) {
  return readWithReader(&stream, nullptr, name);
}

bool QacCPServiceEngineI::readModelText(const std::string& text, const char* name) {
  return readWithReader(nullptr, &text, name);
}

bool QacCPServiceEngineI::readWithReader(std::istream* stream, const std::string* text, const char* name) {
  SolveGuard guard(this, true);
  if (_searchInProgress) throw QacLaErrorReporter::exceptionImportModelDuringSearch(name ? name : "<stream>");
  QacLaModel* model = _cpi ? _cpi->getLayerModel() : nullptr;
  if (!model) throw QacLaErrorReporter::exceptionNoModelPresent();
  _modelFromFile = false;
  doClear();
  const QacEngineCallbackMapI* callbacks = getOutputCallbackMap();
  OutputCallbackMap = nullptr;
  initialize();
  bool ok;
  try {
    QacLaModelReader reader(model);
    ok = text ? reader.readText(*text, name ? name : "<stream>") : reader.read(stream, name ? name : "<stream>");
  } catch (...) {
    OutputCallbackMap = callbacks;
    throw;
  }
  OutputCallbackMap = callbacks;
  if (!ok || hasErrors(model)) {
    doClear();
    return false;
  }
  _syncState = LayerOnly;
  model->markAllAsUserModel();
  model->setModelIsFromFile();
  _loadedConstraintCount = model->getNbAddedConstraints();
  _modelFromFile = true;
  return true;
}

void QacCPServiceEngineI::synchronizeBeforeWriteModel() {
  checkModelPresent();
  if (!layerModel() || _syncState < LayerOnly || _syncState > Searched) reload(1);
}

void QacCPServiceEngineI::writeModel(std::ostream& stream, QacLaModel* model, long exportMode) {
  const QacEngineCallbackMapI* callbacks = getOutputCallbackMap();
  if (callbacks) setOutputCallbackMap(nullptr);
  try {
    synchronizeBeforeWriteModel();
    QacCPEngineI::writeModel(stream, model, exportMode);
  } catch (...) {
    if (callbacks) setOutputCallbackMap(callbacks);
    throw;
  }
  if (callbacks) setOutputCallbackMap(callbacks);
}

// ---------------------------------------------------------------------------
// Presolve and conversion

QacLaModel* QacCPServiceEngineI::presolve(QacLaModel* model, QacMeteredAllocator* allocator) {
  PresolveHost host(this, _presolveFruit, _presolveStat);
  QacLaModelCPPresolver presolver(&host);
  QacLaModel* presolved = presolver.process(model, allocator);
  _manager->clearStatistics();
  return presolved;
}

void QacCPServiceEngineI::releasePresolvedModel() {
  delete _presolvedModel;
  _presolvedModel = nullptr;
}

void QacCPServiceEngineI::presolveAndConvert(QacLaModel* model) {
  if (isLimitReached()) {
    _manager->setStoppedByLimit();
    return;
  }
  _presolveTimer.reset(0.0);
  _presolveTimer.start();
  try {
    const bool wasLocked = model->isLocked();
    if (!wasLocked) model->lock();
    releasePresolvedModel();
    _presolveFoundInfeasible = false;
    _converter->initialize();
    _presolvedModel = presolve(model, nullptr);
    if (hasErrors(model)) {
      releasePresolvedModel();
      model->getErrorReporter()->throwErrors();
    }
    _presolveFoundInfeasible = _presolvedModel->getAddedFalseCount() > 0;
    QacCPEngineI::convert(_presolvedModel);
    _presolveStat->nbConstraintsAggregated += _converter->getNbConstraintsGrouped();
  } catch (...) {
    _presolveTimer.stop();
    throw;
  }
  _presolveTimer.stop();
}

// ---------------------------------------------------------------------------
// Searches

void QacCPServiceEngineI::startSearch() {
  QacCPEngineI::startSearch();
  _searchInProgress = true;
}

void QacCPServiceEngineI::endSearch() {
  QacCPEngineI::endSearch();
  _searchInProgress = false;
}

void QacCPServiceEngineI::afterSearchCallback() {
  if (_syncState == InStep) _syncState = Searched;
  if (_lastSyncAborted) _syncState = NoModel;
  _searchInProgress = false;
  QacCPEngineI::afterSearchCallback();
}

namespace {
// Has the model interface impose the caller's solution on the engine.
class QacRestoreUserSolutionI : public QacZTRGoalI {
 public:
  QacRestoreUserSolutionI(QacZTRManagerI* manager, QacCPEngineI* engine, const void* solution)
      : QacZTRGoalI(manager), _engine(engine), _solution(solution) {}
  QacZTRGoalI* execute() override {
    QacCPI* instance = _engine->getQacCPI();
    if (QacModelInterface* mi = instance ? instance->getModelInterface() : nullptr)
      mi->restoreUserSolution(_engine, _solution);
    return nullptr;
  }
  void display(std::ostream& out) const override { out << (getName() ? getName() : "QacRestoreUserSolution"); }

 private:
  QacCPEngineI* _engine;
  const void* _solution;
};
}  // namespace

long QacCPServiceEngineI::restore(const void* solution) {
  const bool outside = !_searchInProgress;
  std::optional<SolveGuard> guard;
  if (outside) {
    guard.emplace(this, true);
    endAnyCurrentSearch(0);
    initialize();
    _manager->clearStatistics();
    basicSynchronize();
    _searchInProgress = true;
  }
  struct Leave {
    QacCPServiceEngineI* engine;
    bool outside;
    ~Leave() {
      engine->_restoring = false;
      if (outside) engine->_searchInProgress = false;
    }
  } leave{this, outside};
  _restoring = true;
  QacZTRManagerI* m = _manager;
  return m->solve(new (m) QacRestoreUserSolutionI(m, this, solution), 0) ? 1 : 0;
}

void QacCPServiceEngineI::successCallback() {
  // A solution of the caller may leave variables open: the event still
  // tells the instance what the engine holds.
  if (_restoring && !_synchronizationDepth) return invokeSolutionCallbackIfNotDuplicate();
  QacCPEngineI::successCallback();
}

long QacCPServiceEngineI::solve() {
  long found = 0;
  startSearch();
  while (searchNext()) {
    found = 1;
    if (!_objective) break;
  }
  endSearch();
  return found;
}

// ---------------------------------------------------------------------------
// Counts

long QacCPServiceEngineI::getNumberOfVariables() const {
  const QacLaModel* model = _cpi ? _cpi->getLayerModel() : nullptr;
  return model ? model->getNbOfType(QacLaType::IntVar) : 0;
}

long QacCPServiceEngineI::getNumberOfConstraints() const { return _loadedConstraintCount; }
