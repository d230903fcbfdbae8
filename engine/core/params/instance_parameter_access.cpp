#include "engine/core/params/instance_parameter_access.h"

namespace {
constexpr long kOwnCount = QacCPParameterSet::NumberOfParameters;
}

// Both sets answer from the instance's catalog: one lookup of the name, then
// the routing by id.
long QacInstanceParameterAccess::findParameterIndex(const char* name) const {
  const QacParameterCatalog::Descriptor* d = getParameterCatalog()->getDescriptorByName(name);
  return d ? findParameterIndex(long(d->id)) : -1;
}

long QacInstanceParameterAccess::findParameterIndex(long id) const {
  const long own = QacCPParameterSet::findParameterIndex(id);
  if (own >= 0) return own;
  const long other = getEngineParameterSet()->findParameterIndex(id);
  return other >= 0 ? other + kOwnCount : other;
}

bool QacInstanceParameterAccess::hasParameter(long id) const {
  return isOwn(id) || getEngineParameterSet()->hasParameter(id);
}

long QacInstanceParameterAccess::getNumberOfParameters() const {
  return kOwnCount + getEngineParameterSet()->getNumberOfParameters();
}

long QacInstanceParameterAccess::getNthParameterId(long index) const {
  return index < kOwnCount ? QacCPParameterSet::getNthParameterId(index)
                           : getEngineParameterSet()->getNthParameterId(index - kOwnCount);
}

QacLaModel* QacInstanceParameterAccess::getFastLayerModelParameter(long id) const {
  return isOwn(id) ? Own::getFastLayerModelParameter(id) : getEngineParameterSet()->getFastLayerModelParameter(id);
}

void QacInstanceParameterAccess::setFastLayerModelParameter(long id, QacLaModel* model) {
  if (isOwn(id))
    Own::setFastLayerModelParameter(id, model);
  else
    getEngineParameterSet()->setFastLayerModelParameter(id, model);
}

const QacLaSolution* QacInstanceParameterAccess::getFastLayerSolutionParameter(long id) const {
  return isOwn(id) ? Own::getFastLayerSolutionParameter(id)
                   : getEngineParameterSet()->getFastLayerSolutionParameter(id);
}

void QacInstanceParameterAccess::setFastLayerSolutionParameter(long id, const QacLaSolution* solution) {
  if (isOwn(id))
    Own::setFastLayerSolutionParameter(id, solution);
  else
    getEngineParameterSet()->setFastLayerSolutionParameter(id, solution);
}

const QacEngineCallbackMapI* QacInstanceParameterAccess::getFastCallbackMapParameter(long id) const {
  return isOwn(id) ? Own::getFastCallbackMapParameter(id) : getEngineParameterSet()->getFastCallbackMapParameter(id);
}

void QacInstanceParameterAccess::setFastCallbackMapParameter(long id, const QacEngineCallbackMapI* map) {
  if (isOwn(id))
    Own::setFastCallbackMapParameter(id, map);
  else
    getEngineParameterSet()->setFastCallbackMapParameter(id, map);
}

long QacInstanceParameterAccess::getFastIntParameter(long id) const {
  return isOwn(id) ? Own::getFastIntParameter(id) : getEngineParameterSet()->getFastIntParameter(id);
}

void QacInstanceParameterAccess::setFastIntParameter(long id, long value) {
  if (isOwn(id))
    Own::setFastIntParameter(id, value);
  else
    getEngineParameterSet()->setFastIntParameter(id, value);
}

double QacInstanceParameterAccess::getFastNumParameter(long id) const {
  return isOwn(id) ? Own::getFastNumParameter(id) : getEngineParameterSet()->getFastNumParameter(id);
}

void QacInstanceParameterAccess::setFastNumParameter(long id, double value) {
  if (isOwn(id))
    Own::setFastNumParameter(id, value);
  else
    getEngineParameterSet()->setFastNumParameter(id, value);
}
