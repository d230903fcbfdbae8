// The data collections of the modelling layer: ranges, ordered hashed sets and
// the abstract class tree they share, with their handles and exceptions.
#pragma once

#include <iosfwd>

#include "modelling/env/kal_base.h"
#include "modelling/env/arrays.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/properties.h"

class QorExtension;
class QorNamedPropertyI;
class QorNamedPropertySetI;
class QorGenAlloc;
class QorSymbolI;
class QorDataIterator;
class QorObjectBase;

typedef long QorInt;
typedef double QorNum;
typedef void* QorAny;

inline constexpr QorInt QorIntMax = 9007199254740991L;

class QorDataCollectionI;

// Type codes and shared exceptions of the collections, seen through the
// generic handle's scope.
class QorDataCollection {
public:
  enum QorDataType {
    IntRange = 1,
    NumRange = 2,
    SymbolSet = 3,
    IntSet = 4,
    NumSet = 5,
    AnySet = 6,
    IntDataColumn = 7,
    NumDataColumn = 8,
    AnyDataColumn = 9,
    TupleCollection = 11,
    TupleSet = 12,
    IntCollectionColumn = 13,
    NumCollectionColumn = 14,
    AnyCollectionColumn = 15,
    TupleRefColumn = 16,
    IntArrayCollection = 21,
    NumArrayCollection = 22,
    AnyArrayCollection = 24
  };
  enum SortSense { Unsorted = 10, Ascending = 11, Descending = 12 };

  // Change of a collection that another object references.
  class ImmutableException : public QorException {
  public:
    explicit ImmutableException(const QorDataCollectionI* collection);
    const char* getMessage() const override;
    void print(std::ostream& out) const override;
    const QorDataCollectionI* getCollection() const { return _collection; }

  private:
    const QorDataCollectionI* _collection;
  };

  QorDataCollection(QorDataCollectionI* impl = nullptr) : _impl(impl) {}
  QorDataCollectionI* getImpl() const { return _impl; }
  QorEnvI* getEnv() const;
  const char* getName() const;
  void end();
  QorDataType getDataType() const;
  bool isIntRange() const;
  bool isNumRange() const;
  bool isIntSet() const;
  bool isNumSet() const;
  bool isSymbolSet() const;
  bool isAnySet() const;
  bool isIntDataColumn() const;
  bool isNumDataColumn() const;
  bool isAnyDataColumn() const;
  bool isTupleSet() const;
  bool isIntCollectionColumn() const;
  bool isNumCollectionColumn() const;
  bool isAnyCollectionColumn() const;
  void display(std::ostream& out) const;

protected:
  QorDataCollectionI* impl() const;
  QorDataCollectionI* _impl;
};

std::ostream& operator<<(std::ostream& out, const QorDataCollection& collection);

class QorDataCollectionI : public QorKalBaseObjectI {
  QOR_RTTI_DECL(QorDataCollectionI, QorKalBaseObjectI)
  QOR_EXTENSION_OWNER_DECL
public:
  explicit QorDataCollectionI(QorEnvI* env) : QorKalBaseObjectI(env) {}
  ~QorDataCollectionI() override;

  QorRttiEnvObjectI* makeKalClone(QorEnvI* env) const override { return makeClone(env); }
  virtual void setLockable(bool flag) { _lockCount += flag ? 1 : -1; }
  virtual QorDataCollectionI* copy() const = 0;
  virtual QorDataCollection::QorDataType getDataType() const = 0;

