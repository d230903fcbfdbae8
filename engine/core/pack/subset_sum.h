// Reachable sums of item sizes within a target range, over bit sets of a
// fixed width; sizes too large for the width are scaled down by a power of
// two, which keeps every truly reachable sum reachable.
#pragma once

#include <cstdint>

class QacZTRManagerI;

class QacZTRSSInference {
public:
  enum Support : long { LeftOut = 1, Taken = 2 };

  QacZTRSSInference(QacZTRManagerI* manager, long capacity, long bits);

  // The callers' preparation: length, sizes or groups, then the range.
  void setRange(long lo, long hi);
  void normalize(bool groups);
  void calculate();
  void genCalculate();
  void display(const char* title) const;

  // The largest and smallest reachable sum of the final set (scaled), -1
  // when the set is empty.
  long getLargestSum() const;
  long getSmallestSum() const;
  uint64_t* forward(long i) const { return _forward[i]; }
  uint64_t* backward(long i) const { return _backward[i]; }

  QacZTRManagerI* _manager;
  long _itemCapacity;
  long _capacityWords;
  long _usedWords;
  long _length;
  long* _sizes;
  uint64_t* _rangeMask;
  long _lo = 0;
  long _hi = -1;
  long _scaleShift = 0;
  long _lowAllowance = 0;
  long _highAllowance = 0;
  long* _groupSizes;
  long** _groupItems;
  long** _groupSupport;
  uint64_t** _forward;
  uint64_t** _backward;
  long _feasible = 0;
  long* _supportBits;

private:
  void buildRangeMask(long lo, long hi);
  // to := from OR (from << shift), over the used words.
  void orShiftedUp(uint64_t* to, const uint64_t* from, long shift) const;
  // to := from OR (from >> shift).
  void orShiftedDown(uint64_t* to, const uint64_t* from, long shift) const;
  // Whether a meets b >> shift.
  bool meetsShiftedDown(const uint64_t* a, const uint64_t* b, long shift) const;
  bool meets(const uint64_t* a, const uint64_t* b) const;
  void copy(uint64_t* to, const uint64_t* from) const;
  bool finalSet();
  // Scaling and the empty sum; false when the answer is known already.
  bool start(bool groups);
};
