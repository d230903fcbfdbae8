// The instance's informations: each catalog info has its getter here.
#include <algorithm>

#include "engine/core/instance/cpi.h"
#include "engine/core/parallel/parallel_engine.h"
#include "engine/core/instance/engine_view.h"
#include "engine/core/params/catalog.h"
#include "engine/model/errors/reporter.h"

namespace {

// The model record when it is an extraction record.
const QacExtractionInfo* extractionOf(const QacSearchInfoRef& record) {
  QacSearchInfo* info = record.getAddress();
  return info && info->isType(QacExtractionInfo::GetTypeInfo()) ? static_cast<const QacExtractionInfo*>(info)
                                                                 : nullptr;
}

}  // namespace

const QacInfoCatalog* QacCPI::getInfoCatalog() const { return _catalog->getInfoCatalog(); }

// Model counters: 0 before the first model record.
#define QAC_CPI_MODEL_COUNTER_(name, type, zero)                      \
  type QacCPI::get##name() const {                                    \
    const QacExtractionInfo* model = extractionOf(_modelInfo);        \
    return model ? model->QacExtractionStatisticsInfoSet::get##name() : zero; \
  }
QAC_CPI_MODEL_COUNTER_(NumberOfVariables, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfAuxiliaryVariables, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfConstraints, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfIntegerVariables, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfIntervalVariables, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfSequenceVariables, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfBlackboxes, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfCriteria, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfWarnings, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfErrors, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfStateFunctions, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfConstraintsAggregated, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfConstraintsGenerated, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfPresolveTransformations, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfConstraintsAdded, long, 0)
QAC_CPI_MODEL_COUNTER_(NumberOfConstraintsRemoved, long, 0)
QAC_CPI_MODEL_COUNTER_(ExtractionTime, double, 0.0)
QAC_CPI_MODEL_COUNTER_(PresolveTime, double, 0.0)
#undef QAC_CPI_MODEL_COUNTER_

long QacCPI::getNumberOfEngineConstraints() const {
  const QacSearchInfo* model = _modelInfo.getAddress();
  return model ? model->getNumberOfEngineConstraints() : 0;
}

long QacCPI::getNumberOfEngineVariables() const {
  const QacSearchInfo* model = _modelInfo.getAddress();
  return model ? model->getNumberOfEngineVariables() : 0;
}

// Values of the engine that serves the instance.
#define QAC_CPI_ENGINE_INT_(name)                                                     \
  long QacCPI::get##name() const {                                                    \
    if (!_engine) throw QacLaErrorReporter::exceptionNoSolveEngine();                 \
    return _engine->getIntInfo(QacCommon::name);                                      \
  }
#define QAC_CPI_ENGINE_NUM_(name)                                                     \
  double QacCPI::get##name() const {                                                  \
    if (!_engine) throw QacLaErrorReporter::exceptionNoSolveEngine();                 \
    return _engine->getNumInfo(QacCommon::name);                                      \
  }
QAC_CPI_ENGINE_INT_(SearchInfoType)
QAC_CPI_ENGINE_INT_(WorkerId)
QAC_CPI_ENGINE_INT_(EngineSearchType)
QAC_CPI_ENGINE_INT_(FailStatus)
QAC_CPI_ENGINE_INT_(NumberOfUnboundModelVariables)
QAC_CPI_ENGINE_INT_(NumberOfUnboundModelVariablesInLogPeriod)
QAC_CPI_ENGINE_INT_(NumberOfChoicePoints)
QAC_CPI_ENGINE_INT_(NumberOfFails)
QAC_CPI_ENGINE_INT_(NumberOfBranches)
QAC_CPI_ENGINE_INT_(NumberOfBlackboxCalls)
QAC_CPI_ENGINE_INT_(SearchDeterministicTime)
QAC_CPI_ENGINE_INT_(TreatmentStamp)
QAC_CPI_ENGINE_INT_(FailDepthSum)
QAC_CPI_ENGINE_INT_(FailDepthCount)
QAC_CPI_ENGINE_INT_(SearchMemoryUsage)
QAC_CPI_ENGINE_NUM_(AverageFailDepth)
QAC_CPI_ENGINE_NUM_(DeterministicTimePerBranch)
QAC_CPI_ENGINE_NUM_(EffectiveOptimalityTolerance)
#undef QAC_CPI_ENGINE_INT_
#undef QAC_CPI_ENGINE_NUM_

const char* QacCPI::getDecisionDescription() const {
  if (!_engine) throw QacLaErrorReporter::exceptionNoSolveEngine();
  return _engine->getDecisionDescription();
}

long QacCPI::getNumberOfSolutions() const { return _engine ? _engine->getNumberOfSolutions() : 0; }

const QacLaSolution* QacCPI::getSolution() const {
  const QacSearchInfo* record = _searchInfoMap.get(QacCPIConstants::SOLUTION);
  return record ? record->getSolution() : nullptr;
}

