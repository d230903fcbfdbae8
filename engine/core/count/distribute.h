// c[k] counts the variables that take the value v[k]: counters per counted
// value (bound to it, can still take it), and one more count variable for
// the values that are not counted, kept through supports per variable.
#pragma once

#include <iosfwd>

#include "engine/core/alldiff/filter_level.h"
#include "engine/core/arith/int_arrays.h"

class QacZTRIntSetI;

class QacZTRDistributeConstraintI : public QacZTRConstraintWithFilterI {
public:
  QacZTRDistributeConstraintI(QacZTRIntVarArray cards, QacZTRIntArray values, QacZTRIntVarArray vars);

  void propagate() override;
  void display(std::ostream& out) const override;
  void post() override;
  void metaPostDemon(QacZTRDemonI*) override {}
  bool isViolated() const override { return false; }
  bool defineFilterLevel(QacFilterLevel level) override;

  void varDemon(long i);
  void cardDemon(long k);
  void computeNc();
  void cardMax(long k);
  void cardMin(long k);
  void incrMin(long k);
  void decrMax(long k);
  // The smallest counted value of x's domain; fallback when none.
  long searchForCSupport(const QacZTRIntVarI* x, long fallback) const;
  // A value of x's domain that is not counted; fallback when none.
  long searchForNCSupport(const QacZTRIntVarI* x, long fallback) const;

  long _m;
  QacZTRIntVarI** _cards;
  long* _values;
  long _nbVars = 0;
  QacZTRIntVarI** _vars;
  long _n;
  long* _nbBound = nullptr;
  long* _nbPossible = nullptr;
  QacZTRIntSetI* _valueSet;
  long* _cSupports = nullptr;
  long* _ncSupports = nullptr;
  long _hasOtherValues = 0;
  long _initialised = 0;
  QacZTRConstraintI* _domainCt = nullptr;

private:
  // The position of a counted value, or -1.
  long indexOf(long v) const;
  void setCounter(long* counter, long value);
};

// Arguments checked, repeated variables replaced by linked copies; unposted.
QacZTRConstraintI* QacDistribute(QacZTRIntVarArray cards, QacZTRIntArray values, QacZTRIntVarArray vars, long level);
QacZTRConstraintI* QacDistribute(QacZTRIntVarArray cards, QacZTRIntArray values, QacZTRIntVarArray vars);
QacZTRConstraintI* QacDistribute(QacZTRIntVarArray cards, QacZTRIntVarArray vars, long level);
QacZTRConstraintI* QacDistribute(QacZTRIntVarArray cards, QacZTRIntVarArray vars);
QacZTRConstraintI* QacDistribute(QacZTRIntVarArray cards, QacZTRIntArray values, QacZTRIntVarArray vars, long level,
                                 long flag);
// The checks and the constraint of the builders, for at least one value.
QacZTRDistributeConstraintI* QacNewDistribute(QacZTRIntVarArray cards, QacZTRIntArray values, QacZTRIntVarArray vars,
                                              long level, bool withLevel);
QacZTRDistributeConstraintI* MakeQacZTRDistributeConstraintI(QacZTRManagerI* manager, QacZTRIntVarArray cards,
                                                             QacZTRIntArray values, QacZTRIntVarArray vars);
[[noreturn]] void QacDistributeErrorWhenDouble(QacZTRManagerI* manager, QacZTRIntArray values);
void QacManageDoubleForDistribute(QacZTRIntVarArray cards, QacZTRIntVarArray vars, QacZTRIntVarArray& newCards,
                                  QacZTRIntVarArray& newVars);
