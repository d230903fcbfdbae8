// Typed handles over the language's arrays: they fix the item type, build the
// tree of levels for a list of index sets and give typed access to items.
#pragma once

#include <iosfwd>

#include "language/arrays/map.h"
#include "modelling/env/env.h"
#include "modelling/objects/extractable.h"

// Applies f to every last level of a multi-dimensional array, in index order.
template <class F>
void QorForEachLastLevel(QorMapI* level, F f) {
  if (level->getNbDim() > 1) {
    for (long i = 0; i < level->getItems()->getSize(); ++i)
      if (QorMapI* sub = level->getSubMap(i)) QorForEachLastLevel(sub, f);
    return;
  }
  f(level);
}

class QorExtractableArray;
class QorIntVarArray;
class QorNumVarArray;
class QorConstraintArray;
class QorMapExtractIndexI;
class QorIntSubMapExpr;
class QorNumSubMapExpr;
class QorIntExprSubMapExpr;
class QorNumExprSubMapExpr;

// Index sets of an array, one per dimension.
class QorDiscreteDataCollectionArray : public QorTypedArrayBase<QorDiscreteDataCollectionI*> {
 public:
  QorDiscreteDataCollectionArray(QorArrayI* impl = nullptr) : QorTypedArrayBase(impl) {}
  QorDiscreteDataCollectionArray(const QorEnv& env, long n);
  void add(QorDiscreteDataCollection c) const { _impl->add<QorDiscreteDataCollectionI*>(c.getImpl()); }
  QorDiscreteDataCollection get(long i) const { return QorDiscreteDataCollection((*this)[i]); }
};

template <class T>
struct QorMapItemTag;
template <>
struct QorMapItemTag<long> {
  static constexpr QorObjectBase::Type value = QorObjectBase::Int;
};
template <>
struct QorMapItemTag<double> {
  static constexpr QorObjectBase::Type value = QorObjectBase::Num;
};
template <>
struct QorMapItemTag<QorExtractable> {
  static constexpr QorObjectBase::Type value = QorObjectBase::Object;
};
template <>
struct QorMapItemTag<QorIntCollection> {
  static constexpr QorObjectBase::Type value = QorObjectBase::IntCollection;
};
template <>
struct QorMapItemTag<QorNumCollection> {
  static constexpr QorObjectBase::Type value = QorObjectBase::NumCollection;
};
template <>
struct QorMapItemTag<QorAnyCollection> {
  static constexpr QorObjectBase::Type value = QorObjectBase::SymbolCollection;
};

// Throws QorWrongUsage with text when the handle is empty.
void QorMapCheckHandle(const QorMapI* impl, const char* text);
// The out-of-bound error for position p of the first index set.
[[noreturn]] void QorMapThrowOutOfBound(const QorMapI* impl, long p);

template <class T>
class QorMap {
  static_assert(sizeof(T) == 8, "items are one payload word");

 public:
  QorMap(QorMapI* impl = nullptr) : _impl(impl) {}
  QorMapI* getImpl() const { return _impl; }

