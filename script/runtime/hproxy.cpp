// Native handles, proxy descriptors and host objects.
#include "script/runtime/hproxy.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "script/runtime/config.h"
#include "script/runtime/vm.h"

// ---- handles ----

void QijHCppHandle::removeFromTable() {
  if (!_table) return;
  _table->_count--;
  if (_nextHandle) _nextHandle->_link = _link;
  *_link = _nextHandle;
  _table = nullptr;
}

QijCppHandleTable::QijCppHandleTable(QijVirtualMachine* vm, int size, int threshold)
    : _vm(vm), _size(0), _buckets(nullptr), _count(0), _threshold(threshold) {
  createTable(size > 0 ? size : 1);
}

QijCppHandleTable::~QijCppHandleTable() {
  for (int i = 0; i < _size; i++)
    for (QijHCppHandle* h = _buckets[i]; h; h = h->_nextHandle) h->_table = nullptr;
  delete[] _buckets;
}

void QijCppHandleTable::createTable(int size) {
  _size = size;
  _buckets = new QijHCppHandle*[size];
  for (int i = 0; i < size; i++) _buckets[i] = nullptr;
}

int QijCppHandleTable::bucketOf(void* address) const {
  uint32_t a = (uint32_t)(uintptr_t)address;
  return (int)((a >> 4) % (uint32_t)_size);
}

QijHCppHandle* QijCppHandleTable::getHandleU(void* address) {
  for (QijHCppHandle* h = _buckets[bucketOf(address)]; h; h = h->_nextHandle)
    if (h->_address == address) return h;
  return nullptr;
}

QijHCppHandle* QijCppHandleTable::makeHandleU(void* address) {
  QijHCppHandle** link = &_buckets[bucketOf(address)];
  for (QijHCppHandle* h = *link; h; h = h->_nextHandle) {
    if (h->_address == address) return h;
    link = &h->_nextHandle;
  }
  QijHCppHandle* h = new QijHCppHandle(_vm, address, this, link, nullptr);
  *link = h;
  _count++;
  if ((long long)_count > (long long)_size * _threshold) {
    int ns = 2 * _size + 1;
    if (ns % 3 == 0) ns = 2 * _size + 3;
    expand(ns);
  }
  return h;
}

QijHCppHandle* QijCppHandleTable::unregisterHandle(void* address) {
  QijHCppHandle* h = getHandleU(address);
  if (h) {
    h->removeFromTable();
    h->_address = nullptr;
  }
  return h;
}

void QijCppHandleTable::expand(int newSize) {
  QijHCppHandle** old = _buckets;
  int oldSize = _size;
  createTable(newSize);
  for (int i = 0; i < oldSize; i++) {
    QijHCppHandle* h = old[i];
    while (h) {
      QijHCppHandle* n = h->_nextHandle;
      rehashHandle(h);
      h = n;
    }
  }
  delete[] old;
}

void QijCppHandleTable::rehashHandle(QijHCppHandle* h) {
  QijHCppHandle** head = &_buckets[bucketOf(h->_address)];
  h->_nextHandle = *head;
  if (*head) (*head)->_link = &h->_nextHandle;
  h->_link = head;
  *head = h;
}

void QijCppHandleTable::debugCheckConsistency() {
  std::vector<QijHCppHandle*> handles;
  int n = 0;
  for (int i = 0; i < _size; i++)
    for (QijHCppHandle* h = _buckets[i]; h; h = h->_nextHandle) {
      if (!(n < _count)) QijConfig::AssertFailed("n < _count", "src/idebug", 80);
      if (h->_address == nullptr) QijConfig::AssertFailed("cppPtrs[n] != NULL", "src/idebug", 82);
      handles.push_back(h);
      n++;
    }
  if (n != _count) QijConfig::AssertFailed("n == _count", "src/idebug", 86);
  for (QijHCppHandle* h : handles)
    if (getHandleU(h->_address) != h) QijConfig::AssertFailed("handles[j] == handle", "src/idebug", 89);
}

// ---- descriptors ----

