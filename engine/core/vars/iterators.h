// Iterators over the values a variable lost since its demons last ran (the
// delta) or over the holes inside its bounds, and indexers that number a
// domain's values from 0.
#pragma once

#include <cstdint>

class QacDeltaIteratorI {
public:
  virtual ~QacDeltaIteratorI() = default;
  // The next value; false when there is none.
  virtual bool next(long& v) = 0;
  // The next run of consecutive values.
  virtual bool nexti(long& lo, long& hi) = 0;
};

// One value per run.
template <class X>
class QacSimpleDeltaIteratorI : public QacDeltaIteratorI {
public:
  bool nexti(long& lo, long& hi) override {
    const bool found = static_cast<X*>(this)->X::next(lo);
    hi = lo;
    return found;
  }
};

class QacEmptyDeltaIterator final : public QacSimpleDeltaIteratorI<QacEmptyDeltaIterator> {
public:
  bool next(long&) override { return false; }
};

class QacDomainIndexerI {
public:
  virtual long doGetValue(long index) const = 0;
  virtual long doGetIndex(long value) const = 0;
  virtual long doGetSize() const = 0;
  virtual ~QacDomainIndexerI() = default;
};

class QacIntConstIndexerI final : public QacDomainIndexerI {
public:
  explicit QacIntConstIndexerI(long value) : _value(value) {}
  long doGetValue(long) const override { return _value; }
  long doGetIndex(long) const override { return 0; }
  long doGetSize() const override { return 1; }

  long _value;
};