  QorEnvI* getEnv() const {
    QorMapCheckHandle(_impl, "ASSERT FAILED: Empty Handle in QorMap::getEnv");
    return _impl->getEnv();
  }
  long getNbDim() const {
    QorMapCheckHandle(_impl, "ASSERT FAILED: Empty Handle in QorMap::getNbDim");
    return _impl->getNbDim();
  }
  const char* getName() const {
    if (!_impl) throw QorEmptyHandleException("QorMap::getName : Using empty handle");
    return _impl->getName();
  }
  void setName(const char* name) const {
    if (!_impl) throw QorEmptyHandleException("QorMap::setName : Using empty handle");
    _impl->setName(name);
  }
  long getTotalSize() const {
    QorMapCheckHandle(_impl, "ASSERT FAILED: Empty Handle in QorMap::getTotalSize");
    return _impl->getTotalSize();
  }
  QorDiscreteDataCollection getIndexer() const { return getIndexer(0); }
  QorDiscreteDataCollection getIndexer(long k) const {
    QorMapCheckHandle(_impl, "ASSERT FAILED: Empty Handle in QorMap::getIndexer");
    return QorDiscreteDataCollection(_impl->getIndexer(k));
  }
  long getSize() const {
    QorMapCheckHandle(_impl, "ASSERT FAILED: Empty Handle in QorMap::getSize");
    return _impl->getSize();
  }
  // Item slot at position p of a one-dimensional array.
  T& eltAtAbsoluteIndex(long p) const {
    QorMapCheckHandle(_impl, "ASSERT FAILED: Empty Handle in QorMap::eltAtAbsoluteIndex");
    if (_impl->getNbDim() != 1) throw QorWrongUsage("QorMap::eltAtAbsoluteIndex the map is not uni-dimensional.");
    if (p < 0 || p >= _impl->getItems()->getSize()) QorMapThrowOutOfBound(_impl, p);
    return _impl->getItems()->template at<T>(p);
  }
  // Sub-array at position p of a many-dimensional array.
  QorMap getAtAbsoluteIndex(long p) const {
    QorMapCheckHandle(_impl, "ASSERT FAILED: Empty Handle in QorMap::getAtAbsoluteIndex");
    if (_impl->getNbDim() <= 1) throw QorWrongUsage("Wrong dimension");
    if (p < 0 || p >= _impl->getItems()->getSize()) QorMapThrowOutOfBound(_impl, p);
    return QorMap(_impl->getSubMap(p));
  }
  // Item of a one-dimensional array whose index value is the integer i.
  T& at(long i) const {
    QorMapCheckHandle(_impl, "ASSERT FAILED: Empty Handle in QorMap::get/set/at");
    if (_impl->getNbDim() != 1) throw QorWrongUsage("QorMap::get/set/at the map is not uni-dimensional.");
    long p = _impl->getAbsoluteIndex(QorKalObject(i));
    if (p < 0 || p >= _impl->getSize()) throw QorMapOutOfBoundException(_impl, QorKalObject(i));
    return _impl->getItems()->template at<T>(p);
  }

  class Iterator : public QorMapIterator {
   public:
    Iterator(QorGenAlloc* alloc, const QorMapI* map) : QorMapIterator(alloc, map) {}
    explicit Iterator(const QorMapI* map) : QorMapIterator(map) {}
    explicit Iterator(const QorMap& map) : QorMapIterator(map.getImpl()) {}
    T operator*() const {
      uint64_t w = currentWord();
      return *reinterpret_cast<const T*>(&w);
    }
  };

  Iterator* iterator(QorGenAlloc* alloc) const {
    QorMapCheckHandle(_impl, "ASSERT FAILED: QorMap: Using empty handle");
    return new (alloc) Iterator(alloc, _impl);
  }

  // New array for dimensions depth to the last.
  static QorMapI* CreateData(QorEnvI* env, long depth, QorDiscreteDataCollectionArray indexSets) {
    long c = indexSets.getSize();
    QorDiscreteDataCollectionI* s = indexSets[depth];
    if (depth < c - 1) {
      long m = s ? s->getSize() : 0;
      if (m < 0 || m == QorIntMax) throw QorWrongUsage(m < 0 ? "Can not use 0 in initailizer of array"
                                                              : "Can not use IntMax in initailizer of array");
      auto* slots = new (env->getGeneralAllocator()) QorArrayI(env->getGeneralAllocator(), m, 8);
      slots->setSize(m);
      for (long i = 0; i < m; ++i) slots->template at<QorMapI*>(i) = nullptr;
      try {
        for (long i = 0; i < m; ++i) slots->template at<QorMapI*>(i) = CreateData(env, depth + 1, indexSets);
      } catch (...) {
        for (long i = 0; i < m; ++i)
          if (QorMapI* sub = slots->template at<QorMapI*>(i)) delete sub;
        delete slots;
        throw;
      }
      auto* level = new (env) QorMapI(env, c - depth, s, slots);
      level->setType(QorObjectBase::Map);
      return level;
    }
    auto* level = new (env) QorMapI(env, 1, s, 8);
    level->setType(QorMapItemTag<T>::value);
    return level;
  }

