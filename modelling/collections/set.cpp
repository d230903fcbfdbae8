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

// ---- operations shared by the three kinds -------------------------------------

namespace {

long bitsOf(QorInt v) { return v; }
long bitsOf(QorAny v) { return reinterpret_cast<long>(v); }
long bitsOf(QorNum v) {
  long bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
QorOperatorException::ValueKind kindOf(QorInt) { return QorOperatorException::IntValue; }
QorOperatorException::ValueKind kindOf(QorNum) { return QorOperatorException::NumValue; }
QorOperatorException::ValueKind kindOf(QorAny) { return QorOperatorException::AnyValue; }

template <class Set>
void displayNumbers(const Set* set, std::ostream& out) {
  out << "{ ";
  for (QorInt i = 0, n = set->getSize(); i < n; ++i) {
    out << set->getValue(i);
    out << (i + 1 < n ? ", " : " ");
  }
  out << "}";
}

}  // namespace

struct QorSetOps {
  template <class Set, class T>
  static T step(const Set* set, T value, QorInt offset, bool next, bool circular) {
    QorInt p = set->getIndex(value);
    if (p < 0) throw QorCollectionElementNotFoundException(kindOf(value), bitsOf(value), next, circular);
    QorInt q = next ? p + offset : p - offset;
    QorInt size = set->getSize();
    if (circular) {
      q = q % size;
      if (q < 0) q += size;
    } else if (q < 0 || q >= size) {
      throw QorOperatorNextElementNotFoundException(kindOf(value), bitsOf(value), next, false);
    }
    return set->_core.at(q);
  }

  template <class Set>
  static auto at(const Set* set, QorInt position) {
    if (position < 0 || position >= set->_core.size()) throw QorIndexOutOfBoundsException(set, position);
    return set->_core.at(position);
  }

  template <class Set>
  static auto end(const Set* set, bool first) {
    if (set->_core.size() == 0) throw QorFirstLastElementNotFoundException(first);
    return set->_core.at(first ? 0 : set->_core.size() - 1);
  }

  // Items of the other set in its order; into an empty set in one piece.
  template <class Set>
  static void addAll(Set* self, const Set* other) {
    self->checkMutable();
    if (!other || other->getSize() == 0) return;
    if (self->_core.size() == 0) {
      self->getArray().getImpl()->addArray(other->getArray().getImpl());
      self->_core.updateIndexes();
      return;
    }
    for (QorInt i = 0, n = other->getSize(); i < n; ++i) self->add(other->_core.at(i));
  }

  // Keeps this set's order, through a temporary index of the other set.
  template <class Set, class Index>
  static void intersect(Set* self, const Set* other) {
    self->checkMutable();
    QorEnvI* env = self->getEnv();
    QorGenAlloc* alloc = env->getGeneralAllocator();
    Index temp(alloc, 31);
    for (QorInt i = 0, n = other->getSize(); i < n; ++i) {
      auto v = other->_core.at(i);
      if (temp.find(v) < 0) temp.insert(v, i);
    }
    auto fresh = newArray<decltype(self->getArray())>(env);
    for (QorInt i = 0, n = self->getSize(); i < n; ++i) {
      auto v = self->_core.at(i);
      if (temp.find(v) >= 0) fresh.add(v);
    }
    self->_core.replaceItems(fresh);
  }

  template <class Set, class T>
  static void intersect(Set* self, T value) {
    self->checkMutable();
    auto fresh = newArray<decltype(self->getArray())>(self->getEnv());
    if (self->contains(value)) fresh.add(value);
    self->_core.replaceItems(fresh);
  }

  template <class Set>
  static bool containsAll(const Set* self, const Set* other) {
    for (QorInt i = 0, n = other->getSize(); i < n; ++i)
      if (!self->contains(other->_core.at(i))) return false;
    return true;
  }

  template <class Set>
  static bool intersectsAny(const Set* self, const Set* other) {
    for (QorInt i = 0, n = other->getSize(); i < n; ++i)
      if (self->contains(other->_core.at(i))) return true;
    return false;
  }

  template <class Set, class T>
  static void removeValue(Set* self, T value) {
    self->checkMutable();
    QorInt p = self->getIndex(value);
    if (p >= 0) self->_core.removeAt(p);
  }

  // From the other set's last item down; removing a set from itself empties it.
  template <class Set>
  static void removeAll(Set* self, const Set* other) {
    self->checkMutable();
    for (QorInt i = other->getSize() - 1; i >= 0; --i) {
      if (i >= other->getSize()) continue;
      removeValue(self, other->_core.at(i));
    }
  }

  template <class Set>
  static Set* diff(const Set* first, const Set* second, bool keepAll) {
    if (first->getSize() == 0 || second->getSize() == 0) return static_cast<Set*>(first->copy());
    QorEnvI* env = first->getEnv();
    auto* result = new (env) Set(env, true);
    for (QorInt i = 0, n = first->getSize(); i < n; ++i) {
      auto v = first->_core.at(i);
      if (keepAll || !second->contains(v)) result->addWithoutCheck(v);
    }
    result->updateIndexes();
    return result;
  }

