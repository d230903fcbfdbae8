#include "engine/core/views/multiple_views.h"

#include <algorithm>
#include <climits>
#include <new>
#include <ostream>
#include <type_traits>

#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/views/view_maps.h"

long QacIntMulPosVarI::_classId = QacZTRNewClassId();
long QacIntMulPosDomainVarI::_classId = QacZTRNewClassId();

namespace {

// Bounds given as the extreme 64-bit values are absent.
constexpr long kAbsent = LONG_MAX;

void displayMultiple(std::ostream& out, const QacZTRIntVarI* x, long a) {
  out << "(";
  x->display(out);
  out << " * " << a << ") ";
}

// The view's values of b's removed value: 1 - b.min is the value b lost.
class BoolMultipleDelta final : public QacSimpleDeltaIteratorI<BoolMultipleDelta> {
 public:
  BoolMultipleDelta(long pending, long a) : _pending(pending), _a(a) {}
  bool next(long& v) override {
    if (_pending < 0) return false;
    v = _pending * _a;
    _pending = -1;
    return true;
  }

 private:
  long _pending;
  long _a;
};

class BoolMultipleIndexer final : public QacDomainIndexerI {
 public:
  explicit BoolMultipleIndexer(long a) : _a(a) {}
  long doGetValue(long index) const override { return index == 0 ? 0 : _a; }
  long doGetIndex(long value) const override { return value == 0 ? 0 : 1; }
  long doGetSize() const override { return 2; }

 private:
  long _a;
};

}  // namespace

// ---------------------------------------------------------------------------
// a * x

template <class Base>
void QacMulPosViewT<Base>::display(std::ostream& out) const { displayMultiple(out, this->_x, _a); }

template <class Base>
void QacMulPosViewT<Base>::setValue(long v) {
  if (!isMultiple(v)) this->fail();
  w()->setValue(v / _a);
}

template <class Base>
void QacMulPosViewT<Base>::setMin(long v) {
  if (v != -kAbsent) w()->setMin(QacZTRUpDiv(v, _a));
}

template <class Base>
void QacMulPosViewT<Base>::setMax(long v) {
  if (v != kAbsent) w()->setMax(QacZTRDownDiv(v, _a));
}

template <class Base>
void QacMulPosViewT<Base>::setRange(long lo, long hi) {
  w()->setRange(lo == -kAbsent ? lo : QacZTRUpDiv(lo, _a), hi == kAbsent ? hi : QacZTRDownDiv(hi, _a));
}

template <class Base>
long QacMulPosViewT<Base>::getNextHigher(long v) const {
  long q = QacZTRDownDiv(v, _a), r = w()->getNextHigher(q);
  return r == q ? v : _a * r;
}

template <class Base>
long QacMulPosViewT<Base>::getNextLower(long v) const {
  long q = QacZTRUpDiv(v, _a), r = w()->getNextLower(q);
  return r == q ? v : _a * r;
}

template <class Base>
void QacMulPosViewT<Base>::setDomainUsingVar(QacZTRIntVarI* y) {
  const long ymin = y->getMin(), ymax = y->getMax();
  const long lo = std::max(_a * w()->getMin(), ymin), hi = std::min(_a * w()->getMax(), ymax);
  w()->setRange(QacZTRUpDiv(lo, _a), QacZTRDownDiv(hi, _a));
  this->removeImagesOutside(y, [a = _a](long w) { return a * w; });
}

template <class Base>
QacDomainIndexerI* QacMulPosViewT<Base>::getIndexer() {
  return new (this->getManager()) QacIntMulPosVarIndexerI(QacMultipleMap{_a}, w()->getIndexer());
}

template <class Base>
QacDeltaIteratorI* QacMulPosViewT<Base>::getDeltaIterator(void* buffer) const {
  if constexpr (std::is_same_v<Base, QacProxyDomainIntVarI>)
    return QacDomainViewDeltaIterator(buffer, QacMultipleMap{_a}, w());
  else
    return QacMappedDeltaIteratorI<QacMultipleMap>::build(buffer, {_a}, [this](void* b) { return w()->getDeltaIterator(b); });
}

template <class Base>
QacDeltaIteratorI* QacMulPosViewT<Base>::getHoleIterator(void* buffer) const {
  if constexpr (std::is_same_v<Base, QacProxyDomainIntVarI>)
    return QacDomainViewHoleIterator(buffer, QacMultipleMap{_a}, w());
  else
    return QacMappedDeltaIteratorI<QacMultipleMap>::build(buffer, {_a}, [this](void* b) { return w()->getHoleIterator(b); });
}

template class QacMulPosViewT<QacProxyIntVarI>;
template class QacMulPosViewT<QacProxyDomainIntVarI>;

// ---------------------------------------------------------------------------
// a * b

void QacIntMulPosBoolVarI::display(std::ostream& out) const { displayMultiple(out, _x, _a); }

void QacIntMulPosBoolVarI::setValue(long v) {
  if (v == 0)
    _x->setValue(0);
  else if (v == _a)
    _x->setValue(1);
  else
    fail();
}

void QacIntMulPosBoolVarI::setMin(long v) {
  if (v > _a) fail();
  if (v > 0) _x->setValue(1);
}

void QacIntMulPosBoolVarI::setMax(long v) {
  if (v < 0) fail();
  if (v < _a) _x->setValue(0);
}

long QacIntMulPosBoolVarI::getNextHigher(long v) const {
  const long lo = _a * _x->getMin(), hi = _a * _x->getMax();
  if (v < lo) return lo;
  return hi > v ? hi : v;
}

long QacIntMulPosBoolVarI::getNextLower(long v) const {
  const long lo = _a * _x->getMin(), hi = _a * _x->getMax();
  if (hi < v) return hi;
  return lo < v ? lo : v;
}

void QacIntMulPosBoolVarI::setDomainUsingVar(QacZTRIntVarI* y) {
  if (!_x->isBound()) {
    _x->setRange(y->isInDomain(0) ? 0 : 1, y->isInDomain(_a) ? 1 : 0);
    return;
  }
  if (!y->isInDomain(_a * _x->getMin())) fail();
}

QacDomainIndexerI* QacIntMulPosBoolVarI::getIndexer() { return new (getManager()) BoolMultipleIndexer(_a); }

QacDeltaIteratorI* QacIntMulPosBoolVarI::getDeltaIterator(void* buffer) const {
  if (!buffer) return nullptr;
  return new (buffer) BoolMultipleDelta(1 - _x->getMin(), _a);
}

QacDeltaIteratorI* QacIntMulPosBoolVarI::getHoleIterator(void* buffer) const {
  if (!buffer) return nullptr;
  return new (buffer) QacEmptyDeltaIterator();
}

QacZTRIntVarI* QacBuildIntMulPosVarI(QacZTRManagerI* manager, QacZTRIntVarI* x, long a, const char* name) {
  if (a == 1) return x;
  if (a == 0) return QacGetNullIntConst(manager)->getVariable();
  QacZTRIntVarI* view;
  if (QacIsBinaryVar(x))
    view = new (manager) QacIntMulPosBoolVarI(manager, x, a);
  else if (x->getClassId() == QacDomainIntVarI::GetClassId())
    view = new (manager) QacIntMulPosDomainVarI(manager, static_cast<QacDomainIntVarI*>(x), a);
  else
    view = new (manager) QacIntMulPosVarI(manager, x, a);
  if (name) view->setName(name);
  return view;
}
