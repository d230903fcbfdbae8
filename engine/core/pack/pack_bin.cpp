// The pack's rules for one bin: what the candidates can still bring must
// reach [lo, hi]; an exact no-sum test over the sorted candidate list and
// the subset-sum inference decide which candidates must or cannot go in.
#include <algorithm>

#include "engine/core/manager/manager.h"
#include "engine/core/pack/pack.h"
#include "engine/core/pack/subset_sum.h"
#include "engine/core/pack/used_set.h"
#include "engine/core/vars/int_exp.h"

long QacZTRPackI::lightestTotal(long b, long j) const {
  const Items& list = _bins[b]._candidates;
  long total = 0;
  for (long i = list._tail; i >= 0 && j > 0; i = list._prev[i], --j) total += _weights[i];
  return total;
}

long QacZTRPackI::heaviestTotal(long b, long j) const {
  const Items& list = _bins[b]._candidates;
  long total = 0;
  for (long i = list._head; i >= 0 && j > 0; i = list._next[i], --j) total += _weights[i];
  return total;
}

void QacZTRPackI::propagateBin(long b, long lo, long hi, bool required) {
  BinData& bin = _bins[b];
  const long a = lo - bin._packedWeight;
  if (a > bin._candidates._weight) {
    _usedSet->removePossible(b);
    return;
  }
  const long c = hi - bin._packedWeight;
  if (!QacZTRPackProp) {
    minimalBinProp(b, a, c, required);
    return;
  }
  bool exact = false;
  if (QacZTRPackKnap) {
    minimalBinProp(b, a, c, required);
    if (_table)
      genKnapsackBinProp(b, a, c, required);
    else
      knapsackBinProp(b, a, c, required);
    exact = _inference->_scaleShift == 0;
  }
  if (!exact) {
    const long W = bin._candidates._weight;
    if (a > 0 && c < W && bin._candidates._count > 0 && isUnpackable(b, a, c)) {
      _usedSet->removePossible(b);
      return;
    }
    tightenLoadBounds(b, a, c, required);
    if (!minimalBinProp(b, a, c, required) && a != 0) secondaryBinProp(b, a, c, required);
  }
  if (_cards) {
    tightenCardBounds(b, a, c, required);
    tightenLoadBoundsUsingCard(b);
    secondaryCardBinProp(b, a, c, required);
  }
}

bool QacZTRPackI::minimalBinProp(long b, long a, long c, bool required) {
  const Items& list = _bins[b]._candidates;
  if (list._count == 0) return false;
  const long W = list._weight;
  bool done = false;
  for (long i = list._head; i >= 0;) {
    const long next = list._next[i];
    const long w = _weights[i];
    if (w > c) {
      _where[i]->removeValue(b);
      done = true;
      if (required && W - w < a) _where[i]->setValue(b);
    } else if (required && W - w < a) {
      _where[i]->setValue(b);
      done = true;
    } else {
      return done;
    }
    i = next;
  }
  return true;
}

bool QacZTRPackI::isUnpackable(long b, long a, long c) {
  const Items& list = _bins[b]._candidates;
  const long* x = _weights;
  long C = 0;
  long p = list._tail;
  while (p >= 0 && C + x[p] < a) {
    C += x[p];
    p = list._prev[p];
  }
  if (p < 0) return false;
  long B = x[p];
  long f = p;
  long q = list._next[p];
  long A = 0;
  long k = list._head;
  if (C + B <= c || a <= 0) return false;
  for (;;) {
    if (B > c) {
      _sumBelow = A + C;
      _sumAbove = B;
      return true;
    }
    if (B >= a) return false;
    if (C + B <= c || A >= C + B - 1) return false;
    A += x[k];
    k = list._next[k];
    if (A >= a) return false;
    if (q < 0) return false;
    B += x[q];
    C -= x[q];
    q = list._next[q];
    while (A + C >= a) {
      if (q < 0) return false;
      B += x[q] - x[f];
      C -= x[q];
      f = list._next[f];
      q = list._next[q];
    }
  }
}

void QacZTRPackI::tightenLoadBounds(long b, long a, long c, bool required) {
  const BinData& bin = _bins[b];
  const long W = bin._candidates._weight;
  if (c < W && c > 0 && isUnpackable(b, c, c)) setLoadMax(b, bin._packedWeight + _sumBelow);
  if (required && 0 < a && a < W && isUnpackable(b, a, a)) setLoadMin(b, bin._packedWeight + _sumAbove);
}