  // In-place quicksorts of positions first..last; a companion array (or null)
  // receives the same exchanges. Not stable.
  static void sortAsc(QorIntArray array, long first, long last, QorIntArray* companion);
  static void sortDesc(QorIntArray array, long first, long last, QorIntArray* companion);
  static void sortAsc(QorNumArray array, long first, long last, QorIntArray* companion);
  static void sortDesc(QorNumArray array, long first, long last, QorIntArray* companion);
  static void sortAsc(QorIntArray array);
  static void sortDesc(QorIntArray array);
  static void sortAsc(QorNumArray array);
  static void sortDesc(QorNumArray array);
  virtual bool isIntRange() const { return false; }
  virtual bool isNumRange() const { return false; }
  virtual bool isIntSet() const { return false; }
  virtual bool isNumSet() const { return false; }
  virtual bool isSymbolSet() const { return false; }
  virtual bool isAnySet() const { return false; }
  virtual bool isIntDataColumn() const { return false; }
  virtual bool isNumDataColumn() const { return false; }
  virtual bool isAnyDataColumn() const { return false; }
  virtual bool isTupleCollection() const { return false; }
  virtual bool isTupleSet() const { return false; }
  virtual bool isTupleRefColumn() const { return false; }
  virtual bool isIntCollectionColumn() const { return false; }
  virtual bool isNumCollectionColumn() const { return false; }
  virtual bool isAnyCollectionColumn() const { return false; }
  virtual bool isIntCollection() const { return false; }
  virtual bool isNumCollection() const { return false; }
  virtual bool isAnyCollection() const { return false; }
  virtual bool isMapAsCollection() const { return false; }
  virtual void display(std::ostream& out) const = 0;
  virtual QorDataCollectionI* makeClone(QorEnvI* env) const = 0;

  bool isLocked() const { return _lockCount > 0; }
  long getLockCount() const { return _lockCount; }
  // Raises ImmutableException when another object references this collection.
  void checkMutable() const {
    if (_lockCount > 0) throw QorDataCollection::ImmutableException(this);
  }

protected:
  QorGenAlloc* generalAllocator() const;
  // Gives a new copy this collection's name.
  void copyNameTo(QorDataCollectionI* target) const;

private:
  QorExtension* _extension = nullptr;
  long _lockCount = 0;
};

// A continuum of values without items.
class QorContinuousDataI : public QorDataCollectionI {
  QOR_RTTI_DECL(QorContinuousDataI, QorDataCollectionI)
public:
  using QorDataCollectionI::QorDataCollectionI;
};

// Items at positions 0 .. size - 1.
class QorDiscreteDataCollectionI : public QorDataCollectionI {
  QOR_RTTI_DECL(QorDiscreteDataCollectionI, QorDataCollectionI)
public:
  using QorDataCollectionI::QorDataCollectionI;
  bool isKalRefCounted() const override { return true; }
  // 11 ascending, 12 descending, 10 neither (QorDataCollection::SortSense).
  long getSortSense() const { return isSortedAsc() ? 11 : isSortedDesc() ? 12 : 10; }

  virtual void processBeforeFill() {}
  virtual void processAfterFill(bool keepOldPositions) {}
  virtual QorIntArray getOldIndexPositions() { return QorIntArray(); }
  virtual void endOldIndexes() {}
  virtual void clearAllCaches() {}
  virtual void empty() {}
  virtual bool hasReference() const { return false; }
  virtual QorInt getSize() const = 0;
  // The item at a position as a typed value.
  virtual QorObjectBase getMapItem(QorInt position) const = 0;
  virtual QorDataIterator* iterator(QorGenAlloc* alloc) const;
  // Position of an array index value held as a typed value.
  virtual QorInt getMapItemIndex(const QorObjectBase& cell) const;
  virtual QorInt getIndex(QorInt value) const;
  virtual QorInt getIndex(QorNum value) const;
  virtual QorInt getIndex(QorAny value) const;
  virtual QorInt getIntValue(QorInt position) const;
  virtual QorNum getNumValue(QorInt position) const;
  virtual QorAny getAnyValue(QorInt position) const;
  virtual bool supportDuplicates() const { return true; }
  virtual bool isSortedAsc() const { return false; }
  virtual bool isSortedDesc() const { return false; }
  // Sorted sets put their items back in order; the index is rebuilt when
  // the flag is not 0.
  virtual void sort(long rebuildIndexes) {}
  // A new set of this one's items in a sorted sense, for the kinds whose
  // sorted classes live above this layer (tuple sets); null for the others.
  virtual QorDiscreteDataCollectionI* newSortedCopy(QorDataCollection::SortSense) { return nullptr; }

