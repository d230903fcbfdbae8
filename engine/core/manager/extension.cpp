#include "engine/core/manager/extension.h"

#include "engine/core/manager/manager.h"

QacZTRExtension::QacZTRExtension(QacZTRManagerI* manager, void* object, const char* name) : _object(object) {
  if (name) _name = manager->copyString(name);
}

void QacZTRExtension::setName(QacZTRManagerI* manager, const char* name) {
  if (name == _name) return;
  manager->saveValue(&_name);
  _name = name ? manager->copyString(name) : nullptr;
}

void QacZTRExtension::setObject(QacZTRManagerI* manager, void* object) {
  if (object == _object) return;
  manager->saveValue(&_object);
  _object = object;
}

void QacZTRExtensionHolder::setName(QacZTRManagerI* manager, QacZTRExtension*& slot, const char* name) {
  if (slot) return slot->setName(manager, name);
  if (!name) return;
  QacZTRExtension* extension = new (manager) QacZTRExtension(manager, nullptr, name);
  manager->saveValue(&slot);
  slot = extension;
}

void QacZTRExtensionHolder::setObject(QacZTRManagerI* manager, QacZTRExtension*& slot, void* object) {
  if (slot) return slot->setObject(manager, object);
  if (!object) return;
  QacZTRExtension* extension = new (manager) QacZTRExtension(manager, object, nullptr);
  manager->saveValue(&slot);
  slot = extension;
}