QijStatus QijCppProxyDesc::parseName(const char* name, QijHValuePtr& container,
                                     QijHSymbolPtr& last) {
  container = _vm->getGlobalObject();
  const char* p = name;
  const char* dot;
  while ((dot = std::strchr(p, '.')) != nullptr) {
    QijHSymbolPtr comp;
    _vm->getSymbolTable()->getSymbol(p, (int)(dot - p), comp);
    QijHValuePtr next;
    QijStatus s = container->getNamedProperty(comp, next);
    if (s == QIJ_STAT_NOT_FOUND) {
      next = new QijHSymbolMap(_vm, 0, 1.0);
      if (container->putNamedProperty(comp, next) != QIJ_STAT_OK)
        QijConfig::AssertFailed("s == QIJ_STAT_OK", "src/hproxy", 120);
    } else if (s != QIJ_STAT_OK) {
      QijConfig::AssertFailed("s == QIJ_STAT_OK", "src/hproxy", 124);
      return s;
    }
    container = next;
    p = dot + 1;
  }
  _vm->getSymbolTable()->getSymbol(p, last);
  return QIJ_STAT_OK;
}

QijCppProxyClass* QijCppProxyDesc::getClass(const char* name) {
  QijCppProxyClass* c = _vm->getCppProxyClass(name);
  if (!c) {
    std::string t = std::string("Unknown proxy class: ") + name;
    QijConfig::AssertFailed("pclass != NULL", "src/hproxy", 140, t.c_str());
  }
  return c;
}

QijStatus QijCppProxyDesc::checkArity(const QijHSymbolPtr& name, int argc, int min, int max) {
  if (max == -1) max = min;
  if (argc < min) return _vm->returnError(name, RT_NOT_ENOUGH_ARGS);
  if (argc > max) return _vm->returnError(name, RT_TOO_MANY_ARGS);
  return QIJ_STAT_OK;
}

QijStatus QijCppProxyDesc::returnReadOnlyError(const QijHSymbolPtr& name) {
  std::string t(name->getName(), name->getLength());
  return _vm->returnError(RT_CANNOT_SET_PROPERTY, t.c_str());
}

QijStatus QijCppProxyDesc::returnError(const QijHSymbolPtr& name, const char* text) {
  return _vm->returnError(name, RT_OTHER, text);
}

