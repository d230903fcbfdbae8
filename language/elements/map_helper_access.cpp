// Access cursors over arrays and the row-major item iterator.
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <locale>
#include <ostream>

#include "language/elements/map_helper.h"
#include "language/elements/multibyte_helper.h"
#include "language/messages/exceptions.h"
#include "language/types/refcount.h"
#include "modelling/collections/collection.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

namespace {

const char* const kNegativeIndex = "ASSERT FAILED: Index out of bounds operation: negative index";
const char* const kIndexTooLarge =
    "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to size of array";

void CheckSlot(long i, long size) {
  if (i < 0) throw QorWrongUsage(kNegativeIndex);
  if (i >= size) throw QorWrongUsage(kIndexTooLarge);
}

QorIntFixedArray NewPositions(QorEnvI* env, long n) {
  auto* impl = new (env) QorArrayI(env, n > 0 ? n : 1, sizeof(long));
  impl->setSize(n);
  for (long i = 0; i < n; ++i) impl->at<long>(i) = 0;
  return QorIntFixedArray(impl);
}

void CheckArray(QorAbstractMapI* array) {
  if (array && !array->isType(QorAbstractMapI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
}

long DimensionsOf(QorAbstractMapI* array) { return array ? array->getNbDim() : 0; }

// A counted item for a script or a reader; model expressions are not counted.
void CountItem(const QorKalObject& item) {
  if (item.isObject()) return;
  void* pointer = item.getPointer();
  if (!pointer) return;
  uint32_t t = item.getType();
  bool collection = t == QorObjectBase::IntCollection || t == QorObjectBase::NumCollection ||
                    t == QorObjectBase::SymbolCollection || t == QorObjectBase::TupleSet ||
                    t == QorObjectBase::Map;
  if (!collection) return;
  auto* object = static_cast<QorRttiEnvObjectI*>(pointer);
  if (object->getEnv() && object->getEnv()->getRefCountManager())
    QorKalRefCountManager::NewObjectIfNeeded(*object);
}

}  // namespace

// ---- AccessI

QorKalMapHelper::AccessI::AccessI(QorEnvI* env, QorAbstractMapI* array)
    : QorRttiEnvObjectI(env), _array(array), _values(env, DimensionsOf(array)), _depth(0) {
  CheckArray(array);
  if (_array) _array->registerAccess(this);
}

QorKalMapHelper::AccessI::AccessI(AccessI* parent, const QorKalObject& value)
    : QorRttiEnvObjectI(parent->getEnv()),
      _array(parent->_array),
      _values(parent->getEnv(), DimensionsOf(parent->_array)),
      _depth(parent->_depth + 1) {
  long n = _values.getSize();
  CheckSlot(parent->_depth, n);
  for (long i = 0; i < parent->_depth; ++i) _values.set(i, parent->_values[i]);
  _values.set(parent->_depth, value);
  if (_array) _array->registerAccess(this);
}

QorKalMapHelper::AccessI::~AccessI() {
  if (_array) _array->unregisterAccess(this);
  if (!getEnv()->isEnding()) _values.end();
}

QorKalObject QorKalMapHelper::AccessI::getItem(const QorKalObject& value) {
  if (!_array) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getAt");
  CheckSlot(_depth, _values.getSize());
  _values.set(_depth, value);
  QorKalObject item = _array->getAt(_values);
  CountItem(item);
  return item;
}

// ---- AbsoluteAccessI

QorKalMapHelper::AbsoluteAccessI::AbsoluteAccessI(QorEnvI* env, QorAbstractMapI* array)
    : QorRttiEnvObjectI(env), _array(array), _positions(NewPositions(env, DimensionsOf(array))), _depth(0) {
  CheckArray(array);
  if (_array) _array->registerAccess(this);
}

QorKalMapHelper::AbsoluteAccessI::AbsoluteAccessI(AbsoluteAccessI* parent, long position)
    : QorRttiEnvObjectI(parent->getEnv()),
      _array(parent->_array),
      _positions(NewPositions(parent->getEnv(), DimensionsOf(parent->_array))),
      _depth(parent->_depth + 1) {
  long n = _positions.getSize();
  CheckSlot(parent->_depth, n);
  for (long i = 0; i < parent->_depth; ++i) _positions[i] = parent->_positions[i];
  _positions[parent->_depth] = position;
  if (_array) _array->registerAccess(this);
}

QorKalMapHelper::AbsoluteAccessI::~AbsoluteAccessI() {
  if (_array) _array->unregisterAccess(this);
  if (!getEnv()->isEnding()) _positions.end();
}

void QorKalMapHelper::AbsoluteAccessI::store(long position) {
  CheckSlot(_depth, _positions.getSize());
  _positions[_depth] = position;
}

QorKalObject QorKalMapHelper::AbsoluteAccessI::getItem(long position) {
  if (!_array) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getAtAbsoluteIndex");
  store(position);
  QorKalObject item = _array->getAtAbsoluteIndex(_positions);
  CountItem(item);
  return item;
}

void QorKalMapHelper::AbsoluteAccessI::setItem(long position, const QorKalObject& value) {
  if (!_array) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::setAtAbsoluteIndex");
  store(position);
  _array->setAtAbsoluteIndex(_positions, value);
}

long QorKalMapHelper::AbsoluteAccessI::getAbsoluteIndex(long position) {
  if (!_array) throw QorWrongUsage("Can not use QorKalMapHelper::AbsoluteAccessI::getAbsoluteIndex");
  store(position);
  // Only arrays of tuples number their rows; plain arrays have no such index.
  throw QorKalAssertFailed(__FILE__, __LINE__);
}

void QorKalMapHelper::AbsoluteAccessI::printName(std::ostream& out) const {
  if (!_array) return;
  std::locale saved = out.imbue(std::locale::classic());
  try {
    QorMapIndexArray values(getEnv(), _depth);
    for (long i = 0; i < _depth; ++i) {
      QorDiscreteDataCollectionI* set = _array->getIndexer(i);
      values.set(i, set ? QorKalObject(set->getMapItem(_positions[i])) : QorKalObject());
    }
    PrintNormalizedName(out, _array->getName(), values);
    values.end();
  } catch (...) {
    out.imbue(saved);
    throw;
  }
  out.imbue(saved);
}

// ---- multi-byte helper

QorKalMultiByteHelper* QorKalMultiByteHelper::NewOrNull(QorEnvI* env) {
  if (MB_CUR_MAX <= 1) return nullptr;
  return new (env) QorKalMultiByteHelper(env);
}

bool QorKalMultiByteHelper::hasMB(const char* text) const {
  if (!text) return false;
  std::mbstate_t state{};
  size_t left = std::strlen(text);
  const char* p = text;
  while (left > 0) {
    wchar_t wc;
    size_t n = std::mbrtowc(&wc, p, left, &state);
    if (n == (size_t)-1 || n == (size_t)-2 || n == 0) return false;
    if (n > 1) return true;
    p += n;
    left -= n;
  }
  return false;
}

// ---- Iterator

QorKalMapHelper::Iterator::Iterator(QorAbstractMapI* array, long threshold, long consistentDump, long offset,
                                    long limit)
    : QorEnvObjectI(array ? array->getEnv() : nullptr),
      _array(array),
      _ok(false),
      _threshold((int)threshold),
      _big(false),
      _lastDimension(0),
      _currentSize(0),
      _nameBuffer(nullptr),
      _multiByte(nullptr),
      _consistentDump(consistentDump),
      _remaining(0),
      _itemMapCache(nullptr) {
  if (!array) throw QorKalAssertFailed(__FILE__, __LINE__);
  init(offset, limit);
}

QorKalMapHelper::Iterator::Iterator(QorAbstractMapI* array, long threshold, long offset, long limit)
    : Iterator(array, threshold, 0, offset, limit) {}

void QorKalMapHelper::Iterator::init(long offset, long limit) {
  _stream.imbue(std::locale::classic());
  long total = _array->getTotalSize();
  if (_threshold != -1) _big = total >= _threshold;
  if (!_big) {
    _nameBuffer = static_cast<char*>(_env->alloc(256));
    _nameBuffer[0] = '\0';
  }
  long nbDim = _array->getNbDim();
  _lastDimension = nbDim - 1;
  _positions = NewPositions(_env, nbDim > 0 ? nbDim : 0);
  QorDiscreteDataCollectionI* first = nbDim > 0 ? _array->getIndexer(0) : nullptr;
  if (first && first->getSize() > 0 && nbDim >= 1 && total > 0) {
    _ok = true;
    _remaining = total;
    if (offset > 0) setOffset(offset);
    if (limit > 0) _remaining = limit;
    _multiByte = QorKalMultiByteHelper::NewOrNull(_env);
  }
}

QorKalMapHelper::Iterator::~Iterator() {
  if (_env && !_env->isEnding()) {
    _positions.end();
    if (_nameBuffer) _env->free(_nameBuffer, 256);
    delete _multiByte;
  }
}

void QorKalMapHelper::Iterator::next() {
  if (!_ok) return;
  long d = _lastDimension;
  while (true) {
    QorDiscreteDataCollectionI* set = _array->getIndexer(d);
    _currentSize = set ? set->getSize() : 0;
    if (++_positions[d] < _currentSize) break;
    _positions[d] = 0;
    if (d == 0) {
      _ok = false;
      break;
    }
    --d;
  }
  if (d != _lastDimension) _itemMapCache = nullptr;
  if (--_remaining <= 0) _ok = false;
}

void QorKalMapHelper::Iterator::setOffset(long offset) {
  long total = _array->getTotalSize();
  if (offset < 0 || offset >= total) {
    _ok = false;
    return;
  }
  _ok = true;
  _itemMapCache = nullptr;
  for (long d = _lastDimension; d >= 1; --d) {
    QorDiscreteDataCollectionI* set = _array->getIndexer(d);
    long size = set ? set->getSize() : 1;
    _positions[d] = offset % size;
    offset /= size;
  }
  _positions[0] = offset;
}

long QorKalMapHelper::Iterator::getAbsoluteItemIndex() const { return _positions[_lastDimension]; }

QorMapI* QorKalMapHelper::Iterator::GetItemMap(QorMapI* array, const QorIntFixedArray& positions) {
  QorMapI* level = array;
  long last = array->getNbDim() - 1;
  for (long d = 0; d < last; ++d) {
    if (level->getNbDim() < 2) throw QorWrongUsage("Wrong dimension");
    long p = positions[d];
    QorArrayI* items = level->getItems();
    if (p < 0 || !items || p >= items->getSize()) {
      QorDiscreteDataCollectionI* set = level->getIndexer(0);
      throw QorMapOutOfBoundException(level, set && p >= 0 && p < set->getSize() ? QorKalObject(set->getMapItem(p))
                                                                                 : QorKalObject(p));
    }
    level = level->getSubMap(p);
  }
  return level;
}

QorMapI* QorKalMapHelper::Iterator::getItemMap() {
  if (_itemMapCache) return _itemMapCache;
  if (!_array->isType(QorMapI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  _itemMapCache = GetItemMap(static_cast<QorMapI*>(_array), _positions);
  return _itemMapCache;
}

void QorKalMapHelper::Iterator::printIndex(std::ostream& out, long dimension, long tupleFlag) const {
  PrintIndex(out, _array->getIndexer(dimension), _positions[dimension], tupleFlag);
}

const char* QorKalMapHelper::Iterator::absoluteIndexToString(const std::string& prefix, long parenthesised) {
  _stream.str("");
  _stream << prefix;
  for (long d = 0; d <= _lastDimension; ++d) {
    if (parenthesised) {
      _stream << '(' << _positions[d] << ')';
    } else {
      _stream << '#' << _positions[d];
    }
  }
  _nameText = _stream.str();
  if (_nameText.size() > 256) _nameText.resize(256);
  return _nameText.c_str();
}

const char* QorKalMapHelper::Iterator::indexToString(const std::string& prefix) {
  if (_big) return absoluteIndexToString(prefix, _consistentDump);
  _stream.str("");
  _stream << prefix;
  for (long d = 0; d <= _lastDimension; ++d) {
    _stream << '(';
    printIndex(_stream, d, _consistentDump);
    _stream << ')';
  }
  std::string text = _stream.str();
  if (_multiByte && _multiByte->hasMB(text.c_str())) text = absoluteIndexToString(prefix, 0);
  NormalizeName(text.c_str(), _nameBuffer);
  return _nameBuffer;
}
