#include "engine/core/farith/float_to_int.h"

#include <cfloat>
#include <cmath>
#include <ostream>

#include "engine/core/arith/int_bounds.h"
#include "engine/core/base/rtti.h"
#include "engine/core/farith/float_access.h"
#include "engine/core/vars/int_handles.h"

namespace {
const long SgnId = QacZTRNewClassId();
const long FloorId = QacZTRNewClassId();
const long CeilId = QacZTRNewClassId();
const long RoundId = QacZTRNewClassId();
const long ToIntId = QacZTRNewClassId();

// NaN clamps too: the comparisons below are false for it.
long clampLow(double v) { return v > -double(QacIntMax) ? long(v) : -QacIntMax; }
long clampHigh(double v) { return v < double(QacIntMax) ? long(v) : QacIntMax; }

void writeCall(std::ostream& out, const char* word, const QacZTRFloatExpI* x) {
  out << word;
  x->display(out);
  out << ") " << std::endl;
}

template <class Node>
QacZTRIntExp build(QacZTRFloatExp x) {
  QacZTRManagerI* m = x._getManagerI();
  return QacZTRIntExp(new (m) Node(m, x.getImpl()));
}
}  // namespace

long QacFloatSgnI::GetClassId() { return SgnId; }
long QacFloorI::GetClassId() { return FloorId; }
long QacCeilI::GetClassId() { return CeilId; }
long QacRoundI::GetClassId() { return RoundId; }
long QacFloatToIntI::GetClassId() { return ToIntId; }

void QacFloatExp2IntExpI::markDependency(QacIDemonI* demon) {
  if (!_manager->isInEditMode()) return _x->whenRange(demon);
  _manager->add(new (_manager) QacAwakenFloatVarI(_manager, _x, demon), nullptr);
}

bool QacFloatExp2IntExpI::same(const QacZTRExprI* e) const {
  if (e->getClassId() != getClassId()) return false;
  return static_cast<const QacFloatExp2IntExpI*>(e)->_x == _x;
}

// ---------------------------------------------------------------- sign

long QacFloatSgnI::getMin() const {
  const double l = _x->getMin();
  return l > 0 ? 1 : l == 0 ? 0 : -1;
}

long QacFloatSgnI::getMax() const {
  const double u = _x->getMax();
  return u < 0 ? -1 : u == 0 ? 0 : 1;
}

void QacFloatSgnI::setRange(long lo, long hi) {
  if (hi < lo) fail();
  if (lo == 0 && hi == 0) return _x->setValue(0);
  if (lo >= 0) {
    if (lo > 1 || (lo == 1 && _x->getMax() <= 0)) fail();
    _x->setRange(0, QacFloatInf);
  }
  if (hi > 0) return;
  if (hi < -1 || (hi == -1 && _x->getMin() >= 0)) fail();
  _x->setRange(-QacFloatInf, 0);
}

void QacFloatSgnI::display(std::ostream& out) const { writeCall(out, "QacSign(", _x); }

// ---------------------------------------------------------------- floor, ceiling

long QacFloorI::getMin() const { return clampLow(std::floor(_x->getMin())); }
long QacFloorI::getMax() const { return clampHigh(std::floor(_x->getMax())); }
void QacFloorI::setRange(long lo, long hi) { _x->setRange(double(lo), double(hi + 1)); }
void QacFloorI::display(std::ostream& out) const { writeCall(out, "QacFloor(", _x); }

long QacCeilI::getMin() const { return clampLow(std::ceil(_x->getMin())); }
long QacCeilI::getMax() const { return clampHigh(std::ceil(_x->getMax())); }
void QacCeilI::setRange(long lo, long hi) { _x->setRange(double(lo - 1), double(hi)); }
void QacCeilI::display(std::ostream& out) const { writeCall(out, "QacCeil(", _x); }

// ---------------------------------------------------------------- rounding, halves up

long QacRoundI::getMin() const {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  const double l = _x->getMin();
  const double v = QacZTRAddDown(l, 0.5);
  QacZTRSetRoundMode(saved);
  return clampLow(std::floor(v));
}

long QacRoundI::getMax() const {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  const double u = _x->getMax();
  const double v = QacZTRAddUp(u, 0.5);
  QacZTRSetRoundMode(saved);
  return clampHigh(std::floor(v));
}

void QacRoundI::setRange(long lo, long hi) {
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  const double l = QacZTRSubDown(double(lo), 0.5);
  const double u = QacZTRAddUp(double(hi), 0.5);
  QacZTRSetRoundMode(saved);
  _x->setRange(l, u);
}

void QacRoundI::display(std::ostream& out) const { writeCall(out, "QacRound(", _x); }

// ---------------------------------------------------------------- conversion

long QacFloatToIntI::getMin() const { return clampLow(std::ceil(_x->getMin())); }
long QacFloatToIntI::getMax() const { return clampHigh(std::floor(_x->getMax())); }

void QacFloatToIntI::setRange(long lo, long hi) {
  const double l = lo >= -(QacIntMax - 1) ? double(lo) : -DBL_MAX;
  const double u = hi <= QacIntMax - 1 ? double(hi) : DBL_MAX;
  _x->setRange(l, u);
}

void QacFloatToIntI::display(std::ostream& out) const { writeCall(out, "QacFloatToInt(", _x); }

QacZTRIntExp QacSgn(QacZTRFloatExp x) { return build<QacFloatSgnI>(x); }
QacZTRIntExp QacFloor(QacZTRFloatExp x) { return build<QacFloorI>(x); }
QacZTRIntExp QacCeil(QacZTRFloatExp x) { return build<QacCeilI>(x); }
QacZTRIntExp QacRound(QacZTRFloatExp x) { return build<QacRoundI>(x); }
QacZTRIntExp QacFloatToInt(QacZTRFloatExp x) { return build<QacFloatToIntI>(x); }
