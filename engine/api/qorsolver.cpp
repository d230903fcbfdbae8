// The solver object: construction and destruction of the engine-side objects,
// the handle, loading and extraction, and the search entry points.
#include "engine/api/qorsolver_internal.h"

#include "engine/api/laextract.h"

#include <new>
#include <typeinfo>

#include "engine/api/qordefcpextr.h"
#include "engine/api/qorsolver_kept.h"
#include "engine/core/base/exception.h"
#include "engine/core/engine/allocators.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/params/catalog.h"
#include "engine/core/service/engine_view.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/env/arrays.h"
#include "modelling/objects/change.h"
#include "engine/model/node.h"
#include "modelling/objects/model.h"

const char* QorCPPrettyPrinterCallbackI::PROP_CP_PRETTY_PRINTER = "__CP_PrettyPrint";

using qorsolver::EnvLock;
using qorsolver::translated;

// The service engine's view, with the search mode and proof the status needs:
// mode 3 while a search runs, 2 once one ran; a search that ran out of
// choices without a stop is a proof.
class QorCPEngineView : public QacCPServiceEngineView {
 public:
  explicit QorCPEngineView(QacCPServiceEngineI* engine) : QacCPServiceEngineView(engine), _engine(engine) {}
  long getMode() const override {
    if (_engine->isSearchInProgress()) return 3;
    const bool searched = _engine->getNumberOfSolutions() > 0 ||
                          _engine->getFailStatus() != QacCPEngineParam::SearchHasNotFailed;
    return searched ? 2 : 0;
  }
  bool hasProof() const override { return _engine->getFailStatus() == QacCPEngineParam::SearchHasFailedNormally; }

 private:
  QacCPServiceEngineI* _engine;
};

// Engine-model objects the solver object owns besides the model itself.
struct QorCPILayerParts {
  QacLaCatalog functions;
  QacLaErrorReporter reporter;
};

// ---------------------------------------------------------------------------
// Handle

QorCP::QorCP(QorEnv env) : QorAlgorithm(nullptr) {
  QorEnvI* e = env.getImpl();
  if (!e) throw EmptyHandle("QorEnv is an empty handle");
  try {
    _impl = new (e) QorCPI(e);
  } catch (const QacException& x) {
    QacTranslateExceptionToQor(x);
  }
}

QorCP::QorCP(const QorModel& model) : QorCP(QorEnv(model.getEnvI())) {
  getImpl()->setUserModel(model.getImpl());
}

QorCP QorCP::FromAlgorithm(QorAlgorithmI* algorithm) {
  if (algorithm && typeid(*algorithm) == typeid(QorCPI)) return QorCP(static_cast<QorCPI*>(algorithm));
  return QorCP();
}

QorCPI* QorCP::checkImpl() const {
  if (!_impl) throw EmptyHandle("QorCP is an empty handle");
  return getImpl();
}

bool QorCP::_solve() const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->solve() != 0; });
}

void QorCP::_startNewSearch() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->startNewSearch(); });
}

bool QorCP::_next() const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->next(); });
}

void QorCP::_endSearch() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->endSearch(); });
}

bool QorCP::_propagate(const QorConstraint& constraint) const {
  QorCPI* cp = checkImpl();
  return translated([&] { return cp->propagate(static_cast<const QorConstraintI*>(constraint.getImpl()), 0); });
}

void QorCP::_abortSearch() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->abortSearch(); });
}

void QorCP::_clearAbort() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->clearAbort(); });
}

void QorCP::_clearExplanations() const {
  QorCPI* cp = checkImpl();
  translated([&] { cp->clearExplanations(); });
}

void QorCP::setLocation(const QorExtractable& object, const char* file, int line) const {
  QorCPI* cp = checkImpl();
  QorExtractableI* x = object.getImpl();
  if (!x) throw EmptyHandle("QorExtractable is an empty handle");
  EnvLock lock;
  x->setLocation(file ? cp->getEnv()->intern(file) : nullptr, line);
}

const char* QorCP::GetVersion() { return QacCPI::GetVersion(); }
const char* QorCP::_getVersion() const { return QacCPI::GetVersion(); }

