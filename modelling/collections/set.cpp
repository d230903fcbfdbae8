#include "modelling/collections/set.h"

#include <cmath>
#include <ostream>

#include "modelling/env/env.h"
#include "modelling/env/numeric.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/typed_value.h"

// ---- shared core -------------------------------------------------------------

namespace {

template <class Array>
Array newArray(QorEnvI* env) {
  return Array(new (env) QorArrayI(env, 0, 8));
}

template <class Array>
Array copyArray(QorEnvI* env, Array source) {
  Array a = newArray<Array>(env);
  if (source.getSize() > 0) a.getImpl()->addArray(source.getImpl());
  return a;
}

}  // namespace

template <class T, class Array, class Index>
QorSetCore<T, Array, Index>::QorSetCore(QorEnvI* env, bool indexed)
    : _env(env), _indexed(indexed), _items(newArray<Array>(env)) {}

template <class T, class Array, class Index>
QorSetCore<T, Array, Index>::QorSetCore(QorEnvI* env, const QorSetCore& other)
    : _env(env), _indexed(other._indexed), _items(copyArray<Array>(env, other._items)) {
  createHashTable();
}

template <class T, class Array, class Index>
QorSetCore<T, Array, Index>::~QorSetCore() {
  removeIndexes();
  _items.end();
}

template <class T, class Array, class Index>
long QorSetCore<T, Array, Index>::find(T v) const {
  if (_index) return _index->find(v);
  for (long p = 0, n = size(); p < n; ++p)
    if (Index::Compare(_items[p], v)) return p;
  return -1;
}

template <class T, class Array, class Index>
bool QorSetCore<T, Array, Index>::add(T v) {
  createHashTable();
  if (_index) {
    if (_index->find(v) >= 0) return false;
    _index->insert(v, size());
  } else if (find(v) >= 0) {
    return false;
  }
  _items.add(v);
  return true;
}

template <class T, class Array, class Index>
void QorSetCore<T, Array, Index>::createHashTable() {
  long n = size();
  if (!_indexed || _index || n <= IndexThreshold) return;
  QorGenAlloc* alloc = _env->getGeneralAllocator();
  _index = new (alloc) Index(alloc, 31 * QorUpDiv(n / 2, 31));
  updateIndexes();
}

template <class T, class Array, class Index>
void QorSetCore<T, Array, Index>::updateIndexes() {
  if (!_index) return;
  _index->clear();
  for (long p = 0, n = size(); p < n; ++p) _index->insert(_items[p], p);
}

template <class T, class Array, class Index>
Index* QorSetCore<T, Array, Index>::getOrMakeHashTable() {
  if (!_index) {
    QorGenAlloc* alloc = _env->getGeneralAllocator();
    _index = new (alloc) Index(alloc, 31);
  }
  return _index;
}

template <class T, class Array, class Index>
void QorSetCore<T, Array, Index>::removeIndexes() {
  if (_index) _index->destroy();
  _index = nullptr;
}

template <class T, class Array, class Index>
void QorSetCore<T, Array, Index>::empty() {
  Array old = _items;
  _items = newArray<Array>(_env);
  old.end();
  if (_index) _index->clear();
}

template <class T, class Array, class Index>
void QorSetCore<T, Array, Index>::removeAt(long p) {
  _items.remove(p, 1);
  updateIndexes();
}

template <class T, class Array, class Index>
void QorSetCore<T, Array, Index>::replaceItems(Array fresh) {
  Array old = _items;
  _items = fresh;
  old.end();
  updateIndexes();
}

// ---- helpers shared by the three kinds --------------------------------------

