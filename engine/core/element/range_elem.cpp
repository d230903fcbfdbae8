#include "engine/core/element/range_elem.h"

#include <algorithm>
#include <ostream>

#include "engine/core/arith/int_bounds.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/vars/iterators.h"

namespace {

constexpr long IntMin = -QacIntMax;
constexpr long IntMax = QacIntMax;

// Calls f(p) for each position of dom(x) from max(min x, 0) while p < end.
template <class F>
void ForEachPositionBelow(const QacZTRIntVarI* x, long end, F f) {
  for (long p = std::max(x->getMin(), 0L); p < end && p <= x->getMax();) {
    if (x->isInDomain(p)) f(p);
    const long next = x->getNextHigher(p);
    if (next <= p) break;
    p = next;
  }
}

}  // namespace

QacRangeGenElemI::QacRangeGenElemI(QacZTRManagerI* manager, QacZTRIntVarI* y, long n, QacZTRIntVarI** vars,
                                   QacZTRIntVarI* x)
    : QacZTRConstraintI(manager), _y(y), _size(n), _vars(vars), _x(x) {}

void QacRangeGenElemI::prepropagate() {
  _x->setRange(0, _size - 1);
  long lo = IntMax, hi = IntMin;
  ForEachPositionBelow(_x, _size, [&](long p) {
    lo = std::min(lo, _vars[p]->getMin());
    hi = std::max(hi, _vars[p]->getMax());
  });
  _y->setRange(lo, hi);
}

void QacRangeGenElemI::post() {
  _y->whenRange(QacRangeGenElemResDemon(_manager, this));
  _x->whenDomain(QacRangeGenElemIndexDemon(_manager, this));
  _arrayDemons = static_cast<QacIDemonI**>(_manager->allocate(sizeof(QacIDemonI*) * size_t(std::max(_size, 0L))));
  for (long p = 0; p < _size; ++p) _arrayDemons[p] = nullptr;
  for (long p = std::max(_x->getMin(), 0L); p <= std::min(_x->getMax(), _size - 1); ++p) {
    if (!_x->isInDomain(p)) continue;
    _arrayDemons[p] = QacRangeGenElemArrayDemon(_manager, this, p);
    _vars[p]->whenRange(_arrayDemons[p]);
  }
}

long QacRangeGenElemI::findMin(long& position) const {
  if (_x->isBound()) {
    position = std::max(_x->getValue(), 0L);
    return _vars[position]->getMin();
  }
  const long e = std::min(_x->getMax(), _size - 1);
  long result = _vars[e]->getMin();
  position = e;
  ForEachPositionBelow(_x, e, [&](long q) {
    if (_vars[q]->getMin() < result) result = _vars[q]->getMin(), position = q;
  });
  return result;
}

long QacRangeGenElemI::findMax(long& position) const {
  if (_x->isBound()) {
    position = std::max(_x->getValue(), 0L);
    return _vars[position]->getMax();
  }
  const long e = std::min(_x->getMax(), _size - 1);
  long result = _vars[e]->getMax();
  position = e;
  ForEachPositionBelow(_x, e, [&](long q) {
    if (_vars[q]->getMax() > result) result = _vars[q]->getMax(), position = q;
  });
  return result;
}

void QacRangeGenElemI::equalizeFixed() {
  QacZTRIntVarI* a = _vars[std::max(_x->getValue(), 0L)];
  _y->setRange(a->getMin(), a->getMax());
  a->setRange(_y->getMin(), _y->getMax());
}

void QacRangeGenElemI::excludeIndexValues(long a, long b) {
  if (_x->isBound()) return equalizeFixed();
  const long h = std::min(_x->getMax(), _size - 1);
  auto check = [&](long p) {
    if (_vars[p]->getMin() > b || _vars[p]->getMax() < a) _x->removeValue(p);
  };
  ForEachPositionBelow(_x, h, check);
  if (h >= 0 && _x->isInDomain(h)) check(h);
}

void QacRangeGenElemI::setSupport(long* support, long position) {
  _manager->saveValue(support);
  *support = position;
}

void QacRangeGenElemI::propagate() {
  _x->setRange(0, _size - 1);
  excludeIndexValues(_y->getMin(), _y->getMax());
  long position;
  const long lo = findMin(position);
  setSupport(&_minSupport, position);
  const long hi = findMax(position);
  setSupport(&_maxSupport, position);
  _y->setRange(lo, hi);
  if (_x->isBound()) {
    QacZTRIntVarI* a = _vars[std::max(_x->getValue(), 0L)];
    a->setRange(_y->getMin(), _y->getMax());
  }
}

