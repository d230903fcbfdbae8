// What the reporter learns of an engine model object: its location, the
// user-level object behind it and its text.
#include <sstream>

#include "engine/model/errors/reporter_base.h"
#include "engine/model/model.h"

QacLaLocation QacLaErrorReporterBase::locationOf(const QacLaObject* object) const {
  if (!object) return QacLaLocation();
  return object->getModel()->getLocation(object->getId());
}

const void* QacLaErrorReporterBase::extractableOf(const QacLaObject* object) const {
  return _modelDataHook && object ? _modelDataHook(_modelDataContext, object) : nullptr;
}

void QacLaErrorReporterBase::writeObject(std::ostream& out, const QacLaObject* object) { object->write(out); }

char* QacLaErrorReporterBase::getModelPart(const QacLaObject* object) {
  if (!object || !_printModelDetails) return nullptr;
  std::ostringstream os;
  writeObject(os, object);
  return QacLaMessageStore::copyText(os.str().c_str());
}
