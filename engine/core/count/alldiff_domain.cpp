#include "engine/core/count/alldiff_domain.h"

#include <iostream>
#include <new>

#include "engine/core/globals/heap_arrays.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/int_hash.h"
#include "engine/core/count/domain_union.h"
#include "engine/core/vars/int_exp.h"

QacIDemonI* QacZTRAllDiffDomainDemon(QacZTRManagerI* manager, QacZTRConstraintI* constraint) {
  return new (manager->getHeap()) QacZTRPushDemonI(constraint, "QacZTRAllDiffDomainDemon");
}

QacIDemonI* QacZTRDistributeDomainDemon(QacZTRManagerI* manager, QacZTRConstraintI* constraint) {
  return new (manager->getHeap()) QacZTRPushDemonI(constraint, "QacZTRDistributeDomainDemon");
}

// ------------------------------------------------------------ all-different

QacZTRAllDiffDomainI::QacZTRAllDiffDomainI(QacZTRManagerI* manager, QacZTRIntVarI* const* variables, long n,
                                           long flags)
    : QacZTRConstraintI(manager), _n(n) {
  _vars = QacHeapArray<QacZTRIntVarI*>(manager, n);
  // A variable without an event handler is a constant: it never wakes anyone.
  for (long i = 0; i < n; ++i) _vars[i] = variables[i];
  _histogram = QacHeapArray<long>(manager, n + 1);
  _network = new (manager) QacZTRValueNetworkI(manager, _vars, n, flags);
}

void QacZTRAllDiffDomainI::post() {
  for (long i = 0; i < _n; ++i)
    for (long j = i + 1; j < _n; ++j)
      if (_vars[i] == _vars[j]) _manager->fail();
  for (long i = 0; i < _n; ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenDomain(QacZTRAllDiffDomainDemon(_manager, this));
}

long QacZTRAllDiffDomainI::opportunisticCheck() {
  for (long i = 0; i <= _n; ++i) _histogram[i] = 0;
  long u = 0;
  for (long i = 0; i < _n; ++i)
    if (!_vars[i]->isBound()) ++u;
  for (long i = 0; i < _n; ++i) {
    const long s = _vars[i]->getSize();
    ++_histogram[s < u ? s : u];
  }
  if (u <= 2) return 1;
  long c = 0;
  for (long j = 2; j < u; ++j) {
    c += _histogram[j];
    if (c >= j) return 0;
  }
  return 1;
}

void QacZTRAllDiffDomainI::propagate() {
  if (opportunisticCheck()) return;
  if (!_network->performGAC()) fail();
}

void QacZTRAllDiffDomainI::displayCpt(long n) const {
  for (long i = 1; i <= n; ++i) std::cout << "[" << i << "]=" << _histogram[i] << " ";
  std::cout << std::endl;
}

QacZTRConstraintI* QacDiffDomainI(QacZTRManagerI* manager, QacZTRIntVarI* const* variables, long n) {
  return new (manager) QacZTRAllDiffDomainI(manager, variables, n, 3);
}

// ------------------------------------------------------------ distribute

QacZTRDistributeDomainI::QacZTRDistributeDomainI(QacZTRManagerI* manager, QacZTRIntVarI* const* cards,
                                                 const long* values, long nbCards, QacZTRIntVarI* const* variables,
                                                 long n, long flags)
    : QacZTRConstraintI(manager),
      _network(new (manager) QacZTRValueNetworkI(manager, flags)),
      _cards(cards),
      _values(values),
      _nbCards(nbCards),
      _vars(variables),
      _n(n),
      _flags(flags) {}

void QacZTRDistributeDomainI::post() {
  long count = 0;
  const long* domainValues = QacDomainUnion(_manager, _vars, _n, count);
  auto* table = new (_manager) QacZTRNewHashTable(_manager);
  for (long i = 0; i < count; ++i) table->add(domainValues[i], domainValues[i]);
  for (long i = 0; i < _nbCards; ++i) table->add(_values[i], _values[i]);
  const long total = table->getCount();
  const long* all = total > 0 ? reinterpret_cast<const long*>(table->computeValueArray()) : nullptr;
  _network->init(_cards, _values, _nbCards, _vars, _n, _flags, all, total);
  for (long i = 0; i < _n; ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenDomain(QacZTRDistributeDomainDemon(_manager, this));
  for (long i = 0; i < _nbCards; ++i)
    if (!_cards[i]->isBound()) _cards[i]->whenRange(QacZTRDistributeDomainDemon(_manager, this));
}

void QacZTRDistributeDomainI::propagate() {
  if (!_network->performGAC()) fail();
}