void QacRangeGenElemI::resultChanged() { excludeIndexValues(_y->getMin(), _y->getMax()); }

void QacRangeGenElemI::indexChanged() {
  auto inhibit = [&](long p) {
    if (p >= 0 && p < _size && _arrayDemons[p]) _manager->inhibit(_arrayDemons[p]);
  };
  if (_x->getMinDelta() > 0)
    for (long p = std::max(_x->getOldMin(), 0L); p < std::max(_x->getMin(), 0L); ++p) inhibit(p);
  if (_x->getMaxDelta() > 0)
    for (long p = std::min(_x->getMax(), _size - 1) + 1; p <= std::min(_x->getOldMax(), _size - 1); ++p) inhibit(p);
  QacDeltaIteratorI* holes = _x->getHoleIterator(_manager->_deltaMemory);
  for (long p; holes && holes->next(p);) inhibit(p);
  if (_x->isBound()) return equalizeFixed();
  long lo = IntMin, hi = IntMax, position;
  if (!_x->isInDomain(_minSupport)) {
    lo = findMin(position);
    setSupport(&_minSupport, position);
  }
  if (!_x->isInDomain(_maxSupport)) {
    hi = findMax(position);
    setSupport(&_maxSupport, position);
  }
  if (lo != IntMin || hi != IntMax) _y->setRange(lo, hi);
}

void QacRangeGenElemI::arrayChanged(long i) {
  QacZTRIntVarI* a = _vars[i];
  if (_x->isBound()) {
    if (std::max(_x->getValue(), 0L) == i) {
      _y->setRange(a->getMin(), a->getMax());
      a->setRange(_y->getMin(), _y->getMax());
    }
    return;
  }
  long lo = IntMin, hi = IntMax, position;
  if (i == _minSupport && a->getOldMin() != a->getMin()) {
    lo = findMin(position);
    setSupport(&_minSupport, position);
  }
  if (i == _maxSupport && a->getOldMax() != a->getMax()) {
    hi = findMax(position);
    setSupport(&_maxSupport, position);
  }
  if (lo != IntMin || hi != IntMax) _y->setRange(lo, hi);
  if (a->getMin() > _y->getMax() || a->getMax() < _y->getMin()) _x->removeValue(i);
}

void QacRangeGenElemI::metaPostDemon(QacZTRDemonI* demon) {
  _y->whenRange(demon);
  _x->whenRange(demon);
  ForEachPositionBelow(_x, _size, [&](long p) { _vars[p]->whenRange(demon); });
}

bool QacRangeGenElemI::isViolated() const {
  bool meets = false;
  ForEachPositionBelow(_x, _size, [&](long p) {
    meets = meets || std::max(_vars[p]->getMin(), _y->getMin()) <= std::min(_vars[p]->getMax(), _y->getMax());
  });
  return !meets;
}

// Y != A[X] through a new z = A[X] over every position.
QacZTRConstraintI* QacRangeGenElemI::makeOpposite() {
  long lo = IntMax, hi = IntMin;
  for (long p = 0; p < _size; ++p) {
    lo = std::min(lo, _vars[p]->getMin());
    hi = std::max(hi, _vars[p]->getMax());
  }
  QacZTRIntVarI* z = QacZTRNewIntVar(_manager, lo, hi, nullptr);
  _manager->add(new (_manager) QacRangeGenElemI(_manager, z, _size, _vars, _x), nullptr);
  return QacNeq(_y, z);
}

void QacRangeGenElemResDemonI::display(std::ostream& out) const { out << "QacRangeGenElemResDemon"; }
void QacRangeGenElemIndexDemonI::display(std::ostream& out) const { out << "QacRangeGenElemIndexDemon"; }
void QacRangeGenElemArrayDemonI::display(std::ostream& out) const { out << "QacRangeGenElemArrayDemon"; }

QacRangeGenElemResDemonI* QacRangeGenElemResDemon(QacZTRManagerI* manager, QacRangeGenElemI* ct) {
  return new (manager->getHeap()) QacRangeGenElemResDemonI(manager, ct);
}

QacRangeGenElemIndexDemonI* QacRangeGenElemIndexDemon(QacZTRManagerI* manager, QacRangeGenElemI* ct) {
  return new (manager->getHeap()) QacRangeGenElemIndexDemonI(manager, ct);
}

QacRangeGenElemArrayDemonI* QacRangeGenElemArrayDemon(QacZTRManagerI* manager, QacRangeGenElemI* ct, long position) {
  return new (manager->getHeap()) QacRangeGenElemArrayDemonI(ct, position);
}
