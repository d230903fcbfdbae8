// sumVar == sum of summands, kept incrementally: the sums of the summands'
// minima and maxima follow each change of one summand, and summands are
// narrowed only once the slack is below the widest one.
#pragma once

#include <cstdint>

#include "engine/core/constraints/int_types.h"

// Demons and posting shared by the two sum constraints.
template <class Derived>
class QacSumCtBaseI : public QacZTRConstraintI {
public:
  QacSumCtBaseI(QacZTRIntVarI* sumVar, long n, QacZTRIntVarI** summands);
  void post() override;

  long getSize() const { return _count; }
  QacZTRIntVarI* getSumVar() const { return _sumVar; }

  long _count;
  QacZTRIntVarI* _sumVar;
  QacZTRIntVarI** _summands;
};

// 64-bit sums: at most 1024 summands within the engine range.
class QacIntSumCtI : public QacSumCtBaseI<QacIntSumCtI> {
public:
  static constexpr long WidestSpan = 2 * ((long{1} << 53) - 1);

  QacIntSumCtI(QacZTRIntVarI* sumVar, long n, QacZTRIntVarI** summands);
  void propagate() override;

  void sumChanged();
  void summandChanged(long index);
  // The narrowing pass; deferred to the queue when `pushed` is set.
  void backProp(long pushed);
  void initSums();
  void setSumMin(long v);
  void setSumMax(long v);
  void setSumOfMins(long v) { setStamped(_sumOfMins, _sumOfMinsStamp, v); }
  void setSumOfMaxs(long v) { setStamped(_sumOfMaxs, _sumOfMaxsStamp, v); }
  void setMaxVarSize(long v) { setStamped(_maxVarSize, _maxVarSizeStamp, v); }
  void markPushed(long v);

  long getSumOfMins() const { return _sumOfMins; }
  long getSumOfMaxs() const { return _sumOfMaxs; }
  long getMaxVarSize() const { return _maxVarSize; }
  long getActiveCount() const { return _activeCount; }

  long _activeCount;
  QacZTRIntVarI** _active;
  uint64_t _sumOfMinsStamp;
  long _sumOfMins = 0;
  uint64_t _sumOfMaxsStamp;
  long _sumOfMaxs = 0;
  uint64_t _maxVarSizeStamp;
  long _maxVarSize = WidestSpan;
  long _pushedMark = 0;
  long _initialized = 0;

private:
  void setStamped(long& field, uint64_t& stamp, long v);
  void narrow(bool mayDefer);
};

// Exact sums in 128 bits: no limit on the summands.
class QacSumCtI : public QacSumCtBaseI<QacSumCtI> {
public:
  QacSumCtI(QacZTRIntVarI* sumVar, long n, QacZTRIntVarI** summands);
  void propagate() override;

  void sumChanged();
  void summandChanged(long index);
  void backProp();
  void calcSumOfMins(long& high, unsigned long& low) const;
  void calcSumOfMaxs(long& high, unsigned long& low) const;

  __int128 getSumOfMins() const { return Join(_sumOfMinsHigh, _sumOfMinsLow); }
  __int128 getSumOfMaxs() const { return Join(_sumOfMaxsHigh, _sumOfMaxsLow); }

  QacZTRRevInt _sumOfMinsLow;
  QacZTRRevInt _sumOfMinsHigh;
  QacZTRRevInt _sumOfMaxsLow;
  QacZTRRevInt _sumOfMaxsHigh;
  QacZTRRevInt _maxVarSize;

private:
  static __int128 Join(long high, long low) {
    return static_cast<__int128>(static_cast<unsigned __int128>(static_cast<uint64_t>(high)) << 64 |
                                 static_cast<uint64_t>(low));
  }
  void storeMins(__int128 v);
  void storeMaxs(__int128 v);
  void applyMin(__int128 sumOfMins);
  void applyMax(__int128 sumOfMaxs);
};