  template <class Set>
  static QorDataCollectionI* clone(const Set* self, QorEnvI* env) {
    auto* clone = new (env) Set(env, self);
    self->copyNameTo(clone);
    return clone;
  }

  template <class Set>
  static void empty(Set* self) {
    self->checkMutable();
    self->_core.empty();
  }

  // Fills the set from an array; the index is used while filling only when
  // the set keeps one afterwards.
  template <class Set, class Array>
  static void fill(Set* self, Array values, bool indexed) {
    for (QorInt i = 0, n = values.getSize(); i < n; ++i) self->Set::add(values[i]);
    if (!indexed) {
      self->_core.removeIndexes();
      self->_core.setIndexed(false);
    }
  }
};

// ---- integer sets --------------------------------------------------------------

QorIntSetI::QorIntSetI(QorEnvI* env, bool indexed) : QorIntAbstractSetI(env), _core(env, indexed) {}
QorIntSetI::QorIntSetI(QorEnvI* env, QorIntArray values, bool indexed) : QorIntAbstractSetI(env), _core(env, true) {
  QorSetOps::fill(this, values, indexed);
}
QorIntSetI::QorIntSetI(QorEnvI* env, const QorIntSetI* other) : QorIntAbstractSetI(env), _core(env, other->_core) {}

QorDataCollectionI* QorIntSetI::makeClone(QorEnvI* env) const { return QorSetOps::clone(this, env); }
void QorIntSetI::display(std::ostream& out) const { displayNumbers(this, out); }
void QorIntSetI::empty() { QorSetOps::empty(this); }

QorDataIterator* QorIntSetI::iterator(QorGenAlloc* alloc) const {
  auto* it = new (alloc) QorIntDefaultDataIterator(alloc, this, -QorIntMax, QorIntMax);
  it->reset(-QorIntMax, QorIntMax, false);
  return it;
}

QorObjectBase QorIntSetI::getMapItem(QorInt position) const { return QorObjectBase(getValue(position)); }
QorInt QorIntSetI::getValue(QorInt position) const { return QorSetOps::at(this, position); }
QorInt QorIntSetI::getNext(QorInt v, QorInt n) const { return QorSetOps::step(this, v, n, true, false); }
QorInt QorIntSetI::getPrevious(QorInt v, QorInt n) const { return QorSetOps::step(this, v, n, false, false); }
QorInt QorIntSetI::getNextC(QorInt v, QorInt n) const { return QorSetOps::step(this, v, n, true, true); }
QorInt QorIntSetI::getPreviousC(QorInt v, QorInt n) const { return QorSetOps::step(this, v, n, false, true); }
QorInt QorIntSetI::getFirst() const { return QorSetOps::end(this, true); }
QorInt QorIntSetI::getLast() const { return QorSetOps::end(this, false); }

void QorIntSetI::add(QorInt value) {
  checkMutable();
  _core.add(value);
}
void QorIntSetI::add(const QorIntSetI* other) { QorSetOps::addAll(this, other); }
void QorIntSetI::setIntersection(const QorIntSetI* other) { QorSetOps::intersect<QorIntSetI, QorIntPositionIndex>(this, other); }
void QorIntSetI::setIntersection(QorInt value) { QorSetOps::intersect(this, value); }
bool QorIntSetI::intersects(const QorIntSetI* other) const { return QorSetOps::intersectsAny(this, other); }
bool QorIntSetI::contains(const QorIntSetI* other) const { return QorSetOps::containsAll(this, other); }
void QorIntSetI::removeFromArray(QorInt value) { QorSetOps::removeValue(this, value); }
void QorIntSetI::remove(QorInt value) { QorSetOps::removeValue(this, value); }
void QorIntSetI::remove(const QorIntSetI* other) { QorSetOps::removeAll(this, other); }

// Two ascending sorted sets that do not overlap need no lookups.
QorIntSetI* QorIntSetI::makeDiff(const QorIntSetI* first, const QorIntSetI* second) const {
  bool disjointSorted = first->getSize() > 0 && second->getSize() > 0 && first->isSortedAsc() &&
                        second->isSortedAsc() &&
                        (first->getLast() < second->getFirst() || second->getLast() < first->getFirst());
  return QorSetOps::diff(first, second, disjointSorted);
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
  QorSetOps::fill(this, values, indexed);
}
QorNumSetI::QorNumSetI(QorEnvI* env, const QorNumSetI* other) : QorNumAbstractSetI(env), _core(env, other->_core) {}

QorDataCollectionI* QorNumSetI::makeClone(QorEnvI* env) const { return QorSetOps::clone(this, env); }
void QorNumSetI::display(std::ostream& out) const { displayNumbers(this, out); }
void QorNumSetI::empty() { QorSetOps::empty(this); }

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

QorNum QorNumSetI::getValue(QorInt position) const { return QorSetOps::at(this, position); }
QorNum QorNumSetI::getNext(QorNum v, QorInt n) const { return QorSetOps::step(this, v, n, true, false); }
QorNum QorNumSetI::getPrevious(QorNum v, QorInt n) const { return QorSetOps::step(this, v, n, false, false); }
QorNum QorNumSetI::getNextC(QorNum v, QorInt n) const { return QorSetOps::step(this, v, n, true, true); }
QorNum QorNumSetI::getPreviousC(QorNum v, QorInt n) const { return QorSetOps::step(this, v, n, false, true); }
QorNum QorNumSetI::getFirst() const { return QorSetOps::end(this, true); }
QorNum QorNumSetI::getLast() const { return QorSetOps::end(this, false); }

void QorNumSetI::add(QorNum value) {
  checkMutable();
  _core.add(value);
}
void QorNumSetI::add(const QorNumSetI* other) { QorSetOps::addAll(this, other); }

void QorNumSetI::add(const QorIntSetI* other) {
  checkMutable();
  if (!other || other->getSize() == 0) return;
  for (QorInt i = 0, n = other->getSize(); i < n; ++i) add(static_cast<QorNum>(other->getValue(i)));
}

void QorNumSetI::setIntersection(const QorNumSetI* other) { QorSetOps::intersect<QorNumSetI, QorNumPositionIndex>(this, other); }
void QorNumSetI::setIntersection(QorNum value) { QorSetOps::intersect(this, value); }
bool QorNumSetI::contains(const QorNumSetI* other) const { return QorSetOps::containsAll(this, other); }
bool QorNumSetI::intersects(const QorNumSetI* other) const { return QorSetOps::intersectsAny(this, other); }
QorNumSetI* QorNumSetI::makeDiff(const QorNumSetI* first, const QorNumSetI* second) const {
  return QorSetOps::diff(first, second, false);
}
void QorNumSetI::removeFromArray(QorNum value) { QorSetOps::removeValue(this, value); }
void QorNumSetI::remove(QorNum value) { QorSetOps::removeValue(this, value); }
void QorNumSetI::remove(const QorNumSetI* other) { QorSetOps::removeAll(this, other); }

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
  QorSetOps::fill(this, values, indexed);
}
QorAnySetI::QorAnySetI(QorEnvI* env, const QorAnySetI* other) : QorAnyAbstractSetI(env), _core(env, other->_core) {}

