#include "language/arrays/map.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"

#include <cstring>
#include <ostream>
#include <sstream>

#include "language/arrays/end_collection.h"
#include "language/arrays/sub_map.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable.h"

namespace {

constexpr uint32_t kSetBits = 128 | 256 | 512 | 1024;

QorEndCollectionCallbackI* callbackOf(QorEnvI* env) {
  return env ? QorEndCollectionCallbackI::GetInstance(env) : nullptr;
}

// A value that stands for a data set held by an array slot.
bool isDataSet(const QorKalObject& v) { return (v.getType() & kSetBits) && !v.isObject(); }

bool isConstantValue(const QorKalObject& v) { return !(v.getType() & QorObjectBase::Object); }

// Whether a slot of item type itemType can hold v.
bool fitsItemType(uint32_t itemType, const QorKalObject& v) {
  uint32_t t = v.getType();
  switch (itemType) {
    case QorObjectBase::Int:
      return t == QorObjectBase::Int;
    case QorObjectBase::Num:
      return t == QorObjectBase::Num || t == QorObjectBase::Int;
    case QorObjectBase::Object:
      return v.isObject();
    default:
      return t == itemType;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Index arrays
// ---------------------------------------------------------------------------

QorMapIndexArray::QorMapIndexArray(QorEnvI* env, long n) : _impl(new (env) QorArrayI(env, n, sizeof(Cell))) {
  _impl->setSize(n);
  for (long i = 0; i < n; ++i) _impl->at<Cell>(i) = Cell{0, 0};
}

QorKalObject QorMapIndexArray::operator[](long i) const {
  const Cell& c = _impl->at<Cell>(i);
  return QorKalObject::FromWord((QorObjectBase::Type)c.type, c.word);
}

void QorMapIndexArray::set(long i, const QorKalObject& v) const {
  _impl->at<Cell>(i) = Cell{(uint64_t)v.getType(), v.getWord()};
}

void QorMapIndexArray::add(const QorKalObject& v) const {
  Cell c{(uint64_t)v.getType(), v.getWord()};
  _impl->addElement(&c);
}

void QorMapIndexArray::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

bool QorMapIndexArray::isConstant() const {
  for (long i = 0; i < getSize(); ++i)
    if ((*this)[i].getType() & QorObjectBase::Object) return false;
  return true;
}

QorMapIndexArray QorMapIndexArray::lockElements() const {
  for (long i = 0; i < getSize(); ++i) {
    QorKalObject v = (*this)[i];
    if (!v.isObject()) continue;
    uint32_t t = v.getType();
    if ((t & QorObjectBase::Constraint) && !(t & (QorObjectBase::Int | QorObjectBase::Num)))
      throw QorWrongUsage("ASSERT FAILED: Map Item is not an anyexpression.");
    auto* x = static_cast<QorExtractableI*>(v.getPointer());
    if (x && x->isType(QorNumExprI::GetTypeInfo())) static_cast<QorNumExprI*>(x)->incrExprUsed();
  }
  return *this;
}

void QorMapIndexArray::endElements() const {
  for (long i = 0; i < getSize(); ++i) {
    QorKalObject v = (*this)[i];
    uint32_t t = v.getType();
    auto* x = static_cast<QorExtractableI*>(v.getPointer());
    if (t & QorObjectBase::TuplePattern) {
      if (x) x->end();
      continue;
    }
    if (!(t & QorObjectBase::Object)) continue;
    if ((t & QorObjectBase::Constraint) && !(t & (QorObjectBase::Int | QorObjectBase::Num)))
      throw QorWrongUsage("ASSERT FAILED: Map Item is not an anyexpression.");
    if (x && x->isType(QorNumExprI::GetTypeInfo())) x->getEnv()->release(static_cast<QorNumExprI*>(x));
  }
}

// ---------------------------------------------------------------------------
// Array base
// ---------------------------------------------------------------------------

QorAbstractMapI::QorAbstractMapI(QorEnvI* env, QorDiscreteDataCollectionI* indexer)
    : QorRttiEnvObjectI(env), _accesses(nullptr), _sharedIndex(nullptr), _indexer(indexer) {
  // Sets answer positions through their hash table; ranges compute them.
  if (!indexer) return;
  if (indexer->isType(QorIntSetI::GetTypeInfo()))
    static_cast<QorIntSetI*>(indexer)->createHashTable();
  else if (indexer->isType(QorNumSetI::GetTypeInfo()))
    static_cast<QorNumSetI*>(indexer)->createHashTable();
  else if (indexer->isType(QorAnySetI::GetTypeInfo()))
    static_cast<QorAnySetI*>(indexer)->createHashTable();
}

QorAbstractMapI::~QorAbstractMapI() {
  if (_sharedIndex) delete _sharedIndex;
  _sharedIndex = nullptr;
  garbage();
}

void QorAbstractMapI::registerAccess(QorRttiEnvObjectI* access) {
  if (!_accesses) _accesses = new (_env) QorArrayI(_env, 0, sizeof(void*));
  _accesses->add<QorRttiEnvObjectI*>(access);
}

void QorAbstractMapI::unregisterAccess(QorRttiEnvObjectI* access) {
  if (!_accesses) return;
  for (long i = 0; i < _accesses->getSize(); ++i)
    if (_accesses->at<QorRttiEnvObjectI*>(i) == access) {
      _accesses->remove(i, 1);
      return;
    }
}

void QorAbstractMapI::garbage() {
  QorArrayI* list = _accesses;
  _accesses = nullptr;
  if (!list) return;
  for (long i = 0; i < list->getSize(); ++i) {
    QorRttiEnvObjectI* obj = list->at<QorRttiEnvObjectI*>(i);
    if (!obj) continue;
    QorEndCollectionCallbackI* cb = callbackOf(_env);
    if (!cb) cb = callbackOf(obj->getEnv());
    if (cb)
      cb->endCollection(obj);
    else
      delete obj;
  }
  delete list;
}

// ---------------------------------------------------------------------------
// Array levels
// ---------------------------------------------------------------------------

QorMapI::QorMapI(QorEnvI* env, long nbDim, QorDiscreteDataCollectionI* indexer, long slotBytes)
    : QorAbstractMapI(env, indexer),
      _nbDim(nbDim),
      _items(nullptr),
      _name(nullptr),
      _schema(nullptr),
      _itemType(QorObjectBase::Untyped),
      _indexers(nullptr) {
  long size = indexer ? indexer->getSize() : 0;
  checkSize(size);
  _items = new (env) QorArrayI(env, size, slotBytes);
  _items->setSize(size);
  for (long i = 0; i < size; ++i) _items->at<uint64_t>(i) = 0;
}

QorMapI::QorMapI(QorEnvI* env, long nbDim, QorDiscreteDataCollectionI* indexer, QorArrayI* items)
    : QorAbstractMapI(env, indexer),
      _nbDim(nbDim),
      _items(items),
      _name(nullptr),
      _schema(nullptr),
      _itemType(QorObjectBase::Untyped),
      _indexers(nullptr) {}

QorMapI::QorMapI(QorEnvI* env, const QorMapI* source)
    : QorAbstractMapI(env, source->_indexer ? static_cast<QorDiscreteDataCollectionI*>(source->_indexer->copy())
                                            : nullptr),
      _nbDim(source->_nbDim),
      _items(nullptr),
      _name(nullptr),
      _schema(nullptr),
      _itemType(source->_itemType),
      _indexers(nullptr) {
  QorEndCollectionCallbackI* cb = callbackOf(env);
  if (cb && _indexer) cb->shareCollection(_indexer);
  if (source->_schema) setAuxData(source->_schema);
  setName(source->_name);
  long n = source->_items ? source->_items->getSize() : 0;
  _items = new (env) QorArrayI(env, n, sizeof(uint64_t));
  _items->setSize(n);
  if (_nbDim == 1) {
    for (long i = 0; i < n; ++i) _items->at<uint64_t>(i) = source->_items->at<uint64_t>(i);
    shareItems();
    return;
  }
  if (!_indexer) {
    delete _items;
    _items = nullptr;
    throw QorWrongUsage("Attempt to copy a Map without indexer.");
  }
  for (long i = 0; i < n; ++i) _items->at<QorMapI*>(i) = nullptr;
  for (long i = 0; i < n; ++i) {
    QorMapI* sub = source->getSubMap(i);
    _items->at<QorMapI*>(i) = sub ? sub->getCopy() : nullptr;
  }
}

QorMapI::~QorMapI() {
  QorEndCollectionCallbackI* cb = callbackOf(_env);
  if (_items && _nbDim == 1 && (_itemType & kSetBits) && !(_itemType & QorObjectBase::Object) && cb) {
    for (long i = 0; i < _items->getSize(); ++i) {
      auto* set = reinterpret_cast<QorRttiEnvObjectI*>(_items->at<uint64_t>(i));
      if (set) cb->endCollection(set);
      _items->at<uint64_t>(i) = 0;
    }
  }
  if (_schema && cb) cb->endCollection(reinterpret_cast<const QorRttiEnvObjectI*>(_schema));
  if (_name) _env->strFree(_name);
  _name = nullptr;
  if (_indexers) delete _indexers;
  _indexers = nullptr;
  deleteSlots();
}

void QorMapI::deleteSlots() {
  if (!_items) return;
  if (_nbDim > 1)
    for (long i = 0; i < _items->getSize(); ++i) {
      QorMapI* sub = _items->at<QorMapI*>(i);
      if (sub) delete sub;
    }
  delete _items;
  _items = nullptr;
}

void QorMapI::checkSize(long size) const {
  if (size == QorIntMax) throw QorWrongUsage("Can not use IntMax in initailizer of array");
  if (size < 0) throw QorWrongUsage("Can not use 0 in initailizer of array");
}

// Each holder of a set item takes its own share.
void QorMapI::shareItems() const {
  QorEndCollectionCallbackI* cb = callbackOf(_env);
  if (!cb || _nbDim != 1 || !(_itemType & kSetBits) || (_itemType & QorObjectBase::Object)) return;
  for (long i = 0; i < _items->getSize(); ++i) {
    auto* set = reinterpret_cast<const QorRttiEnvObjectI*>(_items->at<uint64_t>(i));
    if (set) cb->shareCollection(set);
  }
}

void QorMapI::setType(QorObjectBase::Type t) {
  if (t == QorObjectBase::Map) {
    _itemType = t;
    return;
  }
  if (_nbDim > 1) {
    for (long i = 0; i < _items->getSize(); ++i)
      if (QorMapI* sub = getSubMap(i)) sub->setType(t);
    return;
  }
  _itemType = t;
}

QorObjectBase::Type QorMapI::getLastItemType() const {
  const QorMapI* level = this;
  while (level->_nbDim > 1) {
    if (!level->_items || level->_items->getSize() == 0 || !level->getSubMap(0)) return QorObjectBase::Untyped;
    level = level->getSubMap(0);
  }
  return level->_itemType;
}

void QorMapI::setAuxData(const QorTupleSchemaI* schema) {
  QorEndCollectionCallbackI* cb = callbackOf(_env);
  if (cb && schema) cb->shareCollection(reinterpret_cast<const QorRttiEnvObjectI*>(schema));
  _schema = schema;
  if (_nbDim > 1)
    for (long i = 0; i < _items->getSize(); ++i)
      if (QorMapI* sub = getSubMap(i)) sub->setAuxData(schema);
}

long QorMapI::fastGetAbsoluteIndex(QorKalObject v) const {
  long p = -1;
  try {
    if ((v.getType() & QorObjectBase::Symbol) && v.getPointer()) {
      auto* symbol = static_cast<QorSymbolI*>(v.getPointer());
      if (_indexer && symbol->getEnv() != _indexer->getEnv())
        v = QorKalObject((QorObjectBase::Type)v.getType(), _env->makeSymbol(symbol->getName()));
    }
    if (!_indexer) throw QorWrongUsage("no index set");
    p = _indexer->getMapItemIndex(v);
  } catch (QorWrongUsage&) {
    throw QorMapOutOfBoundException(this, v);
  }
  if (p < 0 || p >= _items->getSize()) throw QorMapOutOfBoundException(this, v);
  return p;
}

long QorMapI::getAbsoluteIndex(QorKalObject v) const {
  // Tuples are only accepted as plain constant tuples of the index set's environment.
  if (v.getType() & QorObjectBase::Tuple) {
    if (v.getType() != QorObjectBase::Tuple) throw QorMapOutOfBoundException(this, v);
    auto* tuple = static_cast<const QorTupleI*>(v.getPointer());
    QorTupleCollectionI* owner = tuple ? tuple->getCollection() : nullptr;
    if (!owner || !_indexer || owner->getEnv() != _indexer->getEnv()) throw QorMapOutOfBoundException(this, v);
  }
  return fastGetAbsoluteIndex(v);
}

QorKalObject QorMapI::readSlot(long k, const QorMapI*& level, const QorMapIndexArray& index) const {
  return level->getAtAbsoluteIndex(level->getAbsoluteIndex(index[k]));
}

QorKalObject QorMapI::getAt(QorMapIndexArray index) const {
  long n = _nbDim;
  if (index.getSize() != n) throw QorWrongUsage("QorMapI::getAt/setAT number of dimensions mismatch");
  if (n < 1 || !isConstantValue(index[0])) return getSubMapExpr(index, 0);
  const QorMapI* level = this;
  for (long k = 0;; ++k) {
    QorKalObject item = readSlot(k, level, index);
    if (k == n - 1) return item;
    if (!(item.getType() & QorObjectBase::Map)) throw QorWrongUsage("Map Item is not a submap.");
    level = static_cast<const QorMapI*>(item.getPointer());
    if (!isConstantValue(index[k + 1])) return level->getSubMapExpr(index, k + 1);
  }
}

QorKalObject QorMapI::getSubMapExpr(QorMapIndexArray index, long level) const {
  QorEnvI* env = _env;
  for (long k = 0; k < index.getSize(); ++k) {
    QorKalObject v = index[k];
    if (v.isObject() && v.getPointer()) {
      env = static_cast<QorExtractableI*>(v.getPointer())->getEnv();
      break;
    }
  }
  if (level >= index.getSize()) throw QorWrongUsage("QorMapI::getSubMapExpr index out of bounds.");
  QorObjectBase::Type last = getLastItemType();
  auto* self = const_cast<QorMapI*>(this);
  // Builds the chain over the sub-array reached so far, one link per remaining value.
  auto chain = [&](auto root, QorObjectBase::Type tag) {
    auto* link = root;
    QorNumExprI* tail = link;
    for (long k = level + 1; k < index.getSize(); ++k) {
      auto* next = link->makeSubMap(QorMapExtractIndexI::make(env, index[k]));
      tail = next;
      link = next;
    }
    return QorKalObject(tag, tail);
  };
  switch ((uint32_t)last) {
    case 4:
      return chain((QorIntSubMapExprI*)new (env) QorIntSubMapRootI(env, QorMapExtractIndexI::make(env, index[level]), self),
                   (QorObjectBase::Type)5);
    case 5:
    case 4097:
      return chain((QorIntExprSubMapExprI*)new (env) QorIntExprSubMapRootI(env, QorMapExtractIndexI::make(env, index[level]), self),
                   (QorObjectBase::Type)5);
    case 8:
      return chain((QorNumSubMapExprI*)new (env) QorNumSubMapRootI(env, QorMapExtractIndexI::make(env, index[level]), self),
                   (QorObjectBase::Type)9);
    case 9:
      return chain((QorNumExprSubMapExprI*)new (env) QorNumExprSubMapRootI(env, QorMapExtractIndexI::make(env, index[level]), self),
                   (QorObjectBase::Type)9);
    case 16: case 128: case 256: case 512: case 1024:
      if (last == 512 && _schema)
        throw QorWrongUsage("QorMapI::getSubMapExpr : mismatch between symbol and tupleSet arrays");
      if (last == 1024 && !_schema)
        throw QorWrongUsage("QorMapI::getSubMapExpr : mismatch between tupleSet and symbol arrays");
      // String and set chains belong to the string and set expressions.
      throw QorNotImplemented("getAt(...,X,...) is not implemented for this Map");
    default:
      break;
  }
  if (level > 0) throw QorNotImplemented("getAt(...,X,...) is not implemented for this Map");
  const QorMapI* cur = this;
  for (long k = 0;; ++k) {
    QorKalObject item = readSlot(k, cur, index);
    if (k == index.getSize() - 1 || k == _nbDim - 1) return item;
    if (!(item.getType() & QorObjectBase::Map)) throw QorWrongUsage("Map Item is not a submap.");
    cur = static_cast<const QorMapI*>(item.getPointer());
  }
}

void QorMapI::setAt(QorMapIndexArray index, QorKalObject value) {
  long c = index.getSize();
  QorEndCollectionCallbackI* cb = callbackOf(_env);
  if (cb && isDataSet(value)) {
    // Refuse a mismatched set before any share moves, so that counts stay exact.
    if (!fitsItemType(getLastItemType(), value)) throw QorWrongUsage("QorMapI::setAt types mismatch.");
    QorKalObject old = getAt(index);
    cb->shareCollection(static_cast<const QorRttiEnvObjectI*>(value.getPointer()));
    if (old.getPointer()) cb->endCollection(static_cast<const QorRttiEnvObjectI*>(old.getPointer()));
  }
  if (_nbDim == 1) {
    if (c == 1) {
      setAtAbsoluteIndex(getAbsoluteIndex(index[0]), value);
      return;
    }
    // The values are the components of a tuple of the index set.
    QorKalObject* items = QorTuplePatternI::AllocItems(_env, c);
    for (long k = 0; k < c; ++k) items[k] = index[k];
    auto* pattern = new (_env) QorTuplePatternI(_env, c, items);
    pattern->incrExprUsed();
    long p;
    try {
      p = getAbsoluteIndex(QorKalObject(QorTupleExprArg(pattern)));
    } catch (...) {
      pattern->end();
      throw;
    }
    pattern->end();
    setAtAbsoluteIndex(p, value);
    return;
  }
  QorMapI* level = this;
  for (long k = 0; k < c - 1; ++k) {
    if (level->_nbDim < 2) throw QorWrongUsage("Map Item is not a submap.");
    QorKalObject item = level->getAtAbsoluteIndex(level->getAbsoluteIndex(index[k]));
    if (!(item.getType() & QorObjectBase::Map)) throw QorWrongUsage("Map Item is not a submap.");
    level = static_cast<QorMapI*>(item.getPointer());
  }
  if (level->_nbDim != 1) throw QorWrongUsage("Map Item is not a submap.");
  level->setAtAbsoluteIndex(level->getAbsoluteIndex(index[c - 1]), value);
}

void QorMapI::setAtAbsoluteIndex(long p, QorKalObject value) {
  if (!fitsItemType(_itemType, value)) throw QorWrongUsage("QorMapI::setAt types mismatch.");
  uint64_t word = value.getWord();
  if (_itemType == QorObjectBase::Num && value.getType() == QorObjectBase::Int) {
    double d = (double)value.getInt();
    std::memcpy(&word, &d, sizeof d);
  }
  _items->at<uint64_t>(p) = word;
}

QorKalObject QorMapI::getAtAbsoluteIndex(QorIntArray positions) const {
  long count = positions.getSize();
  if (count < 1) throw QorArrayError("QorMapI: negative index");
  const QorMapI* level = this;
  for (long k = 0; k < count - 1; ++k) level = level->getSubMap(positions[k]);
  return level->getAtAbsoluteIndex(positions[count - 1]);
}

void QorMapI::setAtAbsoluteIndex(QorIntArray positions, QorKalObject value) {
  long count = positions.getSize();
  if (count < 1) throw QorArrayError("QorMapI: negative index");
  QorMapI* level = this;
  for (long k = 0; k < count - 1; ++k) level = level->getSubMap(positions[k]);
  level->setAtAbsoluteIndex(positions[count - 1], value);
}

long QorMapI::getSize() const { return _indexer ? _indexer->getSize() : 0; }

long QorMapI::getTotalSize() const {
  if (_nbDim < 1) return 0;
  long total = 1;
  for (long k = 0; k < _nbDim; ++k) {
    QorDiscreteDataCollectionI* s = getIndexer(k);
    if (!s) continue;
    total *= s->getSize();
    if (total == 0) break;
  }
  return total;
}

long QorMapI::getNonEmptySlotSize() const {
  if (!(_itemType & QorObjectBase::Object)) return getTotalSize();
  long count = 0;
  QorMapIterator it(this);
  for (; it.ok(); it.next())
    if (it.currentWord()) ++count;
  return count;
}

QorDiscreteDataCollectionI* QorMapI::computeIndexer(long level) const {
  if (level >= _nbDim) throw QorWrongUsage("Cannot get the #i indexer in QorMapI::getIndexer(QorInt i)");
  const QorMapI* cur = this;
  for (long k = 0; k < level; ++k) {
    if (!cur->_items || cur->_items->getSize() == 0) return nullptr;
    cur = cur->getSubMap(0);
    if (!cur) return nullptr;
  }
  return cur->_indexer;
}

QorArrayI* QorMapI::makeMapIndexer() const {
  auto* a = new (_env) QorArrayI(_env, _nbDim, sizeof(void*));
  for (long k = 0; k < _nbDim; ++k) a->at<QorDiscreteDataCollectionI*>(k) = computeIndexer(k);
  return a;
}

QorArrayI* QorMapI::getOrMakeSharedMapIndexer() const {
  if (!_indexers) _indexers = makeMapIndexer();
  return _indexers;
}

QorDiscreteDataCollectionI* QorMapI::getIndexer(long level) const {
  if (level == 0) return _indexer;
  return getOrMakeSharedMapIndexer()->at<QorDiscreteDataCollectionI*>(level);
}

QorMapVectorIndexI* QorMapI::getVectorIndex() const {
  if (_nbDim < 1) throw QorWrongUsage("QorMapI 0 dimension.");
  return new (_env) QorMapVectorIndexI(this);
}

QorMapI* QorMapI::getCopy() const { return new (_env) QorMapI(_env, this); }

QorMapI* QorMapI::makeClone(QorEnvI* env) const { return new (env) QorMapI(env, this); }

void QorMapI::copyContent(const QorAbstractMapI* source) {
  if (!source || !source->isType(QorMapI::GetTypeInfo())) throw QorWrongUsage("bad type for QorMapI::copyContent");
  auto* src = static_cast<const QorMapI*>(source);
  if (src->_schema) setAuxData(src->_schema);
  if (getTotalSize() != src->getTotalSize()) throw QorWrongUsage("size mismatch for KAL maps");
  if (_nbDim > 1 && !_indexer) throw QorWrongUsage("Attempt to copy a Map without indexer.");
  if (_indexers) delete _indexers;
  _indexers = nullptr;
  deleteSlots();
  long n = src->_items ? src->_items->getSize() : 0;
  _items = new (_env) QorArrayI(_env, n, sizeof(uint64_t));
  _items->setSize(n);
  if (_nbDim == 1) {
    for (long i = 0; i < n; ++i) _items->at<uint64_t>(i) = src->_items->at<uint64_t>(i);
    _itemType = src->_itemType;
    shareItems();
    return;
  }
  for (long i = 0; i < n; ++i) _items->at<QorMapI*>(i) = nullptr;
  for (long i = 0; i < n; ++i) {
    QorMapI* sub = src->getSubMap(i);
    _items->at<QorMapI*>(i) = sub ? sub->getCopy() : nullptr;
  }
}

void QorMapI::setName(const char* name) {
  if (_name) _env->strFree(_name);
  _name = name ? _env->strDup(name) : nullptr;
}

void QorMapI::display(std::ostream& os) const {
  if (_nbDim < 1) return;
  long total = getTotalSize();
  os << "[";
  long n = _items ? _items->getSize() : 0;
  for (long i = 0; i < n; ++i) {
    if (i > 0) {
      if (total < 16)
        os << ", ";
      else
        os << "," << std::endl;
    }
    getAtAbsoluteIndex(i).display(os);
  }
  os << "]";
  if (total >= 16) os << std::endl;
}

// ---------------------------------------------------------------------------
// Iterators
// ---------------------------------------------------------------------------

QorMapIterator::QorMapIterator(QorGenAlloc* alloc, const QorMapI* map)
    : _alloc(alloc), _map(map), _levels(nullptr), _ok(0), _vectorIndex(nullptr) {
  if (_map) reset();
}

QorMapIterator::QorMapIterator(const QorMapI* map)
    : QorMapIterator(map ? map->getEnv()->getGeneralAllocator() : nullptr, map) {}

void* QorMapIterator::operator new(size_t size, QorGenAlloc* alloc) { return alloc->alloc(size); }
void* QorMapIterator::operator new(size_t size, const QorMemoryManager& mm) { return mm.getImpl()->alloc(size); }
void* QorMapIterator::operator new(size_t size, QorEnvI* env) { return env->getGeneralAllocator()->alloc(size); }

void QorMapIterator::operator delete(QorMapIterator* p, std::destroying_delete_t, size_t size) {
  QorGenAlloc* alloc = p->_alloc;
  p->~QorMapIterator();
  if (alloc) alloc->free(p, size);
}

QorMapIterator::~QorMapIterator() {
  long n = _sizes.getSize();
  _sizes.end();
  if (_levels) _alloc->free(_levels, sizeof(QorArrayI*) * (size_t)n);
  _levels = nullptr;
  if (_vectorIndex)
    delete _vectorIndex;
  else
    _positions.end();
}

void QorMapIterator::reset() {
  long n = _map->getNbDim();
  if (n < 1) return;
  _ok = 1;
  if (!_levels) {
    QorEnv env(_map->getEnv());
    _sizes = QorIntArray(env, n);
    _positions = QorIntArray(env, n);
    _levels = static_cast<QorArrayI**>(_alloc->alloc(sizeof(QorArrayI*) * (size_t)n));
    for (long k = 0; k < n; ++k) {
      _levels[k] = nullptr;
      _positions[k] = -1;
      _sizes[k] = 0;
    }
    for (long k = 0; k < n; ++k) {
      QorDiscreteDataCollectionI* s = _map->getIndexer(k);
      if (!s || s->getSize() < 0) {
        _ok = 0;
        return;
      }
      _sizes[k] = s->getSize();
    }
  }
  _levels[0] = _map->getItems();
  for (long k = 0; k < n; ++k) {
    _ok = _ok && _sizes[k] > 0;
    _positions[k] = 0;
    if (k > 0 && _ok) _levels[k] = _levels[k - 1]->at<QorMapI*>(0)->getItems();
  }
}

bool QorMapIterator::next(long level) {
  long last = _sizes.getSize() - 1;
  if (level >= last) {
    ++_positions[last];
    return _positions[last] < _sizes[last];
  }
  if (next(level + 1)) return true;
  _positions[level + 1] = 0;
  ++_positions[level];
  if (_positions[level] >= _sizes[level]) return false;
  for (long k = level + 1; k <= last; ++k) _levels[k] = _levels[k - 1]->at<QorMapI*>(_positions[k - 1])->getItems();
  return true;
}

uint64_t QorMapIterator::currentWord() const {
  long last = _sizes.getSize() - 1;
  return _levels[last]->at<uint64_t>(_positions[last]);
}

QorKalObject QorMapIterator::current() const {
  long last = _sizes.getSize() - 1;
  const QorMapI* level = _map;
  for (long k = 0; k < last; ++k) level = level->getSubMap(_positions[k]);
  return level->getAtAbsoluteIndex(_positions[last]);
}

void QorMapIterator::requireOk() const {
  if (!_ok) throw QorWrongUsage("QorMapIterator is not ok.");
}

QorMapVectorIndexI* QorMapIterator::getVectorIndex() const {
  QorMapVectorIndexI* v = _map->getVectorIndex();
  if (_ok) fillVectorIndex(v);
  return v;
}

void QorMapIterator::checkVectorIndex() {
  requireOk();
  if (!_vectorIndex) _vectorIndex = new (_map->getEnv()) QorMapVectorIndexI(_map, _positions);
}

long QorMapIterator::vectorIndexGetIntAt(long k) {
  checkVectorIndex();
  return _vectorIndex->getIntAt(k);
}

double QorMapIterator::vectorIndexGetNumAt(long k) {
  checkVectorIndex();
  return _vectorIndex->getNumAt(k);
}

void* QorMapIterator::vectorIndexGetAnyAt(long k) {
  checkVectorIndex();
  return _vectorIndex->getAnyAt(k);
}

QorSymbolI* QorMapIterator::vectorIndexGetSymbolAt(long k) {
  return static_cast<QorSymbolI*>(vectorIndexGetAnyAt(k));
}

const char* QorMapIterator::vectorIndexGetStringAt(long k) {
  QorSymbolI* s = vectorIndexGetSymbolAt(k);
  return s ? s->getName() : nullptr;
}

void QorMapIterator::displayVectorIndex(std::ostream& os) {
  checkVectorIndex();
  _vectorIndex->display(os);
}

void QorMapIterator::displayCurrentAbsoluteVectorIndex(std::ostream& os) const {
  requireOk();
  os << "[";
  for (long k = 0; k < _positions.getSize(); ++k) {
    if (k) os << ",";
    os << _positions[k];
  }
  os << "]";
}

void QorMapIterator::fillVectorIndex(QorMapVectorIndexI* v) const {
  requireOk();
  QorIntArray target = v->getPositions();
  for (long k = 0; k < _positions.getSize() && k < target.getSize(); ++k) target[k] = _positions[k];
}

// ---------------------------------------------------------------------------
// Vector indexes
// ---------------------------------------------------------------------------

void* QorMapVectorIndexI::operator new(size_t size, QorEnvI* env) {
  auto* p = static_cast<QorMapVectorIndexI*>(env->alloc(size));
  return p;
}

void QorMapVectorIndexI::operator delete(QorMapVectorIndexI* p, std::destroying_delete_t, size_t size) {
  QorEnvI* env = p->_env;
  p->~QorMapVectorIndexI();
  env->free(p, size);
}

QorMapVectorIndexI::QorMapVectorIndexI(const QorMapI* map)
    : _env(map ? map->getEnv() : nullptr), _indexSets(nullptr) {
  if (!map) return;
  _indexSets = map->makeMapIndexer();
  long n = map->getNbDim();
  _positions = QorIntArray(QorEnv(_env), n);
  for (long k = 0; k < n; ++k) _positions[k] = -1;
}

QorMapVectorIndexI::QorMapVectorIndexI(const QorMapI* map, QorIntArray positions)
    : _env(map->getEnv()), _indexSets(map->makeMapIndexer()), _positions(positions) {}

QorMapVectorIndexI::~QorMapVectorIndexI() {
  if (_indexSets) delete _indexSets;
  _positions.end();
}

long QorMapVectorIndexI::getIntAt(long k) const { return getIndexSet(k)->getIntValue(_positions[k]); }

double QorMapVectorIndexI::getNumAt(long k) const { return getIndexSet(k)->getNumValue(_positions[k]); }

void* QorMapVectorIndexI::getAnyAt(long k) const { return getIndexSet(k)->getAnyValue(_positions[k]); }

void QorMapVectorIndexI::display(std::ostream& os) const {
  os << "[";
  for (long k = 0; k < _positions.getSize(); ++k) {
    if (k) os << ",";
    QorObjectBase item = getIndexSet(k)->getMapItem(_positions[k]);
    item.display(os);
  }
  os << "]";
}

QorKalObject QorMapVectorIndexI::Iterator::operator*() const {
  return QorKalObject(_vector->getIndexSet(_level)->getMapItem(_vector->getPositions()[_level]));
}

// ---------------------------------------------------------------------------
// Exceptions
// ---------------------------------------------------------------------------

void QorMapException::printContext(std::ostream& os) const {
  os << "In ";
  _context->display(os);
  os << std::endl;
}

void QorMapException::printIndexSet(std::ostream& os) const {
  if (_map && _map->getIndexer()) _map->getIndexer()->display(os);
}

void QorMapException::print(std::ostream& os) const {
  if (_context)
    printContext(os);
  else
    os << "QorMapException: invalid exception because context is not set" << std::endl;
  os << "Error when accessing the map:" << std::endl;
  if (_map) _map->display(os);
}

QorMapOutOfBoundException::QorMapOutOfBoundException(const QorAbstractMapI* map, QorKalObject index,
                                                     const QorExtractableI* context)
    : QorMapException(map, context), _index(index) {}

QorMapOutOfBoundException::QorMapOutOfBoundException(const QorMapOutOfBoundException& o)
    : QorMapException(o), _index(o._index), _text(nullptr) {}

QorMapOutOfBoundException::~QorMapOutOfBoundException() { delete[] _text; }

void QorMapOutOfBoundException::print(std::ostream& os) const {
  if (_context) {
    printContext(os);
    _index.display(os);
    os << " is out of bounds when accessing element in the map indexed with" << std::endl;
    printIndexSet(os);
    return;
  }
  os << "QorMapOutOfBoundException: invalid exception because context is not set" << std::endl;
  os << "Out of bounds when accessing element in the map indexed with" << std::endl;
  printIndexSet(os);
  os << " with the following mapIndex: ";
  _index.display(os);
}

const char* QorMapOutOfBoundException::getMessage() const {
  std::ostringstream os;
  if (_context) {
    print(os);
    os << std::endl;
  } else {
    os << "QorMapOutOfBoundException: Out of bounds when accessing element in the map indexed with" << std::endl;
    printIndexSet(os);
    os << " with the following mapIndex: ";
    _index.display(os);
    os << std::endl;
  }
  delete[] _text;
  _text = QorGetString(os);
  return _text;
}

void QorWrongMapDimensionException::print(std::ostream& os) const {
  long found = _map ? _map->getNbDim() : 0;
  if (_context) {
    printContext(os);
    os << " a map of " << _expected << " dimensions is expected." << std::endl;
    os << "   the map has " << found << " dimensions.";
    return;
  }
  os << "QorWrongMapDimensionException: invalid exception because context is not set" << std::endl;
  os << "Wrong map dimension: expected " << _expected << " found " << found;
}

void QorLockedMapException::print(std::ostream& os) const {
  if (_context)
    printContext(os);
  else
    os << "QorLockedMapException: invalid exception because context is not set" << std::endl;
  os << "Try to modify a locked map." << std::endl;
  if (_map) _map->display(os);
}

void QorMapUnboundIndexException::print(std::ostream& os) const {
  if (_context) {
    printContext(os);
    os << " Index is unbound when accessing element in the map indexed with" << std::endl;
  } else {
    os << "QorMapUnboundIndexException: invalid exception because context is not set" << std::endl;
    os << "Unbound index when accessing element in the map indexed with" << std::endl;
  }
  printIndexSet(os);
}

QorMapsDimensionException::QorMapsDimensionException(long size1, long size2, const char* name1, const char* name2)
    : QorException(nullptr, 0), _size1(size1), _name1(name1), _size2(size2), _name2(name2) {}

QorMapsDimensionException::QorMapsDimensionException(const QorMapsDimensionException& o)
    : QorException(o), _size1(o._size1), _name1(o._name1), _size2(o._size2), _name2(o._name2), _text(nullptr) {}

QorMapsDimensionException::~QorMapsDimensionException() { delete[] _text; }

void QorMapsDimensionException::print(std::ostream& os) const {
  os << "bad map sizes " << _size1 << " " << _size2 << std::endl;
}

const char* QorMapsDimensionException::getMessage() const {
  std::ostringstream os;
  print(os);
  delete[] _text;
  _text = QorGetString(os);
  return _text;
}
