// Domain-consistent all-different and distribute: the stronger propagation
// that the all-different and distribute constraints add beside their own,
// through the value network.
#pragma once

#include <iosfwd>

#include "engine/core/count/value_network.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;

class QacZTRAllDiffDomainI : public QacZTRConstraintI {
public:
  QacZTRAllDiffDomainI(QacZTRManagerI* manager, QacZTRIntVarI* const* variables, long n, long flags);
  void propagate() override;
  void post() override;
  // 1 when the domain sizes leave no room for a Hall set.
  long opportunisticCheck();
  void displayCpt(long n) const;

  QacZTRValueNetworkI* _network;
  QacZTRIntVarI** _vars;
  long _n;
  long* _histogram;
};

class QacZTRDistributeDomainI : public QacZTRConstraintI {
public:
  QacZTRDistributeDomainI(QacZTRManagerI* manager, QacZTRIntVarI* const* cards, const long* values, long nbCards,
                          QacZTRIntVarI* const* variables, long n, long flags);
  void propagate() override;
  void post() override;
  bool isViolated() const override { return false; }

  QacZTRValueNetworkI* _network;
  QacZTRIntVarI* const* _cards;
  const long* _values;
  long _nbCards;
  QacZTRIntVarI* const* _vars;
  long _n;
  long _flags;
};

QacIDemonI* QacZTRAllDiffDomainDemon(QacZTRManagerI* manager, QacZTRConstraintI* constraint);
QacIDemonI* QacZTRDistributeDomainDemon(QacZTRManagerI* manager, QacZTRConstraintI* constraint);
// Not added: the caller adds it beside its own propagation.
QacZTRConstraintI* QacDiffDomainI(QacZTRManagerI* manager, QacZTRIntVarI* const* variables, long n);
