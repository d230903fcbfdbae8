// Objects, symbol maps, ordered tables, variable sets, value arrays and
// property iterators.
#include "script/runtime/hobject.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "script/runtime/config.h"
#include "script/runtime/vm.h"

// ---- ordered tables ----

template <class K>
QijOTable<K>::QijOTable(QijVirtualMachine* vm, int capacity, double growth)
    : _vm(vm), _entries(nullptr), _capacity(0), _count(0), _growth(growth) {
  if (capacity > 0) {
    _entries = new Pair[capacity];
    _capacity = capacity;
    _vm->allocateMemory(16 * capacity);
  }
}

template <class K>
QijOTable<K>::~QijOTable() {
  clear();
  if (_entries) {
    if (_vm) _vm->freeMemory(16 * _capacity);
    delete[] _entries;
  }
}

template <class K>
void QijOTable<K>::clear() {
  // Detach first so that releases that reach back into the table see it empty.
  int n = _count;
  _count = 0;
  for (int i = 0; i < n; i++) {
    releaseKey(_entries[i].key);
    if (_entries[i].value) _entries[i].value->decRef();
  }
}

template <>
void QijOTable<QijHSymbol*>::retainKey(QijHSymbol* k) {
  k->incRef();
}
template <>
void QijOTable<QijHSymbol*>::releaseKey(QijHSymbol* k) {
  if (k) k->decRef();
}
template <>
void QijOTable<unsigned int>::retainKey(unsigned int) {}
template <>
void QijOTable<unsigned int>::releaseKey(unsigned int) {}

static inline bool keyLess(QijHSymbol* a, QijHSymbol* b) { return (uintptr_t)a < (uintptr_t)b; }
static inline bool keyLess(unsigned int a, unsigned int b) { return a < b; }

template <class K>
int QijOTable<K>::search(K key, int& insertAt) const {
  int lo = 0, hi = _count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    K mk = _entries[mid].key;
    if (mk == key) return mid;
    if (keyLess(key, mk))
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  insertAt = lo;
  return -1;
}

template <class K>
int QijOTable<K>::getPropertyIndex(K key) const {
  int at;
  return search(key, at);
}

template <class K>
int QijOTable<K>::getPropertyIndexCreate(K key) {
  int at = 0;
  int i = search(key, at);
  if (i >= 0) return i;
  if (!_entries) {
    _entries = new Pair[1];
    _capacity = 1;
    _vm->allocateMemory(16);
    _entries[0].key = key;
    _entries[0].value = nullptr;
    _count = 1;
    retainKey(key);
    return 0;
  }
  if (_count + 1 > _capacity) {
    int nc = (int)std::fma((double)_capacity, _growth, 1.0);
    if (nc < _count + 1) nc = _count + 1;
    Pair* ne = new Pair[nc];
    _vm->allocateMemory(16 * nc);
    for (int k = 0; k < at; k++) ne[k] = _entries[k];
    ne[at].key = key;
    ne[at].value = nullptr;
    for (int k = at; k < _count; k++) ne[k + 1] = _entries[k];
    delete[] _entries;
    _vm->freeMemory(16 * _capacity);
    _entries = ne;
    _capacity = nc;
  } else {
    for (int k = _count; k > at; k--) _entries[k] = _entries[k - 1];
    _entries[at].key = key;
    _entries[at].value = nullptr;
  }
  _count++;
  retainKey(key);
  return at;
}

template <class K>
int QijOTable<K>::removeProperty(K key) {
  int at;
  int i = search(key, at);
  if (i < 0) return 0;
  K k = _entries[i].key;
  QijHData* v = _entries[i].value;
  for (int j = i + 1; j < _count; j++) _entries[j - 1] = _entries[j];
  _count--;
  releaseKey(k);
  if (v) v->decRef();
  return 1;
}

template <class K>
void QijOTable<K>::setValue(int i, QijHData* v) {
  if (v) v->incRef();
  QijHData* old = _entries[i].value;
  _entries[i].value = v;
  if (old) old->decRef();
}