const QacLaObjectiveValue* QacCPI::getLowerBound() const {
  if (const QacSearchInfo* record = _searchInfoMap.get(QacCPIConstants::LOWERBOUND)) return record->getLowerBound();
  return _engine ? _engine->getLowerBound() : nullptr;
}

const QacLaObjectiveValue* QacCPI::getUpperBound() const {
  if (const QacSearchInfo* record = _searchInfoMap.get(QacCPIConstants::SOLUTION)) return record->getUpperBound();
  if (const QacSearchInfo* record = _searchInfoMap.get(QacCPIConstants::INITIAL_PROPAGATION_ENDS))
    return record->getUpperBound();
  return _engine ? _engine->getUpperBound() : nullptr;
}

double QacCPI::getSolveTime() const { return _searchTimer.getTime(); }
double QacCPI::getTotalTime() const { return _totalTimer.getTime(); }
long QacCPI::getPeakMemoryUsage() const { return _peakMemoryUsage; }

long QacCPI::getEngineMemoryUsage() const {
  long engine = _engine ? _engine->getIntInfo(QacCommon::EngineMemoryUsage) : 0;
  return _persistentAllocator.getMemoryUsage() + engine;
}

long QacCPI::getMemoryUsage() const { return getEngineMemoryUsage() + getSearchMemoryUsage(); }

void QacCPI::updatePeakMemoryUsage() { _peakMemoryUsage = std::max(_peakMemoryUsage, getMemoryUsage()); }

double QacCPI::getGap() const { return getObjGap(0); }
long QacCPI::getSearchStatus() const { return computeSearchStatus(); }
long QacCPI::getSearchStopCause() const { return computeSearchStopCause(); }

// A serial search runs one worker of the engine's own search type.
long QacCPI::getEffectiveWorkers() const { return _numberOfWorkers > 0 ? _numberOfWorkers : 0; }
long QacCPI::getEffectiveDepthFirstWorkers() const {
  return _parallelEngine ? _parallelEngine->getNumberOfWorkersOfType(QacCPIConstants::DepthFirst) : 0;
}
long QacCPI::getEffectiveRestartWorkers() const {
  return _parallelEngine ? _parallelEngine->getNumberOfWorkersOfType(QacCPIConstants::Restart) : 0;
}
long QacCPI::getEffectiveMultiPointWorkers() const {
  return _parallelEngine ? _parallelEngine->getNumberOfWorkersOfType(QacCPIConstants::MultiPoint) : 0;
}
long QacCPI::getEffectiveIterativeDivingWorkers() const {
  return _parallelEngine ? _parallelEngine->getNumberOfWorkersOfType(QacCPIConstants::IterativeDiving) : 0;
}
long QacCPI::getEffectiveNeighborhoodWorkers() const {
  return _parallelEngine ? _parallelEngine->getNumberOfWorkersOfType(QacCPIConstants::Neighborhood) : 0;
}

long QacCPI::getNumberOfWorkerSynchronizations() const {
  return _parallelEngine ? _parallelEngine->getNumberOfSynchronizations() : 0;
}

// Idle times come from the parallel engine; a serial search has none.
long QacCPI::getEngineIdleTimeSum() const { return _parallelEngine ? _parallelEngine->getEngineIdleTimeSum() : 0; }
long QacCPI::getEngineIdleTimeCount() const { return _parallelEngine ? _parallelEngine->getEngineIdleTimeCount() : 0; }
double QacCPI::getEngineMaxIdleTime() const { return _parallelEngine ? _parallelEngine->getEngineMaxIdleTime() : 0.0; }
double QacCPI::getEngineAverageIdleTime() const {
  return _parallelEngine ? _parallelEngine->getEngineAverageIdleTime() : 0.0;
}
double QacCPI::getEngineIdleTimePercentage() const {
  return _parallelEngine ? _parallelEngine->getEngineIdleTimePercentage() : 0.0;
}
#define QAC_IDLE_BY_TYPE_(Name, type)                                                                 \
  double QacCPI::get##Name##IdleTime() const {                                                       \
    return _parallelEngine ? _parallelEngine->computeIdleTime(type) : 0.0;                           \
  }                                                                                                  \
  double QacCPI::get##Name##AverageIdleTime() const {                                                \
    return _parallelEngine ? _parallelEngine->computeAverageIdleTime(type) : 0.0;                    \
  }                                                                                                  \
  double QacCPI::get##Name##IdleTimePercentage() const {                                             \
    return _parallelEngine ? _parallelEngine->computeIdleTimePercentage(type) : 0.0;                 \
  }
QAC_IDLE_BY_TYPE_(DepthFirst, QacCPIConstants::DepthFirst)
QAC_IDLE_BY_TYPE_(Restart, QacCPIConstants::Restart)
QAC_IDLE_BY_TYPE_(MultiPoint, QacCPIConstants::MultiPoint)
QAC_IDLE_BY_TYPE_(IterativeDiving, QacCPIConstants::IterativeDiving)
QAC_IDLE_BY_TYPE_(Neighborhood, QacCPIConstants::Neighborhood)
#undef QAC_IDLE_BY_TYPE_