// ---------------------------------------------------------------------------
// Construction and destruction

QorCPI::QorCPI(QorEnvI* env) : QorAlgorithmI(env) {
  EnvLock lock;
  void* block = env->alloc(sizeof(QacFastAllocator));
  _persistentAllocator = new (block) QacFastAllocator(this, "QorCPI.persistentAlloc");
  try {
    _catalog = QacNewIn<QacCatalog>(_persistentAllocator, _persistentAllocator);
    _engineInstance = QacNewIn<QacCPI>(_persistentAllocator, this, this, _catalog);
    _layerParts = QacNewIn<QorCPILayerParts>(_persistentAllocator);
    _layerModel = QacNewIn<QacLaModel>(_persistentAllocator, &_layerParts->functions, &_layerParts->reporter,
                                       "QacLaModel");
    _engineInstance->setLayerModel(_layerModel);
    _serviceEngine = QacCPServiceEngineI::Create(_engineInstance, _persistentAllocator);
    _engineView = QacNewIn<QorCPEngineView>(_persistentAllocator, _serviceEngine);
    _engineInstance->setEngineView(_engineView);
    AddSolutionOperations(getEnv());
    createSolutionManager("CPSolutionManager");
    createConstraintInferenceLevels();
    registerExtractorManager();
    _keptSolution = QacNewIn<QorCPKeptSolution>(_persistentAllocator);
    createSearchPhaseParts();
    _layerExtractor = QacNewIn<QorLaExtractorI>(_persistentAllocator, this);
  } catch (...) {
    releaseEngineSide();
    throw;
  }
}

QorCPI::~QorCPI() {
  EnvLock lock;
  releaseEngineSide();
}

namespace {
const char* const CPExtract = "CPExtract";
}

// The manager is a plug-in of the environment: the add-on registered once per
// environment under the same name gives every manager its default plug-in.
void QorCPI::registerExtractorManager() {
  QorPlugInManager* plugIns = getEnv()->getPlugInManager();
  _extractorManager = QacNewIn<QorZTRSolverExtractorManagerI>(_persistentAllocator, this);
  plugIns->add(_extractorManager, CPExtract);
  if (!plugIns->isCreated(QorZTRDefaultCPExtractorPlugInAddon::GetTypeInfo(), CPExtract))
    plugIns->add(new (getEnv()) QorZTRDefaultCPExtractorPlugInAddon(getEnv()), CPExtract);
}

void QorCPI::releaseExtractorManager() {
  if (!_extractorManager) return;
  // The plug-in manager deletes what is still registered when the
  // environment ends: the manager lives in the persistent allocator.
  if (QorPlugInManager* plugIns = getEnv()->getPlugInManager()) plugIns->remove(_extractorManager, CPExtract);
  _extractorManager->clear();
  QacDestroyIn(_persistentAllocator, _extractorManager);
  _extractorManager = nullptr;
}

void QorCPI::releaseEngineSide() {
  releaseSearchPhaseParts();
  if (_sendBackCallback) _sendBackCallback->reset();
  if (_engineInstance) _engineInstance->setEngineView(nullptr);
  QacDestroyIn(_persistentAllocator, _engineView);
  _engineView = nullptr;
  if (_serviceEngine) _serviceEngine->destroy(_persistentAllocator);
  _serviceEngine = nullptr;
  QacDestroyIn(_persistentAllocator, _engineInstance);
  _engineInstance = nullptr;
  QacDestroyIn(_persistentAllocator, _catalog);
  _catalog = nullptr;
  clearStartingPoint();
  releaseSearchModelInterfaces();
  if (_forAllRanges && !getEnv()->isEnding()) QorIntArray(_forAllRanges).end();
  _forAllRanges = nullptr;
  if (getSolutionManager()) destroySolutionManager("CPSolutionManager");
  releaseExtractorManager();
  QacDestroyIn(_persistentAllocator, _keptSolution);
  _keptSolution = nullptr;
  removeAllKPIs();
  QacDestroyIn(_persistentAllocator, _layerModel);
  _layerModel = nullptr;
  QacDestroyIn(_persistentAllocator, _layerParts);
  _layerParts = nullptr;
  destroyConstraintInferenceLevels();
  replaceLayerExtractor(nullptr);
  if (_persistentAllocator) {
    _persistentAllocator->~QacFastAllocator();
    getEnv()->free(_persistentAllocator, sizeof(QacFastAllocator));
    _persistentAllocator = nullptr;
  }
}