// The pair slots are plain pointers laid out like counting pointers, so the
// collector can walk them through the same callback.
template <>
void QijOTable<QijHSymbol*>::map(QijMapFn fn) {
  for (int i = 0; i < _count; i++) {
    fn(reinterpret_cast<QijHDataPtr*>(&_entries[i].key));
    fn(reinterpret_cast<QijHDataPtr*>(&_entries[i].value));
  }
}
template <>
void QijOTable<unsigned int>::map(QijMapFn fn) {
  for (int i = 0; i < _count; i++) fn(reinterpret_cast<QijHDataPtr*>(&_entries[i].value));
}

template <class K>
void QijOTable<K>::copyFrom(const QijOTable& other) {
  if (other._count == 0) return;
  _entries = new Pair[other._count];
  _capacity = other._count;
  _vm->allocateMemory(16 * _capacity);
  for (int i = 0; i < other._count; i++) {
    _entries[i] = other._entries[i];
    retainKey(_entries[i].key);
    if (_entries[i].value) _entries[i].value->incRef();
  }
  _count = other._count;
}

template <class K>
void QijOTable<K>::debugCheckConsistency() const {
  if (!_entries) {
    if (_count != 0) QijConfig::AssertFailed("_count == 0", "otableinl", 216);
    return;
  }
  for (int i = 0; i + 1 < _count; i++)
    if (!keyLess(_entries[i].key, _entries[i + 1].key))
      QijConfig::AssertFailed("p1 < p2", "otableinl", 227);
  for (int j = 0; j < _count; j++)
    if (getPropertyIndex(_entries[j].key) != j) QijConfig::AssertFailed("index == j", "otableinl", 232);
}

template class QijOTable<QijHSymbol*>;
template class QijOTable<unsigned int>;

// ---- QijHObject ----

void QijHObject::getTypeOf(QijHStringPtr& result) { result = _vm->_typeObject; }
QijStatus QijHObject::toStringDefault(QijHStringPtr& result) {
  result = _vm->_objectString;
  return QIJ_STAT_OK;
}

// ---- QijHSymbolMap ----

QijHSymbolMap::QijHSymbolMap(QijVirtualMachine* vm, int capacity, double growth)
    : QijHObject(vm), _table(vm, capacity, growth) {}

QijHSymbolMap::QijHSymbolMap(const QijHSymbolMapPtr& other)
    : QijHObject(other->getVM()), _table(other->getVM(), 0, other->_table.getGrowth()) {
  _table.copyFrom(other->_table);
}

void QijHSymbolMap::map(QijMapFn fn) {
  QijHObject::map(fn);
  _table.map(fn);
}

QijHValue* QijHSymbolMap::lookUp(QijHSymbol* name) const {
  int i = _table.getPropertyIndex(name);
  return i < 0 ? nullptr : static_cast<QijHValue*>(_table.getValue(i));
}

QijStatus QijHSymbolMap::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  int i = _table.getPropertyIndex(name.get());
  if (i < 0) return QIJ_STAT_NOT_FOUND;
  result = static_cast<QijHValue*>(_table.getValue(i));
  return QIJ_STAT_OK;
}
QijStatus QijHSymbolMap::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  int i = _table.getPropertyIndex(name.get());
  if (i < 0) return QIJ_STAT_NOT_FOUND;
  _table.setValue(i, value.getData());
  return QIJ_STAT_OK;
}
QijStatus QijHSymbolMap::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  // Take the value first: the table may let go of the last holder of it.
  QijHValuePtr keep(value);
  int i = _table.getPropertyIndexCreate(name.get());
  _table.setValue(i, keep.getData());
  return QIJ_STAT_OK;
}
QijStatus QijHSymbolMap::deleteNamedProperty(const QijHSymbolPtr& name) {
  return _table.removeProperty(name.get()) ? QIJ_STAT_OK : QIJ_STAT_NOT_FOUND;
}
QijStatus QijHSymbolMap::getPropIterator(QijHPropIteratorPtr& result) {
  int n = _table.getCount();
  QijValueArray* names = new QijValueArray(n);
  for (int i = 0; i < n; i++) {
    QijHStringPtr s;
    _table.getKey(i)->getString(s);
    (*names)[i] = s;
  }
  result = new QijHValueArrayIterator(_vm, names);
  return QIJ_STAT_OK;
}
int QijHSymbolMap::getSymbolIndex(const QijHSymbolPtr& name) {
  return _table.getPropertyIndex(name.get());
}
void QijHSymbolMap::debugPrintContents(std::ostream& s) {
  s << "[";
  for (int i = 0; i < _table.getCount(); i++) {
    if (i) s << ",";
    s << "[";
    _table.getKey(i)->debugPrint(s, 0);
    s << ", ";
    QijHData* v = _table.getValue(i);
    if (v) v->debugPrint(s, 0);
    s << "]";
  }
  s << "]";
}

