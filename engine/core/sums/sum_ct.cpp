#include "engine/core/sums/sum_ct.h"

#include <algorithm>
#include <cstring>

#include "engine/core/constraints/ct_demon.h"

namespace {

constexpr long M = (long{1} << 53) - 1;
constexpr __int128 Two63 = static_cast<__int128>(1) << 63;
constexpr __int128 Two64 = static_cast<__int128>(1) << 64;

constexpr char IntSumChangedName[] = "QacIntSumCtSumChanged";
constexpr char IntSummandChangedName[] = "QacIntSumCtSummandChanged";
constexpr char SumChangedName[] = "QacSumCtSumChanged";
constexpr char SummandChangedName[] = "QacSumCtSummandChanged";

template <class C>
struct SumDemons;
template <>
struct SumDemons<QacIntSumCtI> {
  using Sum = QacCtMemberDemonI<QacIntSumCtI, &QacIntSumCtI::sumChanged, IntSumChangedName>;
  using Summand = QacCtIndexDemonI<QacIntSumCtI, &QacIntSumCtI::summandChanged, IntSummandChangedName>;
};
template <>
struct SumDemons<QacSumCtI> {
  using Sum = QacCtMemberDemonI<QacSumCtI, &QacSumCtI::sumChanged, SumChangedName>;
  using Summand = QacCtIndexDemonI<QacSumCtI, &QacSumCtI::summandChanged, SummandChangedName>;
};

bool Fits64(__int128 v) { return v >= -Two63 && v < Two63; }

}  // namespace

template <class Derived>
QacSumCtBaseI<Derived>::QacSumCtBaseI(QacZTRIntVarI* sumVar, long n, QacZTRIntVarI** summands)
    : QacZTRConstraintI(sumVar->getManager()), _count(n), _sumVar(sumVar), _summands(summands) {}

template <class Derived>
void QacSumCtBaseI<Derived>::post() {
  Derived* self = static_cast<Derived*>(this);
  if (!_sumVar->isBound()) _sumVar->whenRange(QacNewDemon<typename SumDemons<Derived>::Sum>(_manager, self));
  for (long i = 0; i < _count; ++i)
    if (!_summands[i]->isBound())
      _summands[i]->whenRange(QacNewDemon<typename SumDemons<Derived>::Summand>(_manager, self, i));
}

template class QacSumCtBaseI<QacIntSumCtI>;
template class QacSumCtBaseI<QacSumCtI>;

// --- 64-bit sums ---

QacIntSumCtI::QacIntSumCtI(QacZTRIntVarI* sumVar, long n, QacZTRIntVarI** summands)
    : QacSumCtBaseI<QacIntSumCtI>(sumVar, n, summands),
      _activeCount(n),
      _active(static_cast<QacZTRIntVarI**>(_manager->allocate(sizeof(QacZTRIntVarI*) * (n > 0 ? n : 1)))),
      _sumOfMinsStamp(_manager->getStamp()),
      _sumOfMaxsStamp(_manager->getStamp()),
      _maxVarSizeStamp(_manager->getStamp()) {
  if (n > 0) std::memcpy(_active, summands, sizeof(QacZTRIntVarI*) * n);
}

void QacIntSumCtI::setStamped(long& field, uint64_t& stamp, long v) {
  if (v == field) return;
  if (stamp != _manager->getStamp()) {
    _manager->saveValue(&field);
    stamp = _manager->getStamp();
  }
  field = v;
}

void QacIntSumCtI::markPushed(long v) {
  if (v == _pushedMark) return;
  _manager->saveValue(&_pushedMark);
  _pushedMark = v;
}

void QacIntSumCtI::setSumMin(long v) {
  if (v < -(M - 1)) return;  // unbounded below: no bound
  if (v > M) fail(nullptr);
  _sumVar->setMin(v);
}

void QacIntSumCtI::setSumMax(long v) {
  if (v > M - 1) return;
  if (v < -M) fail(nullptr);
  _sumVar->setMax(v);
}

