#include "engine/core/minmax/array_ct.h"

#include <ostream>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/minmax/minmax.h"
#include "engine/core/vars/int_exp.h"

namespace {
constexpr long QacIntMaxValue = 9007199254740991L;

template <bool IsMax>
const char* varDemonName() {
  return IsMax ? "QacBinaryArrayMaxCtPropagateVar" : "QacBinaryArrayMinCtPropagateVar";
}
}  // namespace

template <bool IsMax>
bool QacBinaryArrayExtremumCtI<IsMax>::is(const QacZTRIntVarI* x, long v) {
  return v == 1 ? x->getMin() == 1 : x->getMax() == 0;
}

template <bool IsMax>
bool QacBinaryArrayExtremumCtI<IsMax>::canBe(const QacZTRIntVarI* x, long v) {
  return v == 1 ? x->getMax() >= 1 : x->getMin() <= 0;
}

template <bool IsMax>
void QacBinaryArrayExtremumCtI<IsMax>::post() {
  using Demon = QacZTRMemberDemonI<QacBinaryArrayExtremumCtI<IsMax>, &QacBinaryArrayExtremumCtI<IsMax>::propagateVar>;
  _y->whenValue(new (_manager) Demon(this, varDemonName<IsMax>()));
  for (long i = 0; i < _count; ++i) {
    QacZTRIntVarI* x = _terms[i];
    // A term that cannot reach y's range never decides it.
    if (IsMax ? x->getMax() >= _y->getMin() : x->getMin() <= _y->getMax()) x->whenRange(this);
  }
}

template <bool IsMax>
void QacBinaryArrayExtremumCtI<IsMax>::propagateVar() {
  if (!_y->isBound()) return;
  const long v = _y->getValue();
  if (v == Other) {
    for (long i = 0; i < _count; ++i) {
      QacZTRIntVarI* x = _terms[i];
      if (is(x, Decisive)) x->fail();
      if (canBe(x, Decisive)) x->setValue(Other);
    }
    return;
  }
  if (v != Decisive || _decided) return;
  if (_count == 0) fail();
  QacZTRIntVarI* only = nullptr;
  long candidates = 0;
  for (long i = 0; i < _count && candidates < 2; ++i) {
    QacZTRIntVarI* x = _terms[i];
    if (is(x, Decisive)) return;
    if (canBe(x, Decisive)) {
      only = x;
      ++candidates;
    }
  }
  if (candidates == 0) fail();
  if (candidates == 1) only->setValue(Decisive);
}

template <bool IsMax>
void QacBinaryArrayExtremumCtI<IsMax>::propagate() {
  propagateVar();
  bool anyIs = false, anyCan = false;
  for (long i = 0; i < _count && !anyIs; ++i) {
    anyIs = is(_terms[i], Decisive);
    anyCan = anyCan || canBe(_terms[i], Decisive);
  }
  if (anyIs) {
    if (!_decided) {
      _manager->saveValue(&_decided);
      _decided = 1;
    }
    _y->setValue(Decisive);
  } else if (!anyCan) {
    _y->setValue(Other);
  } else {
    _y->setRange(0, 1);
  }
}

template <bool IsMax>
bool QacBinaryArrayExtremumCtI<IsMax>::isViolated() const {
  // The extremum of the term minima and of the term maxima bound y.
  long lo = Other, hi = Other;
  for (long i = 0; i < _count; ++i) {
    const long a = _terms[i]->getMin(), b = _terms[i]->getMax();
    if (i == 0 || (IsMax ? a > lo : a < lo)) lo = a;
    if (i == 0 || (IsMax ? b > hi : b < hi)) hi = b;
  }
  return _y->getMax() < lo || _y->getMin() > hi;
}

template <bool IsMax>
QacZTRConstraintI* QacBinaryArrayExtremumCtI<IsMax>::makeOpposite() {
  auto** exps = QacHeapArray<QacZTRIntExpI*>(_manager, _count > 0 ? _count : 1);
  for (long i = 0; i < _count; ++i) exps[i] = _terms[i];
  QacZTRIntExpI* e = _count == 0 ? new (_manager) QacZTRIntConstI(_manager, Other)
                     : IsMax     ? QacBuildArrayMax(_manager, _count, exps)
                                 : QacBuildArrayMin(_manager, _count, exps);
  return QacNeq(_y, e);
}

template <bool IsMax>
void QacBinaryArrayExtremumCtI<IsMax>::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << (IsMax ? "QacBinaryArrayMaxCt(" : "QacBinaryArrayMinCt(") << *_y << ", " << _count << " terms)";
}