// ---- standard objects ----

QijHStdObject::QijHStdObject(QijVirtualMachine* vm)
    : QijHObject(vm), _properties(new QijHSymbolMap(vm, 0, 1.3)) {}
QijHStdObject::~QijHStdObject() {
  _properties = nullptr;
  _prototype = nullptr;
}
void QijHStdObject::map(QijMapFn fn) {
  QijHObject::map(fn);
  fn(&_prototype);
  fn(&_properties);
}
QijStatus QijHStdObject::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  QijStatus s = _properties->getNamedProperty(name, result);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  if (!_prototype) return QIJ_STAT_NOT_FOUND;
  return _prototype->getNamedProperty(name, result);
}
QijStatus QijHStdObject::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  return _properties->setNamedProperty(name, value);
}
QijStatus QijHStdObject::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  return _properties->putNamedProperty(name, value);
}
QijStatus QijHStdObject::deleteNamedProperty(const QijHSymbolPtr& name) {
  return _properties->deleteNamedProperty(name);
}
QijStatus QijHStdObject::getPropIterator(QijHPropIteratorPtr& result) {
  QijHPropIteratorPtr proto, own;
  if (_prototype) {
    if (_prototype->getPropIterator(proto) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  }
  if (_properties->getPropIterator(own) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  if (!proto) {
    result = new QijHUniqueStringIterator(_vm, own);
    return QIJ_STAT_OK;
  }
  return QijComposeOwnAndProto(_vm, own, proto, result);
}

QijHObjectObject::QijHObjectObject(QijVirtualMachine* vm) : QijHStdObject(vm) {
  _prototype = vm->_objectPrototype;
}
QijHUserObject::QijHUserObject(QijVirtualMachine* vm, const QijHValuePtr& prototype)
    : QijHStdObject(vm) {
  _prototype = prototype;
}

// ---- value arrays ----

QijValueArray::QijValueArray(int n) : _values(n > 0 ? new QijHValuePtr[n] : nullptr), _count(n) {}
QijValueArray::QijValueArray(const QijHValuePtr& value) : _values(new QijHValuePtr[1]), _count(1) {
  _values[0] = value;
}
QijValueArray::~QijValueArray() { delete[] _values; }
void QijValueArray::map(QijMapFn fn) {
  for (int i = 0; i < _count; i++) fn(&_values[i]);
}

// ---- variable sets ----

QijHVarSet::QijHVarSet(QijVirtualMachine* vm, const QijHSymbolMapPtr& varMap, QijHValuePtr* slots,
                       int count)
    : QijHObject(vm), _varMap(varMap), _slots(slots), _slotCount(count) {}

void QijHVarSet::map(QijMapFn fn) {
  QijHObject::map(fn);
  fn(&_varMap);
  for (int i = 0; i < _slotCount; i++) fn(&_slots[i]);
}

int QijHVarSet::getVarIndex(const QijHSymbolPtr& name, int& index) {
  QijHValue* v = _varMap->lookUp(name.get());
  if (!v) return 0;
  double d = 0;
  v->toNumber(d);
  index = (int)d;
  return 1;
}
QijStatus QijHVarSet::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  int i;
  if (!getVarIndex(name, i) || i < 0 || i >= _slotCount) return QIJ_STAT_NOT_FOUND;
  result = _slots[i];
  return QIJ_STAT_OK;
}
QijStatus QijHVarSet::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  int i;
  if (!getVarIndex(name, i) || i < 0 || i >= _slotCount) return QIJ_STAT_NOT_FOUND;
  _slots[i] = value;
  return QIJ_STAT_OK;
}
QijStatus QijHVarSet::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  QijStatus s = setNamedProperty(name, value);
  if (s == QIJ_STAT_NOT_FOUND) return _vm->returnError(RT_CANNOT_ADD_LOCAL_VAR);
  return s;
}
QijStatus QijHVarSet::deleteNamedProperty(const QijHSymbolPtr& name) {
  int i;
  if (getVarIndex(name, i)) return _vm->returnDeleteLocalVariableStatus();
  return QIJ_STAT_NOT_FOUND;
}
QijStatus QijHVarSet::getPropIterator(QijHPropIteratorPtr& result) {
  return _varMap->getPropIterator(result);
}
QijHSymbolMapPtr QijHVarSet::getVarMapCopy() { return QijHSymbolMapPtr(new QijHSymbolMap(_varMap)); }

