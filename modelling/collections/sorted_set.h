// Sets that keep their items sorted, ascending or descending: integers,
// floats and symbols. A loader brackets a bulk fill with processBeforeFill and
// processAfterFill so that the set is sorted once at the end.
#pragma once

#include "modelling/collections/set.h"
#include "modelling/collections/sort_element.h"
#include "modelling/env/env.h"
#include "modelling/setvars/set_handles.h"

// What the three sorted kinds share: the fill bracket, the sorted adds and
// the sort itself. Set is the plain set class, T its item.
template <class Set, class T>
class QorSortedSetBase : public Set {
public:
  explicit QorSortedSetBase(QorEnvI* env) : Set(env, true) {}
  QorSortedSetBase(QorEnvI* env, const Set* other) : Set(env, other) {}
  ~QorSortedSetBase() override { endOldIndexes(); }

  void processBeforeFill() override { _sortEnabled = 0; }
  void processAfterFill(bool keepOldPositions) override;
  QorIntArray getOldIndexPositions() override { return QorIntArray(_oldIndexes); }
  void endOldIndexes() override;
  void initOldIndexes();
  // Sorts the items in the set's sense; rebuilds the position index when
  // the flag is not 0. Does nothing between the two fill calls.
  void sort(long rebuildIndexes) override;
  bool isSortEnabled() const { return _sortEnabled != 0; }

  using Set::add;
  void add(T value) override;
  void addWithoutSort(T value) override { Set::add(value); }
  void add(const Set* other) override;

protected:
  // True when a orders strictly before b in the set's sense.
  bool before(T a, T b) const;

  QorArrayI* _oldIndexes = nullptr;
  long _sortEnabled = 1;
};

class QorSortedIntSetI : public QorSortedSetBase<QorIntSetI, QorInt> {
  QOR_RTTI_DECL(QorSortedIntSetI, QorIntSetI)
public:
  using QorSortedSetBase::QorSortedSetBase;
  QorInt getLB() const override { return isSortedAsc() ? getFirst() : getLast(); }
  QorInt getUB() const override { return isSortedAsc() ? getLast() : getFirst(); }
};

class QorSortedNumSetI : public QorSortedSetBase<QorNumSetI, QorNum> {
  QOR_RTTI_DECL(QorSortedNumSetI, QorNumSetI)
public:
  using QorSortedSetBase::QorSortedSetBase;
  QorNum getLB() const override { return isSortedAsc() ? getFirst() : getLast(); }
  QorNum getUB() const override { return isSortedAsc() ? getLast() : getFirst(); }
};

// Symbols in the collation order of their texts, sorted through sort
// elements: the ascending sort, read backwards for the descending class.
class QorSortedSymbolSetI : public QorSortedSetBase<QorAnySetI, QorAny> {
  QOR_RTTI_DECL(QorSortedSymbolSetI, QorAnySetI)
public:
  explicit QorSortedSymbolSetI(QorEnvI* env) : QorSortedSetBase(env) { setItemKind(QorDataCollection::SymbolSet); }
  QorSortedSymbolSetI(QorEnvI* env, const QorAnySetI* other) : QorSortedSetBase(env, other) {
    setItemKind(QorDataCollection::SymbolSet);
  }
  void sort(long rebuildIndexes) override;
  // The set's items as sort elements, one symbol key each, sorted ascending.
  QorArray<QorSortElement> makeSort() const;
  // The items in the order of the sorted elements (backwards when
  // descending); frees the elements' keys.
  QorAnyArray makeSortedIndexes(QorArray<QorSortElement> elements) const;
};

// The ascending or descending class over a sorted kind; Self names the class
// so that copies keep it.
template <class Sorted, class Self, bool Ascending>
class QorSortedSenseSet : public Sorted {
public:
  explicit QorSortedSenseSet(QorEnvI* env) : Sorted(env) {}
  QorSortedSenseSet(QorEnvI* env, const Self* other) : Sorted(env, other) {}
  bool isSortedAsc() const override { return Ascending; }
  bool isSortedDesc() const override { return !Ascending; }
  QorDataCollectionI* copy() const override { return makeClone(this->getEnv()); }
  QorDataCollectionI* makeClone(QorEnvI* env) const override {
    auto* clone = new (env) Self(env, static_cast<const Self*>(this));
    this->copyNameTo(clone);
    return clone;
  }
};

#define QOR_SORTED_SENSE_CLASS(X, Sorted, Ascending)                   \
  class X : public QorSortedSenseSet<Sorted, X, Ascending> {           \
    QOR_RTTI_DECL(X, Sorted)                                           \
  public:                                                              \
    using QorSortedSenseSet<Sorted, X, Ascending>::QorSortedSenseSet;  \
  };

QOR_SORTED_SENSE_CLASS(QorAscSortedIntSetI, QorSortedIntSetI, true)
QOR_SORTED_SENSE_CLASS(QorDescSortedIntSetI, QorSortedIntSetI, false)
QOR_SORTED_SENSE_CLASS(QorAscSortedNumSetI, QorSortedNumSetI, true)
QOR_SORTED_SENSE_CLASS(QorDescSortedNumSetI, QorSortedNumSetI, false)
QOR_SORTED_SENSE_CLASS(QorAscSortedSymbolSetI, QorSortedSymbolSetI, true)
QOR_SORTED_SENSE_CLASS(QorDescSortedSymbolSetI, QorSortedSymbolSetI, false)

#undef QOR_SORTED_SENSE_CLASS

class QorSymbolSet;
class QorTupleSet;

// New empty sets of a sort sense: the plain set for Unsorted, else the
// ascending or descending class.
struct QorAdvCollectionHelper {
  static QorIntSetI* newIntSet(QorEnvI* env, QorDataCollection::SortSense sense);
  static QorNumSetI* newNumSet(QorEnvI* env, QorDataCollection::SortSense sense);
  static QorAnySetI* newSymbolSet(QorEnvI* env, QorDataCollection::SortSense sense);
  // A new set of the source's kind and items in the sense, in the source's
  // environment: the source's own copy for 10; a source already sorted in
  // the sense is not sorted again. QorWrongUsage for what is not a set.
  static QorDiscreteDataCollectionI* newSet(QorDiscreteDataCollectionI* source, QorDataCollection::SortSense sense);
  // The same collection through a symbol-set handle (marking it as holding
  // symbols) or a tuple-set handle; "Collection is not of the correct type"
  // for another kind. The tuple form lives with the tuple sets.
  static QorSymbolSet asSymbolSet(QorDiscreteDataCollection collection);
  static QorTupleSet asTupleSet(QorDiscreteDataCollection collection);
};

// Integer and float set handles made in a sort sense, from nothing or from
// an array's distinct values (added first, sorted once).
class QorAdvIntSet : public QorIntSet {
public:
  QorAdvIntSet(QorEnv env, QorDataCollection::SortSense sense);
  QorAdvIntSet(QorEnv env, QorDataCollection::SortSense sense, QorIntArray values);
};

class QorAdvNumSet : public QorNumSet {
public:
  QorAdvNumSet(QorEnv env, QorDataCollection::SortSense sense);
  QorAdvNumSet(QorEnv env, QorDataCollection::SortSense sense, QorNumArray values);
};
