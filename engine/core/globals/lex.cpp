#include "engine/core/globals/lex.h"

#include <ostream>

#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/usage_error.h"
#include "engine/core/vars/int_exp.h"

using QacLexDemonI = QacZTRIndexDemonI<QacZTRLexCtI, &QacZTRLexCtI::propagateAt>;

QacZTRLexCtI::QacZTRLexCtI(QacZTRManagerI* manager, QacZTRIntVarI* const* x, QacZTRIntVarI* const* y, long n)
    : QacZTRConstraintI(manager), _x(QacHeapArray<QacZTRIntVarI*>(manager, n)),
      _y(QacHeapArray<QacZTRIntVarI*>(manager, n)), _alpha(manager, 0), _beta(manager, 0) {
  for (long i = 0; i < n; ++i) {
    if (x[i] == y[i]) continue;
    _x[_size] = x[i];
    _y[_size] = y[i];
    ++_size;
  }
}

void QacZTRLexCtI::post() {
  _xDemons = QacHeapArray<QacIDemonI*>(_manager, _size);
  _yDemons = QacHeapArray<QacIDemonI*>(_manager, _size);
  for (long i = 0; i < _size; ++i) {
    if (!_x[i]->isBound()) _x[i]->whenRange(_xDemons[i] = new (_manager) QacLexDemonI(this, i, "QacLexDemon"));
    if (!_y[i]->isBound()) _y[i]->whenRange(_yDemons[i] = new (_manager) QacLexDemonI(this, i, "QacLexDemon"));
  }
}

void QacZTRLexCtI::metaPostDemon(QacZTRDemonI*) {
  _manager->getErrorReporter()->error(41, "constraint without metaPostDemon", "QacZTRLexCtI ",
                                      static_cast<const void*>(this));
}

void QacZTRLexCtI::switchOff(long i) {
  if (!_xDemons) return;
  if (_xDemons[i]) _manager->inhibit(_xDemons[i]);
  if (_yDemons[i]) _manager->inhibit(_yDemons[i]);
}

long QacZTRLexCtI::seekFirst(long start) {
  for (long i = start; i < _size; ++i) {
    QacZTRIntVarI* x = _x[i];
    QacZTRIntVarI* y = _y[i];
    if (x->getMin() > y->getMax()) {
      const long end = _beta + 1 < _size ? _beta + 1 : _size;
      for (long k = i; k < end; ++k) switchOff(k);
      return i;
    }
    const long a = x->getMax(), b = y->getMin();
    if (a < b) fail();
    if (i == _beta) {
      x->setMin(b + 1);
      y->setMax(a - 1);
      return i;
    }
    x->setMin(b);
    y->setMax(a);
    if (a != b) return i;
    switchOff(i);
  }
  return _size;
}

long QacZTRLexCtI::seekLast(long start) {
  for (long i = start; i >= _alpha; --i) {
    if (_x[i]->getMax() > _y[i]->getMin()) return i;
    switchOff(i);
  }
  return _alpha - 1;
}

void QacZTRLexCtI::propagate() {
  const long n = _size;
  if (n < 1) return;
  if (_x[n - 1]->getMax() < _y[n - 1]->getMin()) {
    switchOff(n - 1);
    _alpha.setValue(_manager, 0);
    _beta.setValue(_manager, seekLast(n - 2));
  } else {
    _beta.setValue(_manager, n);
  }
  _alpha.setValue(_manager, seekFirst(0));
  if (_beta < _alpha) fail();
}

void QacZTRLexCtI::propagateAt(long i) {
  if (i < _alpha || i > _beta) return;
  const long a = _x[i]->getMax(), b = _y[i]->getMin();
  if (a < b || (a == b && i == _beta)) _beta.setValue(_manager, seekLast(i - 1));
  if (_beta < _alpha) fail();
  if (i == _alpha || _alpha == _beta) _alpha.setValue(_manager, seekFirst(_alpha));
  if (_beta < _alpha) fail();
}

QacZTRConstraintI* QacGeLex(QacZTRManagerI* manager, QacZTRIntVarI* const* x, QacZTRIntVarI* const* y, long n) {
  if (n == 0) manager->getErrorReporter()->error(5, "QacLex Constraint", "bad array size", int64_t(0));
  return new (manager) QacZTRLexCtI(manager, x, y, n);
}

QacZTRConstraintI* QacLeLex(QacZTRManagerI* manager, QacZTRIntVarI* const* x, QacZTRIntVarI* const* y, long n) {
  return QacGeLex(manager, y, x, n);
}

QacZTRConstraintI* QacLexicographic(QacZTRManagerI* manager, QacZTRIntVarI* const* x, QacZTRIntVarI* const* y,
                                    long n) {
  return QacGeLex(manager, y, x, n);
}

QacZTRConstraintI* QacStrictLexicographic(QacZTRManagerI* manager, QacZTRIntVarI* const* x,
                                          QacZTRIntVarI* const* y, long n) {
  QacZTRIntVarI** xs = QacHeapArray<QacZTRIntVarI*>(manager, n + 1);
  QacZTRIntVarI** ys = QacHeapArray<QacZTRIntVarI*>(manager, n + 1);
  for (long i = 0; i < n; ++i) {
    xs[i] = x[i];
    ys[i] = y[i];
  }
  xs[n] = new (manager) QacZTRIntConstI(manager, 1);
  ys[n] = new (manager) QacZTRIntConstI(manager, 0);
  return QacGeLex(manager, ys, xs, n + 1);
}