QacLaErrorReporter* QorCPI::getLayerErrorReporter() const { return _layerParts ? &_layerParts->reporter : nullptr; }

// ---------------------------------------------------------------------------
// Model, extraction and loading

// Each object reaches the extractor once; a failure gives its use back and
// lists it among the objects that could not be extracted.
long QorCPI::doExtract(const QorExtractableI* e, void** data) {
  *data = nullptr;
  if (!_layerExtractor) return 0;
  try {
    *data = _layerExtractor->extractToLayer(e);
  } catch (QorAlgorithm::ExtractFailure&) {
    decreaseUsage(e);
    if (!e->isType(QorModelI::GetTypeInfo()))
      getExtractFailures()->add<QorExtractableI*>(const_cast<QorExtractableI*>(e));
    throw;
  } catch (...) {
    decreaseUsage(e);
    throw;
  }
  return 1;
}

long QorCPI::doRemove(const QorExtractableI*, void*) { return 0; }

namespace {

bool fromFile(const QacLaObject* node) { return node && node->hasFlag(QacLaObject::FromFile); }

}  // namespace

// The engine model is not patched: an accepted change marks it modified and
// the next search extracts the user model again.
long QorCPI::doApply(const QorChange* change, void**, const QorExtractableI* object) {
  if (!_engineInstance) return 1;
  if (change->isType(QorSetForAllRangeBounds::GetTypeInfo()) || change->isType(QorSetForAllRangeLB::GetTypeInfo()) ||
      change->isType(QorSetForAllRangeUB::GetTypeInfo()) ||
      change->isType(QorSetForAllRangeLinearCoef::GetTypeInfo()) ||
      change->isType(QorSetForAllRangeLinearCoefs::GetTypeInfo()))
    return 0;
  if (change->isType(QorRemoveFromAllChange::GetTypeInfo()) || change->isType(QorDestroyExtractableArray::GetTypeInfo())) {
    QorExtractableArray objects = change->getChangedExtractableArray();
    if (!objects.getImpl() || !usesAtLeastOne(objects.getImpl())) return 1;
  }
  if ((change->isType(QorAddToAnd::GetTypeInfo()) || change->isType(QorAddToOr::GetTypeInfo())) && object &&
      object == _propagatedConstraint && !_dataVector && getUseCount(object) == 1)
    return 1;
  // Names reach the engine model when it is converted again.
  if (change->isType(QorSetNameChange::GetTypeInfo())) {
    _serviceEngine->setModified();
    return 1;
  }
  if (isModelFromFile()) {
    if (object) {
      if (object->isType(QorModelI::GetTypeInfo())) return 0;
      const QacLaObject* node = getLayerData(object);
      if (fromFile(node) && node->getType() != QacLaType::IntVar && node->getType() != QacLaType::IntervalVar) return 0;
    } else if (change->isType(QorDestroyExtractable::GetTypeInfo())) {
      if (fromFile(getLayerData(change->getChangedExtractable()))) return 0;
    } else if (change->isType(QorDestroyExtractableArray::GetTypeInfo())) {
      QorExtractableArray objects = change->getChangedExtractableArray();
      for (long i = 0; i < objects.getSize(); ++i)
        if (fromFile(getLayerData(objects[i]))) return 0;
    }
  }
  markUserModelChanged();
  return 1;
}

void QorCPI::markUsed(long id) {
  setMaxId();
  if (id < getTableSize()) setUseCount(id, 1);
}

void QorCPI::useForAllRange(long id) {
  markUsed(id);
  if (!_forAllRanges) _forAllRanges = QorIntArray(QorEnv(getEnv()), 0).getImpl();
  QorIntArray(_forAllRanges).add(id);
}

