// Forbidden-tuple table constraints: the variables must not take all the
// values of any tuple of a closed set.
#pragma once

#include "engine/core/manager/rev_values.h"
#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;
class QacZTRECSetOfSharedTupleI;

// One variable: its forbidden values leave once.
class QacZTRUnaryForbiddenCtI : public QacZTRConstraintI {
public:
  QacZTRUnaryForbiddenCtI(QacZTRManagerI* manager, QacZTRIntVarI* var, QacZTRECSetOfSharedTupleI* set);
  void propagate() override;
  void post() override {}
  QacZTRConstraintI* makeOpposite() override { return nullptr; }

  QacZTRRevBool _firstPropagation;
  QacZTRECSetOfSharedTupleI* _set;
  QacZTRIntVarI* _var;
};

// Two or more variables, domain consistent: a value stays while some tuple
// of the current domains through it is not forbidden. A value lying in
// fewer forbidden tuples than the combinations of the other domains is
// supported without a search.
class QacZTRForbiddenCtI : public QacZTRConstraintI {
public:
  QacZTRForbiddenCtI(QacZTRManagerI* manager, QacZTRIntVarI* const* vars, long n, QacZTRECSetOfSharedTupleI* set);
  void propagate() override;
  void post() override;
  QacZTRConstraintI* makeOpposite() override { return nullptr; }

  // Whether (i, v) has a tuple of the current domains outside the set.
  bool hasSupport(long i, long v);

  QacZTRECSetOfSharedTupleI* _set;
  QacZTRIntVarI** _vars;
  long _n;
  long* _tuple;
};