  // Lookups of other representations go through these; avoids overload
  // ambiguity with literal arguments.
  // Integer cells only; anything else is refused.
  QorInt getIntCellIndex(const QorObjectBase& cell) const;
  QorInt getIndexOfInt(QorInt value) const { return getIndex(value); }
  QorInt getIndexOfNum(QorNum value) const { return getIndex(value); }
  QorInt getIndexOfAny(QorAny value) const { return getIndex(value); }
  QorInt getIndex(const QorSymbolI* symbol) const { return getIndex(static_cast<QorAny>(const_cast<QorSymbolI*>(symbol))); }
  QorSymbolI* getSymbolValue(QorInt position) const { return static_cast<QorSymbolI*>(getAnyValue(position)); }
  const char* getStringValue(QorInt position) const;
};

class QorIntCollectionI : public QorDiscreteDataCollectionI {
  QOR_RTTI_DECL(QorIntCollectionI, QorDiscreteDataCollectionI)
public:
  using QorDiscreteDataCollectionI::QorDiscreteDataCollectionI;
  bool isIntCollection() const override { return true; }
  using QorDiscreteDataCollectionI::getIndex;
  QorInt getIndex(QorInt value) const override;
  QorInt getIndex(QorNum value) const override;
  QorInt getIndex(QorAny value) const override;
  QorInt getIntValue(QorInt position) const override;
  QorNum getNumValue(QorInt position) const override;
  QorAny getAnyValue(QorInt position) const override;
  virtual QorIntArray getArray() const = 0;
  virtual bool contains(QorInt value) const = 0;
  virtual QorInt getValue(QorInt position) const = 0;
};

class QorNumCollectionI : public QorDiscreteDataCollectionI {
  QOR_RTTI_DECL(QorNumCollectionI, QorDiscreteDataCollectionI)
public:
  using QorDiscreteDataCollectionI::QorDiscreteDataCollectionI;
  bool isNumCollection() const override { return true; }
  using QorDiscreteDataCollectionI::getIndex;
  QorInt getIndex(QorInt value) const override;
  QorInt getIndex(QorNum value) const override;
  QorInt getIndex(QorAny value) const override;
  QorInt getIntValue(QorInt position) const override;
  QorNum getNumValue(QorInt position) const override;
  QorAny getAnyValue(QorInt position) const override;
  virtual QorNumArray getArray() const = 0;
  virtual bool contains(QorNum value) const = 0;
  virtual QorNum getValue(QorInt position) const = 0;
};

class QorAnyCollectionI : public QorDiscreteDataCollectionI {
  QOR_RTTI_DECL(QorAnyCollectionI, QorDiscreteDataCollectionI)
public:
  using QorDiscreteDataCollectionI::QorDiscreteDataCollectionI;
  bool isAnyCollection() const override { return true; }
  using QorDiscreteDataCollectionI::getIndex;
  QorInt getIndex(QorInt value) const override;
  QorInt getIndex(QorNum value) const override;
  QorInt getIndex(QorAny value) const override;
  QorInt getIntValue(QorInt position) const override;
  QorNum getNumValue(QorInt position) const override;
  QorAny getAnyValue(QorInt position) const override;
  virtual QorAnyArray getArray() const = 0;
  virtual bool contains(QorAny value) const = 0;
  virtual QorAny getValue(QorInt position) const = 0;
};

class QorIntAbstractSetI : public QorIntCollectionI {
  QOR_RTTI_DECL(QorIntAbstractSetI, QorIntCollectionI)
public:
  using QorIntCollectionI::QorIntCollectionI;
  bool supportDuplicates() const override { return false; }
  virtual QorInt getNext(QorInt value, QorInt offset) const = 0;
  virtual QorInt getPrevious(QorInt value, QorInt offset) const = 0;
  virtual QorInt getNextC(QorInt value, QorInt offset) const = 0;
  virtual QorInt getPreviousC(QorInt value, QorInt offset) const = 0;
  virtual QorInt getFirst() const = 0;
  virtual QorInt getLast() const = 0;
  virtual QorInt getLB() const;
  virtual QorInt getUB() const;
};

