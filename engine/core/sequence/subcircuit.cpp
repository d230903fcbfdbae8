#include "engine/core/sequence/subcircuit.h"

#include "engine/core/alldiff/alldiff.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"

namespace {
using QacZTRSubCircuitValueDemonI = QacZTRIndexDemonI<QacZTRSubCircuitI, &QacZTRSubCircuitI::nextValue>;
using QacZTRSubCircuitDomainDemonI = QacZTRIndexDemonI<QacZTRSubCircuitI, &QacZTRSubCircuitI::nextDomain>;
}  // namespace

QacZTRSubCircuitI::QacZTRSubCircuitI(QacZTRIntVarArray next)
    : QacZTRConstraintI(next._getManagerI()), _size(next._getSize()) {
  QacZTRManagerI* m = _manager;
  const long n = _size > 0 ? _size : 1;
  _next = QacHeapArray<QacZTRIntVarI*>(m, n);
  _chainEnd = QacHeapArray<long>(m, n);
  _chainStart = QacHeapArray<long>(m, n);
  _joined = QacHeapArray<long>(m, n);
  for (long i = 0; i < _size; ++i) {
    _next[i] = next[i];
    _chainEnd[i] = _chainStart[i] = i;
  }
}

void QacZTRSubCircuitI::setRev(long* field, long value) {
  if (*field == value) return;
  _manager->saveValue(field);
  *field = value;
}

void QacZTRSubCircuitI::prepropagate() {
  for (long i = 0; i < _size; ++i) _next[i]->setRange(0, _size - 1);
}

void QacZTRSubCircuitI::post() {
  QacZTRIntVarI** copy = QacHeapArray<QacZTRIntVarI*>(_manager, _size > 0 ? _size : 1);
  for (long i = 0; i < _size; ++i) copy[i] = _next[i];
  add(QacAllDiff(_manager, _size, copy));
  for (long i = 0; i < _size; ++i)
    if (!_next[i]->isBound()) _next[i]->whenValue(new (_manager) QacZTRSubCircuitValueDemonI(this, i, "QacZTRSubCircuitValueDemon"));
  _closed = 0;
}

void QacZTRSubCircuitI::propagate() {
  if (hasBeenPropagated()) return;
  for (long i = 0; i < _size; ++i)
    if (_next[i]->isBound()) join(i, _next[i]->getValue());
}

void QacZTRSubCircuitI::nextValue(long i) {
  if (!_closed) join(i, _next[i]->getValue());
}

void QacZTRSubCircuitI::nextDomain(long i) {
  if (!_closed && _next[i]->isBound()) join(i, _next[i]->getValue());
}

void QacZTRSubCircuitI::join(long i, long j) {
  if (j == i || _joined[i]) return;
  setRev(&_joined[i], 1);
  const long s = _chainStart[i];
  if (j == s) {
    // The chain closes: every node off the cycle is left out.
    long* onCycle = static_cast<long*>(_manager->getAnyTmpArray(_size));
    for (long k = 0; k < _size; ++k) onCycle[k] = 0;
    onCycle[i] = 1;
    // The walk follows fixed arcs back to i; anything else is a node with two
    // predecessors that the all-different has not rejected yet.
    long steps = 0;
    for (long k = j; k != i; k = _next[k]->getValue()) {
      if (++steps > _size || !_next[k]->isBound()) fail();
      onCycle[k] = 1;
    }
    for (long k = 0; k < _size; ++k)
      if (!onCycle[k]) _next[k]->setValue(k);
    _manager->returnAnyTmpArray(onCycle);
    _manager->saveValue(&_closed);
    _closed = 1;
    return;
  }
  const long e = _chainEnd[j];
  const long delta = (i == s ? 1 : 0) + (j == e ? 1 : 0) - 1;
  if (delta != 0) setRev(&_chainCount, _chainCount + delta);
  setRev(&_chainEnd[s], e);
  setRev(&_chainStart[e], s);
  if (_chainCount < 2) return;
  _next[e]->removeValue(s);
  if (_chainCount == 2 && delta == 1)
    for (long k = 0; k < _size; ++k) {
      if (k == e) continue;
      const long t = _chainStart[k];
      if (t != k && _chainEnd[k] == k && _chainEnd[t] == k) _next[k]->removeValue(t);
    }
}

QacZTRConstraintI* QacZTRSubCircuit(QacZTRIntVarArray next) { return new (next._getManagerI()) QacZTRSubCircuitI(next); }