void QacIntSumCtI::initSums() {
  long mins = 0, maxs = 0;
  for (long i = 0; i < _activeCount; ++i) {
    mins += _summands[i]->getMin();
    maxs += _summands[i]->getMax();
  }
  setSumOfMins(mins);
  setSumOfMaxs(maxs);
  setSumMin(mins);
  setSumMax(maxs);
}

void QacIntSumCtI::propagate() {
  if (!_initialized) {
    initSums();
    _manager->saveValue(&_initialized);
    _initialized = 1;
  }
  narrow(false);
}

void QacIntSumCtI::narrow(bool mayDefer) {
  const long slackMax = _sumVar->getMax() - _sumOfMins;
  const long slackMin = _sumOfMaxs - _sumVar->getMin();
  if (slackMax >= _maxVarSize && slackMin >= _maxVarSize) return;
  if (mayDefer && _pushedMark) {
    push();
    return;
  }
  long newSpan = 0;
  for (long i = 0; i < _activeCount;) {
    QacZTRIntVarI* x = _active[i];
    const long mn = x->getMin(), mx = x->getMax();
    if (mn == mx) {
      // Fixed summands leave the live list; the trail brings them back.
      const long last = _activeCount - 1;
      if (i != last) {
        _manager->saveValue(&_active[i]);
        _active[i] = _active[last];
      }
      _manager->saveValue(&_activeCount);
      _activeCount = last;
      continue;
    }
    const long lo = slackMin < _maxVarSize ? std::max(mx - slackMin, -M) : mn;
    const long hi = slackMax < _maxVarSize ? std::min(mn + slackMax, M) : mx;
    x->setRange(lo, hi);
    newSpan = std::max(newSpan, mx - mn);
    ++i;
  }
  if (newSpan != _maxVarSize) setMaxVarSize(newSpan);
}

void QacIntSumCtI::backProp(long pushed) { narrow(pushed != 0); }

void QacIntSumCtI::sumChanged() {
  const long max = _sumVar->getMax(), min = _sumVar->getMin();
  if (max != _sumVar->getOldMax() && max < _sumOfMins) fail(nullptr);
  if (min != _sumVar->getOldMin() && _sumOfMaxs < min) fail(nullptr);
  narrow(true);
}

void QacIntSumCtI::summandChanged(long index) {
  QacZTRIntVarI* x = _summands[index];
  const long min = x->getMin(), oldMin = x->getOldMin();
  if (min != oldMin) {
    setSumOfMins(_sumOfMins + (min - oldMin));
    setSumMin(_sumOfMins);
  }
  const long max = x->getMax(), oldMax = x->getOldMax();
  if (max != oldMax) {
    setSumOfMaxs(_sumOfMaxs + (max - oldMax));
    setSumMax(_sumOfMaxs);
  }
  backProp(_pushedMark);
}

// --- exact sums ---

QacSumCtI::QacSumCtI(QacZTRIntVarI* sumVar, long n, QacZTRIntVarI** summands)
    : QacSumCtBaseI<QacSumCtI>(sumVar, n, summands),
      _sumOfMinsLow(_manager, 0),
      _sumOfMinsHigh(_manager, 0),
      _sumOfMaxsLow(_manager, 0),
      _sumOfMaxsHigh(_manager, 0),
      _maxVarSize(_manager, QacIntSumCtI::WidestSpan) {}

void QacSumCtI::calcSumOfMins(long& high, unsigned long& low) const {
  __int128 s = 0;
  for (long i = 0; i < _count; ++i) s += _summands[i]->getMin();
  high = static_cast<long>(s >> 64);
  low = static_cast<unsigned long>(s);
}

void QacSumCtI::calcSumOfMaxs(long& high, unsigned long& low) const {
  __int128 s = 0;
  for (long i = 0; i < _count; ++i) s += _summands[i]->getMax();
  high = static_cast<long>(s >> 64);
  low = static_cast<unsigned long>(s);
}