QijHExtensibleVarSet::QijHExtensibleVarSet(QijVirtualMachine* vm)
    : QijHVarSet(vm, QijHSymbolMapPtr(new QijHSymbolMap(vm, 0, 1)), new QijHValuePtr[1], 1) {
  _slots[0] = vm->_undefined;
}
QijHExtensibleVarSet::~QijHExtensibleVarSet() {
  delete[] _slots;
  _slots = nullptr;
  _slotCount = 0;
}
void QijHExtensibleVarSet::resizeVars(int n) {
  if (n == _slotCount) return;
  QijHValuePtr* ns = new QijHValuePtr[n];
  int keep = n < _slotCount ? n : _slotCount;
  for (int i = 0; i < keep; i++) ns[i] = _slots[i];
  for (int i = _slotCount; i < n; i++) ns[i] = _vm->_undefined;
  QijHValuePtr* old = _slots;
  _slots = ns;
  _slotCount = n;
  delete[] old;
}
void QijHExtensibleVarSet::setExtendedVarMap(QijHSymbolMapPtr& map) {
  _varMap = map;
  resizeVars(map->getSize() + 1);
}
int QijHExtensibleVarSet::addVar(const QijHSymbolPtr& name) {
  int i;
  if (getVarIndex(name, i)) QijConfig::AssertFailed("!getVarIndex(name, i)", "src/hvarset", 204);
  int index = _slotCount;
  _varMap->putNamedProperty(name, _vm->makeNumber(index));
  resizeVars(index + 1);
  return index;
}
void QijHExtensibleVarSet::debugPrintContents(std::ostream& s) {
  if (_varMap) _varMap->debugPrint(s, QijConfig::GetDebugPrintContents());
}

QijHThisObject::QijHThisObject(QijVirtualMachine* vm, const QijHValuePtr& object,
                               const QijHVarSetPtr& vars)
    : QijHObject(vm), _object(object), _variables(vars) {}
