#include "engine/core/views/offset_views.h"

#include <algorithm>
#include <ostream>
#include <type_traits>

#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/vars/binary_var.h"
#include "engine/model/errors/reporter.h"
#include "engine/core/views/multiple_views.h"
#include "engine/core/views/view_maps.h"

long QacIntAddVarI::_classId = QacZTRNewClassId();
long QacIntSubVarI::_classId = QacZTRNewClassId();
long QacNotBinaryVarI::_classId = QacZTRNewClassId();
long QacIntAddDomainVarI::_classId = QacZTRNewClassId();
long QacIntSubDomainVarI::_classId = QacZTRNewClassId();

long QacProxyIntVarI::getIndex() const {
  QacZTRIntExpI* basis = _x->getUnaryBasis();
  return basis->isVariable() ? static_cast<QacZTRIntVarI*>(basis)->_searchIndex : -1;
}

// ---------------------------------------------------------------------------
// x + c and c - x

namespace {

void DisplayOffset(std::ostream& out, const QacZTRIntVarI* x, long c) {
  out << "(";
  x->display(out);
  out << " + " << c << ") ";
}

void DisplayMirror(std::ostream& out, const QacZTRIntVarI* x, long c) {
  out << "(" << c << " - ";
  x->display(out);
  out << ") ";
}

}  // namespace

void QacIntAddVarI::display(std::ostream& out) const { DisplayOffset(out, _x, _map.c); }
void QacIntSubVarI::display(std::ostream& out) const { DisplayMirror(out, _x, _map.c); }
void QacIntAddDomainVarI::display(std::ostream& out) const { DisplayOffset(out, _x, _map.c); }
void QacIntSubDomainVarI::display(std::ostream& out) const { DisplayMirror(out, _x, _map.c); }

// Over a general-domain x the view numbers and iterates x directly.
template <class Map, class Base>
QacDomainIndexerI* QacLinearViewT<Map, Base>::getIndexer() {
  if constexpr (std::is_same_v<Base, QacProxyDomainIntVarI>)
    return new (this->getManager()) QacDomainViewIndexerT<Map>(w(), _map.c);
  else
    return new (this->getManager()) QacMappedIndexerI<Map>(_map, w()->getIndexer());
}

template <class Map, class Base>
QacDeltaIteratorI* QacLinearViewT<Map, Base>::getDeltaIterator(void* buffer) const {
  if constexpr (std::is_same_v<Base, QacProxyDomainIntVarI>)
    return QacDomainViewDeltaIterator(buffer, _map, w());
  else
    return QacMappedDeltaIteratorI<Map>::build(buffer, _map, [this](void* b) { return w()->getDeltaIterator(b); });
}

template <class Map, class Base>
QacDeltaIteratorI* QacLinearViewT<Map, Base>::getHoleIterator(void* buffer) const {
  if constexpr (std::is_same_v<Base, QacProxyDomainIntVarI>)
    return QacDomainViewHoleIterator(buffer, _map, w());
  else
    return QacMappedDeltaIteratorI<Map>::build(buffer, _map, [this](void* b) { return w()->getHoleIterator(b); });
}

template class QacLinearViewT<QacOffsetMap>;
template class QacLinearViewT<QacMirrorMap>;
template class QacLinearViewT<QacOffsetMap, QacProxyDomainIntVarI>;
template class QacLinearViewT<QacMirrorMap, QacProxyDomainIntVarI>;

// ---------------------------------------------------------------------------
// 1 - b

void QacNotBinaryVarI::display(std::ostream& out) const {
  out << "(1 - ";
  _x->display(out);
  out << ") ";
}

void QacNotBinaryVarI::setMin(long v) {
  if (v > 0) _x->setMax(1 - v);
}

void QacNotBinaryVarI::setMax(long v) {
  if (v >= 1) return;
  if (v < 0) fail();
  _x->setMin(1);
}

