#include "engine/core/views/eq_expr.h"

#include <new>
#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/views/view_maps.h"

// ---------------------------------------------------------------------------
// b = (x = c)

QacZTREqConstraintExpr::QacZTREqConstraintExpr(QacZTRManagerI* manager, QacZTRIntVarI* x, long c)
    : QacProxyIntVarI(manager, x), _c(c), _handler(manager) {}

void QacZTREqConstraintExpr::Handler::process() {
  _state = Touched | Processing;
  wakeAll(_demons.getDemons(), _pushStamp, _manager->_queue->_stepStamp);
  _state &= Touched;
}

void QacZTREqConstraintExpr::Handler::display(std::ostream& out) const { out << "QacZTREqConstraintExpr"; }

void QacZTREqConstraintExpr::Delayer::post() {
  if (!_expr->onePossible() || _expr->fixedToC()) return;
  _expr->_x->whenDomain(new (getManager()) SubDemon(_expr));
}

void QacZTREqConstraintExpr::SubDemon::propagate() {
  if (_expr->onePossible() && !_expr->fixedToC()) return;
  getManager()->inhibit(this);
  _expr->_handler.genericPush();
}

void QacZTREqConstraintExpr::when(QacIDemonI* demon) {
  _handler._demons.addConstraint(_handler.getManager(), demon);
  if (_handler.isWaiting()) demon->propagateOn(&_handler);
}

void QacZTREqConstraintExpr::setValue(long k) {
  if (k == 1)
    setOne();
  else if (k == 0)
    setZero();
  else
    fail();
}

void QacZTREqConstraintExpr::setMin(long m) {
  if (m > 1) fail();
  if (m == 1) setOne();
}

void QacZTREqConstraintExpr::setMax(long m) {
  if (m < 0) fail();
  if (m == 0) setZero();
}

void QacZTREqConstraintExpr::setRange(long lo, long hi) {
  if (hi < lo || lo > 1 || hi < 0) fail();
  if (lo == 1)
    setOne();
  else if (hi == 0)
    setZero();
}

void QacZTREqConstraintExpr::removeValue(long k) {
  if (k == 0)
    setOne();
  else if (k == 1)
    setZero();
}

void QacZTREqConstraintExpr::removeInterval(long lo, long hi) {
  if (hi < lo || lo > 1 || hi < 0) return;
  if (lo == 1)
    setZero();
  else if (hi == 0)
    setOne();
  else
    fail();
}

// Keeps 0 and / or 1; neither fails.
void QacZTREqConstraintExpr::restrictTo(bool zero, bool one) {
  if (zero && one) return;
  if (one) return setOne();
  if (zero) return setZero();
  setOne();
  setZero();
}

void QacZTREqConstraintExpr::setDomain(long n, const long* values) {
  bool zero = false, one = false;
  for (long i = 0; i < n; ++i) zero |= values[i] == 0, one |= values[i] == 1;
  restrictTo(zero, one);
}

long QacZTREqConstraintExpr::getNextHigher(long k) const {
  if (k < 0) return zeroPossible() ? 0 : 1;
  if (k == 0) return onePossible() ? 1 : 0;
  return k;
}

long QacZTREqConstraintExpr::getNextLower(long k) const {
  if (k > 1) return onePossible() ? 1 : 0;
  if (k == 1) return zeroPossible() ? 0 : 1;
  return k;
}

long QacZTREqConstraintExpr::getNextDeltaHigher(long k) const {
  if (k < 0) return zeroPossible() ? 0 : 1;
  if (k == 0) return onePossible() ? 0 : 1;
  return k;
}

QacDomainIndexerI* QacZTREqConstraintExpr::getIndexer() {
  return new (getManager()) QacZTRRangeIndexerI(getMin(), getMax());
}

QacDeltaIteratorI* QacZTREqConstraintExpr::getDeltaIterator(void* buffer) const {
  if (!buffer) return nullptr;
  if (getMin() == getMax()) return new (buffer) QacBinaryVarIDeltaIterator(1 - getMin());
  return new (buffer) QacEmptyDeltaIterator();
}

QacDeltaIteratorI* QacZTREqConstraintExpr::getHoleIterator(void* buffer) const {
  if (!buffer) return nullptr;
  return new (buffer) QacEmptyDeltaIterator();
}

QacZTREqConstraintExpr* QacZTRMakeEqConstraintExpr(QacZTRIntVarI* x, long c) {
  QacZTRManagerI* m = x->getManager();
  QacZTREqConstraintExpr* b = new (m) QacZTREqConstraintExpr(m, x, c);
  if (b->onePossible() && !b->fixedToC()) m->add(new (m) QacZTREqConstraintExpr::Delayer(b));
  return b;
}

// ---------------------------------------------------------------------------
// e = c, e != c

void QacCstExpressionEqConstraintI::post() { _expr->markDependency(new (getManager()) QacAwakenVarCstDemonI(_expr, _c)); }
void QacCstExpressionEqConstraintI::propagate() { _expr->setRange(_c, _c); }
bool QacCstExpressionEqConstraintI::isViolated() const { return _c < _expr->getMin() || _c > _expr->getMax(); }
QacZTRConstraintI* QacCstExpressionEqConstraintI::makeOpposite() {
  return new (getManager()) QacCstExpressionNEqConstraintI(_expr, _c);
}

void QacCstExpressionNEqConstraintI::post() { _expr->markDependency(this); }
void QacCstExpressionNEqConstraintI::propagate() {
  if (_expr->getMin() == _c) _expr->setRange(_c + 1, QacIntMax);
  if (_expr->getMax() == _c) _expr->setRange(QacIntMin, _c - 1);
}
bool QacCstExpressionNEqConstraintI::isViolated() const { return _expr->getMin() == _c && _expr->getMax() == _c; }
QacZTRConstraintI* QacCstExpressionNEqConstraintI::makeOpposite() {
  return new (getManager()) QacCstExpressionEqConstraintI(_expr, _c);
}

void QacAwakenVarCstDemonI::propagate() {
  if (_expr->hasVariable()) _expr->getVariable()->setRange(_c, _c);
  _expr->setRange(_c, _c);
}

QacZTRConstraintI* QacCstExpressionEqConstraint(QacZTRIntExp e, long c) {
  return new (e._getManagerI()) QacCstExpressionEqConstraintI(e.getImpl(), c);
}

QacZTRConstraintI* QacCstExpressionNEqConstraint(QacZTRIntExp e, long c) {
  return new (e._getManagerI()) QacCstExpressionNEqConstraintI(e.getImpl(), c);
}