 public:
  static QorMapI* Make(QorEnvI* env, QorDiscreteDataCollectionArray indexSets, QorObjectBase::Type leafTag) {
    QorMapI* top = CreateData(env, 0, indexSets);
    top->setType(leafTag);
    return top;
  }
  static QorMapI* Make(QorEnvI* env, QorDiscreteDataCollection indexSet, QorObjectBase::Type leafTag) {
    auto* level = new (env) QorMapI(env, 1, indexSet.getImpl(), 8);
    level->setType(leafTag);
    return level;
  }

  QorMapI* _impl;
};

class QorIntMap : public QorMap<long> {
 public:
  // Root link of a partially indexed expression, in the index node's environment.
  QorIntSubMapExpr make(QorMapExtractIndexI* index) const;
  QorIntMap(QorMapI* impl = nullptr) : QorMap<long>(impl) {}
  QorIntMap(const QorEnv& env, QorDiscreteDataCollection indexSet)
      : QorMap<long>(Make(env.getImpl(), indexSet, QorObjectBase::Int)) {}
  QorIntMap(const QorEnv& env, QorDiscreteDataCollectionArray indexSets)
      : QorMap<long>(Make(env.getImpl(), indexSets, QorObjectBase::Int)) {}
};

class QorNumMap : public QorMap<double> {
 public:
  // Root link of a partially indexed expression, in the index node's environment.
  QorNumSubMapExpr make(QorMapExtractIndexI* index) const;
  QorNumMap(QorMapI* impl = nullptr) : QorMap<double>(impl) {}
  QorNumMap(const QorEnv& env, QorDiscreteDataCollection indexSet)
      : QorMap<double>(Make(env.getImpl(), indexSet, QorObjectBase::Num)) {}
  QorNumMap(const QorEnv& env, QorDiscreteDataCollectionArray indexSets)
      : QorMap<double>(Make(env.getImpl(), indexSets, QorObjectBase::Num)) {}
  bool areElementsInteger() const;
  bool areElementsBoolean() const;
};

class QorExtractableMap : public QorMap<QorExtractable> {
 public:
  QorExtractableMap(QorMapI* impl = nullptr) : QorMap<QorExtractable>(impl) {}
  QorExtractableMap(const QorEnv& env, QorDiscreteDataCollection indexSet)
      : QorMap<QorExtractable>(Make(env.getImpl(), indexSet, QorObjectBase::Object)) {}
  QorExtractableMap(const QorEnv& env, QorDiscreteDataCollectionArray indexSets)
      : QorMap<QorExtractable>(Make(env.getImpl(), indexSets, QorObjectBase::Object)) {}

  // All items in index order.
  QorExtractableArray asNewExtractableArray() const;
  // Ends every item and empties the last levels.
  void endElements();
  void visitSubExtractables(QorExtractableVisitor* visitor, QorExtractableI* owner, QorMapI* array);
  QorExtractableMap getClone(QorEnvI* env) const;
  QorMapI* getClone(QorEnvI* env, long depth, QorMapI* array) const;
  void replaceByClone(QorEnvI* env) { _impl = getClone(env).getImpl(); }
};

