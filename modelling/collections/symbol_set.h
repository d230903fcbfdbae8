// The handle of constant symbol sets, unsorted or sorted: items are the
// environment's interned symbols, edited and tested by text.
#pragma once

#include <iosfwd>

#include "modelling/collections/handles.h"
#include "modelling/collections/sorted_set.h"
#include "modelling/env/symbol.h"

// A set handle over pointer items of class ItemI.
template <class Item, class ItemI>
class QorHandleSet : public QorAnyCollection {
 public:
  QorHandleSet(QorAnySetI* impl = nullptr) : QorAnyCollection(impl) {}
  virtual ~QorHandleSet() {}
  // "[ " then each item's display and " ", then "]".
  virtual void display(std::ostream& out) const;
  QorAnySetI* getImpl() const { return static_cast<QorAnySetI*>(_impl); }
};

class QorSymbolSet : public QorHandleSet<QorSymbol, QorSymbolI> {
 public:
  QorSymbolSet(QorAnySetI* impl = nullptr) : QorHandleSet(impl) {}
  QorSymbolSet(const QorSymbolSet& other) = default;
  QorSymbolSet& operator=(const QorSymbolSet& other) = default;
  // The array's items, in order, each once; index flag as for any set.
  QorSymbolSet(QorEnv env, QorAnyArray items, long withIndex);
  // An unsorted copy of the other set's items, in their current order.
  QorSymbolSet(QorEnv env, QorSymbolSet other);
  QorSymbolSet(QorEnv env, long withIndex);
  // Empty: unsorted (with index) for 10, ascending for 11, descending otherwise.
  QorSymbolSet(QorEnv env, QorDataCollection::SortSense sense);
  ~QorSymbolSet() override {}

  void add(const char* text) const;
  void addWithoutCheck(const char* text) const;
  void remove(const char* text) const;
  void setIntersection(const char* text) const;
  // False for a text that has no symbol yet, without making one.
  bool contains(const char* text) const;
  QorInt getSize() const { return checked()->getSize(); }
  // "[" then the items' displays separated by ", ", then "]".
  void display(std::ostream& out) const override;

 private:
  QorAnySetI* checked() const;
};

// "[ " then each item's text and " ", then "]".
std::ostream& operator<<(std::ostream& out, const QorSymbolSet& set);

// Stepping through a symbol set in its own order: n positions on or back,
// circular forms wrapping around, first and last.
QorSymbol QorNext(QorSymbolSet set, QorSymbol s, long n);
QorSymbol QorPrevious(QorSymbolSet set, QorSymbol s, long n);
QorSymbol QorNextC(QorSymbolSet set, QorSymbol s, long n);
QorSymbol QorPreviousC(QorSymbolSet set, QorSymbol s, long n);
QorSymbol QorFirst(QorSymbolSet set);
QorSymbol QorLast(QorSymbolSet set);
