#include "engine/core/arith/int_sums.h"

#include <ostream>

#include "engine/core/arith/int_mul.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/views/offset_views.h"

long QacZTRIntAddI::_classId = QacZTRNewClassId();
long QacOverflowIntAddI::_classId = QacZTRNewClassId();
long QacZTRIntSubI::_classId = QacZTRNewClassId();
long QacOverflowIntSubI::_classId = QacZTRNewClassId();
long QacZTROppI::_classId = QacZTRNewClassId();
long QacNotBinaryI::_classId = QacZTRNewClassId();
long QacZTRAddI::_classId = QacZTRNewClassId();
long QacOverflowAddI::_classId = QacZTRNewClassId();
long QacBinaryAddI::_classId = QacZTRNewClassId();
long QacZTRSubI::_classId = QacZTRNewClassId();
long QacOverflowSubI::_classId = QacZTRNewClassId();

namespace {

inline bool finiteSum(double s) { return s > -double(QacIntMax) && s < double(QacIntMax); }

inline QacZTRManagerI* managerOf(QacZTRIntExpI* x) { return x->getManager(); }

}  // namespace

template <class Bounds>
void QacIntAddT<Bounds>::display(std::ostream& out) const {
  out << "(" << _constant << " + ";
  _operand->display(out);
  out << ") ";
}

template <class Bounds>
void QacIntSubT<Bounds>::display(std::ostream& out) const {
  out << "(" << _constant << " - ";
  _operand->display(out);
  out << ") ";
}

template <class Bounds>
void QacAddT<Bounds>::display(std::ostream& out) const {
  out << "(";
  _first->display(out);
  out << " + ";
  _second->display(out);
  out << ")";
}

template <class Bounds>
void QacSubT<Bounds>::display(std::ostream& out) const {
  out << "(";
  _first->display(out);
  out << " - ";
  _second->display(out);
  out << ")";
}

template class QacIntAddT<QacPlainBounds>;
template class QacIntAddT<QacSaturatedBounds>;
template class QacIntSubT<QacPlainBounds>;
template class QacIntSubT<QacSaturatedBounds>;
template class QacAddT<QacPlainBounds>;
template class QacAddT<QacSaturatedBounds>;
template class QacSubT<QacPlainBounds>;
template class QacSubT<QacSaturatedBounds>;

void QacZTROppI::display(std::ostream& out) const {
  out << "(- ";
  _operand->display(out);
  out << ") ";
}

void QacNotBinaryI::display(std::ostream& out) const {
  out << "(1 - ";
  _operand->display(out);
  out << ") ";
}

QacZTRIntVarI* QacZTRIntAddI::createVariable() {
  return QacBuildIntAddVarI(getManager(), _operand->getVariable(), _constant, getName());
}

QacZTRIntVarI* QacZTRIntSubI::createVariable() {
  return QacBuildIntSubVarI(getManager(), _operand->getVariable(), _constant, getName());
}

QacZTRIntVarI* QacNotBinaryI::createVariable() {
  return QacBuildIntSubVarI(getManager(), _operand->getVariable(), 1, getName());
}

QacZTRIntExpI* QacAdd(QacZTRIntExpI* x, long c) {
  if (possibleIntOverflowIfAdd(x, c)) return new (managerOf(x)) QacOverflowIntAddI(x, c);
  return new (managerOf(x)) QacZTRIntAddI(x, c);
}

QacZTRIntExpI* QacSub(long c, QacZTRIntExpI* x) {
  if (possibleIntOverflowIfSub(c, x)) return new (managerOf(x)) QacOverflowIntSubI(c, x);
  if (c == 1) {
    if (QacIsBinaryVar(x)) return new (managerOf(x)) QacNotBinaryI(static_cast<QacBinaryVarI*>(x));
    if (x->getClassId() == QacNotBinaryI::GetClassId()) return static_cast<QacNotBinaryI*>(x)->_operand;
  }
  return new (managerOf(x)) QacZTRIntSubI(c, x);
}

QacZTRIntExpI* QacSub(QacZTRIntExpI* x) {
  QacZTRIntExpI* zero = QacGetNullIntConst(managerOf(x));
  if (x == zero) return zero;
  return new (managerOf(x)) QacZTROppI(x);
}

QacZTRIntExp operator+(QacZTRIntExp handle, long c) {
  QacZTRIntExpI* x = handle.getImpl();
  if (c == 0) return x;
  if (x->isBound()) {
    long v = x->getMin();
    if (QacIsFiniteInt(c) && QacIsFiniteInt(v) && finiteSum(double(c) + double(v)))
      return QacIntConst(managerOf(x), c + v);
  }
  return QacAdd(x, c);
}

QacZTRIntExp operator+(long c, QacZTRIntExp x) { return x + c; }

// x - c is x + (-c); -c stays within the engine's range.
QacZTRIntExp operator-(QacZTRIntExp x, long c) { return x + (-c); }

QacZTRIntExp operator-(long c, QacZTRIntExp handle) {
  QacZTRIntExpI* x = handle.getImpl();
  if (c == 0) return -handle;
  if (x->isBound()) {
    if (!QacIsFiniteInt(c)) return new (managerOf(x)) QacOverflowIntSubI(c, x);
    long v = x->getMin();
    if (QacIsFiniteInt(v) && finiteSum(double(c) - double(v))) return QacIntConst(managerOf(x), c - v);
  }
  return QacSub(c, x);
}

QacZTRIntExp operator-(QacZTRIntExp handle) {
  QacZTRIntExpI* x = handle.getImpl();
  if (x->isBound()) return QacIntConst(managerOf(x), -x->getMin());
  return QacSub(x);
}

QacZTRIntExpI* QacAdd(QacZTRIntExpI* x, QacZTRIntExpI* y) {
  QacZTRManagerI* m = managerOf(x);
  if (possibleIntOverflowIfAdd(x, y)) return new (m) QacOverflowAddI(x, y);
  if (QacIsBinaryVar(x) && QacIsBinaryVar(y))
    return new (m) QacBinaryAddI(static_cast<QacBinaryVarI*>(x), static_cast<QacBinaryVarI*>(y));
  return new (m) QacZTRAddI(x->getVariable(), y->getVariable());
}

QacZTRIntExpI* QacSub(QacZTRIntExpI* x, QacZTRIntExpI* y) {
  QacZTRManagerI* m = managerOf(x);
  if (possibleIntOverflowIfSub(x, y)) return new (m) QacOverflowSubI(x, y);
  return new (m) QacZTRSubI(x, y);
}

QacZTRIntExp operator+(QacZTRIntExp hx, QacZTRIntExp hy) {
  QacZTRIntExpI *x = hx.getImpl(), *y = hy.getImpl();
  if (x == y) return 2 * hx;
  if (x->isBound()) return hy + x->getMin();
  if (y->isBound()) return hx + y->getMin();
  if (x->getClassId() == QacZTROppI::GetClassId()) return hy - QacZTRIntExp(static_cast<QacZTROppI*>(x)->_operand);
  if (y->getClassId() == QacZTROppI::GetClassId()) return hx - QacZTRIntExp(static_cast<QacZTROppI*>(y)->_operand);
  return QacAdd(x, y);
}

QacZTRIntExp operator-(QacZTRIntExp hx, QacZTRIntExp hy) {
  QacZTRIntExpI *x = hx.getImpl(), *y = hy.getImpl();
  QacZTRIntExpI* zero = QacGetNullIntConst(managerOf(x));
  if (x == y) return zero;
  if (x->isBound()) return x->getMin() - hy;
  if (y->isBound()) return hx - y->getMin();
  return QacSub(x, y);
}