void QacNotBinaryVarI::setRange(long lo, long hi) {
  if (hi < 0) fail();
  _x->setRange(1 - hi, 1 - std::max(lo, 0L));
}

void QacNotBinaryVarI::setDomainUsingVar(QacZTRIntVarI* y) {
  const long ymin = y->getMin(), ymax = y->getMax();
  _x->setRange(1 - std::min(ymax, 1 - _x->getMin()), 1 - std::max(1 - _x->getMax(), ymin));
  removeImagesOutside(y, [](long w) { return 1 - w; });
}

QacDomainIndexerI* QacNotBinaryVarI::getIndexer() { return new (getManager()) QacNotBinaryVarIndexerI(); }

// The view lost b's value when b was fixed: 1 for b = 1, 0 for b = 0.
QacDeltaIteratorI* QacNotBinaryVarI::getDeltaIterator(void* buffer) const {
  if (!buffer) return nullptr;
  if (!_x->isBound()) return new (buffer) QacEmptyDeltaIterator();
  return new (buffer) QacBinaryVarIDeltaIterator(_x->getMin());
}

QacDeltaIteratorI* QacNotBinaryVarI::getHoleIterator(void* buffer) const {
  return buffer ? new (buffer) QacEmptyDeltaIterator() : nullptr;
}

void QacViewIteratorChainTooDeep() { QacThrowExceptionOutOfArrayBounds(); }

// ---------------------------------------------------------------------------
// Builders

namespace {

template <class View, class... Args>
QacZTRIntVarI* named(QacZTRManagerI* manager, const char* name, Args... args) {
  View* view = new (manager) View(manager, args...);
  if (name) view->setName(name);
  return view;
}

}  // namespace

QacZTRIntVarI* QacBuildIntAddVarI(QacZTRManagerI* manager, QacZTRIntVarI* x, long c, const char* name) {
  if (x->getClassId() == QacDomainIntVarI::GetClassId())
    return named<QacIntAddDomainVarI>(manager, name, static_cast<QacDomainIntVarI*>(x), c);
  return named<QacIntAddVarI>(manager, name, x, c);
}

QacZTRIntVarI* QacBuildIntSubVarI(QacZTRManagerI* manager, QacZTRIntVarI* x, long c, const char* name) {
  if (c == 1 && QacIsBinaryVar(x)) return named<QacNotBinaryVarI>(manager, name, x);
  if (c == 1 && x->getClassId() == QacNotBinaryVarI::GetClassId()) return static_cast<QacNotBinaryVarI*>(x)->_x;
  if (x->getClassId() == QacIntSubVarI::GetClassId()) {
    QacIntSubVarI* s = static_cast<QacIntSubVarI*>(x);
    return QacBuildIntAddVarI(manager, s->_x, c - s->_map.c, name);
  }
  if (x->getClassId() == QacDomainIntVarI::GetClassId())
    return named<QacIntSubDomainVarI>(manager, name, static_cast<QacDomainIntVarI*>(x), c);
  return named<QacIntSubVarI>(manager, name, x, c);
}

QacZTRIntVarI* QacAffine(long a, QacZTRIntVarI* x, long b, const char* name) {
  QacZTRManagerI* manager = x->getManager();
  QacZTRIntVarI* result;
  if (a == 0)
    result = new (manager) QacZTRIntConstI(manager, b);
  else if (a == 1)
    result = b == 0 ? x : QacBuildIntAddVarI(manager, x, b, nullptr);
  else if (a == -1)
    result = QacBuildIntSubVarI(manager, x, b, nullptr);
  else if (a < -1)
    result = QacBuildIntSubVarI(manager, QacBuildIntMulPosVarI(manager, x, -a, nullptr), b, nullptr);
  else {
    result = QacBuildIntMulPosVarI(manager, x, a, nullptr);
    if (b != 0) result = QacBuildIntAddVarI(manager, result, b, nullptr);
  }
  if (name) result->setName(name);
  return result;
}
