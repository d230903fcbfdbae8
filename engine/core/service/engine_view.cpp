#include "engine/core/service/engine_view.h"

#include "engine/core/service/service_engine.h"

QacCPEngineI* QacCPServiceEngineView::getEngine() const { return _engine; }
bool QacCPServiceEngineView::hasObjective() const { return _engine->hasObjective(); }
long QacCPServiceEngineView::getNumberOfVariables() const { return _engine->getNumberOfVariables(); }
long QacCPServiceEngineView::getNumberOfConstraints() const { return _engine->getNumberOfConstraints(); }
long QacCPServiceEngineView::getConcreteSearchType() const { return _engine->getConcreteSearchType(); }
double QacCPServiceEngineView::getInitialProcessTime() const { return _engine->getTotalTime(); }
double QacCPServiceEngineView::getExtractionTimerTime() const { return _engine->getExtractionTime(); }
double QacCPServiceEngineView::getLogSearchSpace() const { return _engine->getLogSearchSpace(); }
long QacCPServiceEngineView::getNumberOfUnboundModelVariables() const {
  return _engine->getNumberOfUnboundModelVariables();
}
bool QacCPServiceEngineView::isInSearch() const { return _engine->isSearchInProgress(); }
long QacCPServiceEngineView::restore(const void* solution) { return _engine->restore(solution); }
long QacCPServiceEngineView::getFailStatus() const { return _engine->getFailStatus(); }
long QacCPServiceEngineView::getNumberOfSolutions() const { return _engine->getNumberOfSolutions(); }
const QacLaObjectiveValue* QacCPServiceEngineView::getUpperBound() const {
  return _engine->hasObjective() ? _engine->getLayerUpperBound() : nullptr;
}
const QacLaObjectiveValue* QacCPServiceEngineView::getLowerBound() const {
  return _engine->hasObjective() ? _engine->getLayerLowerBound() : nullptr;
}
long QacCPServiceEngineView::getIntInfo(long id) const { return _engine->getIntInfo(id); }
double QacCPServiceEngineView::getNumInfo(long id) const { return _engine->getNumInfo(id); }

void QacCPServiceEngineView::recordInfoBeforeRootProp() {
  _rootLogSearchSpace = _engine->getLogSearchSpace();
  _rootMemoryUsage = _engine->getMemoryUsage();
  _rootUnboundVariables = _engine->getNumberOfUnboundModelVariables();
}

void QacCPServiceEngineView::startSearch() { _engine->startSearch(); }
long QacCPServiceEngineView::searchNext() { return _engine->searchNext(); }
void QacCPServiceEngineView::endSearch() { _engine->endSearch(); }
void QacCPServiceEngineView::clear() { _engine->clear(); }

void QacCPServiceEngineView::syncWithModelIfNecessary() {
  _engine->checkModelPresent();
  if (!_engine->layerModel() || (_engine->getSyncState() != QacCPServiceEngineI::InStep &&
                                 _engine->getSyncState() != QacCPServiceEngineI::Searched))
    _engine->synchronizeModel();
}

void QacCPServiceEngineView::setOutputCallbackMap(const QacEngineCallbackMapI* map) { _engine->setOutputCallbackMap(map); }