void QacZTRPackI::secondaryBinProp(long b, long a, long c, bool required) {
  Items& list = _bins[b]._candidates;
  const long W = list._weight;
  if (c == W) return;
  // Must i be in b: the others cannot fill [a, c] without it.
  auto commit = [&](long i) {
    list.unlink(i);
    const bool must = list._weight < a || (list._count > 0 && a <= list._weight && isUnpackable(b, a, c));
    list.relink(i);
    if (must) _where[i]->setValue(b);
  };
  for (long i = list._tail; i >= 0;) {
    const long heavier = list._prev[i];
    const long w = _weights[i];
    const bool over = c < W - w;
    if (a - w <= 0) {
      if (!(required && over)) return;
      commit(i);
      i = heavier;
      continue;
    }
    // Can i be in b at all: with i, whatever may share the bin must reach a.
    list.unlink(i);
    long removed = 0, R = 0;
    if (!_table) {
      for (long j = list._head; j >= 0 && w + _weights[j] > c; j = list._next[j]) {
        _itemScratch[removed++] = j;
        R += _weights[j];
      }
    } else {
      const long g = _itemGroup[i];
      for (long t = 0; t < _groupSizes[g]; ++t) {
        const long j = _groupMembers[g][t];
        if (j != i && list.isMember(j)) {
          _itemScratch[removed++] = j;
          R += _weights[j];
        }
      }
    }
    for (long t = 0; t < removed; ++t) list.unlink(_itemScratch[t]);
    const bool cannot = W - R < a || (list._count > 0 ? isUnpackable(b, a - w, c - w) : a - w > 0);
    for (long t = removed - 1; t >= 0; --t) list.relink(_itemScratch[t]);
    list.relink(i);
    if (cannot) _where[i]->removeValue(b);
    if (required && over) commit(i);
    i = heavier;
  }
}

void QacZTRPackI::tightenCardBounds(long b, long a, long c, bool required) {
  const BinData& bin = _bins[b];
  const Items& list = bin._candidates;
  if (c < list._weight) {
    long d = -1;
    if (c >= 0) {
      d = 0;
      long total = 0;
      for (long i = list._tail; i >= 0 && total + _weights[i] <= c; i = list._prev[i]) {
        total += _weights[i];
        ++d;
      }
    }
    setCardMax(b, bin._packedCount + d);
  }
  if (required && a > 0) {
    long n = 0, total = 0;
    for (long i = list._head; i >= 0 && total < a; i = list._next[i]) {
      total += _weights[i];
      ++n;
    }
    setCardMin(b, bin._packedCount + n);
  }
}

void QacZTRPackI::tightenLoadBoundsUsingCard(long b) {
  const BinData& bin = _bins[b];
  const long e = _cards[b]->getMin() - bin._packedCount;
  if (e > 0) setLoadMin(b, bin._packedWeight + lightestTotal(b, e));
  const long u = _cards[b]->getMax() - bin._packedCount;
  if (u < bin._candidates._count) setLoadMax(b, bin._packedWeight + (u > 0 ? heaviestTotal(b, u) : 0));
}

void QacZTRPackI::secondaryCardBinProp(long b, long a, long c, bool required) {
  const BinData& bin = _bins[b];
  const Items& list = bin._candidates;
  const long N = list._count;
  const long e = _cards[b]->getMin() - bin._packedCount;
  const long u = _cards[b]->getMax() - bin._packedCount;
  if (required && e >= N) {
    for (long i = list._head; i >= 0; i = list._next[i]) _where[i]->setValue(b);
    return;
  }
  if (u < 1) {
    for (long i = list._head; i >= 0; i = list._next[i]) _where[i]->removeValue(b);
    return;
  }
  // The k-th lightest (heaviest) weight, counting from 1.
  auto lightest = [&](long k) {
    long i = list._tail;
    while (--k > 0) i = list._prev[i];
    return _weights[i];
  };
  auto heaviest = [&](long k) {
    long i = list._head;
    while (--k > 0) i = list._next[i];
    return _weights[i];
  };
  if (e >= 2 && e <= N - 1) {
    const long S = lightestTotal(b, e - 1), o = lightest(e), p = lightest(e + 1);
    if (c < S + _weights[list._head])
      for (long t = list._head; t >= 0 && S + _weights[t] > c; t = list._next[t]) _where[t]->removeValue(b);
    if (required && c < S + o + p)
      for (long t = list._tail; t >= 0 && S + o + p - _weights[t] > c; t = list._prev[t]) _where[t]->setValue(b);
  }
  if (u <= N - 2) {
    const long T = heaviestTotal(b, u - 1), l = heaviest(u), q = heaviest(u + 1);
    if (T + _weights[list._tail] < a)
      for (long t = list._tail; t >= 0 && T + _weights[t] < a; t = list._prev[t]) _where[t]->removeValue(b);
    if (required && T < a)
      for (long t = list._head; t >= 0 && T + l + q - _weights[t] < a; t = list._next[t]) _where[t]->setValue(b);
  }
}