QorDataCollectionI* QorAnySetI::makeClone(QorEnvI* env) const {
  auto* clone = static_cast<QorAnySetI*>(QorSetOps::clone(this, env));
  clone->_itemKind = _itemKind;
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

void QorAnySetI::empty() { QorSetOps::empty(this); }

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

QorAny QorAnySetI::getValue(QorInt position) const { return QorSetOps::at(this, position); }
QorAny QorAnySetI::getNext(QorAny v, QorInt n) const { return QorSetOps::step(this, v, n, true, false); }
QorAny QorAnySetI::getPrevious(QorAny v, QorInt n) const { return QorSetOps::step(this, v, n, false, false); }
QorAny QorAnySetI::getNextC(QorAny v, QorInt n) const { return QorSetOps::step(this, v, n, true, true); }
QorAny QorAnySetI::getPreviousC(QorAny v, QorInt n) const { return QorSetOps::step(this, v, n, false, true); }
QorAny QorAnySetI::getFirst() const { return QorSetOps::end(this, true); }
QorAny QorAnySetI::getLast() const { return QorSetOps::end(this, false); }

void QorAnySetI::add(QorAny item) {
  checkMutable();
  _core.add(item);
}
void QorAnySetI::add(const QorAnySetI* other) { QorSetOps::addAll(this, other); }
QorAnySetI* QorAnySetI::makeDiff(const QorAnySetI* first, const QorAnySetI* second) const {
  return QorSetOps::diff(first, second, false);
}
void QorAnySetI::removeFromArray(QorAny item) { QorSetOps::removeValue(this, item); }
void QorAnySetI::remove(QorAny item) { QorSetOps::removeValue(this, item); }
void QorAnySetI::remove(const QorAnySetI* other) { QorSetOps::removeAll(this, other); }
void QorAnySetI::setIntersection(QorAny item) { QorSetOps::intersect(this, item); }
void QorAnySetI::setIntersection(const QorAnySetI* other) { QorSetOps::intersect<QorAnySetI, QorAnyPositionIndex>(this, other); }
bool QorAnySetI::contains(const QorAnySetI* other) const { return QorSetOps::containsAll(this, other); }
bool QorAnySetI::intersects(const QorAnySetI* other) const { return QorSetOps::intersectsAny(this, other); }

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

template class QorSetCore<QorInt, QorIntArray, QorIntPositionIndex>;
template class QorSetCore<QorNum, QorNumArray, QorNumPositionIndex>;
template class QorSetCore<QorAny, QorAnyArray, QorAnyPositionIndex>;
