// The pack's propagation: a lower bound on the number of used bins (the
// Martello-Toth L2 bound over bins of different, partly filled capacities),
// minimum loads from it, then the rules of every touched bin.
#include <algorithm>
#include <functional>

#include "engine/core/manager/manager.h"
#include "engine/core/pack/pack.h"
#include "engine/core/pack/subset_sum.h"
#include "engine/core/pack/used_set.h"
#include "engine/core/vars/int_exp.h"

namespace {
constexpr long QacPackIntMax = 9007199254740991L;

long ceilDiv(long a, long c) { return (a + c - 1) / c; }

// The bound of the largest K over objects s (non-increasing), total S,
// capacity C, with the fill that meeting it forces; the shortcut stops the
// walk once no object is paired off.
long l2Bound(long k, const long* s, long total, long C, long* minFill, bool shortcut) {
  long fill = 0;
  long result;
  if (k == 0 || s[0] == 0) {
    result = 0;
  } else if (C == 0) {
    result = QacPackIntMax;
  } else {
    const long H = C / 2;
    if (s[k - 1] > H) {
      fill = s[k - 1];
      result = k;
    } else if (s[0] <= H) {
      result = ceilDiv(total, C);
      fill = total - C * (result - 1);
    } else {
      const long lo = QacZTRPackI::FindFirstLessThanOrEqualTo(k, s, H);
      // v(K) from g, the size of N2 and the smallest of N1.
      auto value = [&](long g, long h) {
        long v;
        if (g >= 0) {
          v = g % C;
          if (v == 0) v = C;
        } else {
          v = h < lo ? std::max(s[lo - 1], C + g) : C;
        }
        return std::min(v, h > 0 ? s[h - 1] : C);
      };
      auto bound = [&](long g) { return lo + ceilDiv(std::max(g, 0L), C); };
      long h = 0;
      const long K = s[lo];
      while (h < lo && s[h] + K > C) ++h;
      long g = K;
      for (long j = h; j < lo; ++j) g += s[j] - C;
      long best = bound(g);
      fill = value(g, h);
      result = -1;
      for (long j = lo + 1; j < k && result < 0; ++j) {
        if (shortcut && h == 0) {
          const long g2 = total - C * lo;
          const long L2 = bound(g2), v2 = value(g2, 0);
          if (L2 == best)
            fill = std::max(fill, v2);
          else if (L2 > best)
            fill = v2;
          result = std::max(best, L2);
          break;
        }
        g += s[j];
        while (h > 0 && s[h - 1] + s[j] <= C) {
          g += s[h - 1] - C;
          --h;
        }
        const long L = bound(g), v = value(g, h);
        if (L > best) {
          best = L;
          fill = v;
        } else if (L == best) {
          fill = std::max(fill, v);
        }
      }
      if (result < 0) result = best;
    }
  }
  if (minFill) *minFill = fill;
  return result;
}
}  // namespace

