// Sets that keep their items sorted, ascending or descending: integers,
// floats and symbols. A loader brackets a bulk fill with processBeforeFill and
// processAfterFill so that the set is sorted once at the end.
#pragma once

#include "modelling/collections/set.h"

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

private:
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

// Symbols in the collation order of their texts.
class QorSortedSymbolSetI : public QorSortedSetBase<QorAnySetI, QorAny> {
  QOR_RTTI_DECL(QorSortedSymbolSetI, QorAnySetI)
public:
  explicit QorSortedSymbolSetI(QorEnvI* env) : QorSortedSetBase(env) { setItemKind(QorDataCollection::SymbolSet); }
  QorSortedSymbolSetI(QorEnvI* env, const QorAnySetI* other) : QorSortedSetBase(env, other) {
    setItemKind(QorDataCollection::SymbolSet);
  }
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

// New empty sets of a sort sense: the plain set for Unsorted, else the
// ascending or descending class.
struct QorAdvCollectionHelper {
  static QorIntSetI* newIntSet(QorEnvI* env, QorDataCollection::SortSense sense);
  static QorNumSetI* newNumSet(QorEnvI* env, QorDataCollection::SortSense sense);
  static QorAnySetI* newSymbolSet(QorEnvI* env, QorDataCollection::SortSense sense);
};