namespace {

template <class Set, class T>
T stepIn(const Set* set, T value, QorInt offset, bool next, bool circular, QorOperatorException::ValueKind kind,
         long bits) {
  QorInt p = set->getIndex(value);
  if (p < 0) throw QorCollectionElementNotFoundException(kind, bits, next, circular);
  QorInt q = next ? p + offset : p - offset;
  QorInt size = set->getSize();
  if (circular) {
    q = q % size;
    if (q < 0) q += size;
  } else if (q < 0 || q >= size) {
    throw QorOperatorNextElementNotFoundException(kind, bits, next, false);
  }
  return set->getValue(q);
}

long bitsOf(QorNum v) {
  long bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

template <class Set>
void displayNumbers(const Set* set, std::ostream& out) {
  out << "{ ";
  for (QorInt i = 0, n = set->getSize(); i < n; ++i) {
    out << set->getValue(i);
    out << (i + 1 < n ? ", " : " ");
  }
  out << "}";
}

// Intersection keeping this set's order, through a temporary index of the other.
template <class Set, class Index, class Array>
Array intersectionItems(const Set* self, const Set* other) {
  QorEnvI* env = self->getEnv();
  QorGenAlloc* alloc = env->getGeneralAllocator();
  Index temp(alloc, 31);
  for (QorInt i = 0, n = other->getSize(); i < n; ++i) {
    auto v = other->getValue(i);
    if (temp.find(v) < 0) temp.insert(v, i);
  }
  Array fresh = newArray<Array>(env);
  for (QorInt i = 0, n = self->getSize(); i < n; ++i) {
    auto v = self->getValue(i);
    if (temp.find(v) >= 0) fresh.add(v);
  }
  return fresh;
}

}  // namespace

// ---- integer sets --------------------------------------------------------------

QorIntSetI::QorIntSetI(QorEnvI* env, bool indexed) : QorIntAbstractSetI(env), _core(env, indexed) {}

QorIntSetI::QorIntSetI(QorEnvI* env, QorIntArray values, bool indexed) : QorIntAbstractSetI(env), _core(env, true) {
  for (QorInt i = 0, n = values.getSize(); i < n; ++i) QorIntSetI::add(values[i]);
  if (!indexed) {
    _core.removeIndexes();
    _core.setIndexed(false);
  }
}

QorIntSetI::QorIntSetI(QorEnvI* env, const QorIntSetI* other) : QorIntAbstractSetI(env), _core(env, other->_core) {}

QorDataCollectionI* QorIntSetI::makeClone(QorEnvI* env) const {
  auto* clone = new (env) QorIntSetI(env, this);
  copyNameTo(clone);
  return clone;
}

void QorIntSetI::display(std::ostream& out) const { displayNumbers(this, out); }

void QorIntSetI::empty() {
  checkMutable();
  _core.empty();
}

QorDataIterator* QorIntSetI::iterator(QorGenAlloc* alloc) const {
  auto* it = new (alloc) QorIntDefaultDataIterator(alloc, this, -QorIntMax, QorIntMax);
  it->reset(-QorIntMax, QorIntMax, false);
  return it;
}

QorObjectBase QorIntSetI::getMapItem(QorInt position) const { return QorObjectBase(getValue(position)); }

QorInt QorIntSetI::getValue(QorInt position) const {
  if (position < 0 || position >= _core.size()) throw QorIndexOutOfBoundsException(this, position);
  return _core.at(position);
}

QorInt QorIntSetI::getNext(QorInt v, QorInt n) const { return stepIn(this, v, n, true, false, QorOperatorException::IntValue, v); }
QorInt QorIntSetI::getPrevious(QorInt v, QorInt n) const { return stepIn(this, v, n, false, false, QorOperatorException::IntValue, v); }
QorInt QorIntSetI::getNextC(QorInt v, QorInt n) const { return stepIn(this, v, n, true, true, QorOperatorException::IntValue, v); }
QorInt QorIntSetI::getPreviousC(QorInt v, QorInt n) const { return stepIn(this, v, n, false, true, QorOperatorException::IntValue, v); }

QorInt QorIntSetI::getFirst() const {
  if (_core.size() == 0) throw QorFirstLastElementNotFoundException(true);
  return _core.at(0);
}

QorInt QorIntSetI::getLast() const {
  if (_core.size() == 0) throw QorFirstLastElementNotFoundException(false);
  return _core.at(_core.size() - 1);
}

void QorIntSetI::add(QorInt value) {
  checkMutable();
  _core.add(value);
}

void QorIntSetI::add(const QorIntSetI* other) {
  checkMutable();
  if (!other || other->getSize() == 0) return;
  if (_core.size() == 0) {
    getArray().getImpl()->addArray(other->getArray().getImpl());
    _core.updateIndexes();
    return;
  }
  for (QorInt i = 0, n = other->getSize(); i < n; ++i) add(other->_core.at(i));
}

void QorIntSetI::setIntersection(const QorIntSetI* other) {
  checkMutable();
  _core.replaceItems(intersectionItems<QorIntSetI, QorInt2IndexHashTable, QorIntArray>(this, other));
}

void QorIntSetI::setIntersection(QorInt value) {
  checkMutable();
  QorIntArray fresh(new (getEnv()) QorArrayI(getEnv(), 0, 8));
  if (contains(value)) fresh.add(value);
  _core.replaceItems(fresh);
}

bool QorIntSetI::intersects(const QorIntSetI* other) const {
  for (QorInt i = 0, n = other->getSize(); i < n; ++i)
    if (contains(other->_core.at(i))) return true;
  return false;
}

bool QorIntSetI::contains(const QorIntSetI* other) const {
  for (QorInt i = 0, n = other->getSize(); i < n; ++i)
    if (!contains(other->_core.at(i))) return false;
  return true;
}

QorIntSetI* QorIntSetI::makeDiff(const QorIntSetI* first, const QorIntSetI* second) const {
  if (first->getSize() == 0 || second->getSize() == 0) return static_cast<QorIntSetI*>(first->copy());
  QorEnvI* env = first->getEnv();
  auto* result = new (env) QorIntSetI(env, true);
  bool disjointSorted = first->isSortedAsc() && second->isSortedAsc() &&
                        (first->getLast() < second->getFirst() || second->getLast() < first->getFirst());
  for (QorInt i = 0, n = first->getSize(); i < n; ++i) {
    QorInt v = first->_core.at(i);
    if (disjointSorted || !second->contains(v)) result->addWithoutCheck(v);
  }
  result->updateIndexes();
  return result;
}

void QorIntSetI::removeFromArray(QorInt value) {
  checkMutable();
  QorInt p = getIndex(value);
  if (p >= 0) _core.removeAt(p);
}

void QorIntSetI::remove(QorInt value) {
  checkMutable();
  removeFromArray(value);
}

void QorIntSetI::remove(const QorIntSetI* other) {
  checkMutable();
  for (QorInt i = other->getSize() - 1; i >= 0; --i) {
    if (i >= other->getSize()) continue;  // removing a set from itself shrinks it as we go
    removeFromArray(other->_core.at(i));
  }
}

QorNumSetI* QorIntSetI::toNumSet() const {
  auto* result = new (getEnv()) QorNumSetI(getEnv(), false);
  for (QorInt i = 0, n = getSize(); i < n; ++i) result->add(static_cast<QorNum>(_core.at(i)));
  return result;
}

QorAnySetI* QorIntSetI::toAnySet() const {
  auto* result = new (getEnv()) QorAnySetI(getEnv(), false);
  for (QorInt i = 0, n = getSize(); i < n; ++i) result->add(reinterpret_cast<QorAny>(_core.at(i)));
  return result;
}

// ---- float sets ----------------------------------------------------------------

QorNumSetI::QorNumSetI(QorEnvI* env, bool indexed) : QorNumAbstractSetI(env), _core(env, indexed) {}

QorNumSetI::QorNumSetI(QorEnvI* env, QorNumArray values, bool indexed) : QorNumAbstractSetI(env), _core(env, true) {
  for (QorInt i = 0, n = values.getSize(); i < n; ++i) QorNumSetI::add(values[i]);
  if (!indexed) {
    _core.removeIndexes();
    _core.setIndexed(false);
  }
}

QorNumSetI::QorNumSetI(QorEnvI* env, const QorNumSetI* other) : QorNumAbstractSetI(env), _core(env, other->_core) {}

QorDataCollectionI* QorNumSetI::makeClone(QorEnvI* env) const {
  auto* clone = new (env) QorNumSetI(env, this);
  copyNameTo(clone);
  return clone;
}

void QorNumSetI::display(std::ostream& out) const { displayNumbers(this, out); }

void QorNumSetI::empty() {
  checkMutable();
  _core.empty();
}

QorDataIterator* QorNumSetI::iterator(QorGenAlloc* alloc) const {
  auto* it = new (alloc) QorNumDefaultDataIterator(alloc, this);
  it->reset(-HUGE_VAL, HUGE_VAL, false);
  return it;
}

QorObjectBase QorNumSetI::getMapItem(QorInt position) const { return QorObjectBase(getValue(position)); }

// A float cell is read as a double; a float-compatible integer cell is converted.
QorInt QorNumSetI::getMapItemIndex(const QorObjectBase& cell) const {
  if (!(cell.getType() & QorObjectBase::Num)) throw QorWrongUsage("unsupported array slot index");
  QorNum value = cell.getType() == QorObjectBase::Num ? cell.getNum() : static_cast<QorNum>(cell.getInt());
  return getIndexOfNum(value);
}

QorNum QorNumSetI::getValue(QorInt position) const {
  if (position < 0 || position >= _core.size()) throw QorIndexOutOfBoundsException(this, position);
  return _core.at(position);
}

QorNum QorNumSetI::getNext(QorNum v, QorInt n) const { return stepIn(this, v, n, true, false, QorOperatorException::NumValue, bitsOf(v)); }
QorNum QorNumSetI::getPrevious(QorNum v, QorInt n) const { return stepIn(this, v, n, false, false, QorOperatorException::NumValue, bitsOf(v)); }
QorNum QorNumSetI::getNextC(QorNum v, QorInt n) const { return stepIn(this, v, n, true, true, QorOperatorException::NumValue, bitsOf(v)); }
QorNum QorNumSetI::getPreviousC(QorNum v, QorInt n) const { return stepIn(this, v, n, false, true, QorOperatorException::NumValue, bitsOf(v)); }

QorNum QorNumSetI::getFirst() const {
  if (_core.size() == 0) throw QorFirstLastElementNotFoundException(true);
  return _core.at(0);
}

QorNum QorNumSetI::getLast() const {
  if (_core.size() == 0) throw QorFirstLastElementNotFoundException(false);
  return _core.at(_core.size() - 1);
}

void QorNumSetI::add(QorNum value) {
  checkMutable();
  _core.add(value);
}

void QorNumSetI::add(const QorNumSetI* other) {
  checkMutable();
  if (!other || other->getSize() == 0) return;
  if (_core.size() == 0) {
    getArray().getImpl()->addArray(other->getArray().getImpl());
    _core.updateIndexes();
    return;
  }
  for (QorInt i = 0, n = other->getSize(); i < n; ++i) add(other->_core.at(i));
}

void QorNumSetI::add(const QorIntSetI* other) {
  checkMutable();
  if (!other || other->getSize() == 0) return;
  for (QorInt i = 0, n = other->getSize(); i < n; ++i) add(static_cast<QorNum>(other->getValue(i)));
}

void QorNumSetI::setIntersection(const QorNumSetI* other) {
  checkMutable();
  _core.replaceItems(intersectionItems<QorNumSetI, QorNum2IndexHashTable, QorNumArray>(this, other));
}

void QorNumSetI::setIntersection(QorNum value) {
  checkMutable();
  QorNumArray fresh(new (getEnv()) QorArrayI(getEnv(), 0, 8));
  if (contains(value)) fresh.add(value);
  _core.replaceItems(fresh);
}

bool QorNumSetI::contains(const QorNumSetI* other) const {
  for (QorInt i = 0, n = other->getSize(); i < n; ++i)
    if (!contains(other->_core.at(i))) return false;
  return true;
}

bool QorNumSetI::intersects(const QorNumSetI* other) const {
  for (QorInt i = 0, n = other->getSize(); i < n; ++i)
    if (contains(other->_core.at(i))) return true;
  return false;
}

QorNumSetI* QorNumSetI::makeDiff(const QorNumSetI* first, const QorNumSetI* second) const {
  if (first->getSize() == 0 || second->getSize() == 0) return static_cast<QorNumSetI*>(first->copy());
  QorEnvI* env = first->getEnv();
  auto* result = new (env) QorNumSetI(env, true);
  for (QorInt i = 0, n = first->getSize(); i < n; ++i) {
    QorNum v = first->_core.at(i);
    if (!second->contains(v)) result->addWithoutCheck(v);
  }
  result->updateIndexes();
  return result;
}

void QorNumSetI::removeFromArray(QorNum value) {
  checkMutable();
  QorInt p = getIndex(value);
  if (p >= 0) _core.removeAt(p);
}

void QorNumSetI::remove(QorNum value) {
  checkMutable();
  removeFromArray(value);
}

void QorNumSetI::remove(const QorNumSetI* other) {
  checkMutable();
  for (QorInt i = other->getSize() - 1; i >= 0; --i) {
    if (i >= other->getSize()) continue;
    removeFromArray(other->_core.at(i));
  }
}

// Every item must be a whole number inside the integer domain, else nothing is built.
QorIntSetI* QorNumSetI::toIntSet() const {
  for (QorInt i = 0, n = getSize(); i < n; ++i) {
    QorNum v = _core.at(i);
    if (!(std::floor(v) == v) || v > 9007199254740991.0 || v < -9007199254740991.0) {
      throw QorBadConversion();
    }
  }
  auto* result = new (getEnv()) QorIntSetI(getEnv(), false);
  for (QorInt i = 0, n = getSize(); i < n; ++i) result->add(static_cast<QorInt>(_core.at(i)));
  return result;
}

// ---- item sets -------------------------------------------------------------------

QorAnySetI::QorAnySetI(QorEnvI* env, bool indexed) : QorAnyAbstractSetI(env), _core(env, indexed) {}

QorAnySetI::QorAnySetI(QorEnvI* env, QorAnyArray values, bool indexed) : QorAnyAbstractSetI(env), _core(env, true) {
  for (QorInt i = 0, n = values.getSize(); i < n; ++i) QorAnySetI::add(values[i]);
  if (!indexed) {
    _core.removeIndexes();
    _core.setIndexed(false);
  }
}

QorAnySetI::QorAnySetI(QorEnvI* env, const QorAnySetI* other) : QorAnyAbstractSetI(env), _core(env, other->_core) {}

QorDataCollectionI* QorAnySetI::makeClone(QorEnvI* env) const {
  auto* clone = new (env) QorAnySetI(env, this);
  clone->_itemKind = _itemKind;
  copyNameTo(clone);
  return clone;
}

void QorAnySetI::display(std::ostream& out) const {
  QorInt n = getSize();
  if (isSymbolSet()) {
    out << "{ ";
    for (QorInt i = 0; i < n; ++i) {
      const char* text = static_cast<QorSymbolI*>(_core.at(i))->getName();
      if (text) {
        out << text;
      } else {
        out.setstate(std::ios::badbit);
      }
      out << (i + 1 < n ? ", " : " ");
    }
    out << "}";
    return;
  }
  out << "[";
  for (QorInt i = 0; i < n; ++i) {
    out << _core.at(i);
    if (i + 1 < n) {
      out << ",";
      if ((i + 1) % 10 == 0) {
        out << std::endl;
      } else {
        out << " ";
      }
    }
  }
  out << "]";
}

void QorAnySetI::empty() {
  checkMutable();
  _core.empty();
}

QorDataIterator* QorAnySetI::iterator(QorGenAlloc* alloc) const {
  auto* it = new (alloc) QorAnyDefaultDataIterator(alloc, this);
  it->reset(false);
  return it;
}

// Symbols answer as symbol values; other items as item collections.
QorObjectBase QorAnySetI::getMapItem(QorInt position) const {
  QorAny item = getValue(position);
  if (isSymbolSet()) return QorObjectBase(QorObjectBase::Symbol, item);
  return QorObjectBase(QorAnyCollection(static_cast<QorAnyCollectionI*>(item)));
}

QorInt QorAnySetI::getMapItemIndex(const QorObjectBase& cell) const {
  if (cell.getType() == QorObjectBase::Symbol) return getIndexOfAny(cell.getPointer());
  if (cell.getType() == QorObjectBase::String) {
    QorSymbolI* symbol = getEnv()->getSymbolTable()->make(static_cast<const char*>(cell.getPointer()));
    return getIndexOfAny(symbol);
  }
  return getIndexOfAny(cell.getPointer());
}

QorAny QorAnySetI::getValue(QorInt position) const {
  if (position < 0 || position >= _core.size()) throw QorIndexOutOfBoundsException(this, position);
  return _core.at(position);
}

QorAny QorAnySetI::getNext(QorAny v, QorInt n) const {
  return stepIn(this, v, n, true, false, QorOperatorException::AnyValue, reinterpret_cast<long>(v));
}
QorAny QorAnySetI::getPrevious(QorAny v, QorInt n) const {
  return stepIn(this, v, n, false, false, QorOperatorException::AnyValue, reinterpret_cast<long>(v));
}
QorAny QorAnySetI::getNextC(QorAny v, QorInt n) const {
  return stepIn(this, v, n, true, true, QorOperatorException::AnyValue, reinterpret_cast<long>(v));
}
QorAny QorAnySetI::getPreviousC(QorAny v, QorInt n) const {
  return stepIn(this, v, n, false, true, QorOperatorException::AnyValue, reinterpret_cast<long>(v));
}

QorAny QorAnySetI::getFirst() const {
  if (_core.size() == 0) throw QorFirstLastElementNotFoundException(true);
  return _core.at(0);
}

QorAny QorAnySetI::getLast() const {
  if (_core.size() == 0) throw QorFirstLastElementNotFoundException(false);
  return _core.at(_core.size() - 1);
}

void QorAnySetI::add(QorAny item) {
  checkMutable();
  _core.add(item);
}

void QorAnySetI::add(const QorAnySetI* other) {
  checkMutable();
  if (!other || other->getSize() == 0) return;
  if (_core.size() == 0) {
    getArray().getImpl()->addArray(other->getArray().getImpl());
    _core.updateIndexes();
    return;
  }
  for (QorInt i = 0, n = other->getSize(); i < n; ++i) add(other->_core.at(i));
}

QorAnySetI* QorAnySetI::makeDiff(const QorAnySetI* first, const QorAnySetI* second) const {
  if (first->getSize() == 0 || second->getSize() == 0) return static_cast<QorAnySetI*>(first->copy());
  QorEnvI* env = first->getEnv();
  auto* result = new (env) QorAnySetI(env, true);
  for (QorInt i = 0, n = first->getSize(); i < n; ++i) {
    QorAny v = first->_core.at(i);
    if (!second->contains(v)) result->addWithoutCheck(v);
  }
  result->updateIndexes();
  return result;
}

void QorAnySetI::removeFromArray(QorAny item) {
  checkMutable();
  QorInt p = getIndex(item);
  if (p >= 0) _core.removeAt(p);
}

void QorAnySetI::remove(QorAny item) {
  checkMutable();
  removeFromArray(item);
}

void QorAnySetI::remove(const QorAnySetI* other) {
  checkMutable();
  for (QorInt i = other->getSize() - 1; i >= 0; --i) {
    if (i >= other->getSize()) continue;
    removeFromArray(other->_core.at(i));
  }
}

void QorAnySetI::setIntersection(QorAny item) {
  checkMutable();
  QorAnyArray fresh(new (getEnv()) QorArrayI(getEnv(), 0, 8));
  if (contains(item)) fresh.add(item);
  _core.replaceItems(fresh);
}

bool QorAnySetI::contains(const QorAnySetI* other) const {
  for (QorInt i = 0, n = other->getSize(); i < n; ++i)
    if (!contains(other->_core.at(i))) return false;
  return true;
}

bool QorAnySetI::intersects(const QorAnySetI* other) const {
  for (QorInt i = 0, n = other->getSize(); i < n; ++i)
    if (contains(other->_core.at(i))) return true;
  return false;
}

QorNumSetI* QorAnySetI::toNumSet() const {
  auto* result = new (getEnv()) QorNumSetI(getEnv(), false);
  for (QorInt i = 0, n = getSize(); i < n; ++i) result->add(static_cast<QorNum>(reinterpret_cast<QorInt>(_core.at(i))));
  return result;
}

QorIntSetI* QorAnySetI::toIntSet() const {
  auto* result = new (getEnv()) QorIntSetI(getEnv(), false);
  for (QorInt i = 0, n = getSize(); i < n; ++i) result->add(reinterpret_cast<QorInt>(_core.at(i)));
  return result;
}

template class QorSetCore<QorInt, QorIntArray, QorInt2IndexHashTable>;
template class QorSetCore<QorNum, QorNumArray, QorNum2IndexHashTable>;
template class QorSetCore<QorAny, QorAnyArray, QorAny2IndexHashTable>;