void QacZTRPackI::loadBoundsFromInference(long b, bool required) {
  const long packed = _bins[b]._packedWeight;
  const long shift = _inference->_scaleShift;
  const long top = packed + _inference->_lowAllowance + (_inference->getLargestSum() << shift);
  if (required) {
    const long bottom = packed + (_inference->getSmallestSum() << shift) - _inference->_highAllowance;
    setLoadMin(b, bottom);
  }
  setLoadMax(b, top);
}

void QacZTRPackI::knapsackBinProp(long b, long a, long c, bool required) {
  QacZTRSSInference* ss = _inference;
  ss->_scaleShift = 0;
  const Items& list = _bins[b]._candidates;
  const long W = list._weight;
  if (list._count == 0 || (a == 0 && c == W)) return;
  long k = 0;
  for (long i = list._head; i >= 0; i = list._next[i]) {
    const long w = _weights[i];
    if (w == 0) break;
    if (w > c) {
      _where[i]->removeValue(b);
      continue;
    }
    _itemScratch[k] = i;
    ss->_sizes[k++] = w;
  }
  if (k == 0) return;
  ss->_length = k;
  // Sums above W cannot be reached: a wider range would only force scaling.
  ss->setRange(a, std::min(c, W));
  ss->calculate();
  if (!ss->_feasible) {
    _usedSet->removePossible(b);
    return;
  }
  for (long j = 0; j < k; ++j) {
    const long i = _itemScratch[j];
    const long bits = ss->_supportBits[j];
    if (required && !(bits & QacZTRSSInference::LeftOut)) _where[i]->setValue(b);
    if (!(bits & QacZTRSSInference::Taken)) _where[i]->removeValue(b);
  }
  loadBoundsFromInference(b, required);
}

void QacZTRPackI::genKnapsackBinProp(long b, long a, long c, bool required) {
  QacZTRSSInference* ss = _inference;
  ss->_scaleShift = 0;
  const Items& list = _bins[b]._candidates;
  const long W = list._weight;
  if (list._count == 0 || (a == 0 && c == W)) return;
  for (long g = 0; g < _groupCount; ++g) _groupScratchCounts[g] = 0;
  bool removed = false;
  for (long i = list._head; i >= 0; i = list._next[i]) {
    const long w = _weights[i];
    if (w == 0) break;
    if (w > c) {
      _where[i]->removeValue(b);
      removed = true;
      continue;
    }
    const long g = _itemGroup[i];
    _groupScratch[g][_groupScratchCounts[g]++] = i;
  }
  if (removed) return;
  long length = 0;
  for (long g = 0; g < _groupCount; ++g) {
    if (_groupScratchCounts[g] == 0) continue;
    _itemScratch[length] = g;
    ss->_groupSizes[length] = _groupScratchCounts[g];
    for (long t = 0; t < _groupScratchCounts[g]; ++t) ss->_groupItems[length][t] = _weights[_groupScratch[g][t]];
    ++length;
  }
  if (length == 0) return;
  ss->_length = length;
  ss->setRange(a, std::min(c, W));
  ss->genCalculate();
  if (!ss->_feasible) {
    _usedSet->removePossible(b);
    return;
  }
  for (long idx = 0; idx < length; ++idx) {
    const long g = _itemScratch[idx];
    const long* support = ss->_groupSupport[idx];
    long supported = 0, last = -1;
    for (long t = 0; t < _groupScratchCounts[g]; ++t) {
      const long i = _groupScratch[g][t];
      if (!support[t + 1]) {
        _where[i]->removeValue(b);
      } else {
        ++supported;
        last = i;
      }
    }
    if (!support[0]) {
      if (supported == 0)
        _usedSet->removePossible(b);
      else if (supported == 1 && required)
        _where[last]->setValue(b);
    }
  }
  loadBoundsFromInference(b, required);
}
