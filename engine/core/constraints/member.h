// x takes one of the values of a constant set, or none of them. Each is the
// other's opposite.
#pragma once

#include "engine/core/constraints/int_types.h"

class QacZTRMembershipI : public QacZTRConstraintI {
public:
  // The values ascending, each once; kept, not copied.
  QacZTRMembershipI(QacZTRIntVarI* x, long n, const long* values);
  void post() override { _x->whenRange(this); }
  void propagate() override;
  void metaPostDemon(QacZTRDemonI* demon) override { _x->whenDomain(demon); }
  bool isFreezable() const override { return true; }
  // How many of the values the domain holds.
  long countInDomain() const;

  QacZTRRevBool _active;
  QacZTRIntVarI* _x;
  long _count;
  const long* _values;

protected:
  virtual void restrict() = 0;
};

class QacZTRMemberConstraint : public QacZTRMembershipI {
public:
  using QacZTRMembershipI::QacZTRMembershipI;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override { return countInDomain() == 0; }

protected:
  void restrict() override;
};

class QacZTRNotMemberConstraint : public QacZTRMembershipI {
public:
  using QacZTRMembershipI::QacZTRMembershipI;
  QacZTRConstraintI* makeOpposite() override;
  bool isViolated() const override { return countInDomain() == _x->getSize(); }

protected:
  void restrict() override;
};

// The distinct values ascending, in the manager's memory; *count set.
const long* QacCloneEliminatingDuplicates(QacZTRManagerI* manager, long n, const long* values, long* count);
QacZTRConstraintI* QacMember(QacZTRIntVarI* x, long n, const long* values);
QacZTRConstraintI* QacNotMember(QacZTRIntVarI* x, long n, const long* values);
