#include "engine/core/arith/int_square.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/core/arith/int_sums.h"
#include "engine/core/interval/directed.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/views/square_views.h"

long QacZTRSquareI::_classId = QacZTRNewClassId();
long QacPosSquareI::_classId = QacZTRNewClassId();
long QacZTRIntAbsI::_classId = QacZTRNewClassId();
long QacIntSgnI::_classId = QacZTRNewClassId();

const long QacFloorOfSqrtQacIntMax = static_cast<long>(std::sqrt(double(QacIntMax)));

namespace {

inline long sign(long v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The smallest root g >= 1 with g^2 >= lo, and the largest r with r^2 <= hi
// (QacIntMax for an infinite hi); roots rounded outward, then to integers.
long lowRoot(long lo) {
  QacZTRRoundGuard guard;
  return static_cast<long>(std::ceil(QacZTRSqrtDown(double(lo))));
}
long highRoot(long hi) {
  if (hi >= QacIntMax) return QacIntMax;
  QacZTRRoundGuard guard;
  return static_cast<long>(std::floor(QacZTRSqrtUp(double(hi))));
}

// x must avoid (-g, g): a hole in a variable, bounds otherwise.
void avoidAround(QacZTRIntExpI* x, long g) {
  if (x->isVariable()) {
    static_cast<QacZTRIntVarI*>(x)->removeInterval(1 - g, g - 1);
    return;
  }
  long xmin = x->getMin(), xmax = x->getMax();
  if (xmin > -g) x->setMin(g);
  if (xmax < g) x->setMax(-g);
}

void displayCall(std::ostream& out, const char* name, const QacZTRIntExpI* x) {
  out << name;
  x->display(out);
  out << ")";
}

}  // namespace

long QacSaturatedSquare(long v) {
  double p = double(v) * double(v);
  return p > double(QacIntMax) ? QacIntMax : static_cast<long>(p);
}

void QacZTRSquareI::display(std::ostream& out) const { displayCall(out, " QacSquare(", _operand); }
void QacPosSquareI::display(std::ostream& out) const { displayCall(out, " QacSquare(", _operand); }
void QacZTRIntAbsI::display(std::ostream& out) const { displayCall(out, "QacAbs(", _operand); }
void QacIntSgnI::display(std::ostream& out) const { displayCall(out, "QacSign(", _operand); }

long QacZTRSquareI::getMin() const {
  long xmin = _operand->getMin();
  if (xmin >= 0) return QacSaturatedSquare(xmin);
  long xmax = _operand->getMax();
  return xmax > 0 ? 0 : QacSaturatedSquare(xmax);
}

long QacZTRSquareI::getMax() const {
  return std::max(QacSaturatedSquare(_operand->getMin()), QacSaturatedSquare(_operand->getMax()));
}

void QacZTRSquareI::setRange(long lo, long hi) {
  if (hi < 0 || lo > hi) fail();
  if (lo > 0) avoidAround(_operand, lowRoot(lo));
  long r = highRoot(hi);
  _operand->setRange(-r, r);
}

void QacPosSquareI::setRange(long lo, long hi) {
  if (hi < 0 || lo > hi) fail();
  _operand->setRange(lo > 0 ? lowRoot(lo) : 0, highRoot(hi));
}

QacZTRIntVarI* QacPosSquareI::createVariable() {
  if (_operand->getMax() > QacFloorOfSqrtQacIntMax) return QacRealIntExpI::createVariable();
  QacZTRIntVarI* x = _operand->getVariable();
  x->setRange(0, x->getMax());
  return QacBuildPosSquare(getManager(), x, getName());
}

long QacZTRIntAbsI::getMin() const { return std::max({-_operand->getMax(), _operand->getMin(), 0L}); }
long QacZTRIntAbsI::getMax() const { return std::max(_operand->getMax(), -_operand->getMin()); }

void QacZTRIntAbsI::setRange(long lo, long hi) {
  if (lo > 0) avoidAround(_operand, std::min(lo, QacIntMax + 1));
  _operand->setRange(-hi, hi);
}

long QacIntSgnI::getMin() const { return sign(_operand->getMin()); }
long QacIntSgnI::getMax() const { return sign(_operand->getMax()); }

void QacIntSgnI::setRange(long lo, long hi) {
  if (lo == 0 && hi == 0) {
    _operand->setValue(0);
    return;
  }
  if (lo > 1 || hi < -1 || lo > hi) fail();
  if (lo == 1)
    _operand->setMin(1);
  else if (lo == 0)
    _operand->setMin(0);
  if (hi == -1)
    _operand->setMax(-1);
  else if (hi == 0)
    _operand->setMax(0);
}

QacZTRIntExp QacSquare(QacZTRIntExp handle) {
  QacZTRIntExpI* x = handle.getImpl();
  QacZTRManagerI* m = x->getManager();
  if (x->getMin() < 0) return new (m) QacZTRSquareI(x);
  if (x->getMax() <= 1) return x;
  if (!x->isVariable() || x->getMax() > QacFloorOfSqrtQacIntMax) return new (m) QacPosSquareI(x);
  return QacBuildPosSquare(m, static_cast<QacZTRIntVarI*>(x), x->getName());
}

QacZTRIntExp QacZTRAbs(QacZTRIntExp handle) {
  QacZTRIntExpI* x = handle.getImpl();
  if (x->getMin() >= 0) return x;
  if (x->getMax() <= 0) return -handle;
  return new (x->getManager()) QacZTRIntAbsI(x);
}

QacZTRIntExp QacSgn(QacZTRIntExp handle) {
  QacZTRIntExpI* x = handle.getImpl();
  return new (x->getManager()) QacIntSgnI(x);
}