void QorCPI::markUserModelChanged() {
  _serviceEngine->setModified();
  _userModelChanged = true;
}

// A changed user model is extracted again in full before the next search:
// the engine model holds the values of the objects when they were extracted.
void QorCPI::refreshUserModel() {
  if (!_userModelChanged) return;
  _userModelChanged = false;
  if (!_userModel || isModelFromFile()) return;
  _serviceEngine->clear();
  if (_layerExtractor) _layerExtractor->initialize();
  _reextracting = true;
}

void QorCPI::load(const QorModelI* model) {
  removeAllKPIs();
  _searchGoal = nullptr;
  setDefaultSearchPhases(nullptr, nullptr);
  clearStartingPoint();
  _userModel = model;
  _userModelChanged = false;
  if (_forAllRanges) QorIntArray(_forAllRanges).clear();
  _engineInstance->endAnySearchAndSynchronize();
  _serviceEngine->clear();
  _layerModel->initialize();
  if (_layerExtractor) _layerExtractor->initialize();
  extractModel(model);
  // Scratch buffers and the array cache are not needed once the model is in.
  if (_layerExtractor) _layerExtractor->saveMemory();
  layerModelChanged();
}

void QorCPI::extractModel(const QorModelI* model) {
  // The algorithm's load clears, extracts every object, and raises the
  // cannot-extract exception with the objects that failed.
  QorAlgorithmI::load(model);
}

bool QorCPI::extractUserModel() {
  const QorModelI* model = _userModel ? _userModel : getModel();
  if (!model) return false;
  QorCPProfilerSection section(_profiler, QorCPProfilerI::Extraction, nullptr);
  _userModel = model;
  _layerModel->initialize();
  // Extracting a changed model again: its labels were given the first time.
  const bool again = _reextracting && _layerExtractor;
  _reextracting = false;
  if (again) _layerExtractor->setLabelCallbackEnabled(false);
  try {
    extractModel(model);
  } catch (...) {
    if (again) _layerExtractor->setLabelCallbackEnabled(true);
    throw;
  }
  if (again) {
    _layerExtractor->setLabelCallbackEnabled(true);
    if (_forAllRanges) {
      QorIntArray ids(_forAllRanges);
      for (long i = 0; i < ids.getSize(); ++i) markUsed(ids[i]);
    }
  }
  if (_startingPoint) extractStartingPointVariables(_startingPoint);
  forgetKeptSolution();
  loadKPIs();
  _layerModel->deleteSymbolTable();
  _layerModel->markAllAsUserModel();
  return true;
}

void QorCPI::layerModelChanged() {
  forgetKeptSolution();
  loadKPIs();
  _layerModel->deleteSymbolTable();
  _layerModel->markAllAsUserModel();
  _serviceEngine->reload(1);
}

void QorCPI::clearUserModel() {
  clear();
  _userModel = nullptr;
}

void QorCPI::deleteLayerModel() {
  if (_engineInstance) _engineInstance->setLayerModel(nullptr);
  QacDestroyIn(_persistentAllocator, _layerModel);
  _layerModel = nullptr;
}

void QorCPI::replaceLayerExtractor(QorLaExtractorI* extractor) {
  if (_layerExtractor) {
    // The language's extractor is larger than the base.
    const size_t size = _layerExtractor->getObjectSize();
    _layerExtractor->~QorLaExtractorI();
    _persistentAllocator->freeBlock(_layerExtractor, size);
  }
  _layerExtractor = extractor;
}

bool QorCPI::isModelFromFile() const { return _serviceEngine->isModelFromFile(); }

QacLaObject* QorCPI::getLayerData(const QorExtractableI* object) const {
  if (!object) return nullptr;
  const long id = object->getId();
  if (_dataVector) return static_cast<QacLaObject*>(_dataVector->getData(id));
  return static_cast<QacLaObject*>(getData(id));
}

