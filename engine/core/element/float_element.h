// result = array[index] over a constant array of doubles: a scanning
// constraint for short arrays, one that keeps the two supports of the
// result's bounds in sorted order for longer ones, and the float
// expression array[index]. Values are compared exactly, without tolerance.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/floats/float_arrays.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/manager/rev_values.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/vars/int_handles.h"

// Set at start-up when QACZTR_FORCE_SIMPLE_FLOAT_ELEMENT exists: every array
// gets the scanning constraint.
extern bool ForceSimpleFloatElement;

class QacStaticFltElementEqI : public QacZTRExprEventHandlerConstraintI {
public:
  QacStaticFltElementEqI(QacZTRFloatVar result, QacZTRFloatArray array, QacZTRIntVar index, const char* name, long);
  QacStaticFltElementEqI(QacZTRFloatExpI* result, QacZTRFloatArray array, QacZTRIntVarI* index, const char* name,
                         long);
  void propagate() override { whenChange(); }
  void display(std::ostream&) const override {}
  void post() override;
  void metaPostDemon(QacZTRDemonI* demon) override;
  QacZTRConstraintI* makeOpposite() override { return nullptr; }
  bool isViolated() const override;

  // Recomputes the index's domain and the result's bounds.
  void whenChange();
  void whenIndexValue();
  // The smallest index value p, a < p < b, whose value lies in the result's
  // range; -1 for none.
  long searchSupport(long a, long b) const;

  long size() const { return _array.getImpl() ? _array._getSize() : 0; }
  double value(long p) const { return _array[p]; }

  QacZTRFloatExpI* _result;
  QacZTRFloatArray _array;
  QacZTRIntVarI* _index;
};

class QacFltElementEqI : public QacStaticFltElementEqI {
public:
  struct Cell {
    int64_t position;
    double value;
  };

  QacFltElementEqI(QacZTRFloatVar result, QacZTRFloatArray array, QacZTRIntVar index, const char* name, long);
  QacFltElementEqI(QacZTRFloatExpI* result, QacZTRFloatArray array, QacZTRIntVarI* index, const char* name, long);
  void propagate() override;
  void prepropagate() override;
  void post() override;

  void init();
  // Moves the support of the minimum up from position past the values
  // below bound (removing them from the index); the maximum's down.
  void moveMinSupport(long position, double bound);
  void moveMaxSupport(long position, double bound);
  void indexChanged();
  void resultChanged();
  static int CompareCells(const Cell* a, const Cell* b);

  int64_t* _rankOf = nullptr;
  int64_t* _positionAtRank = nullptr;
  QacZTRRevInt _minSupport;
  QacZTRRevInt _maxSupport;
};

// array[index] as a float expression whose bounds come from the index's
// domain.
class QacElemFltCst : public QacZTRFloatExpI {
public:
  QacElemFltCst(QacZTRFloatArray array, QacZTRIntExp index);
  void display(std::ostream& out) const override;
  void computeRange() override;
  void setRangeInternal(double a, double b) override;
  void whenValueInternal(QacIDemonI* demon) override;
  void whenRangeInternal(QacIDemonI* demon) override;
  // The bounds computed from the index (-inf / +inf when the index reaches
  // outside the array).
  double getMin() const;
  double getMax() const;
  void markDependency(QacIDemonI* demon);
  QacZTRFloatExpI* createVariable();
  QacZTRConstraintI* getConstraintEq(QacZTRFloatExp y);

  QacZTRFloatArray _array;
  QacZTRIntVar _index;

private:
  // The part of the index's range inside the array; fails when none.
  void indexWindow(long& lo, long& hi) const;
  // Both bounds in one scan of the index's domain.
  void extremes(double& min, double& max) const;
};

// The constraint result = array[index], not added.
QacZTRConstraintI* QacElementEqInternal(QacZTRFloatVar result, QacZTRFloatArray array, QacZTRIntVar index,
                                        const char* name);
QacZTRConstraintI* QacElementEqInternal(double v, QacZTRFloatArray array, QacZTRIntVar index, const char* name);
// array[index]: a constant for a fixed index, else the expression, or (at
// element inference Basic and above) a variable tied to it.
QacZTRFloatExp QacElem(QacZTRFloatArray array, QacZTRIntExp index);
