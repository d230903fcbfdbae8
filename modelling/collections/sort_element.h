// Key comparators and the sort elements that sorted symbol and tuple sets
// order: each element carries one comparator per sort key and its position
// before the sort; the sort compares keys lexicographically.
#pragma once

#include "modelling/env/rtti.h"
#include "modelling/search/qor_array.h"

class QorSymbolI;

// One key value; compares with the comparator of the same key in another element.
class QorElementComparator : public QorEnvObjectI {
 public:
  explicit QorElementComparator(QorEnvI* env) : QorEnvObjectI(env) {}
  ~QorElementComparator() override {}
  // Negative, 0 or positive as this key orders before, with or after the
  // other's; NaN for keys of another class.
  virtual double compare(const QorElementComparator* other) const = 0;
  virtual long getSize() const = 0;
};

// A symbol by the collation of its text.
class QorSymbolElementComparator : public QorElementComparator {
 public:
  QorSymbolElementComparator(QorEnvI* env, QorSymbolI* s) : QorElementComparator(env), symbol(s) {}
  double compare(const QorElementComparator* other) const override;
  long getSize() const override { return 1; }
  virtual double compare(const QorSymbolI* other) const;
  QorSymbolI* symbol;
};

// A number (long or double) by value.
template <class T>
class QorNumberElementComparator : public QorElementComparator {
 public:
  QorNumberElementComparator(QorEnvI* env, T v) : QorElementComparator(env), value(v) {}
  double compare(const QorElementComparator* other) const override;
  long getSize() const override { return 24; }
  virtual double compare(T other) const;
  T value;
};

// An element to sort: its key comparators (key 0 first, a slot may be null)
// and its position before the sort. The element owns its keys until the
// consumer of the sorted array frees them (endKeys).
struct QorSortElement {
  QorArrayI* keys;
  long index;

  // Sorts elements first..last (inclusive) into ascending key order, in place;
  // not stable.
  static void sort(QorArray<QorSortElement>& elements, long first, long last);
  // Frees the comparators and the key array, and clears keys.
  void endKeys();
};

// Sort elements are two words: the array keeps them in slots of their size.
template <>
class QorArray<QorSortElement> {
 public:
  QorArray(QorArrayI* impl = nullptr) : _impl(impl) {}
  QorArray(QorEnvI* env, long n);
  QorArrayI* getImpl() const { return _impl; }
  long getSize() const { return _impl ? _impl->getSize() : 0; }
  QorSortElement& operator[](long i) const { return *static_cast<QorSortElement*>(_impl->getElement(i)); }
  void add(const QorSortElement& e) const { _impl->addElement(&e); }
  // Frees the elements' keys that remain, then the array.
  void end();

 private:
  QorArrayI* _impl;
};

// A new key array of n null slots in env.
QorArrayI* QorNewSortKeys(QorEnvI* env, long n);
