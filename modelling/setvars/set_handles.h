// Handles over the constant sets of integers, floats and objects: the domains
// of set variables and the constant operands of set constraints.
#pragma once

#include "modelling/collections/set.h"
#include "modelling/env/arrays.h"

class QorNumSet;
class QorAnySet;

// What the three handles share; Impl is the set class, Item its value type,
// Kind the handle's own texts.
template <class Impl, class Item, class Handle>
class QorSetHandleOps {
 public:
  static Impl* checked(Impl* impl) {
    if (!impl) throw QorEmptyHandleException(Handle::EmptyText);
    return impl;
  }
  static Impl* checkedMove(Impl* impl) {
    if (!impl) throw QorEmptyHandleException(Handle::MoveEmptyText);
    return impl;
  }
  // The four moves: the array-is-empty text comes before the element lookup.
  static Item move(Impl* impl, Item value, QorInt n, bool forward, bool circular) {
    checkedMove(impl);
    if (impl->getSize() == 0) throw QorWrongUsage(Handle::emptyMoveText(forward, circular));
    if (forward) return circular ? impl->getNextC(value, n) : impl->getNext(value, n);
    return circular ? impl->getPreviousC(value, n) : impl->getPrevious(value, n);
  }
};

class QorIntSet : public QorIntCollection {
 public:
  static constexpr const char* EmptyText = "Using empty QorIntSet handle.";
  static constexpr const char* MoveEmptyText = "QorIntSet: Using empty handle";
  static const char* emptyMoveText(bool forward, bool circular);

  QorIntSet(QorIntSetI* impl = nullptr) : QorIntCollection(impl) {}
  QorIntSet(QorEnvI* env, long withIndex);
  QorIntSet(QorEnvI* env, QorIntArray values, long withIndex);
  // Each value must be integral; values beyond +-2^53-1 are clamped.
  QorIntSet(QorEnvI* env, QorNumArray values, long withIndex);
  // Each pointer's bit pattern becomes an integer.
  QorIntSet(QorEnvI* env, QorAnyArray values, long withIndex);

  QorIntSetI* getImpl() const { return static_cast<QorIntSetI*>(_impl); }
  QorInt getSize() const { return impl()->getSize(); }
  QorInt getFirst() const;
  QorInt getLast() const;
  QorInt getNext(QorInt value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, true, false); }
  QorInt getPrevious(QorInt value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, false, false); }
  QorInt getNextC(QorInt value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, true, true); }
  QorInt getPreviousC(QorInt value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, false, true); }
  void add(QorInt value) const { impl()->add(value); }
  void addWithoutCheck(QorInt value) const { impl()->addWithoutCheck(value); }
  void add(QorIntSet other) const;
  void remove(QorInt value) const { impl()->remove(value); }
  void remove(QorIntSet other) const { impl()->remove(other.getImpl()); }
  void setIntersection(QorInt value) const { impl()->setIntersection(value); }
  void setIntersection(QorIntSet other) const { impl()->setIntersection(other.getImpl()); }
  void empty() const { impl()->empty(); }
  bool contains(QorInt value) const { return impl()->contains(value); }
  bool contains(QorIntSet other) const { return impl()->contains(other.getImpl()); }
  bool intersects(QorIntSet other) const { return impl()->intersects(other.getImpl()); }
  QorIntArray toArray() const;
  QorNumSet toNumSet() const;
  QorAnySet toAnySet() const;
  QorIntSet copy() const;

  class Iterator : public QorIntDefaultDataIterator {
   public:
    explicit Iterator(const QorIntSetI* set);
    explicit Iterator(const QorIntSet& set);
    Iterator(QorGenAlloc* alloc, const QorIntSetI* set);
    ~Iterator() override {}
    bool ok() const { return isOk(); }
    QorInt operator*() const { return current; }
    Iterator& operator++() {
      next();
      return *this;
    }
  };

 private:
  using Ops = QorSetHandleOps<QorIntSetI, QorInt, QorIntSet>;
  QorIntSetI* impl() const { return Ops::checked(getImpl()); }
};

class QorNumSet : public QorNumCollection {
 public:
  static constexpr const char* EmptyText = "Using empty QorNumSet handle.";
  static constexpr const char* MoveEmptyText = "QorNumSet: Using empty handle";
  static const char* emptyMoveText(bool forward, bool circular);

  QorNumSet(QorNumSetI* impl = nullptr) : QorNumCollection(impl) {}
  QorNumSet(QorEnvI* env, long withIndex);
  QorNumSet(QorEnvI* env, QorNumArray values, long withIndex);