QijStatus QijCppProxyDesc::toCppBoolean(const QijHValuePtr& v, int& out) {
  out = v->isTrue();
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::toCppString(const QijHValuePtr& v, char*& out) {
  QijHStringPtr s;
  if (v->toString(s) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  _lastString = s;
  out = const_cast<char*>(s->getStringU());
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::toCppInt(const QijHValuePtr& v, int& out) {
  int i;
  if (v->toInt32Check(i) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  out = i;
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::toCppIntStd(const QijHValuePtr& v, int& out) {
  int i;
  if (v->toInt32StdCheck(i) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  out = i;
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::toCppDouble(const QijHValuePtr& v, double& out) {
  double d;
  if (v->toNumberCheck(d) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  out = d;
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::toCppDoubleStd(const QijHValuePtr& v, double& out) {
  double d;
  if (v->toNumberStdCheck(d) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  out = d;
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::fromCppBoolean(int b, QijHValuePtr& out) {
  out = _vm->getBoolean(b);
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::fromCppString(const char* s, QijHValuePtr& out) {
  if (!s)
    out = _vm->_null;
  else
    out = new QijHString(_vm, s);
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::fromCppStringNoDup(char* s, QijHValuePtr& out) {
  out = new QijHString(_vm, s, (int)std::strlen(s), 0);
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::fromCppInt(int i, QijHValuePtr& out) {
  _vm->getNumber((double)i, out);
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::fromCppDouble(double d, QijHValuePtr& out) {
  _vm->getNumber(d, out);
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::fromCppObject(void* object, QijCppProxyClass* cls, QijHValuePtr& out) {
  if (!object || !cls) {
    out = _vm->_null;
    return QIJ_STAT_OK;
  }
  QijCppProxyClass* exact = cls->getExactProxyClass(object);
  if (!exact) exact = cls;
  void* p = exact->castFrom(object, cls);
  out = exact->makeCppProxyU(p);
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyDesc::fromCppObject(void* object, const char* className, QijHValuePtr& out) {
  return fromCppObject(object, getClass(className), out);
}
QijStatus QijCppProxyDesc::toCppObject(const QijHValuePtr& v, QijCppProxyClass* cls, void*& out) {
  if (v->getType() == QIJ_TYPE_NATIVE) {
    QijHCppProxy* p = dynamic_cast<QijHCppProxy*>(v.get());
    if (p && p->getProxyClass()->isSubclassOf(cls)) return p->getCppPtrCast(cls, out);
  }
  return _vm->returnError(RT_WRONG_TYPE, cls ? cls->getName() : "", v);
}
QijStatus QijCppProxyDesc::toCppObject(const QijHValuePtr& v, const char* className, void*& out) {
  QijCppProxyClass* c = getClass(className);
  if (!c) return _vm->returnError(RT_WRONG_TYPE, className, v);
  return toCppObject(v, c, out);
}
QijStatus QijCppProxyDesc::toCppObjectOrNull(const QijHValuePtr& v, QijCppProxyClass* cls,
                                             void*& out) {
  if (v->getType() == QIJ_TYPE_NULL) {
    out = nullptr;
    return QIJ_STAT_OK;
  }
  return toCppObject(v, cls, out);
}
QijStatus QijCppProxyDesc::toCppObjectOrNull(const QijHValuePtr& v, const char* className,
                                             void*& out) {
  if (v->getType() == QIJ_TYPE_NULL) {
    out = nullptr;
    return QIJ_STAT_OK;
  }
  return toCppObject(v, className, out);
}

// ---- properties ----

QijStatus QijCppProxyIndProperty::getValue(void* object, QijCppProxyClass* dynamicClass,
                                           QijHValuePtr& result) {
  void* p = dynamicClass->castTo(object, _class);
  return _class->getPropertyValue(_symbol, _index, p, result);
}
QijStatus QijCppProxyIndProperty::setValue(void* object, QijCppProxyClass* dynamicClass,
                                           const QijHValuePtr& value) {
  void* p = dynamicClass->castTo(object, _class);
  return _class->setPropertyValue(_symbol, _index, p, value);
}
QijStatus QijCppProxyConstProperty::getValue(void*, QijCppProxyClass*, QijHValuePtr& result) {
  result = _value;
  return QIJ_STAT_OK;
}
QijStatus QijCppProxyConstProperty::setValue(void*, QijCppProxyClass*, const QijHValuePtr&) {
  return _class->returnReadOnlyError(_symbol);
}

// ---- classes ----

static const char* emptyNames[] = {nullptr};

QijCppProxyClass::~QijCppProxyClass() {}

const char** QijCppProxyClass::getPropertyNames() { return emptyNames; }
const char** QijCppProxyClass::getMethodNames() { return emptyNames; }
int QijCppProxyClass::errorWhenNoProperty() { return 0; }

QijStatus QijCppProxyClass::getPropertyValue(const QijHSymbolPtr&, int, void*, QijHValuePtr&) {
  return methodNotOverridden("getPropertyValue");
}
QijStatus QijCppProxyClass::setPropertyValue(const QijHSymbolPtr&, int, void*,
                                             const QijHValuePtr&) {
  return methodNotOverridden("setPropertyValue");
}
QijStatus QijCppProxyClass::callMethod(const QijHSymbolPtr&, int, void*, int, const QijHValuePtr*,
                                       QijHValuePtr&) {
  return methodNotOverridden("callMethod");
}
QijStatus QijCppProxyClass::construct(const QijHSymbolPtr&, int, const QijHValuePtr*, void*&) {
  return methodNotOverridden("construct");
}

QijHCppProxy* QijCppProxyClass::makeCppProxyU(void* object) {
  return new QijHCppProxy(_vm, object, this);
}

QijStatus QijCppProxyClass::methodNotOverridden(const char* operation) {
  std::string t = std::string("Method ") + operation + "() was called for proxy of class " +
                  getName() + ", but was not overridden in C++.";
  QijConfig::RuntimeError(t.c_str(), 0);
  return QIJ_STAT_OK;
}

void QijCppProxyClass::initialize(QijVirtualMachine* vm) {
  QijCppProxyDesc::initialize(vm);
  const char** props = getPropertyNames();
  const char** meths = getMethodNames();
  int np = 0, nm = 0;
  while (props && props[np]) np++;
  while (meths && meths[nm]) nm++;
  _propertyCount = np + nm;
  _table = new QijCppProxyProperty*[_propertyCount > 0 ? _propertyCount : 1];
  for (int i = 0; i < np; i++)
    _table[i] = new QijCppProxyIndProperty(vm->makeSymbol(props[i]), this, i);
  for (int j = 0; j < nm; j++) {
    QijHSymbolPtr sym = vm->makeSymbol(meths[j]);
    QijHValuePtr method(new QijHCppProxyIndMethod(vm, this, j, sym));
    _table[np + j] = new QijCppProxyConstProperty(sym, this, method);
  }
  _nameSymbol = vm->makeSymbol(getName());
  if (hasConstructor()) {
    QijHValuePtr container;
    QijHSymbolPtr last;
    parseName(getName(), container, last);
    QijHValuePtr ctor(new QijHCppProxyConstructor(vm, this, last));
    if (container->putNamedProperty(last, ctor) != QIJ_STAT_OK)
      QijConfig::AssertFailed("s == QIJ_STAT_OK", "src/hproxy", 300);
  }
}

void QijCppProxyClass::cleanUp() {
  QijCppProxyDesc::cleanUp();
  if (_table) {
    for (int i = 0; i < _propertyCount; i++) delete _table[i];
    delete[] _table;
  }
  _table = nullptr;
  _propertyCount = 0;
  _nameSymbol = nullptr;
}

int QijCppProxyClass::isClass(const QijHSymbolPtr& sym) { return _nameSymbol && sym == _nameSymbol; }

QijCppProxyProperty* QijCppProxyClass::lookUpProp(const QijHSymbolPtr& name) {
  for (QijCppProxyClass* c = this; c; c = c->getSuper()) {
    for (int i = 0; i < c->_propertyCount; i++)
      if (c->_table[i]->getSymbol() == name) return c->_table[i];
  }
  return nullptr;
}

void* QijCppProxyClass::castTo(void* object, QijCppProxyClass* target) {
  QijCppProxyClass* c = this;
  while (c && c != target) {
    object = c->castToSuper(object);
    c = c->getSuper();
  }
  return object;
}

void* QijCppProxyClass::castFrom(void* object, QijCppProxyClass* from) {
  if (this == from || !getSuper()) return object;
  return castFromSuper(getSuper()->castFrom(object, from));
}

int QijCppProxyClass::isSubclassOf(QijCppProxyClass* other) {
  if (!other) return 1;
  for (QijCppProxyClass* c = this; c; c = c->getSuper())
    if (c == other) return 1;
  return 0;
}

QijValueArray* QijCppProxyClass::getAllPropertyNames() {
  int n = 0;
  for (QijCppProxyClass* c = this; c; c = c->getSuper()) n += c->_propertyCount;
  QijValueArray* a = new QijValueArray(n);
  int k = 0;
  for (QijCppProxyClass* c = this; c; c = c->getSuper())
    for (int i = 0; i < c->_propertyCount; i++) {
      QijHStringPtr s;
      c->_table[i]->getSymbol()->getString(s);
      (*a)[k++] = s;
    }
  return a;
}

void QijCppProxyFunction::initialize(QijVirtualMachine* vm) {
  QijCppProxyDesc::initialize(vm);
  QijHValuePtr container;
  QijHSymbolPtr last;
  parseName(getName(), container, last);
  QijHValuePtr fn(new QijHCppProxyFunction(vm, this, last));
  if (container->putNamedProperty(last, fn) != QIJ_STAT_OK)
    QijConfig::AssertFailed("s == QIJ_STAT_OK", "src/hproxy", 330);
}

// ---- host objects ----

QijHCppProxy::QijHCppProxy(QijVirtualMachine* vm, void* object, QijCppProxyClass* cls)
    : QijHValue(vm), _class(cls), _className(cls->getName()) {
  vm->makeHandle(object, _handle);
  cls->lock(object);
}

QijHCppProxy::~QijHCppProxy() {
  if (checkVM() && _handle && _handle->getAddress()) _class->unlock(_handle->getAddress());
  _handle = nullptr;
}

void QijHCppProxy::map(QijMapFn fn) {
  QijHValue::map(fn);
  fn(&_handle);
}

void* QijHCppProxy::getPointer() const { return _handle ? _handle->getAddress() : nullptr; }

void QijHCppProxy::debugPrintValue(std::ostream& s) {
  s << "<Proxy class=" << _className << ", pointer=" << getPointer() << ">";
}

int QijHCppProxy::equals(const QijHValuePtr& other) {
  if (other->getType() != QIJ_TYPE_NATIVE) return 0;
  QijHCppProxy* o = dynamic_cast<QijHCppProxy*>(other.get());
  return o && o->_handle == _handle;
}

QijStatus QijHCppProxy::returnDeletedObjectError() {
  return _vm->returnError(RT_DELETED_PROXY, self());
}

QijStatus QijHCppProxy::getCppPtrCast(QijCppProxyClass* target, void*& out) {
  void* p = getPointer();
  if (!p) return returnDeletedObjectError();
  if (_class->isSubclassOf(target)) {
    out = _class->castTo(p, target);
    return QIJ_STAT_OK;
  }
  return _vm->returnError(RT_WRONG_TYPE, target->getName(), self());
}

QijStatus QijHCppProxy::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  void* p = getPointer();
  if (!p) return returnDeletedObjectError();
  QijCppProxyProperty* e = _class->lookUpProp(name);
  if (!e) return QIJ_STAT_NOT_FOUND;
  return e->getValue(p, _class, result);
}

QijStatus QijHCppProxy::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  void* p = getPointer();
  if (!p) return returnDeletedObjectError();
  QijCppProxyProperty* e = _class->lookUpProp(name);
  if (!e) return QIJ_STAT_NOT_FOUND;
  return e->setValue(p, _class, value);
}

QijStatus QijHCppProxy::getNamedPropertyOrError(const QijHSymbolPtr& name, QijHValuePtr& result) {
  QijStatus s = getNamedProperty(name, result);
  if (s == QIJ_STAT_NOT_FOUND && _class->errorWhenNoProperty()) {
    std::string t(name->getName(), name->getLength());
    return _vm->returnError(RT_UNKNOWN_PROPERTY, t.c_str());
  }
  return s;
}

QijStatus QijHCppProxy::getPropertyOrError(const QijHValuePtr& key, QijHValuePtr& result) {
  QijHSymbolPtr name;
  if (key->toSymbol(name) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  return getNamedPropertyOrError(name, result);
}

QijStatus QijHCppProxy::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  QijStatus s = setNamedProperty(name, value);
  if (s == QIJ_STAT_NOT_FOUND) return _vm->returnError(RT_CANNOT_ADD_PROPERTIES, self());
  return s;
}

QijStatus QijHCppProxy::deleteNamedProperty(const QijHSymbolPtr& name) {
  if (!getPointer()) return returnDeletedObjectError();
  if (!_class->lookUpProp(name)) return QIJ_STAT_NOT_FOUND;
  return _vm->returnDeleteDontDeletePropertyStatus(name, self());
}

QijStatus QijHCppProxy::getPropIterator(QijHPropIteratorPtr& result) {
  QijHPropIteratorPtr names(new QijHValueArrayIterator(_vm, _class->getAllPropertyNames()));
  result = new QijHUniqueStringIterator(_vm, names);
  return QIJ_STAT_OK;
}

void QijHCppProxy::getTypeOf(QijHStringPtr& result) { result = new QijHString(_vm, _className); }

QijStatus QijHCppProxy::toStringDefault(QijHStringPtr& result) {
  std::string t = getPointer() ? std::string("[a ") + _className + "]"
                               : std::string("[a deleted ") + _className + "]";
  result = new QijHString(_vm, t.c_str(), (int)t.size());
  return QIJ_STAT_OK;
}
QijStatus QijHCppProxy::toString(QijHStringPtr& result) { return toStringDefault(result); }

QijStatus QijHCppProxy::applyOpAdd(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  if (other->getType() == QIJ_TYPE_NATIVE) return QijHValue::applyOpAdd(other, reversed, result);
  return other->applyOpAdd(self(), !reversed, result);
}

QijStatus QijHCppProxy::applyOpEq(const QijHValuePtr& other, int, QijHValuePtr& result) {
  result = _vm->getBoolean(equals(other));
  return QIJ_STAT_OK;
}

// ---- method, function and constructor values ----

void QijHCppProxyIndMethod::map(QijMapFn fn) {
  QijHFunction::map(fn);
  fn(&_symbol);
}
QijStatus QijHCppProxyIndMethod::toStringDefault(QijHStringPtr& result) {
  std::string t = std::string("[primitive method ") + _class->getName() + "." +
                  std::string(_symbol->getName(), _symbol->getLength()) + "]";
  result = new QijHString(_vm, t.c_str(), (int)t.size());
  return QIJ_STAT_OK;
}
QijStatus QijHCppProxyIndMethod::funcall(const QijHValuePtr& thisValue, int argc,
                                         const QijHValuePtr* argv, QijHValuePtr& result) {
  QijHCppProxy* recv =
      thisValue && thisValue->getType() == QIJ_TYPE_NATIVE ? dynamic_cast<QijHCppProxy*>(thisValue.get()) : nullptr;
  if (!recv || !recv->getProxyClass()->isSubclassOf(_class))
    return _vm->returnError(_symbol, RT_DISPLACED_METHOD);
  void* p = recv->getPointer();
  if (!p) return _vm->returnError(RT_DELETED_PROXY, thisValue);
  void* cast = recv->getProxyClass()->castTo(p, _class);
  result = _vm->_undefined;
  QijHSymbolPtr name(_symbol);
  return _class->callMethod(name, _index, cast, argc, argv, result);
}

void QijHCppProxyFunction::map(QijMapFn fn) {
  QijHFunction::map(fn);
  fn(&_symbol);
}
void QijHCppProxyFunction::debugPrintValue(std::ostream& s) {
  s << "<ProxyFunction name=" << _desc->getName() << ">";
}
QijStatus QijHCppProxyFunction::toStringDefault(QijHStringPtr& result) {
  std::string t = std::string("[primitive function ") + _desc->getName() + "]";
  result = new QijHString(_vm, t.c_str(), (int)t.size());
  return QIJ_STAT_OK;
}
QijStatus QijHCppProxyFunction::funcall(const QijHValuePtr&, int argc, const QijHValuePtr* argv,
                                        QijHValuePtr& result) {
  QijHSymbolPtr name(_symbol);
  return _desc->funcall(name, argc, argv, result);
}

QijHCppProxyConstructor::QijHCppProxyConstructor(QijVirtualMachine* vm, QijCppProxyClass* cls,
                                                 const QijHSymbolPtr& name)
    : QijHStdObject(vm), _class(cls), _symbol(name) {
  _prototype = vm->_functionPrototype;
}
void QijHCppProxyConstructor::map(QijMapFn fn) {
  QijHStdObject::map(fn);
  fn(&_symbol);
}
QijStatus QijHCppProxyConstructor::toStringDefault(QijHStringPtr& result) {
  std::string t = std::string("[primitive constructor ") + _class->getName() + "]";
  result = new QijHString(_vm, t.c_str(), (int)t.size());
  return QIJ_STAT_OK;
}
QijStatus QijHCppProxyConstructor::construct(int argc, const QijHValuePtr* argv,
                                             QijHValuePtr& result) {
  void* object = nullptr;
  QijHSymbolPtr name(_symbol);
  if (_class->construct(name, argc, argv, object) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  if (!object) {
    result = _vm->_null;
    return QIJ_STAT_OK;
  }
  result = _class->makeCppProxyU(object);
  return QIJ_STAT_OK;
}