void QacSumCtI::storeMins(__int128 v) {
  _sumOfMinsLow.setValue(_manager, static_cast<long>(static_cast<uint64_t>(v)));
  _sumOfMinsHigh.setValue(_manager, static_cast<long>(v >> 64));
}

void QacSumCtI::storeMaxs(__int128 v) {
  _sumOfMaxsLow.setValue(_manager, static_cast<long>(static_cast<uint64_t>(v)));
  _sumOfMaxsHigh.setValue(_manager, static_cast<long>(v >> 64));
}

void QacSumCtI::applyMin(__int128 sumOfMins) {
  if (sumOfMins >= Two63) fail(nullptr);
  if (Fits64(sumOfMins)) _sumVar->setMin(static_cast<long>(sumOfMins));
}

void QacSumCtI::applyMax(__int128 sumOfMaxs) {
  if (sumOfMaxs < -Two63) fail(nullptr);
  if (Fits64(sumOfMaxs)) _sumVar->setMax(static_cast<long>(sumOfMaxs));
}

void QacSumCtI::propagate() {
  long high;
  unsigned long low;
  calcSumOfMaxs(high, low);
  const __int128 maxs = Join(high, static_cast<long>(low));
  storeMaxs(maxs);
  applyMax(maxs);
  calcSumOfMins(high, low);
  const __int128 mins = Join(high, static_cast<long>(low));
  storeMins(mins);
  applyMin(mins);
  backProp();
}

void QacSumCtI::sumChanged() {
  const long max = _sumVar->getMax(), min = _sumVar->getMin();
  if (max != _sumVar->getOldMax() && max < getSumOfMins()) fail(nullptr);
  if (min != _sumVar->getOldMin() && getSumOfMaxs() < min) fail(nullptr);
  backProp();
}

void QacSumCtI::summandChanged(long index) {
  QacZTRIntVarI* x = _summands[index];
  const long min = x->getMin(), oldMin = x->getOldMin();
  if (min != oldMin) {
    const __int128 mins = getSumOfMins() + (min - oldMin);
    storeMins(mins);
    applyMin(mins);
  }
  const long max = x->getMax(), oldMax = x->getOldMax();
  if (max != oldMax) {
    const __int128 maxs = getSumOfMaxs() + (max - oldMax);
    storeMaxs(maxs);
    applyMax(maxs);
  }
  backProp();
}

void QacSumCtI::backProp() {
  const __int128 slackMax = static_cast<__int128>(_sumVar->getMax()) - getSumOfMins();
  const __int128 slackMin = getSumOfMaxs() - _sumVar->getMin();
  const __int128 span = static_cast<uint64_t>(_maxVarSize.getValue());
  const bool upper = slackMax >= 0 && slackMax < Two64 && slackMax < span;
  const bool lower = slackMin >= 0 && slackMin < Two64 && slackMin < span;
  if (!upper && !lower) return;
  // The sums move with the summands' demons, so read the summands' bounds
  // afresh: a summand changed since it last woke its demon is judged by the
  // exact sums of now.
  __int128 mins = 0, maxs = 0;
  for (long i = 0; i < _count; ++i) {
    mins += _summands[i]->getMin();
    maxs += _summands[i]->getMax();
  }
  const __int128 nowSlackMax = static_cast<__int128>(_sumVar->getMax()) - mins;
  const __int128 nowSlackMin = maxs - _sumVar->getMin();
  long widest = 0;
  for (long i = 0; i < _count; ++i) {
    QacZTRIntVarI* x = _summands[i];
    const long mn = x->getMin(), mx = x->getMax();
    __int128 lo = mn, hi = mx;
    if (lower) lo = std::max<__int128>(mn, mx - nowSlackMin);
    if (upper) hi = std::min<__int128>(mx, mn + nowSlackMax);
    if (lo > hi) fail(nullptr);
    x->setRange(static_cast<long>(std::max<__int128>(lo, -M)), static_cast<long>(std::min<__int128>(hi, M)));
    widest = std::max(widest, mx - mn);
  }
  _maxVarSize.setValue(_manager, widest);
}