class QorNumAbstractSetI : public QorNumCollectionI {
  QOR_RTTI_DECL(QorNumAbstractSetI, QorNumCollectionI)
public:
  using QorNumCollectionI::QorNumCollectionI;
  bool supportDuplicates() const override { return false; }
  virtual QorNum getNext(QorNum value, QorInt offset) const = 0;
  virtual QorNum getPrevious(QorNum value, QorInt offset) const = 0;
  virtual QorNum getNextC(QorNum value, QorInt offset) const = 0;
  virtual QorNum getPreviousC(QorNum value, QorInt offset) const = 0;
  virtual QorNum getFirst() const = 0;
  virtual QorNum getLast() const = 0;
  virtual QorNum getLB() const;
  virtual QorNum getUB() const;
};

class QorAnyAbstractSetI : public QorAnyCollectionI {
  QOR_RTTI_DECL(QorAnyAbstractSetI, QorAnyCollectionI)
public:
  using QorAnyCollectionI::QorAnyCollectionI;
  bool supportDuplicates() const override { return false; }
  virtual QorAny getNext(QorAny value, QorInt offset) const = 0;
  virtual QorAny getPrevious(QorAny value, QorInt offset) const = 0;
  virtual QorAny getNextC(QorAny value, QorInt offset) const = 0;
  virtual QorAny getPreviousC(QorAny value, QorInt offset) const = 0;
  virtual QorAny getFirst() const = 0;
  virtual QorAny getLast() const = 0;
};

// Errors of the collections.
class QorOperatorException : public QorException {
public:
  // The value is kept as its 64 bits with a kind tag so that messages can show it.
  enum ValueKind { IntValue, NumValue, AnyValue };
  QorOperatorException(ValueKind kind, long bits, bool next, bool circular)
      : QorException(nullptr, 0), _kind(kind), _bits(bits), _next(next), _circular(circular) {}
  const char* getOperatorName() const;
  ValueKind getValueKind() const { return _kind; }
  QorInt getIntValue() const { return _bits; }
  QorNum getNumValue() const;
  QorAny getAnyValue() const { return reinterpret_cast<QorAny>(_bits); }
  bool isNext() const { return _next; }
  bool isCircular() const { return _circular; }

private:
  ValueKind _kind;
  long _bits;
  bool _next;
  bool _circular;
};

// The value is not an item of the collection.
class QorCollectionElementNotFoundException : public QorOperatorException {
public:
  using QorOperatorException::QorOperatorException;
};

// The step leaves the collection.
class QorOperatorNextElementNotFoundException : public QorOperatorException {
public:
  using QorOperatorException::QorOperatorException;
};

class QorFirstLastElementNotFoundException : public QorException {
public:
  explicit QorFirstLastElementNotFoundException(bool first) : QorException(nullptr, 0), _first(first) {}
  const char* getMessage() const override;
  void print(std::ostream& out) const override;
  virtual const char* getOperatorName() const { return _first ? "first()" : "last()"; }
  bool isFirst() const { return _first; }

private:
  bool _first;
};

class QorIndexOutOfBoundsException : public QorException {
public:
  QorIndexOutOfBoundsException(const QorDataCollectionI* collection, QorInt index)
      : QorException(nullptr, 0), _collection(collection), _index(index) {}
  const char* getMessage() const override;
  void print(std::ostream& out) const override;
  const char* getName() const { return _collection ? _collection->getName() : nullptr; }
  QorInt getIndex() const { return _index; }

private:
  const QorDataCollectionI* _collection;
  QorInt _index;
};

// a - b as an integer position, refusing differences beyond the integer domain.
QorInt QorSubOverflow0(QorNum a, QorNum b);
