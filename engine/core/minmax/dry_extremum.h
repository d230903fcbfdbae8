// Maximum and minimum of an array of expressions that keep the terms that
// can still be the extremum in a set that only shrinks along a branch; the
// range lives in a result variable of their own, and demons are attached
// the first time a client depends on the expression.
#pragma once

#include <iosfwd>

#include "engine/core/minmax/minmax.h"

class QacZTRIntVarI;

// A set of items that only shrinks during a branch: the active items sit
// at positions 0 .. size-1; removal swaps with the last active one and
// trails the size, so backtracking restores the set (in some order).
template <class T, class D>
class QacMonotonousSet {
public:
  struct Item {
    T _term;
    D _demon;
    long _position;
  };

  void create(QacZTRManagerI* manager, long n);
  long getSize() const { return _size; }
  long getCapacity() const { return _capacity; }
  Item* at(long p) const { return _items[p]; }
  Item* item(long i) const { return _block + i; }
  void remove(Item* item);

  QacZTRManagerI* _manager = nullptr;
  long _capacity = 0;
  long _size = 0;
  Item** _items = nullptr;
  Item* _block = nullptr;
};

template <bool IsMax>
class QacZTRArrayDryExtremum : public QacRealIntExpI {
  using S = QacExtremumSide<IsMax>;

public:
  using Set = QacMonotonousSet<QacZTRIntExpI*, QacIDemonI*>;
  using Item = Set::Item;

  QacZTRArrayDryExtremum(QacZTRManagerI* m, long n);

  void display(std::ostream&) const override {}
  long getClassId() const override { return GetClassId(); }
  static long GetClassId();
  long getMin() const override;
  long getMax() const override;
  void setRange(long a, long b) override;
  void markDependency(QacIDemonI* demon) override;

  void setTerm(long i, QacZTRIntExpI* term);
  void initialize();
  void post();
  // The best bound of the active terms on the extremum's side; records the
  // item that gives it.
  long findExtremum();
  void checkActiveTerms(long v);
  void updateActiveTerms(long v);
  void propagateDomain(Item* item);

  Set _active;
  Item* _extremumItem = nullptr;
  QacZTRIntVarI* _result = nullptr;
  long _posted = 0;

private:
  // Removes the active terms whose best bound is below v, from position 0;
  // with `stopAtTwo` the walk ends once two terms stay.
  void walkActiveTerms(long v, bool stopAtTwo);
  void removeItem(Item* item);
  void setExtremumItem(Item* item);
};

using QacZTRArrayDryMax = QacZTRArrayDryExtremum<true>;
using QacZTRArrayDryMin = QacZTRArrayDryExtremum<false>;

// The three steps of the array builders: construction, terms in order,
// initialisation.
QacZTRIntExpI* QacBuildArrayDryMax(QacZTRManagerI* m, long n, QacZTRIntExpI* const* terms);
QacZTRIntExpI* QacBuildArrayDryMin(QacZTRManagerI* m, long n, QacZTRIntExpI* const* terms);
