// Engine events reaching the instance: each becomes a stored record, lines of
// the search log, profiler sections, model-interface hooks and user callbacks.
#include "engine/core/instance/engine_callback.h"

#include "engine/core/info/search_info.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/engine_view.h"
#include "engine/core/instance/model_interface.h"
#include "engine/model/model.h"

using namespace QacCPIConstants;

const QacInfoCatalog* QacCPIRecordSource::getInfoCatalog() const { return _instance->getInfoCatalog(); }

long QacCPIRecordSource::value(long id, long) const {
  // The engine answers its search figures; the model counts come from the view.
  switch (id) {
    case QacCommon::NumberOfVariables: return _view->getNumberOfVariables();
    case QacCommon::NumberOfConstraints: return _view->getNumberOfConstraints();
    case QacCommon::NumberOfBlackboxes: return _view->getNumberOfBlackboxes();
    default: return _view->getIntInfo(id);
  }
}

double QacCPIRecordSource::value(long id, double) const { return _view->getNumInfo(id); }

char* QacCPIRecordSource::exportDecisionDescription(QacAllocator* allocator) const {
  return QacExportInfoText(_view->getDecisionDescription(), allocator);
}
QacLaObjectiveValue* QacCPIRecordSource::exportUpperBound(QacAllocator* allocator) const {
  return QacExportInfoObjectiveValue(_view->getUpperBound(), allocator);
}
QacLaObjectiveValue* QacCPIRecordSource::exportLowerBound(QacAllocator* allocator) const {
  return QacExportInfoObjectiveValue(_view->getLowerBound(), allocator);
}
long QacCPIRecordSource::getNumberOfConstraintsGenerated() const { return _view->getNumberOfConstraintsGenerated(); }
double QacCPIRecordSource::getExtractionTime() const { return _view->getExtractionTimerTime(); }

namespace {

// The profiler sections that extraction and initial propagation open and close.
void profileFrame(QacProfilerInterface* profiler, long type, bool searchFollows) {
  switch (type) {
    case EXTRACTION_STARTS: profiler->profileBeginExtraction(); break;
    case EXTRACTION_ENDS: profiler->profileEndExtraction(); break;
    case INITIAL_PROPAGATION_STARTS: profiler->profileBeginInitialPropagation(); break;
    default:
      profiler->profileEndInitialPropagation();
      if (searchFollows) profiler->profileBeginSearchForSolution();
      break;
  }
}

}  // namespace

void QacCPIEngineCallback::invoke(long type, QacSearchInfo* info) {
  QacSearchInfoRef record(info);
  if (!info && type != PERIODIC && _instance->getEngineView()) {
    QacCPIRecordSource source(_instance, _instance->getEngineView());
    record = QacNewSearchInfo(_instance->getPersistentAllocator(), &source, type);
  }
  _instance->handleEngineCallback(type, record.getAddress());
}

void QacCPI::fillEngineCallbackMap() {
  if (!_engineCallbacks) _engineCallbacks = new QacCPIEngineCallbacks(this);
  QacCPIEngineCallbacks& callbacks = *_engineCallbacks;
  callbacks.map._handlers = callbacks.items;
  callbacks.map._size = 0;
  setFastCallbackMapParameter(QacCPParameterSet::OutputCallbackMapId, &callbacks.map);
  for (QacEngineCallbackI*& item : callbacks.items) item = &callbacks.callback;
  callbacks.map._size = QacSearchInfoType::Count;
  if (_engine) _engine->setOutputCallbackMap(&callbacks.map);
}

void QacCPI::deleteEngineCallbacks() {
  delete _engineCallbacks;
  _engineCallbacks = nullptr;
}

void QacCPI::publishEngineEvent(long type, QacSearchInfo* record) {
  _searchInfoMap.put(type, record);
  long verbosity = getIntParameter(LogVerbosity);
  if (verbosity != Quiet && (type == LOWERBOUND || type == SOLUTION || (type == LOG && verbosity > Terse)))
    writeInfoLog(type);
  if (type == SOLUTION && _modelInterface) _modelInterface->triggerSolutionCallback();
  if (_userCallbacks.getCount() != 0) invokeUserCallbacks(type, record);
}

void QacCPI::handleEngineCallback(long type, QacSearchInfo* info) {
  // Records of workers do not frame the instance's extraction and search.
  bool master = !info || info->getWorkerId() < 0;
  bool callbacks = _userCallbacks.getCount() != 0;
  switch (type) {
    case EXTRACTION_STARTS:
    case EXTRACTION_ENDS:
    case INITIAL_PROPAGATION_STARTS:
    case INITIAL_PROPAGATION_ENDS:
      if (!master) break;
      if (type == EXTRACTION_ENDS || type == INITIAL_PROPAGATION_ENDS) _modelInfo = info;
      if (type == EXTRACTION_ENDS) engineAfterExtraction();
      if (_profiler) profileFrame(_profiler, type, _searchMode != 2);
      updatePeakMemoryUsage();
      if (callbacks) publishEngineEvent(type, info);
      break;
    case SEARCH_STARTS:
    case PROOF:
    case LOWERBOUND:
    case LOG:
      updatePeakMemoryUsage();
      publishEngineEvent(type, info);
      break;
    case SOLUTION:
      // A first solution met by the initial propagation is also its proof.
      if (!_solutionInfo.getAddress() && master && info && info->getNumberOfBranches() == 0 && hasObjective() &&
          _searchInfoMap.get(INITIAL_PROPAGATION_STARTS) && !_searchInfoMap.get(INITIAL_PROPAGATION_ENDS))
        _searchInfoMap.put(PROOF, info);
      _solutionInfo = info;
      updatePeakMemoryUsage();
      publishEngineEvent(type, info);
      break;
    case UNIQUE_CONSOLE_MESSAGE:
      if (info && info->isType(QacObjectSearchInfo<long>::GetTypeInfo()))
        writeUniqueMessage(UniqueMessage(static_cast<QacObjectSearchInfo<long>*>(info)->getObject()));
      updatePeakMemoryUsage();
      break;
    case CONSOLE_MESSAGE:
      if (info && info->isType(QacObjectSearchInfo<char*>::GetTypeInfo()))
        writeConsoleMessage(static_cast<QacObjectSearchInfo<char*>*>(info)->getObject());
      updatePeakMemoryUsage();
      break;
    case SEARCH_ENDS:
      if (!master) break;
      if (_searchMode == 2) _modelInfo = info;
      engineAfterSearch();
      if (_modelInterface) _modelInterface->triggerDoneCallback();
      updatePeakMemoryUsage();
      publishEngineEvent(type, info);
      break;
    case MODEL_READ:
      if (!master) break;
      _modelInfo = info;
      updatePeakMemoryUsage();
      break;
    default:
      updatePeakMemoryUsage();
      break;
  }
}

void QacCPI::writeInfoLog(long kind) {
  const QacSearchInfo* record = _searchInfoMap.get(kind);
  if (!record) return;
  long branches = record->getNumberOfBranches();
  long nonFixed = record->getNumberOfUnboundModelVariablesInLogPeriod();
  long worker = record->getWorkerId() + 1;
  const char* description = record->getDecisionDescription();
  long searchType = record->getEngineSearchType();
  if (kind == SOLUTION && hasObjective() && description && *description) {
    long period = std::labs(getIntParameter(LogPeriod));
    if (period > 0 && branches % period == 0) writeInfoLogAux(LOG, branches, nonFixed, worker, description, searchType);
  }
  writeInfoLogAux(kind, branches, nonFixed, worker, description, searchType);
}
