#include "engine/core/views/offset_views.h"

#include <algorithm>
#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/views/multiple_views.h"
#include "engine/core/views/view_maps.h"

long QacIntAddVarI::_classId = QacZTRNewClassId();
long QacIntSubVarI::_classId = QacZTRNewClassId();
long QacNotBinaryVarI::_classId = QacZTRNewClassId();

long QacProxyIntVarI::getIndex() const {
  QacZTRIntExpI* basis = _x->getUnaryBasis();
  return basis->isVariable() ? static_cast<QacZTRIntVarI*>(basis)->_searchIndex : -1;
}

// ---------------------------------------------------------------------------
// x + c and c - x

void QacIntAddVarI::display(std::ostream& out) const {
  out << "(";
  _x->display(out);
  out << " + " << _map.c << ") ";
}

void QacIntSubVarI::display(std::ostream& out) const {
  out << "(" << _map.c << " - ";
  _x->display(out);
  out << ") ";
}

template <class Map>
QacDomainIndexerI* QacLinearViewT<Map>::getIndexer() {
  return new (getManager()) QacMappedIndexerI<Map>(_map, _x->getIndexer());
}

template <class Map>
QacDeltaIteratorI* QacLinearViewT<Map>::getDeltaIterator(void* buffer) const {
  return QacMappedDeltaIteratorI<Map>::build(buffer, _map, [this](void* b) { return _x->getDeltaIterator(b); });
}

template <class Map>
QacDeltaIteratorI* QacLinearViewT<Map>::getHoleIterator(void* buffer) const {
  return QacMappedDeltaIteratorI<Map>::build(buffer, _map, [this](void* b) { return _x->getHoleIterator(b); });
}

template class QacLinearViewT<QacOffsetMap>;
template class QacLinearViewT<QacMirrorMap>;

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

QacDomainIndexerI* QacNotBinaryVarI::getIndexer() {
  return new (getManager()) QacIntSubVarIndexerI(QacMirrorMap{1}, _x->getIndexer());
}

QacDeltaIteratorI* QacNotBinaryVarI::getDeltaIterator(void* buffer) const {
  return QacMappedDeltaIteratorI<QacMirrorMap>::build(buffer, {1}, [this](void* b) { return _x->getDeltaIterator(b); });
}

QacDeltaIteratorI* QacNotBinaryVarI::getHoleIterator(void* buffer) const {
  return QacMappedDeltaIteratorI<QacMirrorMap>::build(buffer, {1}, [this](void* b) { return _x->getHoleIterator(b); });
}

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
  return named<QacIntAddVarI>(manager, name, x, c);
}

QacZTRIntVarI* QacBuildIntSubVarI(QacZTRManagerI* manager, QacZTRIntVarI* x, long c, const char* name) {
  if (c == 1 && QacIsBinaryVar(x)) return named<QacNotBinaryVarI>(manager, name, x);
  if (c == 1 && x->getClassId() == QacNotBinaryVarI::GetClassId()) return static_cast<QacNotBinaryVarI*>(x)->_x;
  if (x->getClassId() == QacIntSubVarI::GetClassId()) {
    QacIntSubVarI* s = static_cast<QacIntSubVarI*>(x);
    return QacBuildIntAddVarI(manager, s->_x, c - s->_map.c, name);
  }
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