template class QacBinaryArrayExtremumCtI<true>;
template class QacBinaryArrayExtremumCtI<false>;

// ---------------------------------------------------------------------------

QacArrayMinCtI::QacArrayMinCtI(QacZTRManagerI* manager, long n, QacZTRIntVarI* const* terms, QacZTRIntVarI* y)
    : QacZTRConstraintI(manager), _terms(QacHeapArray<QacZTRIntVarI*>(manager, n > 0 ? n : 1)), _count(n), _y(y),
      _demons(QacHeapArray<QacIDemonI*>(manager, n > 0 ? n : 1)) {
  for (long i = 0; i < n; ++i) _terms[i] = terms[i];
}

void QacArrayMinCtI::post() {
  using YDemon = QacZTRMemberDemonI<QacArrayMinCtI, &QacArrayMinCtI::propagateVar>;
  using TermDemon = QacZTRIndexDemonI<QacArrayMinCtI, &QacArrayMinCtI::propagateVars>;
  _y->whenRange(new (_manager) YDemon(this, "QacArrayMinCtPropagateVar"));
  for (long i = 0; i < _count; ++i) {
    if (_terms[i]->getMin() > _y->getMax()) continue;
    _demons[i] = new (_manager) TermDemon(this, i, "QacArrayMinCtPropagateVars");
    _terms[i]->whenRange(_demons[i]);
  }
}

void QacArrayMinCtI::inhibitTerm(long i) {
  if (_demons[i]) _manager->inhibit(_demons[i]);
}

void QacArrayMinCtI::narrowCandidates() {
  const long e = _y->getMin(), f = _y->getMax();
  long candidates = 0;
  QacZTRIntVarI* only = nullptr;
  for (long i = 0; i < _count; ++i) {
    QacZTRIntVarI* x = _terms[i];
    if (x->getMin() > f) {
      inhibitTerm(i);
      continue;
    }
    if (x->getMin() < e) x->setMin(e);
    only = x;
    ++candidates;
  }
  if (candidates == 1) only->setMax(f);
}

long QacArrayMinCtI::recomputeSupport() {
  long lo = QacIntMaxValue, support = -2;
  for (long i = 0; i < _count; ++i)
    if (_terms[i]->getMin() < lo) {
      lo = _terms[i]->getMin();
      support = i;
    }
  if (support != _support) {
    _manager->saveValue(&_support);
    _support = support;
  }
  return lo;
}

void QacArrayMinCtI::propagate() {
  if (_count == 0) {
    if (_support != -2) {
      _manager->saveValue(&_support);
      _support = -2;
    }
    _y->setRange(QacIntMaxValue, QacIntMaxValue);
    return;
  }
  narrowCandidates();
  const long lo = recomputeSupport();
  long hi = QacIntMaxValue;
  for (long i = 0; i < _count; ++i)
    if (_terms[i]->getMax() < hi) hi = _terms[i]->getMax();
  _y->setRange(lo, hi);
}

void QacArrayMinCtI::propagateVar() {
  if (_count > 0) narrowCandidates();
}

void QacArrayMinCtI::propagateVars(long i) {
  QacZTRIntVarI* x = _terms[i];
  if (i == _support && x->getMin() != x->getOldMin()) _y->setMin(recomputeSupport());
  _y->setMax(x->getMax());
  const long f = _y->getMax();
  if (f < x->getOldMin() || x->getMin() <= f) return;
  long candidates = 0;
  QacZTRIntVarI* first = nullptr;
  for (long j = 0; j < _count; ++j)
    if (_terms[j]->getMin() <= f) {
      if (!first) first = _terms[j];
      ++candidates;
    }
  inhibitTerm(i);
  if (candidates == 1) first->setMax(f);
}

void QacArrayMinCtI::display(std::ostream& out) const {
  if (const char* name = getName()) {
    out << name;
    return;
  }
  out << "QacArrayMinCt(" << *_y << ", " << _count << " terms)";
}

QacZTRConstraintI* QacBinaryArrayMaxCt(QacZTRManagerI* m, long n, QacZTRIntVarI** terms, QacZTRIntVarI* y) {
  return new (m) QacBinaryArrayMaxCtI(m, n, terms, y);
}
QacZTRConstraintI* QacBinaryArrayMinCt(QacZTRManagerI* m, long n, QacZTRIntVarI** terms, QacZTRIntVarI* y) {
  return new (m) QacBinaryArrayMinCtI(m, n, terms, y);
}
QacZTRConstraintI* QacArrayMinCt(QacZTRManagerI* m, long n, QacZTRIntVarI* const* terms, QacZTRIntVarI* y) {
  return new (m) QacArrayMinCtI(m, n, terms, y);
}