class QorIntVarMap : public QorExtractableMap {
 public:
  // Root link of a partially indexed expression, in the index node's environment.
  QorIntExprSubMapExpr make(QorMapExtractIndexI* index) const;
  QorIntVarMap(QorMapI* impl = nullptr) : QorExtractableMap(impl) {}
  QorIntVarMap(const QorEnv& env, QorDiscreteDataCollection indexSet) : QorExtractableMap(env, indexSet) {
    _impl->setType((QorObjectBase::Type)5);
  }
  QorIntVarMap(const QorEnv& env, QorDiscreteDataCollectionArray indexSets) : QorExtractableMap(env, indexSets) {
    _impl->setType((QorObjectBase::Type)5);
  }
  QorIntVarArray asNewIntVarArray() const;
};

class QorNumVarMap : public QorExtractableMap {
 public:
  // Root link of a partially indexed expression, in the index node's environment.
  QorNumExprSubMapExpr make(QorMapExtractIndexI* index) const;
  QorNumVarMap(QorMapI* impl = nullptr) : QorExtractableMap(impl) {}
  QorNumVarMap(const QorEnv& env, QorDiscreteDataCollection indexSet) : QorExtractableMap(env, indexSet) {
    _impl->setType((QorObjectBase::Type)9);
  }
  QorNumVarMap(const QorEnv& env, QorDiscreteDataCollectionArray indexSets) : QorExtractableMap(env, indexSets) {
    _impl->setType((QorObjectBase::Type)9);
  }
  QorNumVarArray asNewNumVarArray() const;
};

class QorConstraintMap : public QorExtractableMap {
 public:
  // Root link of a partially indexed expression, in the index node's environment.
  QorIntExprSubMapExpr make(QorMapExtractIndexI* index) const;
  QorConstraintMap(QorMapI* impl = nullptr) : QorExtractableMap(impl) {}
  QorConstraintMap(const QorEnv& env, QorDiscreteDataCollection indexSet) : QorExtractableMap(env, indexSet) {
    _impl->setType((QorObjectBase::Type)4097);
  }
  QorConstraintMap(const QorEnv& env, QorDiscreteDataCollectionArray indexSets)
      : QorExtractableMap(env, indexSets) {
    _impl->setType((QorObjectBase::Type)4097);
  }
  QorExtractableArray asNewConstraintArray() const;
};

// Arrays of sets: stores give back the replaced set (or its share) and share the new one.
template <class C>
class QorCollectionMap : public QorMap<C> {
 public:
  using QorMap<C>::QorMap;
  QorCollectionMap(QorMapI* impl = nullptr) : QorMap<C>(impl) {}
  QorCollectionMap(const QorEnv& env, QorDiscreteDataCollection indexSet)
      : QorMap<C>(QorMap<C>::Make(env.getImpl(), indexSet, QorMapItemTag<C>::value)) {}
  QorCollectionMap(const QorEnv& env, QorDiscreteDataCollectionArray indexSets)
      : QorMap<C>(QorMap<C>::Make(env.getImpl(), indexSets, QorMapItemTag<C>::value)) {}
  void setAt(QorMapIndexArray index, C set) const;
  void setAtAbsoluteIndex(long p, C set) const;
};

typedef QorCollectionMap<QorIntCollection> QorIntCollectionMap;
typedef QorCollectionMap<QorNumCollection> QorNumCollectionMap;
typedef QorCollectionMap<QorAnyCollection> QorAnyCollectionMap;

class QorIntSetMap : public QorIntCollectionMap {
 public:
  using QorIntCollectionMap::QorIntCollectionMap;
  // Puts a new empty set into every slot.
  void initCollections(QorDataCollection::SortSense sense) const;
};

class QorNumSetMap : public QorNumCollectionMap {
 public:
  using QorNumCollectionMap::QorNumCollectionMap;
  void initCollections(QorDataCollection::SortSense sense) const;
};

class QorSymbolSetMap : public QorAnyCollectionMap {
 public:
  using QorAnyCollectionMap::QorAnyCollectionMap;
  void initCollections(QorDataCollection::SortSense sense = QorDataCollection::Unsorted) const;
};

std::ostream& operator<<(std::ostream& os, const QorMap<QorExtractable>& map);