QorExtractableI* QorCPI::getModelData(const QacLaObject* node) const {
  if (!node || !_layerExtractor) return nullptr;
  return const_cast<QorExtractableI*>(_layerExtractor->getLink(node->getId()));
}

void QorCPI::setHelper(QorCPEvalHelperI* helper) { _evalHelper = helper; }

void QorCPI::clear() {
  forgetKeptSolution();
  _engineInstance->clear();
  baseClear();
}

// ---------------------------------------------------------------------------
// Solving and searching

long QorCPI::solve() {
  updateFromProperties();
  forgetKeptSolution();
  releaseSearchModelInterfaces();
  refreshUserModel();
  QorCPProfilerSection section(_profiler, QorCPProfilerI::Search, nullptr);
  return _engineInstance->solve() ? 1 : 0;
}

bool QorCPI::solve(QorZTRGoalI* goal) {
  updateFromProperties();
  forgetKeptSolution();
  releaseSearchModelInterfaces();
  refreshUserModel();
  _searchGoal = goal;
  try {
    QorCPProfilerSection section(_profiler, QorCPProfilerI::Search, nullptr);
    const bool found = _engineInstance->solve();
    _searchGoal = nullptr;
    return found;
  } catch (...) {
    _searchGoal = nullptr;
    throw;
  }
}

void QorCPI::startNewSearch() {
  _searchGoal = nullptr;
  forgetKeptSolution();
  releaseSearchModelInterfaces();
  refreshUserModel();
  _engineInstance->startSearch();
}

bool QorCPI::next() { return _engineInstance->searchNext() != 0; }

void QorCPI::endSearch() { _engineInstance->endSearch(); }

bool QorCPI::propagate(const QorConstraintI* constraint, long mode) {
  updateFromProperties();
  refreshUserModel();
  _propagatedConstraint = constraint;
  return _engineInstance->propagate(constraint, mode) != 0;
}

void QorCPI::abortSearch() { _serviceEngine->abortSearch(); }

void QorCPI::clearAbort() { _serviceEngine->clearAbort(); }

bool QorCPI::isAbortCaught() const { return _serviceEngine->isAbortCaught() != 0; }

bool QorCPI::isTimeLimitReached() const { return _engineInstance->isTimeLimitReached(); }

long QorCPI::getUnsafeFailStatus() const { return _serviceEngine->getFailStatus(); }

void QorCPI::clearExplanations() {}

QorAlgorithm::Status QorCPI::getStatus() const {
  switch (_engineInstance->getAlgorithmStatus()) {
    case 1: return QorAlgorithm::Feasible;
    case 2: return QorAlgorithm::Infeasible;
    case 3: return QorAlgorithm::Optimal;
    default: return QorAlgorithm::Unknown;
  }
}

void QorCPI::updateFromProperties() {
  if (!hasProperty(QorCPPrettyPrinterCallbackI::PROP_CP_PRETTY_PRINTER)) return;
  _prettyPrinter = static_cast<const QorCPPrettyPrinterCallbackI*>(
      getAnyProperty(QorCPPrettyPrinterCallbackI::PROP_CP_PRETTY_PRINTER));
}

// ---------------------------------------------------------------------------
// Engine-model interface

void QorCPI::throwException(long status, const char* message, long) const {
  throw QorCP::Exception(static_cast<int>(status), message);
}

void QorCPI::lockModelInterface() const { QorEnvI::Lock(); }
void QorCPI::unlockModelInterface() const { QorEnvI::Unlock(); }

void QorCPI::displayExtractable(const QorExtractableI* object, std::ostream& os) const {
  if (!object) {
    os << "Objective ";
    return;
  }
  if (object->getName()) {
    if (_prettyPrinter)
      _prettyPrinter->printName(os, object);
    else
      os << object->getName();
    return;
  }
  if (_prettyPrinter)
    _prettyPrinter->display(os, object);
  else
    object->display(os);
}

bool QorCPI::hasCallbacks() const {
  return _sendBackCallback != nullptr || _engineInstance->getNumberOfUserCallbacks() > 0;
}

void QorCPI::invokeUserCallback(void*, QacUserCallbackConstants::Type) {}