QijHThisObject::~QijHThisObject() {
  _variables = nullptr;
  _object = nullptr;
}
void QijHThisObject::map(QijMapFn fn) {
  QijHObject::map(fn);
  fn(&_object);
  fn(&_variables);
}
QijStatus QijHThisObject::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  QijStatus s = _variables->getNamedProperty(name, result);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  return _object->getNamedProperty(name, result);
}
QijStatus QijHThisObject::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  QijStatus s = _variables->setNamedProperty(name, value);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  return _object->setNamedProperty(name, value);
}
QijStatus QijHThisObject::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  QijStatus s = _variables->setNamedProperty(name, value);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  return _object->putNamedProperty(name, value);
}
QijStatus QijHThisObject::deleteNamedProperty(const QijHSymbolPtr& name) {
  return _object->deleteNamedProperty(name);
}
QijStatus QijHThisObject::getPropIterator(QijHPropIteratorPtr& result) {
  QijHPropIteratorPtr obj, vars;
  if (_object->getPropIterator(obj) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  if (_variables->getPropIterator(vars) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  return QijComposeOwnAndProto(_vm, vars, obj, result);
}

// ---- iterators ----

QijHValueArrayIterator::QijHValueArrayIterator(QijVirtualMachine* vm, QijValueArray* names)
    : QijHPropIterator(vm), _names(names), _position(0) {}
QijHValueArrayIterator::~QijHValueArrayIterator() { delete _names; }
void QijHValueArrayIterator::map(QijMapFn fn) {
  QijHPropIterator::map(fn);
  _names->map(fn);
}
QijStatus QijHValueArrayIterator::getNextProperty(QijHValuePtr& name) {
  if (_position >= _names->getCount()) return QIJ_STAT_NOT_FOUND;
  name = (*_names)[_position++];
  return QIJ_STAT_OK;
}

QijHComposedIterator::QijHComposedIterator(QijVirtualMachine* vm, const QijHPropIteratorPtr& first,
                                           const QijHPropIteratorPtr& second)
    : QijHPropIterator(vm), _current(1) {
  _parts[1] = first;
  _parts[0] = second;
}
QijHComposedIterator::QijHComposedIterator(QijVirtualMachine* vm, const QijHPropIteratorPtr& first,
                                           const QijHPropIteratorPtr& second,
                                           const QijHPropIteratorPtr& third)
    : QijHPropIterator(vm), _current(2) {
  _parts[2] = first;
  _parts[1] = second;
  _parts[0] = third;
}
void QijHComposedIterator::map(QijMapFn fn) {
  QijHPropIterator::map(fn);
  for (int i = 0; i < 3; i++) fn(&_parts[i]);
}
QijStatus QijHComposedIterator::getNextProperty(QijHValuePtr& name) {
  while (_current >= 0) {
    if (_parts[_current]) {
      QijStatus s = _parts[_current]->getNextProperty(name);
      if (s != QIJ_STAT_NOT_FOUND) return s;
      _parts[_current] = nullptr;
    }
    _current--;
  }
  return QIJ_STAT_NOT_FOUND;
}

QijHUniqueStringIterator::QijHUniqueStringIterator(QijVirtualMachine* vm,
                                                   const QijHPropIteratorPtr& source)
    : QijHPropIterator(vm), _source(source), _seen(new QijHSymbolMap(vm, 10, 2.0)) {}
void QijHUniqueStringIterator::map(QijMapFn fn) {
  QijHPropIterator::map(fn);
  fn(&_source);
  fn(&_seen);
}
QijStatus QijHUniqueStringIterator::getNextProperty(QijHValuePtr& name) {
  for (;;) {
    if (!_source) return QIJ_STAT_NOT_FOUND;
    QijHValuePtr n;
    QijStatus s = _source->getNextProperty(n);
    if (s == QIJ_STAT_NOT_FOUND) {
      _source = nullptr;
      return QIJ_STAT_NOT_FOUND;
    }
    if (s != QIJ_STAT_OK) return s;
    QijHStringPtr str;
    if (n->toString(str) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
    QijHSymbolPtr sym;
    _vm->getSymbolTable()->getSymbol(str, sym);
    QijHValuePtr found;
    s = _seen->getNamedProperty(sym, found);
    if (s == QIJ_STAT_ERROR) return s;
    if (s == QIJ_STAT_OK) continue;
    _seen->putNamedProperty(sym, _vm->_true);
    name = str;
    return QIJ_STAT_OK;
  }
}

QijStatus QijComposeOwnAndProto(QijVirtualMachine* vm, const QijHPropIteratorPtr& own,
                                const QijHPropIteratorPtr& proto, QijHPropIteratorPtr& result) {
  QijHPropIteratorPtr composed(new QijHComposedIterator(vm, own, proto));
  result = new QijHUniqueStringIterator(vm, composed);
  return QIJ_STAT_OK;
}
