#include "modelling/xml/xml_ids.h"

#include <cstdint>

#include "modelling/env/arrays.h"
#include "modelling/env/env.h"

QorXmlIdTable::QorXmlIdTable(QorEnvI* env)
    : QorEnvHashTable<const void*, long>(env->getGeneralAllocator(), 31, &QorAddressHashFunction,
                                         &QorAddressCompFunction, false) {}

QorXmlIdManager::QorXmlIdManager(QorEnvI* env) : _table(env), _lastId(0), _env(env) {}

long QorXmlIdManager::hasId(const void* object, long& absent) const {
  long id;
  if (_table.find(object, id) == 0) {
    absent = 0;
    return id;
  }
  absent = 1;
  return -1;
}

long QorXmlIdManager::getId(const void* object, long& absent) {
  long id = hasId(object, absent);
  if (id != -1) return id;
  ++_lastId;
  _table.addWithoutCheck(object, _lastId);
  return _lastId;
}

void QorXmlIdManager::insert(const void* object, long id) {
  if (!_table.contains(object)) _table.addWithoutCheck(object, id);
}

long QorXmlIdManager::getMaxId() {
  for (QorXmlIdTable::Iterator it(_table); it.ok(); ++it)
    if (it.getValue() > _lastId) _lastId = it.getValue();
  return _lastId;
}

const void* QorXmlIdManager::getObjectById(long id) const {
  for (QorXmlIdTable::Iterator it(_table); it.ok(); ++it)
    if (it.getValue() == id) return it.getKey();
  return nullptr;
}

bool QorXmlIdManager::checkRttiOfObjectById(long typeIndex, const QorRtti* object) const {
  return object && object->getTypeIndex() == typeIndex;
}
bool QorXmlIdManager::checkRttiOfObjectById(long typeIndex, long id) const {
  return checkRttiOfObjectById(typeIndex, static_cast<const QorRtti*>(getObjectById(id)));
}
bool QorXmlIdManager::checkTypeOfObjectById(QorTypeInfo typeInfo, const QorRtti* object) const {
  return object && object->isType(typeInfo);
}
bool QorXmlIdManager::checkTypeOfObjectById(QorTypeInfo typeInfo, long id) const {
  return checkTypeOfObjectById(typeInfo, static_cast<const QorRtti*>(getObjectById(id)));
}

void QorXmlIdManager::clear() {
  _table.clear();
  _lastId = 0;
}

QorXmlObjectHandler::QorXmlObjectHandler(QorEnvI* env)
    : _table(new (env->getGeneralAllocator()) QorArrayI(env->getGeneralAllocator(), 0, sizeof(void*))),
      _env(env) {}

QorXmlObjectHandler::~QorXmlObjectHandler() { delete _table; }

void QorXmlObjectHandler::link(long id, const void* object, bool isArray) {
  if (id < 0) throw QorWrongUsage("QorXmlObjectHandler::addLink2Obj : index is negative");
  if (!_table) throw QorEmptyHandleException();
  long size = _table->getSize();
  if (id >= size) {
    _table->setSize(id + 1);
    for (long i = size; i <= id; ++i) _table->at<uintptr_t>(i) = 0;
  }
  _table->at<uintptr_t>(id) = reinterpret_cast<uintptr_t>(object) | (isArray && object ? 1u : 0u);
}

static void* untag(uintptr_t v) { return reinterpret_cast<void*>(v & ~static_cast<uintptr_t>(1)); }

void* QorXmlObjectHandler::getObjectById(long id) const {
  if (id < 0) throw QorWrongUsage("QorXmlObjectHandler::getObjectById : index is negative");
  if (!_table || id >= _table->getSize()) return nullptr;
  return untag(_table->at<uintptr_t>(id));
}

bool QorXmlObjectHandler::isValidId(long id) const {
  if (id < 0 || !_table || id >= _table->getSize()) return false;
  return _table->at<uintptr_t>(id) != 0;
}

bool QorXmlObjectHandler::isArrayId(long id) const {
  return isValidId(id) && (_table->at<uintptr_t>(id) & 1u);
}

QorRtti* QorXmlObjectHandler::getRttiById(long id) const {
  if (!isValidId(id) || isArrayId(id)) return nullptr;
  return static_cast<QorRtti*>(untag(_table->at<uintptr_t>(id)));
}

void QorXmlObjectHandler::clearLink2Obj() {
  if (_table) _table->clear();
}

long QorXmlObjectHandler::getSize() const { return _table ? _table->getSize() : 0; }

void QorXmlObjectHandler::addAll(const QorXmlObjectHandler& other) {
  if (_table && other._table) _table->addArray(other._table);
}

bool QorXmlObjectHandler::checkRttiOfObjectById(long typeIndex, const QorRtti* object) const {
  return object && object->getTypeIndex() == typeIndex;
}
bool QorXmlObjectHandler::checkRttiOfObjectById(long typeIndex, long id) const {
  return checkRttiOfObjectById(typeIndex, getRttiById(id));
}
bool QorXmlObjectHandler::checkTypeOfObjectById(QorTypeInfo typeInfo, const QorRtti* object) const {
  return object && object->isType(typeInfo);
}
bool QorXmlObjectHandler::checkTypeOfObjectById(QorTypeInfo typeInfo, long id) const {
  return checkTypeOfObjectById(typeInfo, getRttiById(id));
}
