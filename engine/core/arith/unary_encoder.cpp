#include "engine/core/arith/unary_encoder.h"

#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/util/usage_error.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/iterators.h"

QacZTRUnaryEncoderI::QacZTRUnaryEncoderI(long n, QacZTRIntVarI* x, QacBinaryVarI** b, bool exactlyOne)
    : QacZTRConstraintI(x->getManager()), _n(n), _x(x), _b(b), _exactlyOne(exactlyOne) {}

void QacZTRUnaryEncoderI::post() {
  QacZTRManagerI* m = getManager();
  if (!_x->isBound()) _x->whenDomain(new (m) QacZTRUnaryEncoderDemonII(m, this));
  for (long i = 0; i < _n; ++i)
    if (!_b[i]->isBound()) _b[i]->whenValue(new (m) QacZTRUnaryEncoderDemonBI(m, this, i));
}

void QacZTRUnaryEncoderI::propagate() {
  _x->setRange(0, _exactlyOne ? _n - 1 : _n);
  for (long i = 0; i < _n; ++i) {
    if (_b[i]->_max == 0)
      _x->removeValue(i);
    else if (!_x->isInDomain(i))
      _b[i]->setZero();
  }
  if (_x->isBound() && _x->getMin() < _n) _b[_x->getMin()]->setOne();
}

void QacZTRUnaryEncoderDemonII::propagate() {
  QacZTRUnaryEncoderI* e = _encoder;
  QacZTRIntVarI* x = e->_x;
  if (x->isBound() && x->getMin() >= 0 && x->getMin() < e->_n) e->_b[x->getMin()]->setOne();
  QacDeltaIteratorI* it = x->getDeltaIterator(getManager()->_deltaMemory);
  for (long v; it && it->next(v);)
    if (v >= 0 && v < e->_n && e->_b[v]->_max != 0) e->_b[v]->setZero();
}

void QacZTRUnaryEncoderDemonII::display(std::ostream& out) const { out << "QacZTRUnaryEncoderDemonI"; }

void QacZTRUnaryEncoderDemonBI::propagate() {
  QacBinaryVarI* b = _encoder->_b[_i];
  if (b->_min == 1)
    _encoder->_x->setValue(_i);
  else
    _encoder->_x->removeValue(_i);
}

void QacZTRUnaryEncoderDemonBI::display(std::ostream& out) const { out << "QacZTRUnaryEncoderDemonB"; }

bool QacZTRCheckAllBinary(long n, QacZTRIntVarI* const* vars) {
  for (long i = 0; i < n; ++i)
    if (vars[i]->getClassId() != QacBinaryVarI::GetClassId()) return false;
  return true;
}

bool QacZTRCheckAllBinary(QacZTRIntVarArray vars) { return QacZTRCheckAllBinary(vars._getSize(), vars.getImpl()); }

QacZTRUnaryEncoderI* QacZTRUnaryEncoder(long n, QacZTRIntVarI* x, QacBinaryVarI** b) {
  return new (x->getManager()) QacZTRUnaryEncoderI(n, x, b);
}

// The entries are checked to be 0-1 variables before they are taken as such.
QacZTRUnaryEncoderI* QacZTRUnaryEncoder(long n, QacZTRIntVarI* x, QacZTRIntVarI** b) {
  QacZTRManagerI* m = x->getManager();
  if (!QacZTRCheckAllBinary(n, b)) m->getErrorReporter()->error(29, "QacZTRUnaryEncoder", "bad index");
  QacBinaryVarI** bits = static_cast<QacBinaryVarI**>(m->allocate(sizeof(QacBinaryVarI*) * size_t(n)));
  for (long i = 0; i < n; ++i) bits[i] = static_cast<QacBinaryVarI*>(b[i]);
  return QacZTRUnaryEncoder(n, x, bits);
}

QacZTRConstraintI* QacZTRUnaryEncoderLe(QacZTRIntVar x, QacZTRIntVarArray b) {
  return QacZTRUnaryEncoder(b._getSize(), x.getVarImpl(), b.getImpl());
}

// x < n with the encoder: the encoder keeps x within [0, n - 1] itself.
QacZTRConstraintI* QacZTRUnaryEncoderEq(QacZTRIntVar x, QacZTRIntVarArray b) {
  QacZTRUnaryEncoderI* encoder = QacZTRUnaryEncoder(b._getSize(), x.getVarImpl(), b.getImpl());
  encoder->_exactlyOne = x._getMax() >= b._getSize();
  return encoder;
}
