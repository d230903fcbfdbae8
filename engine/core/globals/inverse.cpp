#include "engine/core/globals/inverse.h"

#include <ostream>

#include "engine/core/globals/domain_walk.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/iterators.h"

namespace {
using FDemon = QacZTRIndexDemonI<QacZTRInverseCstI, &QacZTRInverseCstI::fVarDomain>;
using InvfDemon = QacZTRIndexDemonI<QacZTRInverseCstI, &QacZTRInverseCstI::invfVarDomain>;
}  // namespace

QacZTRInverseCstI::QacZTRInverseCstI(QacZTRManagerI* manager, QacZTRIntVarI* const* f, long p,
                                     QacZTRIntVarI* const* invf, long q)
    : QacZTRConstraintI(manager), _f(QacHeapArray<QacZTRIntVarI*>(manager, p)),
      _invf(QacHeapArray<QacZTRIntVarI*>(manager, q)), _p(p), _q(q) {
  for (long i = 0; i < p; ++i) _f[i] = f[i];
  for (long j = 0; j < q; ++j) _invf[j] = invf[j];
}

void QacZTRInverseCstI::post() {
  for (long i = 0; i < _p; ++i)
    if (!_f[i]->isBound()) _f[i]->whenDomain(new (_manager) FDemon(this, i, "QacZTRInverseCstI_fVarDomain"));
  for (long j = 0; j < _q; ++j)
    if (!_invf[j]->isBound()) _invf[j]->whenDomain(new (_manager) InvfDemon(this, j, "QacZTRInverseCstI_invfVarDomain"));
}

void QacZTRInverseCstI::valueStep(QacZTRIntVarI** from, QacZTRIntVarI** to, long n, long i) {
  const long v = from[i]->getValue();
  if (v >= 0 && v < n) to[v]->setValue(i);
}

void QacZTRInverseCstI::initialStep(QacZTRIntVarI** from, QacZTRIntVarI** to, long m, long n) {
  for (long i = 0; i < m; ++i) {
    QacZTRIntVarI* x = from[i];
    if (x->isBound()) {
      const long v = x->getValue();
      if (v >= 0 && v < n) to[v]->setValue(i);
      continue;
    }
    QacForEachValue(x, [&](long v) {
      if (!to[v]->isInDomain(i)) x->removeValue(v);
      return true;
    });
  }
}

void QacZTRInverseCstI::propagate() {
  for (long i = 0; i < _p; ++i) _f[i]->setRange(0, _q - 1);
  for (long j = 0; j < _q; ++j) _invf[j]->setRange(0, _p - 1);
  initialStep(_f, _invf, _p, _q);
  initialStep(_invf, _f, _q, _p);
}

void QacZTRInverseCstI::domainStep(QacZTRIntVarI** from, QacZTRIntVarI** to, long n, long i) {
  QacZTRIntVarI* x = from[i];
  if (x->isBound()) {
    const long v = x->getValue();
    if (v >= 0 && v < n) to[v]->setValue(i);
  }
  if (x->getOldMin() >= 0 && x->getOldMax() <= n - 1) {
    QacDeltaIteratorI* it = x->getDeltaIterator(_manager->_deltaMemory);
    long v;
    while (it && it->next(v)) to[v]->removeValue(i);
    return;
  }
  for (long j = 0; j < n; ++j)
    if (!x->isInDomain(j)) to[j]->removeValue(i);
}

QacZTRConstraintI* QacInverse(QacZTRManagerI* manager, QacZTRIntVarI* const* f, long p, QacZTRIntVarI* const* invf,
                              long q) {
  return new (manager) QacZTRInverseCstI(manager, f, p, invf, q);
}