  QorNumSetI* getImpl() const { return static_cast<QorNumSetI*>(_impl); }
  QorInt getSize() const { return impl()->getSize(); }
  QorNum getFirst() const;
  QorNum getLast() const;
  QorNum getNext(QorNum value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, true, false); }
  QorNum getPrevious(QorNum value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, false, false); }
  QorNum getNextC(QorNum value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, true, true); }
  QorNum getPreviousC(QorNum value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, false, true); }
  void add(QorNum value) const { impl()->add(value); }
  void addWithoutCheck(QorNum value) const { impl()->addWithoutCheck(value); }
  void add(QorNumSet other) const;
  void remove(QorNum value) const { impl()->remove(value); }
  void remove(QorNumSet other) const { impl()->remove(other.getImpl()); }
  void setIntersection(QorNum value) const { impl()->setIntersection(value); }
  void setIntersection(QorNumSet other) const { impl()->setIntersection(other.getImpl()); }
  void empty() const { impl()->empty(); }
  bool contains(QorNum value) const { return impl()->contains(value); }
  bool contains(QorNumSet other) const { return impl()->contains(other.getImpl()); }
  bool intersects(QorNumSet other) const { return impl()->intersects(other.getImpl()); }
  QorNumArray toArray() const;
  // Every value must be integral and within +-2^53-1, else nothing is built.
  QorIntSet toIntSet() const;
  QorNumSet copy() const;

  class Iterator : public QorNumDefaultDataIterator {
   public:
    explicit Iterator(const QorNumSetI* set);
    explicit Iterator(const QorNumSet& set);
    Iterator(QorGenAlloc* alloc, const QorNumSetI* set);
    ~Iterator() override {}
    bool ok() const { return isOk(); }
    QorNum operator*() const { return current; }
    Iterator& operator++() {
      next();
      return *this;
    }
  };

 private:
  using Ops = QorSetHandleOps<QorNumSetI, QorNum, QorNumSet>;
  QorNumSetI* impl() const { return Ops::checked(getImpl()); }
};

class QorAnySet : public QorAnyCollection {
 public:
  static constexpr const char* EmptyText = "Using empty QorAnySet handle.";
  static constexpr const char* MoveEmptyText = "QorAnySet: Using empty handle";
  static const char* emptyMoveText(bool forward, bool circular);

  QorAnySet(QorAnySetI* impl = nullptr) : QorAnyCollection(impl) {}
  QorAnySet(QorEnvI* env, long withIndex);
  QorAnySet(QorEnvI* env, QorAnyArray values, long withIndex);
  // Each integer's bit pattern becomes an item.
  QorAnySet(QorEnvI* env, QorIntArray values, long withIndex);

  QorAnySetI* getImpl() const { return static_cast<QorAnySetI*>(_impl); }
  QorInt getSize() const { return impl()->getSize(); }
  QorAny getFirst() const;
  QorAny getLast() const;
  QorAny getNext(QorAny value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, true, false); }
  QorAny getPrevious(QorAny value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, false, false); }
  QorAny getNextC(QorAny value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, true, true); }
  QorAny getPreviousC(QorAny value, QorInt n = 1) const { return Ops::move(getImpl(), value, n, false, true); }
  void add(QorAny value) const { impl()->add(value); }
  void addWithoutCheck(QorAny value) const { impl()->addWithoutCheck(value); }
  void add(QorAnySet other) const;
  void remove(QorAny value) const { impl()->remove(value); }
  void remove(QorAnySet other) const { impl()->remove(other.getImpl()); }
  void setIntersection(QorAny value) const { impl()->setIntersection(value); }
  void setIntersection(QorAnySet other) const;
  void empty() const { impl()->empty(); }
  bool contains(QorAny value) const { return impl()->contains(value); }
  bool contains(QorAnySet other) const { return impl()->contains(other.getImpl()); }
  bool intersects(QorAnySet other) const { return impl()->intersects(other.getImpl()); }
  QorIntSet toIntSet() const;
  QorAnySet copy() const;

  class Iterator : public QorAnyDefaultDataIterator {
   public:
    explicit Iterator(const QorAnySetI* set);
    explicit Iterator(const QorAnySet& set);
    Iterator(QorGenAlloc* alloc, const QorAnySetI* set);
    ~Iterator() override {}
    bool ok() const { return isOk(); }
    QorAny operator*() const;
    Iterator& operator++() {
      next();
      return *this;
    }
  };

 private:
  using Ops = QorSetHandleOps<QorAnySetI, QorAny, QorAnySet>;
  QorAnySetI* impl() const { return Ops::checked(getImpl()); }
};

std::ostream& operator<<(std::ostream& out, const QorAnySet& set);

// A non-empty handle comes to designate a copy of its set made in env; the
// set it designated before is left as it is.
void QorReplaceByClone(QorIntSet* set, QorEnvI* env);
void QorReplaceByClone(QorNumSet* set, QorEnvI* env);
void QorReplaceByClone(QorAnySet* set, QorEnvI* env);