long QacZTRPackI::FindFirstLessThanOrEqualTo(long k, const long* sizes, long v) {
  long lo = 0, hi = k - 1;
  if (k == 0 || sizes[k - 1] > v) return k - 1;
  while (lo < hi) {
    const long mid = lo + (hi - lo) / 2;
    if (sizes[mid] <= v)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

void QacZTRPackI::SortDownLL(long* first, long* last) {
  if (last > first) std::sort(first, last + 1, std::greater<long>());
}

long QacZTRPackI::MartelloTothL2(long k, const long* sizes, long capacity) {
  long total = 0;
  for (long i = 0; i < k; ++i) total += sizes[i];
  return l2Bound(k, sizes, total, capacity, nullptr, false);
}

long QacZTRPackI::newMTL2(long k, long capacity, long& minFill) {
  _boundCapacity = capacity;
  return l2Bound(k, _objects, _objectsTotal, capacity, &minFill, true);
}

long QacZTRPackI::addExtraForPartFilledBins(long capacity, long count, long excluded) {
  for (long b = _binClasses->first(1); b >= 0; b = _binClasses->next(b)) {
    if (b == excluded) continue;
    const long size = capacity - room(b);
    if (size == 0) continue;
    _extraObjects[count++] = size;
    _objectsTotal += size;
  }
  return count;
}

long QacZTRPackI::mergeExtraObjectsWithUnpacked(long count) {
  _objectsTotal += _unpacked->_weight;
  long k = 0;
  if (count == 0) {
    for (long i = _unpacked->_head; i >= 0; i = _unpacked->_next[i]) _objects[k++] = _weights[i];
  } else {
    SortDownLL(_extraObjects, _extraObjects + count - 1);
    long e = 0;
    for (long i = _unpacked->_head; i >= 0; i = _unpacked->_next[i]) {
      const long w = _weights[i];
      if (w == 0) break;
      while (e < count && _extraObjects[e] >= w) _objects[k++] = _extraObjects[e++];
      _objects[k++] = w;
    }
    while (e < count) _objects[k++] = _extraObjects[e++];
  }
  _objects[k] = -1;
  return k;
}

void QacZTRPackI::simpleLBCalculation(long& lb, long& slack, long& minFill) {
  slack = -_unpacked->_weight;
  long C = 0;
  for (long b = _binClasses->first(1); b >= 0; b = _binClasses->next(b)) {
    slack += room(b);
    C = std::max(C, cap(b));
  }
  _objectsTotal = 0;
  const long count = addExtraForPartFilledBins(C, 0, -1);
  const long k = mergeExtraObjectsWithUnpacked(count);
  lb = _closedUsedBins + newMTL2(k, C, minFill);
  if (lb < _usedCount->getMax()) minFill = 0;
}

void QacZTRPackI::fineLBCalculation(long& lb, long& slack, long& minFill) {
  lb = _usedCount->getMin();
  const long U = _usedCount->getMax();
  const long c = _closedUsedBins, p = _binClasses->getCount(1), e = _binClasses->getCount(0);
  long* E = _emptyCapacities;
  long n = 0;
  for (long b = _binClasses->first(0); b >= 0; b = _binClasses->next(b)) E[n++] = cap(b);
  SortDownLL(E, E + e - 1);
  slack = 0;
  long Cp = 0;
  for (long b = _binClasses->first(1); b >= 0; b = _binClasses->next(b)) {
    slack += room(b);
    Cp = std::max(Cp, cap(b));
  }
  const long w = U - c - p;
  const long C = e > 0 ? std::max(E[0], Cp) : Cp;
  const long opened = std::min(w, e);
  for (long k = 0; k < opened; ++k) slack += E[k];
  slack -= _unpacked->_weight;
  // Only bins among the w largest can be forced in, or pushed out by them.
  if (w > 0) {
    const long B = w < e ? E[w] : 0;
    for (long b = _binClasses->first(0); b >= 0;) {
      const long next = _binClasses->next(b);
      const long capB = cap(b);
      if (slack - capB + B < 0) _usedSet->addRequired(b);
      if (w <= e && slack - E[w - 1] + capB < 0) _usedSet->removePossible(b);
      b = next;
    }
  }
  _objectsTotal = 0;
  long count = addExtraForPartFilledBins(C, 0, -1);
  const long forced = std::min(lb - c - p, e);
  for (long k = 0; k < forced; ++k) {
    const long size = C - E[k];
    if (size == 0) continue;
    _extraObjects[count++] = size;
    _objectsTotal += size;
  }
  const long k = mergeExtraObjectsWithUnpacked(count);
  lb = c + newMTL2(k, C, minFill);
  if (lb < U) minFill = 0;
}

long QacZTRPackI::individualMinUse(long b) {
  if (_binClasses->getCount(0) != 0) return 0;
  long C = 0;
  for (long o = _binClasses->first(1); o >= 0; o = _binClasses->next(o))
    if (o != b) C = std::max(C, cap(o));
  _objectsTotal = 0;
  const long count = addExtraForPartFilledBins(C, 0, b);
  const long k = mergeExtraObjectsWithUnpacked(count);
  long fill = 0;
  const long f = newMTL2(k, C, fill);
  if (f < QacPackIntMax && _closedUsedBins + f == _usedCount->getMax()) return fill;
  return 0;
}

void QacZTRPackI::propagate() {
  if (_initialPassPending) {
    initialPropagate();
    trail(&_initialPassPending);
    _initialPassPending = 0;
  }
  incrementalPropagate();
}

void QacZTRPackI::incrementalPropagate() {
  long lb = 0, slack = 0, minFill = 0;
  if (_usedSet->isFixed())
    simpleLBCalculation(lb, slack, minFill);
  else
    fineLBCalculation(lb, slack, minFill);
  if (slack < _smallestSlack) {
    trail(&_smallestSlack);
    _smallestSlack = slack;
    _touched->touchAllWithoutPush();
  }
  const long C = _boundCapacity;
  if (lb > _usedCount->getMin()) _usedCount->setMin(std::min(lb, QacPackIntMax));
  for (long b = 0; b < _binCount; ++b) {
    _minimumUses[b] = -1;
    if (!_usedSet->isRequired(b) || _bins[b]._candidates._count == 0) continue;
    setLoadMin(b, minFill + cap(b) - C);
    if (QacZTRPackMinUse && (_bins[b]._packedWeight > 0 || cap(b) < C)) {
      const long u = individualMinUse(b) + _bins[b]._packedWeight;
      _minimumUses[b] = u;
      setLoadMin(b, u);
    }
  }
  std::sort(_touched->_list, _touched->_list + _touched->_count);
  if (!_inference) {
    long bits = 32;
    while (bits < _manager->getPackApproximationSize()) bits *= 2;
    QacZTRSSInference* inference = new (_manager) QacZTRSSInference(_manager, _itemCount > 0 ? _itemCount : 1, bits);
    _manager->saveValue(&_inference);
    _inference = inference;
  }
  for (long t = 0; t < _touched->_count; ++t) {
    const long b = _touched->_list[t];
    if (_bins[b]._candidates._count == 0) continue;
    const long hi = cap(b);
    const bool required = _usedSet->isRequired(b);
    long lo = minFill + hi - C;
    if (QacZTRPackMinUse && !required)
      lo = _minimumUses[b] >= 0 ? _minimumUses[b] : individualMinUse(b) + _bins[b]._packedWeight;
    lo = std::max(lo, _loads[b]->getMin());
    propagateBin(b, lo, hi, required);
  }
  _touched->_count = 0;
}
